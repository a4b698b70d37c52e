/*
 * Shows one health share through a FancyBar and an optional number. Values come in two ways:
 * Update reads them from an attached unit every frame, or SetHealth hands them in. Both end in
 * _healthPercentage and _maxHealth, which Update compares with the values last shown to decide
 * whether to animate the bar and rewrite the text. ShowImmediate skips that by setting the shown
 * values itself. Build must run before the bar can show anything; the other methods check the
 * parts for null. LateUpdate belongs after the units have moved, since it places the bar from
 * their current positions.
 */
#include "ui/UnitHealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "balancing/UnitBalancing.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/BattleWorldToUi.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"
#include "ui/HealthBarManager.h"
#include "ui/HudLook.h"

namespace VorlApp {

using engine::Color;
using VorlLib::BigInt;

// Health over max health as a float; an empty max health is full while any health is left.
float UnitHealthBar::SafeRatio(const BigInt& health, const BigInt& maxHealth) {
    if (!(maxHealth > BigInt(0))) {
        return health > BigInt(0) ? 1.0f : 0.0f;
    }
    const float ratio = static_cast<float>(BigInt::Divide(health, maxHealth).ToDouble());
    if (std::isfinite(ratio)) {
        return ratio;
    }
    // Update comes through here every frame for an attached unit, so without the flag one bad
    // value would fill the log.
    if (!_warnedNotFinite) {
        _warnedNotFinite = true;
        engine::LogWarning("A health bar was given a health of " + health.ToString() + " of " +
                           maxHealth.ToString() + " that is no share; it shows the bar " +
                           (std::isnan(ratio) ? "empty." : "full."));
    }
    return std::isnan(ratio) ? 0.0f : 1.0f;
}

void UnitHealthBar::Build(engine::ui::Node& parent, engine::ui::Vec2 position,
                          engine::ui::Vec2 size, bool isBossBar, bool withNumber) {
    using engine::ui::Image;
    _isBossBar = isBossBar;
    auto* root = parent.CreateChild<engine::ui::Node>(isBossBar ? "BossHealthBar" : "HealthBar");
    // In these coordinates y 0 is the top edge, so the root hangs from the top centre of its
    // parent.
    root->anchorMin = {0.5f, 0.0f};
    root->anchorMax = {0.5f, 0.0f};
    root->pivot = {0.5f, 0.0f};
    root->anchoredPosition = position;
    // The name adds its height to the root, not to the bar: a boss bar with size.y 20 gets 18 for
    // the name and a root 38 high.
    const float nameHeight = isBossBar ? size.y * 0.9f : 0.0f;
    root->sizeDelta = {size.x, size.y + nameHeight};
    root->blocksRaycasts = false;
    _canvasGroup = root;

    if (isBossBar) {
        auto* name = root->CreateChild<FancyText>("NameText");
        name->anchorMin = {0.0f, 0.0f};
        name->anchorMax = {1.0f, 0.0f};
        name->pivot = {0.5f, 0.0f};
        name->sizeDelta = {0.0f, nameHeight};
        name->style.fontSize = nameHeight * 0.8f;
        name->style.color = Color::FromHex(0xFFE46BFF);
        name->outlineWidth = 1.5f;
        NameText = name;
    }

    Image* frame = HudLook::Pill(*root, "Frame", size.y);
    // Anchored to the root's lower edge (y 1), which leaves the space above it to the name.
    frame->anchorMin = {0.0f, 1.0f};
    frame->anchorMax = {1.0f, 1.0f};
    frame->pivot = {0.5f, 1.0f};
    frame->sizeDelta = {0.0f, size.y};
    frame->raycastTarget = false;

    auto* bar = frame->CreateChild<VorlApp::FancyBar>("FancyBar");
    // A slim bar over a unit keeps a thinner rim than the HUD's boss bar.
    const float inset = std::clamp(size.y * 0.2f, 1.5f, 4.0f);
    // The rim is a fifth of the height within 1.5 to 4: height 10 gives 2, height 5 gives 1.5 and
    // height 40 gives 4. The radius below shrinks by the same inset, so the bar's ends follow the
    // frame's round ends.
    bar->SetStretch(inset, inset, inset, inset);
    bar->cornerRadius = std::max(0.0f, size.y * 0.5f - inset);
    bar->cutawaySpeed = 0.6f;
    bar->growSpeed = 1.5f;
    FancyBar = bar;
    Fill = bar->Fill();
    Cutaway = bar->Cutaway();
    Grow = bar->Grow();
    // Has to happen before the SetFaction call below, which writes these two speeds back to the
    // bar; otherwise the members' initial 1.0 would replace the speeds just set.
    _defaultCutawaySpeed = bar->cutawaySpeed;
    _defaultGrowSpeed = bar->growSpeed;

    if (isBossBar || withNumber) {
        auto* number = frame->CreateChild<FancyText>("NumberText");
        number->SetStretch();
        number->style.fontSize = size.y * 0.62f;
        number->outlineWidth = 1.0f;
        NumberText = number;
    }
    SetFaction(UnitFaction::Enemy);
    if (isBossBar) {
        // Hidden by alpha until Activate or ShowImmediate raises it.
        root->alpha = 0.0f;
    }
}

// Stores the fill and grow colours as defaults, because Update may recolour the fill for a while
// and needs them to restore it. The cutaway colour is written straight to its image and not kept.
void UnitHealthBar::SetFaction(UnitFaction faction) {
    Color cutaway;
    switch (faction) {
        case UnitFaction::Enemy:
            _defaultFillColor = EnemyFillColor;
            _defaultGrowColor = EnemyGrowColor;
            cutaway = EnemyCutAwayColor;
            break;
        case UnitFaction::Player:
            _defaultFillColor = FriendlyFillColor;
            _defaultGrowColor = FriendlyGrowColor;
            cutaway = FriendlyCutawayColor;
            break;
        default:
            engine::LogError("A health bar was given an unknown faction " +
                             std::to_string(static_cast<int>(faction)) + "; it keeps its colours.");
            // Leaves before anything is written, so colours and speeds stay as they were.
            return;
    }
    if (Cutaway != nullptr) {
        Cutaway->color = cutaway;
    }
    ApplyDefaultColors();
    if (FancyBar != nullptr) {
        FancyBar->cutawaySpeed = _defaultCutawaySpeed;
        FancyBar->growSpeed = _defaultGrowSpeed;
    }
}

void UnitHealthBar::ApplyDefaultColors() {
    if (Fill != nullptr) {
        Fill->color = _defaultFillColor;
    }
    if (Grow != nullptr) {
        Grow->color = _defaultGrowColor;
    }
}

// With the default settings an enemy of 1000 health gets floor(1000 / 300) = 3 segments and a
// player's unit of 250 gets 2.
void UnitHealthBar::SetMaxHealthSegments(const BigInt& maxHealth, UnitFaction faction) {
    const float per =
        faction == UnitFaction::Enemy ? EnemyHealthPerSegment : FriendlyHealthPerSegment;
    // Written as a negated comparison so that a setting that is not a number is turned away as
    // well.
    if (!(per > 0.0f) || FancyBar == nullptr) {
        return;
    }
    // Worked in double and capped before the conversion: a huge health is the bar's maximum,
    // never an overflowing count.
    const double segments = std::floor(maxHealth.ToDouble() / static_cast<double>(per));
    const double capped = std::clamp(segments, 0.0, static_cast<double>(FancyBar::kMaxSegments));
    FancyBar->SetNumberOfSegments(static_cast<int>(capped));
}

void UnitHealthBar::AttachToUnit(const Unit& unit, const BattleWorldToUi* mapping,
                                 HealthBarManager* manager) {
    // Mapping and manager are stored first because LateUpdate needs them. Calling it here places
    // the bar at once instead of a frame late. If the mapping is null or invalid while there is a
    // manager, that call already hands the bar back to the pool.
    _mapping = mapping;
    _manager = manager;
    AttachToUnit(unit);
    LateUpdate();
}

void UnitHealthBar::AttachToUnit(const Unit& unit) {
    _unit = &unit;
    _isAttachedToWorldUnit = true;
    const UnitBalancing* balancing = unit.Balancing();
    if (_isBossBar && NameText != nullptr) {
        NameText->SetText(balancing != nullptr ? balancing->name : std::string());
    }
    const UnitAttributes* attributes = unit.Attributes();
    // A unit without attributes falls back to its initial faction, and the health values below
    // stay what they were.
    const UnitFaction faction =
        attributes != nullptr ? attributes->core.faction : unit.InitialFaction();
    SetFaction(faction);
    // Segments follow the balancing health, not the current max health, so a later change of max
    // health leaves the dividers alone. Without balancing the count is 0.
    SetMaxHealthSegments(balancing != nullptr ? balancing->health : BigInt(0), faction);
    if (attributes != nullptr) {
        _health = attributes->core.health;
        _maxHealth = attributes->core.maxHealth;
    }
    ShowImmediate();
    Activate();
}

void UnitHealthBar::SetHealth(const BigInt& health, const BigInt& maxHealth,
                              const BigInt& baseHealth, UnitFaction faction, bool immediate) {
    _health = health;
    _maxHealth = maxHealth;
    if (immediate) {
        ShowImmediate();
    } else {
        // Only the target is stored here; the next Update sees that it differs from the last shown
        // value and starts the animation.
        _healthPercentage = SafeRatio(health, maxHealth);
    }
    SetMaxHealthSegments(baseHealth, faction);
    Activate();
}

void UnitHealthBar::ShowImmediate() {
    _healthPercentage = SafeRatio(_health, _maxHealth);
    // Marking the values as already shown keeps the next Update from animating towards them.
    _lastHealthPercentage = _healthPercentage;
    _lastMaxHealth = _maxHealth;
    if (_canvasGroup != nullptr) {
        _canvasGroup->alpha = 1.0f;
    }
    if (FancyBar != nullptr) {
        FancyBar->SetValueImmediate(_healthPercentage, false);
    }
    WriteNumber();
}

void UnitHealthBar::WriteNumber() {
    if (NumberText == nullptr) {
        return;
    }
    // The boss bar writes the share, the other bars the health itself rounded up.
    if (_isBossBar) {
        NumberText->SetNumber(_healthPercentage, NumberFormat::Percentage, Rounding::None, 0);
    } else {
        NumberText->SetNumber(_health.ToDouble(), NumberFormat::Number, Rounding::Ceil, 0);
    }
}

void UnitHealthBar::Activate() {
    if (_canvasGroup == nullptr) {
        return;
    }
    if (_isBossBar) {
        _canvasGroup->alpha = 1.0f;
    } else {
        _canvasGroup->active = true;
    }
}

// Takes one of three ways out: the boss bar turns transparent and stays in the layout, a pooled
// bar on a unit goes back to its manager, and the rest switch their node off.
void UnitHealthBar::Deactivate() {
    if (_canvasGroup == nullptr) {
        return;
    }
    if (_isBossBar) {
        _canvasGroup->alpha = 0.0f;
    } else if (_isAttachedToWorldUnit && _manager != nullptr) {
        _manager->ReturnToPool(*this);
    } else {
        _canvasGroup->active = false;
    }
}

void UnitHealthBar::Release() {
    // Mapping and manager stay set; the next attach with a mapping replaces them.
    _isAttachedToWorldUnit = false;
    _unit = nullptr;
    if (_canvasGroup != nullptr) {
        _canvasGroup->active = false;
    }
}

bool UnitHealthBar::IsActive() const {
    if (_canvasGroup == nullptr) {
        return false;
    }
    return _isBossBar ? _canvasGroup->alpha > 0.0f : _canvasGroup->active;
}

const Unit* UnitHealthBar::GetUnit() const {
    return _unit.Get();
}

void UnitHealthBar::Update(float unscaledDeltaSeconds) {
    if (_isAttachedToWorldUnit) {
        const Unit* unit = _unit.Get();
        const UnitAttributes* attributes = unit != nullptr ? unit->Attributes() : nullptr;
        if (attributes != nullptr) {
            const CoreAttributes& core = attributes->core;
            // Tests the initial faction, not the current one in the attributes. The fill is set
            // anew every frame, so a Jelly that regains health gets its normal colour back.
            const bool knockedOutJelly =
                unit->InitialFaction() == UnitFaction::Player && core.health == BigInt(0);
            if (knockedOutJelly) {
                if (Fill != nullptr) {
                    Fill->color = EnemyCutAwayColor;
                }
            } else {
                ApplyDefaultColors();
            }
            if (core.maxHealth != _maxHealth) {
                _maxHealth = core.maxHealth;
            }
            _health = core.health;
            _healthPercentage = SafeRatio(_health, _maxHealth);
            if (_healthPercentage <= 0.0f && unit->InitialFaction() == UnitFaction::Enemy) {
                Deactivate();
                // Must leave here: Deactivate may have returned the bar to the pool, and the steps
                // below would go on working on it.
                return;
            }
        }
    }
    // Max health is compared too, since the share alone can hide a change: 50 of 100 and 100 of
    // 200 are both 0.5, yet the number differs.
    if (_healthPercentage != _lastHealthPercentage || _maxHealth != _lastMaxHealth) {
        if (FancyBar != nullptr) {
            FancyBar->SetValue(_healthPercentage, false);
        }
        WriteNumber();
        if (_canvasGroup != nullptr) {
            _canvasGroup->alpha = 1.0f;
        }
    }
    _lastHealthPercentage = _healthPercentage;
    _lastMaxHealth = _maxHealth;
    if (FancyBar != nullptr) {
        // Runs even when nothing changed, because an animation started earlier still has to
        // finish.
        FancyBar->Update(unscaledDeltaSeconds);
    }
}

void UnitHealthBar::LateUpdate() {
    if (!_isAttachedToWorldUnit) {
        return;
    }
    const Unit* unit = _unit.Get();
    // A mapping is demanded only of a bar with a manager. A boss bar attached without either lasts
    // as long as its unit.
    if (unit == nullptr || (_manager != nullptr && (_mapping == nullptr || !_mapping->IsValid()))) {
        Deactivate();
        return;
    }
    // The boss bar keeps its place in the HUD.
    if (_isBossBar || _mapping == nullptr || _canvasGroup == nullptr) {
        return;
    }
    // Over the unit's picture: the bar's bottom centre on the point, in its parent's units.
    const engine::ui::Vec2 at = _mapping->UnitTop(*unit, WorldPositionOffset);
    const engine::ui::Node* parent = _canvasGroup->Parent();
    // A root without a parent is placed relative to the zero point.
    const engine::ui::Vec2 origin =
        parent != nullptr ? parent->WorldRect().Position() : engine::ui::Vec2{};
    _canvasGroup->anchoredPosition = at - origin;
}

}  // namespace VorlApp
