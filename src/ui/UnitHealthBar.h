#pragma once

#include "balancing/UnitType.h"
#include "core/BigInt.h"
#include "engine/Color.h"
#include "engine/SceneRef.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyBar;
class FancyText;
class Unit;

// A unit's health as a segmented bar in the faction's colours. As the boss bar of the battle
// HUD it stays in its place at the top of the battle, names the boss and shows its health as a
// percentage; it is shown and hidden by its alpha alone, so the HUD's layout never changes.
class UnitHealthBar {
public:
    // Makes the bar under `parent`: `size` large with its top centre at `position` from the
    // parent's top centre. The boss bar gets a name above the bar and a number inside it.
    void Build(engine::ui::Node& parent, engine::ui::Vec2 position, engine::ui::Vec2 size,
               bool isBossBar);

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
    engine::Color FriendlyFillColor = engine::Color::FromHex(0x4CC95FFF);
    engine::Color FriendlyCutawayColor = engine::Color::FromHex(0xFF6B5CFF);
    engine::Color FriendlyGrowColor = engine::Color::FromHex(0xB9F5A6FF);

    // Optional texts.
    FancyText* NumberText = nullptr;
    FancyText* NameText = nullptr;

    // --- operations --------------------------------------------------------------
    // Follows `unit` from now on: the boss bar names it; the bar takes the colours of its
    // faction, segments from its balancing health, and shows its health at once.
    void AttachToUnit(const Unit& unit);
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
    bool IsActive() const;
    // The unit followed; null when none is or it is gone.
    const Unit* GetUnit() const;

    // One frame: reads the unit, animates the bar and writes the number.
    void Update(float unscaledDeltaSeconds);
    // After the battle moved its units: a bar whose unit is gone hides.
    void LateUpdate();

    engine::ui::Node* Root() const { return _canvasGroup; }
    float HealthPercentage() const { return _healthPercentage; }
    bool IsBossBar() const { return _isBossBar; }

private:
    void ShowImmediate();
    void WriteNumber();
    void ApplyDefaultColors();

    engine::ui::Node* _canvasGroup = nullptr;
    engine::SceneRef<const Unit> _unit;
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
