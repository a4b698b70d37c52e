#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

// The departure boards of the airport: their named pictures scroll upwards, `scrollSpeed`
// picture heights per second. The game's pictures are drawn, not textured, so the offsets are
// kept here for whoever draws the boards.
class VFX_Env_Airport_Screen_Scroll : public engine::Component {
public:
    float scrollSpeed = 0.5f;
    std::vector<std::string> maps;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_Env_Airport_Screen_Scroll>(*this);
    }
    void Update(const engine::FrameClock& clock) override;

    // The offset of a named picture ((0, 0) for a name not listed), within one picture height.
    engine::Vector2 Offset(const std::string& map) const;

private:
    float _time = 0.0f;
    std::map<std::string, engine::Vector2> _offsets;
};

}  // namespace VorlApp
