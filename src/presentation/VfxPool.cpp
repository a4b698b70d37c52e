/*
 * Lends out effect objects by template name and takes them back for reuse. Acquire first looks for
 * an idle instance under the name and creates one when there is none; Release resets it and parks
 * it below the pool's object. PlayOnce marks its instance, and Collect, run from Update, releases
 * marked ones once they have stopped. _instances holds the entries of both idle and lent effects,
 * so Release and Collect find theirs by walking it.
 */
#include "presentation/VfxPool.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VorlApp {

// Emit and fade time add up to the whole run: Vfx_GoldDrop emits 0.4 s and fades 0.6 s, so it is
// stopped after 1.0 s.
const std::vector<VfxTemplate>& VfxPool::GameTemplates() {
    // name, fade seconds, emit seconds
    static const std::vector<VfxTemplate> templates{
        {"Vfx_PlayerUnitSpawn", 0.4f, 0.5f},
        {"Vfx_PlayerUnitUpgrade", 0.5f, 0.6f},
        {"Vfx_PlayerUnitDisappear", 0.6f, 0.3f},
        {"Vfx_EnemyUnitSpawn", 0.3f, 0.5f},
        {"Vfx_EnemyUnitDisappear", 0.6f, 0.3f},
        {"Vfx_EnemyBossDisappear", 1.0f, 0.8f},
        {"Vfx_GoldDrop", 0.6f, 0.4f},
        {"Vfx_Zap", 0.3f, 0.15f},
        {"Vfx_AutoZap", 0.3f, 0.15f},
        {"Vfx_Heal", 0.5f, 0.5f},
        {"Vfx_JellyHit", 0.25f, 0.1f},
        {"Vfx_BotHit", 0.25f, 0.1f},
    };
    return templates;
}

VfxPool::VfxPool() {
    for (const VfxTemplate& effect : GameTemplates()) {
        RegisterTemplate(effect);
    }
}

// The copy starts without instances, so it does not lend out the other pool's effects, and it
// reports unknown names afresh.
VfxPool::VfxPool(const VfxPool& other)
    : engine::Component(other),
      DefaultTemplate(other.DefaultTemplate),
      _templates(other._templates) {}

std::unique_ptr<engine::Component> VfxPool::Clone() const {
    return std::make_unique<VfxPool>(*this);
}

void VfxPool::RegisterTemplate(VfxTemplate effect) {
    // Copied first, since the key is still needed when the template is moved away.
    std::string name = effect.name;
    _templates[name] = std::move(effect);
}

VfxTemplate VfxPool::FindTemplate(std::string_view name) const {
    auto found = _templates.find(name);
    if (found != _templates.end()) {
        return found->second;
    }
    // _reported keeps a name from being logged at each request; it is mutable because the lookup
    // is const.
    if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
        _reported.emplace_back(name);
        engine::LogWarning(std::string(kUnknownTemplate) + std::string(name) + "'.");
    }
    VfxTemplate effect = DefaultTemplate;
    effect.name = std::string(name);
    return effect;
}

VfxController* VfxPool::Acquire(std::string_view templateName, engine::SceneObject* parent) {
    engine::SceneObject* home = Owner();
    if (templateName.empty() || home == nullptr || home->IsDestroyed()) {
        return nullptr;
    }
    if (parent == nullptr || parent->IsDestroyed()) {
        parent = home;
    }
    // Dead entries go first: erasing shifts the list, so it must not happen while the loop below
    // walks it.
    Forget();
    const VfxTemplate effect = FindTemplate(templateName);
    std::vector<Instance>& instances = _instances[effect.name];
    for (Instance& instance : instances) {
        VfxController* controller = instance.effect.Get();
        if (instance.inUse || controller == nullptr) {
            continue;
        }
        instance.inUse = true;
        instance.releaseWhenStopped = false;
        engine::SceneObject* object = controller->Owner();
        object->SetActive(false);
        object->SetParent(parent);
        object->GetTransform().SetLocalPosition({});
        // ApplyTemplate leaves the scale alone, so a size set by the last user is put back
        // separately.
        controller->ApplyTemplate(effect);
        controller->SetScale(1.0f);
        return controller;
    }

    engine::SceneObject* object = home->CreateChild(effect.name);
    if (object == nullptr) {
        return nullptr;
    }
    object->SetActive(false);
    auto* controller = object->AddComponent<VfxController>(effect);
    if (parent != home) {
        object->SetParent(parent);
    }
    // Lent from birth and left to the caller; PlayOnce sets the last flag later.
    instances.push_back(Instance{controller, true, false});
    return controller;
}

void VfxPool::Release(VfxController* effect) {
    if (effect == nullptr) {
        return;
    }
    for (auto& [name, instances] : _instances) {
        for (Instance& instance : instances) {
            // An effect of another pool, or one already given back, matches no entry in use, so a
            // second Release does nothing.
            if (instance.effect.Get() != effect || !instance.inUse) {
                continue;
            }
            instance.inUse = false;
            instance.releaseWhenStopped = false;
            // Its own template again: this ends a running effect at once, drops its waiters
            // uncalled and restores the emit time.
            effect->ApplyTemplate(effect->Template);
            engine::SceneObject* object = effect->Owner();
            object->SetActive(false);
            // When the pool's object is going away the instance stays where it is.
            if (Owner() != nullptr && !Owner()->IsDestroyed()) {
                object->SetParent(Owner());
            }
            return;
        }
    }
}

VfxController* VfxPool::PlayOnce(std::string_view templateName, engine::Vector3 position,
                                 engine::Color color, engine::SceneObject* parent) {
    VfxController* effect = Acquire(templateName, parent);
    if (effect == nullptr) {
        return nullptr;
    }
    effect->SetPosition(position);
    effect->SetColor(color);
    effect->Play();
    // Acquire returns the controller alone, so its entry is searched for again to set the flag.
    for (auto& [name, instances] : _instances) {
        for (Instance& instance : instances) {
            if (instance.effect.Get() == effect) {
                instance.releaseWhenStopped = true;
            }
        }
    }
    return effect;
}

void VfxPool::Update(const engine::FrameClock& clock) {
    (void)clock;
    Collect();
}

void VfxPool::Collect() {
    Forget();
    for (auto& [name, instances] : _instances) {
        for (Instance& instance : instances) {
            VfxController* effect = instance.effect.Get();
            if (instance.inUse && instance.releaseWhenStopped && effect != nullptr &&
                effect->IsStopped()) {
                // Release changes flags and leaves the lists' length alone, so calling it inside
                // these loops keeps them valid.
                Release(effect);
            }
        }
    }
}

void VfxPool::Forget() {
    // Instances destroyed by someone else (their scene went, a caller destroyed one) are
    // dropped rather than handed out again.
    for (auto& [name, instances] : _instances) {
        instances.erase(std::remove_if(instances.begin(), instances.end(),
                                       [](const Instance& instance) {
                                           return instance.effect.Get() == nullptr;
                                       }),
                        instances.end());
    }
}

std::vector<const VfxController*> VfxPool::ActiveEffects() const {
    std::vector<const VfxController*> active;
    for (const auto& [name, instances] : _instances) {
        for (const Instance& instance : instances) {
            const VfxController* effect = instance.effect.Get();
            // An effect that was acquired but not yet played is left out.
            if (instance.inUse && effect != nullptr && effect->IsPlaying()) {
                active.push_back(effect);
            }
        }
    }
    return active;
}

int VfxPool::NumInstances() const {
    int count = 0;
    for (const auto& [name, instances] : _instances) {
        for (const Instance& instance : instances) {
            count += instance.effect.Get() != nullptr ? 1 : 0;
        }
    }
    return count;
}

int VfxPool::NumIdle() const {
    int count = 0;
    for (const auto& [name, instances] : _instances) {
        for (const Instance& instance : instances) {
            // Living instances less idle ones are those lent out: 5 and 2 give 3.
            count += !instance.inUse && instance.effect.Get() != nullptr ? 1 : 0;
        }
    }
    return count;
}

}  // namespace VorlApp
