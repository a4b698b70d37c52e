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

float BattleTextManager::StackLift(const void* target, BattleTextType type, float uiOffsetY) const {
    if (target == nullptr) {
        return 0.0f;
    }
    const float line = BattleText::ClipOf(type).fontSize * 1.15f;
    // The new text's height over the start point is lift - uiOffsetY; it must keep half of both
    // line heights from the height of every text of the same unit, now and (all rising at one
    // speed) for their whole lives.
    auto clear = [&](float height) {
        for (const auto& text : _texts) {
            if (text->IsActive() && text->Target() == target) {
                const float gap = (line + text->LineHeight()) * 0.5f;
                // A hair of slack: a candidate placed exactly a gap away is clear.
                if (std::fabs(height - text->Height()) < gap - 1e-3f) {
                    return false;
                }
            }
        }
        return true;
    };
    // The lowest of: the start point, or just over one of the unit's texts. Over the highest
    // reach of them all is always clear, so there is always an answer.
    float best = -uiOffsetY;
    if (!clear(best)) {
        bool found = false;
        float highest = best;
        for (const auto& text : _texts) {
            if (!text->IsActive() || text->Target() != target) {
                continue;
            }
            const float candidate = text->Height() + (line + text->LineHeight()) * 0.5f;
            highest = std::max(highest, candidate);
            if (candidate >= -uiOffsetY && clear(candidate) && (!found || candidate < best)) {
                best = candidate;
                found = true;
            }
        }
        if (!found) {
            best = highest;
        }
    }
    return best + uiOffsetY;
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
    const float lift = StackLift(target, type, offset.y);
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
