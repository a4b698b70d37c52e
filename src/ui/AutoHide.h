#pragma once

#include <memory>

#include "engine/Component.h"

namespace VorlApp {

// An object that is seen only while a scene is put together (a guide, a placeholder): it
// switches its own object off as soon as its scene comes to life.
class AutoHide : public engine::Component {
public:
    AutoHide() = default;
    AutoHide(const AutoHide& other) = default;
    std::unique_ptr<engine::Component> Clone() const override;

protected:
    void Awake() override;
};

}  // namespace VorlApp
