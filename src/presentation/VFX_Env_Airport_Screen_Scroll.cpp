#include "presentation/VFX_Env_Airport_Screen_Scroll.h"

#include <cmath>

#include "engine/FrameClock.h"

namespace VorlApp {

void VFX_Env_Airport_Screen_Scroll::Update(const engine::FrameClock& clock) {
    _time += clock.DeltaTime();
    // Only the fraction shows: a picture that has scrolled once round looks as at the start, and
    // hours of play never lose precision.
    const float offset = std::fmod(_time * scrollSpeed, 1.0f);
    for (const std::string& map : maps) {
        _offsets[map] = {0.0f, offset};
    }
}

engine::Vector2 VFX_Env_Airport_Screen_Scroll::Offset(const std::string& map) const {
    auto found = _offsets.find(map);
    return found != _offsets.end() ? found->second : engine::Vector2{0.0f, 0.0f};
}

}  // namespace VorlApp
