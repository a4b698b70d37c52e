#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/SceneRef.h"
#include "engine/Vector.h"
#include "presentation/VfxController.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

// Reuses visual effect instances per template: effects are made once and never freed during a
// battle. An instance handed out belongs to the caller until it gives it back with Release;
// one started with PlayOnce goes back by itself once it has stopped and faded.
//
// The pool sits on an object of a scene; idle instances wait inactive below that object.
class VfxPool : public engine::Component {
public:
    static constexpr const char* kUnknownTemplate = "VfxPool::Acquire > unknown template '";

    // Starts with the game's own effects registered (GameTemplates).
    VfxPool();
    // Copies the template table only.
    VfxPool(const VfxPool& other);
    std::unique_ptr<engine::Component> Clone() const override;

    // The timing of a template; a name without an entry uses DefaultTemplate under its name
    // (and is reported once).
    void RegisterTemplate(VfxTemplate effect);
    VfxTemplate FindTemplate(std::string_view name) const;
    // The timings of the effects the battle and the units name. Every one of them ends by
    // itself: the battle starts spawn, death, heal and gold effects without stopping them.
    static const std::vector<VfxTemplate>& GameTemplates();
    // One-shot timing: an effect nobody stops (a death burst, a heal) still ends.
    VfxTemplate DefaultTemplate{"", 0.5f, 1.0f};

    // An inactive instance of `templateName` below `parent` (the pool's object when null),
    // reset to the template's settings. Null for an empty name (effects are optional) or
    // while the pool is on no object.
    VfxController* Acquire(std::string_view templateName, engine::SceneObject* parent = nullptr);
    // Back to the pool: stopped at once, deactivated, below the pool's object.
    void Release(VfxController* effect);
    // Fire and forget: acquire, place, tint and play; the pool takes it back once it has
    // faded. Null for an empty name.
    VfxController* PlayOnce(std::string_view templateName, engine::Vector3 position,
                            engine::Color color = engine::Color::White(),
                            engine::SceneObject* parent = nullptr);

    // Gives finished fire-and-forget instances back.
    void Update(const engine::FrameClock& clock) override;
    void Collect();

    // Every instance out of the pool that is playing or fading (for the client's drawing).
    std::vector<const VfxController*> ActiveEffects() const;
    int NumInstances() const;
    int NumIdle() const;

private:
    struct Instance {
        engine::SceneRef<VfxController> effect;
        bool inUse = false;
        bool releaseWhenStopped = false;
    };

    void Forget();

    std::map<std::string, VfxTemplate, std::less<>> _templates;
    std::map<std::string, std::vector<Instance>, std::less<>> _instances;
    mutable std::vector<std::string> _reported;
};

}  // namespace VorlApp
