#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {
class Image;
}

namespace VorlApp {

// A glint sweeping across a button or a badge: the glint image is shown and slides from
// `anchorFrom` to `anchorTo` (shares of its parent's width, at mid height) in 1 / `speed`
// seconds, coloured along `gradient` as it goes, then hidden. It runs on real time: the
// interface glints while the battle is paused.
class VFX_UI_Glint {
public:
    struct GradientKey {
        float time = 0.0f;
        engine::Color color = engine::Color::White();
    };

    float speed = 1.0f;
    std::vector<GradientKey> gradient;
    float anchorFrom = -0.2f;
    float anchorTo = 1.2f;

    // The image that glints (hidden at once).
    void SetGlint(engine::ui::Image* glint);
    // Starts a glint; ignored while one runs (or without an image, or a speed of 0 or less).
    void GlintStart();
    void Step(float unscaledDeltaSeconds);
    bool IsRunning() const { return _running; }

    // The gradient's colour at `t` (0..1), between its keys; white without keys.
    static engine::Color Evaluate(const std::vector<GradientKey>& gradient, float t);

private:
    void Place(float progress);

    engine::ui::NodeRef _glint;
    bool _running = false;
    float _progress = 0.0f;
};

}  // namespace VorlApp
