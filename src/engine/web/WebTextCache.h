#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/TextMeasurer.h"

namespace engine::web {

// The game's texts through the browser's own text renderer: the two faces of the desktop game,
// loaded from the packed font files, measured for auto sizing at whole pixel sizes as on the
// desktop, and drawn white into textures of the page's WebGL context (colour and gradients are
// applied when the texture is drawn, so one texture serves every colour). The least recently
// used textures are freed beyond `maxTextures`.
class WebTextCache final : public TextMeasurer {
public:
    static constexpr const char* kRegularFont = "/fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";

    explicit WebTextCache(size_t maxTextures = 256);
    ~WebTextCache() override;
    WebTextCache(const WebTextCache&) = delete;
    WebTextCache& operator=(const WebTextCache&) = delete;

    // Loads the font files into the page (asynchronously: until they are in, the browser draws
    // with its own sans-serif face and the measures are taken again once they are).
    void LoadFonts();

    ui::Vec2 Measure(std::string_view text, float fontSize, FontWeight weight) const override;

    struct Texture {
        int id = 0;  // 0: nothing to draw
        int width = 0;
        int height = 0;
    };
    // The texture of `text`, made on first use. Valid until the next call.
    Texture Get(std::string_view text, float fontSize, FontWeight weight, TextAlign align);

    size_t TextureCount() const { return _texts.size(); }

private:
    void Forget();

    size_t _maxTextures;
    bool _fontsReady = false;
    struct TextEntry {
        std::string key;
        Texture texture;
    };
    std::list<TextEntry> _texts;
    std::unordered_map<std::string, std::list<TextEntry>::iterator> _textIndex;
    mutable std::unordered_map<std::string, ui::Vec2> _measured;
    static constexpr size_t kMaxMeasured = 8192;
};

}  // namespace engine::web
