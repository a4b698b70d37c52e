#pragma once

#include <functional>

#include "balancing/EffectAttributes.h"
#include "core/BigInt.h"

namespace engine {
class SceneObject;
}
namespace VorlApp {
class UnitAttributes;
}

namespace VorlLib {

// Reports one damage or heal number as it lands (the battle shows it as a battle text).
using EffectCallback =
    std::function<void(BigInt value, bool critical, Element element, EffectType effectType,
                       VorlApp::UnitAttributes* target, engine::SceneObject* parent)>;

// Flight time of an effect's emitter: the longer of its over-time lifetimes, at least 0.
float GetRunningTime(const EffectAttributes* effect);

}  // namespace VorlLib
