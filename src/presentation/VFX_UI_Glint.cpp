/*
 * GlintStart shows the image at the start of its path, and Step carries a progress from 0 to 1
 * that Place turns into position and colour. The image is held by a reference, so a run ends
 * quietly if it disappears.
 */
#include "presentation/VFX_UI_Glint.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace VorlApp {

void VFX_UI_Glint::SetGlint(engine::ui::Image* glint) {
    _glint = engine::ui::NodeRef(glint);
    _running = false;
    if (glint != nullptr) {
        glint->active = false;
    }
}

void VFX_UI_Glint::GlintStart() {
    // Written as a negated test so that a NaN speed is refused too.
    if (_running || !_glint || !(speed > 0.0f)) {
        return;
    }
    _running = true;
    _progress = 0.0f;
    _glint.Get()->active = true;
    Place(0.0f);
}

void VFX_UI_Glint::Step(float unscaledDeltaSeconds) {
    if (!_running) {
        return;
    }
    engine::ui::Node* glint = _glint.Get();
    if (glint == nullptr) {
        _running = false;
        return;
    }
    const float dt =
        std::isfinite(unscaledDeltaSeconds) ? std::max(unscaledDeltaSeconds, 0.0f) : 0.0f;
    // Capped so the last placement lands exactly on the end: speed 2 with steps of 0.3 s gives
    // 0.6, then 1 instead of 1.2.
    _progress = std::min(1.0f, _progress + dt * speed);
    Place(_progress);
    if (_progress >= 1.0f) {
        _running = false;
        glint->active = false;
    }
}

void VFX_UI_Glint::Place(float progress) {
    auto* glint = static_cast<engine::ui::Image*>(_glint.Get());
    if (glint == nullptr) {
        return;
    }
    const float x = anchorFrom + (anchorTo - anchorFrom) * progress;
    glint->anchorMin = {x, 0.5f};
    glint->anchorMax = {x, 0.5f};
    glint->anchoredPosition = {0.0f, 0.0f};
    glint->color = Evaluate(gradient, progress);
}

engine::Color VFX_UI_Glint::Evaluate(const std::vector<GradientKey>& gradient, float t) {
    if (gradient.empty()) {
        return engine::Color::White();
    }
    if (t <= gradient.front().time) {
        return gradient.front().color;
    }
    // Expects keys in rising time; the first key at or past `t` closes the span. With keys at 0,
    // 0.5 and 1, a `t` of 0.75 blends the last two half and half.
    for (size_t i = 1; i < gradient.size(); ++i) {
        const GradientKey& a = gradient[i - 1];
        const GradientKey& b = gradient[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return engine::Lerp(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return gradient.back().color;
}

}  // namespace VorlApp
