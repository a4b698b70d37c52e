#include "ui/BattleTextManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ui/Node.h"
#include "ui/BattleWorldToUi.h"

namespace VorlApp {

BattleTextManager::BattleTextManager(engine::Random* random) : _random(random) {
    // Room for every text the pool may make: growing it never moves the list.
    _texts.reserve(kMaxTexts);
}

BattleTextManager::~BattleTextManager() {
    Bind(nullptr);
}

void BattleTextManager::Build(engine::ui::Node& parent) {
    _parent = parent.CreateChild<engine::ui::Node>("BattleTexts");
    _parent->SetStretch();
    _parent->blocksRaycasts = false;
    // A column of numbers never spills over the grid below the battle.
    _parent->clipChildren = true;
}

void BattleTextManager::Bind(BattleManager* manager) {
    BattleManager* current = _battle.Get();
    if (current == manager && (manager == nullptr || manager->Context().battleTexts == this)) {
        return;
    }
    if (current != nullptr && current != manager && current->Context().battleTexts == this) {
        current->Context().battleTexts = nullptr;
    }
    _battle = manager;
    if (manager != nullptr) {
        manager->Context().battleTexts = this;
    }
}

const engine::ColorGradient& BattleTextManager::GradientOf(BattleTextTint tint) const {
    switch (tint) {
        case BattleTextTint::Physical:
            return physicalColor;
        case BattleTextTint::Fire:
            return fireColor;
        case BattleTextTint::Poison:
            return poisonColor;
        case BattleTextTint::HurtHero:
            return hurtHeroColor;
        case BattleTextTint::Heal:
            return healColor;
        case BattleTextTint::Gold:
            return goldColor;
        case BattleTextTint::Ice:
            return iceColor;
        case BattleTextTint::Zap:
            return zapColor;
    }
    return physicalColor;
}

std::size_t BattleTextManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        _texts.begin(), _texts.end(), [](const auto& text) { return text->IsActive(); }));
}

BattleText* BattleTextManager::FreeText() {
    for (const auto& text : _texts) {
        if (!text->IsActive()) {
            return text.get();
        }
    }
    if (_texts.size() < kMaxTexts) {
        auto text = std::make_unique<BattleText>();
        text->Build(*_parent);
        _texts.push_back(std::move(text));
        return _texts.back().get();
    }
    // Every text is in the air: the oldest gives way, so the newest number always shows.
    if (!_warnedFull) {
        _warnedFull = true;
        engine::LogWarning("More battle texts at once than the HUD keeps (" +
                           std::to_string(kMaxTexts) + "); the oldest give way.");
    }
    BattleText* oldest = _texts.front().get();
    for (const auto& text : _texts) {
        if (text->Age() > oldest->Age()) {
            oldest = text.get();
        }
    }
    oldest->Deactivate();
    return oldest;
}

float BattleTextManager::StackLift(engine::ui::Vec2 start, float halfWidth, BattleTextType type,
                                   float uiOffsetY) const {
    const float line = BattleText::LineHeightOf(type);
    // The texts this one would cross sideways.
    auto crosses = [&](const BattleText& text) {
        return text.IsActive() &&
               std::fabs(text.ScreenX() - start.x) < text.HalfWidth() + halfWidth;
    };
    // Heights up the screen: the new text's line covers [up, up + line]; it must not share any
    // of it with a text it crosses, now and (all rising at one speed) for their whole lives.
    auto clear = [&](float up) {
        for (const auto& text : _texts) {
            if (crosses(*text)) {
                // A hair of slack: a line that just touches another is clear.
                const float other = text->Up();
                if (up < other + text->LineHeight() - 1e-3f && other < up + line - 1e-3f) {
                    return false;
                }
            }
        }
        return true;
    };
    // The lowest of: its start point, or just over one of the texts it crosses. Over the
    // highest reach of them all is always clear, so there is always an answer.
    const float lowest = -start.y - uiOffsetY;
    float best = lowest;
    if (!clear(best)) {
        bool found = false;
        float highest = best;
        for (const auto& text : _texts) {
            if (!crosses(*text)) {
                continue;
            }
            const float candidate = text->Up() + text->LineHeight();
            highest = std::max(highest, candidate);
            if (candidate >= lowest && clear(candidate) && (!found || candidate < best)) {
                best = candidate;
                found = true;
            }
        }
        if (!found) {
            best = highest;
        }
    }
    return best - lowest;
}

void BattleTextManager::Show(BattleTextType type, BattleTextTint tint, std::string_view text,
                             const engine::SceneObject* worldObject,
                             engine::Vector3 worldPosition) {
    // A unit's number starts on its drawn body, not at its feet.
    float lift = 0.0f;
    if (worldObject != nullptr && _mapping != nullptr && _mapping->IsValid()) {
        if (const Unit* unit = worldObject->GetComponent<Unit>()) {
            lift = _mapping->PictureHeight(*unit) * bodyShare;
        }
    }
    ShowFor(type, tint, text, static_cast<const void*>(worldObject), worldPosition, lift);
}

void BattleTextManager::ShowFor(BattleTextType type, BattleTextTint tint, std::string_view text,
                                const void* target, engine::Vector3 worldPosition, float uiLift) {
    if (_parent == nullptr) {
        return;
    }
    BattleText* shown = FreeText();
    ++_shownCount;
    const float r = _random != nullptr ? _random->Value() : 0.5f;
    const engine::ui::Vec2 offset =
        randomUiOffset * (2.0f * r - 1.0f) - engine::ui::Vec2{0.0f, std::max(0.0f, uiLift)};
    engine::ui::Vec2 start = _mapping != nullptr
                                 ? _mapping->WorldToUi(worldPosition + fixedWorldOffset)
                                 : engine::ui::Vec2{};
    start.x += offset.x;
    const float lift = StackLift(start, BattleText::HalfWidthOf(type, text), type, offset.y);
    shown->Show(type, GradientOf(tint), text, target, worldPosition, offset, fixedWorldOffset, lift,
                _mapping);
}

void BattleTextManager::Update(float deltaSeconds) {
    for (const auto& text : _texts) {
        text->Update(deltaSeconds);
    }
}

void BattleTextManager::LateUpdate() {
    for (const auto& text : _texts) {
        text->LateUpdate();
    }
}

}  // namespace VorlApp
