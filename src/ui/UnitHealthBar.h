#pragma once

#include "balancing/UnitType.h"
#include "core/BigInt.h"
#include "engine/Color.h"
#include "engine/SceneRef.h"
#include "engine/Vector.h"
#include "engine/ui/Geometry.h"
#include "mergegrid/CardHealthBar.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class BattleWorldToUi;
class FancyBar;
class FancyText;
class HealthBarManager;
class Unit;

// A unit's health as a segmented bar in the faction's colours. The same bar serves three
// places: over a unit in the fight (handed out by the HUD's HealthBarManager, placed over the
// unit every late frame and given back to the pool when it goes), inside a merge card (set by
// SetHealth), and as the boss bar of the battle HUD, which stays in its place at the top of the
// battle, names the boss and shows its health as a percentage; the boss bar is shown and hidden
// by its alpha alone, so the HUD's layout never changes.
class UnitHealthBar : public CardHealthBar {
public:
    // Makes the bar under `parent`: `size` large with its top centre at `position` from the
    // parent's top centre. The boss bar gets a name above the bar and a number inside it; other
    // bars get the number with `withNumber`.
    void Build(engine::ui::Node& parent, engine::ui::Vec2 position, engine::ui::Vec2 size,
               bool isBossBar, bool withNumber = false);

    // --- parts -------------------------------------------------------------------
    VorlApp::FancyBar* FancyBar = nullptr;
    engine::ui::Image* Fill = nullptr;
    engine::ui::Image* Cutaway = nullptr;
    engine::ui::Image* Grow = nullptr;

    // --- settings ----------------------------------------------------------------
    // Health per segment divider; 0 or less: no dividers.
    float EnemyHealthPerSegment = 300.0f;
    engine::Color EnemyFillColor = engine::Color::FromHex(0xE8434FFF);
    engine::Color EnemyCutAwayColor = engine::Color::FromHex(0xFFE7A6FF);
    engine::Color EnemyGrowColor = engine::Color::FromHex(0xFF9AA2FF);
    float FriendlyHealthPerSegment = 100.0f;
    // The green of a Jelly's health wherever it shows (over the fight and on its card).
    engine::Color FriendlyFillColor = engine::Color::FromHex(0x6BE36BFF);
    engine::Color FriendlyCutawayColor = engine::Color::FromHex(0xFF6B5CFF);
    engine::Color FriendlyGrowColor = engine::Color::FromHex(0xB9F5A6FF);

    // Added to the unit's pelvis before it is projected (battlefield units): the bar's gap
    // over the unit's picture.
    engine::Vector3 WorldPositionOffset{0.0f, 0.1f, 0.0f};

    // Optional texts.
    FancyText* NumberText = nullptr;
    FancyText* NameText = nullptr;

    // --- operations --------------------------------------------------------------
    // Follows `unit` from now on: the boss bar names it; the bar takes the colours of its
    // faction, segments from its balancing health, and shows its health at once.
    void AttachToUnit(const Unit& unit);
    // The same for a bar of the manager's pool: it also follows the unit over the battle
    // through `mapping` and goes back to `manager` when it is deactivated.
    void AttachToUnit(const Unit& unit, const BattleWorldToUi* mapping, HealthBarManager* manager);
    // The faction's three colours become the bar's defaults and its animation speeds return to
    // those it was built with. A value that is no faction is refused with an error.
    void SetFaction(UnitFaction faction);
    // One segment per EnemyHealthPerSegment (enemies) or FriendlyHealthPerSegment (the
    // player's units) of `maxHealth`, rounded down.
    void SetMaxHealthSegments(const VorlLib::BigInt& maxHealth, UnitFaction faction);
    // Shows `health` of `maxHealth`, at once or animated by the frame step; the segments follow
    // `baseHealth`.
    void SetHealth(const VorlLib::BigInt& health, const VorlLib::BigInt& maxHealth,
                   const VorlLib::BigInt& baseHealth, UnitFaction faction, bool immediate);
    void Activate();
    void Deactivate();

    // CardHealthBar: a merge card's bar shows its Jelly in the player's colours.
    void SetCardHealth(const VorlLib::BigInt& health, const VorlLib::BigInt& maxHealth,
                       const VorlLib::BigInt& baseHealth, bool immediate) override {
        SetHealth(health, maxHealth, baseHealth, UnitFaction::Player, immediate);
    }
    void HideCardHealth() override { Deactivate(); }
    void Step(float unscaledDeltaSeconds) override { Update(unscaledDeltaSeconds); }
    bool IsActive() const;
    // The unit followed; null when none is or it is gone.
    const Unit* GetUnit() const;

    // One frame: reads the unit, animates the bar and writes the number.
    void Update(float unscaledDeltaSeconds);
    // After the battle moved its units: a bar whose unit (or mapping) is gone deactivates;
    // a bar over a unit is placed over it again.
    void LateUpdate();
    // The pool's side of deactivation: no unit, hidden.
    void Release();

    engine::ui::Node* Root() const { return _canvasGroup; }
    float HealthPercentage() const { return _healthPercentage; }
    bool IsBossBar() const { return _isBossBar; }
    bool IsAttachedToWorldUnit() const { return _isAttachedToWorldUnit; }

private:
    void ShowImmediate();
    void WriteNumber();
    void ApplyDefaultColors();
    // Health over max health as a finite float; a value that is not one is reported once per
    // bar and shown as an empty (not a number) or full (infinite) bar.
    float SafeRatio(const VorlLib::BigInt& health, const VorlLib::BigInt& maxHealth);

    engine::ui::Node* _canvasGroup = nullptr;
    engine::SceneRef<const Unit> _unit;
    const BattleWorldToUi* _mapping = nullptr;
    HealthBarManager* _manager = nullptr;
    bool _warnedNotFinite = false;
    float _healthPercentage = 0.0f;
    float _lastHealthPercentage = 0.0f;
    VorlLib::BigInt _health;
    VorlLib::BigInt _maxHealth;
    VorlLib::BigInt _lastMaxHealth;
    float _defaultCutawaySpeed = 1.0f;
    float _defaultGrowSpeed = 1.0f;
    engine::Color _defaultFillColor = engine::Color::FromHex(0xE8434FFF);
    engine::Color _defaultGrowColor = engine::Color::FromHex(0xFF9AA2FF);
    bool _isBossBar = false;
    bool _isAttachedToWorldUnit = false;
};

}  // namespace VorlApp
