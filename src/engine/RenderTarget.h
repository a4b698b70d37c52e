#pragma once

#include <string>

namespace engine {

// A texture a layer of the picture is drawn into before it is shown: its name, and how finely
// it is drawn (1 = one texel per screen pixel; 0.5 = a quarter of the texels, shown stretched).
// Lower quality levels draw the battle's layers coarser to spend less on each frame.
struct RenderTarget {
    std::string name;
    float renderScale = 1.0f;
};

// What a raw image of the UI shows: a render target, chosen by whoever owns the image (the UI
// root by the quality level). None: the layer is drawn straight onto the screen.
struct RawImage {
    const RenderTarget* texture = nullptr;
};

}  // namespace engine
