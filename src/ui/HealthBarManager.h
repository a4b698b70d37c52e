#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "battle/UnitHealthBarSink.h"
#include "engine/SceneRef.h"
#include "engine/Vector.h"
#include "engine/ui/Geometry.h"
#include "ui/UnitHealthBar.h"

namespace engine::ui {
class Node;
}

namespace VorlApp {

class BattleManager;
class BattleWorldToUi;

// The health bars over the units of the fight, one per unit, pooled: a bar leaves the pool when
// its unit becomes active in the battle and comes back when the unit is removed, when a Bot's
// health reaches 0, or when its unit or the battle's mapping disappears. Bars are made on
// demand and never destroyed while the HUD lives, so a long fight makes no new ones. The
// Jellies' bars stand first among the bars and the Bots' last, so the Bots' bars are drawn over
// the Jellies' where they meet.
//
// The battle reaches it through its context (UnitHealthBarSink): Bind hands it to a battle,
// which then calls Add and RemoveBar as its units come and go.
class HealthBarManager : public UnitHealthBarSink {
public:
    // What a bar made by the manager looks like.
    struct BarTemplate {
        engine::ui::Vec2 size{54.0f, 10.0f};
        bool withNumber = false;
        float EnemyHealthPerSegment = 300.0f;
        float FriendlyHealthPerSegment = 100.0f;
        engine::Vector3 WorldPositionOffset{0.0f, 0.1f, 0.0f};
    };

    // More bars than any battle has units: a request beyond it is refused with a warning.
    static constexpr std::size_t kMaxBars = 96;

    HealthBarManager();
    ~HealthBarManager() override;
    HealthBarManager(const HealthBarManager&) = delete;
    HealthBarManager& operator=(const HealthBarManager&) = delete;

    BarTemplate UnitBarTemplate;
    BarTemplate HeroBarTemplate{{70.0f, 12.0f}, false, 300.0f, 100.0f, {0.0f, 0.1f, 0.0f}};
    // The HUD's boss bar; the manager does not step it.
    UnitHealthBar* HudBossHealthBar = nullptr;

    // Makes the manager's node (filling `parent`) and the hero bar in it.
    void Build(engine::ui::Node& parent);
    // Where the battle shows on the screen; kept, not owned.
    void SetCamera(const BattleWorldToUi* mapping) { _mapping = mapping; }
    // Hands the manager to `manager`'s battle (none: to no battle). A new battle first takes
    // back every bar of the last one, then gives a bar to each unit already fighting.
    void Bind(BattleManager* manager);

    // UnitHealthBarSink
    void Add(Unit& unit) override;
    void RemoveBar(const Unit& unit) override;
    // Into the pool, deactivated.
    void ReturnToPool(UnitHealthBar& bar);
    // Every bar back into the pool.
    void ReturnAll();

    // The frame step of every bar in use, then (after the battle moved) their late frame.
    void Update(float unscaledDeltaSeconds);
    void LateUpdate();

    // --- read access ---------------------------------------------------------
    engine::ui::Node* Node() const { return _parent; }
    // The bar following `unit`, or null.
    const UnitHealthBar* BarOf(const Unit& unit) const;
    std::size_t MadeCount() const { return _healthBars.size(); }
    std::size_t PoolCount() const { return _healthBarPool.size(); }
    std::size_t InUseCount() const;
    const std::vector<std::unique_ptr<UnitHealthBar>>& Bars() const { return _healthBars; }
    const UnitHealthBar* HeroBar() const { return _heroBar.get(); }

private:
    UnitHealthBar* MakeBar(const BarTemplate& look);
    UnitHealthBar* FindBar(const Unit& unit) const;

    std::vector<std::unique_ptr<UnitHealthBar>> _healthBars;
    std::vector<UnitHealthBar*> _healthBarPool;
    std::unique_ptr<UnitHealthBar> _heroBar;
    engine::ui::Node* _parent = nullptr;
    const BattleWorldToUi* _mapping = nullptr;
    engine::SceneRef<BattleManager> _battle;
    bool _warnedNoHealth = false;
    bool _warnedFull = false;
};

}  // namespace VorlApp
