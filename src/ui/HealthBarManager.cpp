/*
 * Gives the units of a battle their health bars and takes the bars back for reuse. `_healthBars`
 * owns the bars made for units, while `_healthBarPool` only points to the free ones among them.
 * Bind connects the manager to a battle, Add attaches a bar to a unit, and ReturnToPool frees it
 * again. Build must come before Bind, because Add does nothing without the parent node. Update and
 * LateUpdate then step the attached bars.
 */
#include "ui/HealthBarManager.h"

#include <algorithm>
#include <string>

#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "engine/Log.h"
#include "engine/ui/Node.h"

namespace VorlApp {

HealthBarManager::HealthBarManager() {
    // Room for every bar the pool may make: growing the pool never moves the lists.
    _healthBars.reserve(kMaxBars);
    _healthBarPool.reserve(kMaxBars);
}

HealthBarManager::~HealthBarManager() {
    // Clears the battle's pointer to this manager, so the battle does not keep calling a destroyed
    // object.
    Bind(nullptr);
}

void HealthBarManager::Build(engine::ui::Node& parent) {
    _parent = parent.CreateChild<engine::ui::Node>("HealthBars");
    _parent->SetStretch();
    _parent->blocksRaycasts = false;
    // The hero's bar, made once from its template; nothing in this game's fight uses it.
    _heroBar = std::make_unique<UnitHealthBar>();
    // The hero bar stays outside `_healthBars`, so it is not counted, pooled or stepped with the
    // others.
    _heroBar->Build(*_parent, {0.0f, 0.0f}, HeroBarTemplate.size, false,
                    HeroBarTemplate.withNumber);
    _heroBar->Deactivate();
}

UnitHealthBar* HealthBarManager::MakeBar(const BarTemplate& look) {
    auto bar = std::make_unique<UnitHealthBar>();
    bar->EnemyHealthPerSegment = look.EnemyHealthPerSegment;
    bar->FriendlyHealthPerSegment = look.FriendlyHealthPerSegment;
    bar->WorldPositionOffset = look.WorldPositionOffset;
    bar->Build(*_parent, {0.0f, 0.0f}, look.size, false, look.withNumber);
    // Placed by its bottom centre, from the manager's upper-left corner.
    engine::ui::Node* root = bar->Root();
    root->anchorMin = {0.0f, 0.0f};
    root->anchorMax = {0.0f, 0.0f};
    root->pivot = {0.5f, 1.0f};
    // The list owns the bar through a unique_ptr, so the returned pointer stays valid while the
    // manager lives.
    _healthBars.push_back(std::move(bar));
    return _healthBars.back().get();
}

UnitHealthBar* HealthBarManager::FindBar(const Unit& unit) const {
    for (const auto& bar : _healthBars) {
        // Both tests are needed: a bar that is not attached must not match, whatever unit it last
        // followed.
        if (bar->IsAttachedToWorldUnit() && bar->GetUnit() == &unit) {
            return bar.get();
        }
    }
    return nullptr;
}

const UnitHealthBar* HealthBarManager::BarOf(const Unit& unit) const {
    return FindBar(unit);
}

std::size_t HealthBarManager::InUseCount() const {
    return static_cast<std::size_t>(
        std::count_if(_healthBars.begin(), _healthBars.end(),
                      [](const auto& bar) { return bar->IsAttachedToWorldUnit(); }));
}

void HealthBarManager::Add(Unit& unit) {
    if (_parent == nullptr) {
        return;
    }
    if (unit.Attributes() == nullptr) {
        if (!_warnedNoHealth) {
            _warnedNoHealth = true;
            engine::LogWarning("A unit without health joined the fight; it gets no health bar.");
        }
        return;
    }
    // A unit has one bar: asked again, it keeps the one it has.
    UnitHealthBar* bar = FindBar(unit);
    if (bar == nullptr && !_healthBarPool.empty()) {
        // The bar that has been free longest goes first. The erase shifts the rest, at most 95
        // pointers.
        bar = _healthBarPool.front();
        _healthBarPool.erase(_healthBarPool.begin());
    }
    if (bar == nullptr) {
        // Reached only when the pool is empty, so the limit means 96 bars already made and none
        // free.
        if (_healthBars.size() >= kMaxBars) {
            if (!_warnedFull) {
                _warnedFull = true;
                engine::LogWarning("More units joined the fight than health bars can follow (" +
                                   std::to_string(kMaxBars) + "); the others show none.");
            }
            return;
        }
        bar = MakeBar(UnitBarTemplate);
    }
    // The mapping is passed on at this moment, so SetCamera should come before Bind; calling it
    // later only changes what the next attached bars receive.
    bar->AttachToUnit(unit, _mapping, this);
    // The Jellies' bars first, the Bots' last: a Bot's bar is drawn over a Jelly's.
    if (unit.CurrentFaction() == UnitFaction::Player) {
        bar->Root()->SetAsFirstSibling();
    } else {
        bar->Root()->SetAsLastSibling();
    }
}

void HealthBarManager::RemoveBar(const Unit& unit) {
    if (UnitHealthBar* bar = FindBar(unit)) {
        ReturnToPool(*bar);
    }
}

void HealthBarManager::ReturnToPool(UnitHealthBar& bar) {
    bar.Release();
    // A bar must not be listed twice, or two units could be given the same one. This also keeps
    // the pool within its reserved room.
    if (std::find(_healthBarPool.begin(), _healthBarPool.end(), &bar) == _healthBarPool.end()) {
        _healthBarPool.push_back(&bar);
    }
}

void HealthBarManager::ReturnAll() {
    for (const auto& bar : _healthBars) {
        // Free bars are skipped. ReturnToPool changes only the pool, so walking `_healthBars` here
        // stays valid.
        if (bar->IsAttachedToWorldUnit() || bar->IsActive()) {
            ReturnToPool(*bar);
        }
    }
}

void HealthBarManager::Bind(BattleManager* manager) {
    BattleManager* current = _battle.Get();
    // Nothing to do only if the battle's context still points here; if it was changed meanwhile,
    // the same battle is connected again.
    if (current == manager && (manager == nullptr || manager->Context().healthBars == this)) {
        return;
    }
    // The old battle is cleared only while it still names this manager, so another sink set there
    // is left alone.
    if (current != nullptr && current != manager && current->Context().healthBars == this) {
        current->Context().healthBars = nullptr;
    }
    // Binding the same battle again keeps the bars in use, and Add below finds them instead of
    // handing out second ones.
    if (current != manager) {
        ReturnAll();
    }
    _battle = manager;
    if (manager == nullptr) {
        return;
    }
    manager->Context().healthBars = this;
    // The units already fighting when the HUD came up.
    for (Unit* unit : manager->Units()) {
        if (unit != nullptr) {
            Add(*unit);
        }
    }
}

void HealthBarManager::Update(float unscaledDeltaSeconds) {
    for (const auto& bar : _healthBars) {
        if (bar->IsAttachedToWorldUnit()) {
            bar->Update(unscaledDeltaSeconds);
        }
    }
}

void HealthBarManager::LateUpdate() {
    for (const auto& bar : _healthBars) {
        // Checked again because a bar may have been released since Update.
        if (bar->IsAttachedToWorldUnit()) {
            bar->LateUpdate();
        }
    }
}

}  // namespace VorlApp
