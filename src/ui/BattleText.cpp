#include "ui/BattleText.h"

#include <algorithm>
#include <string>

#include "engine/ui/Node.h"
#include "engine/ui/TextMeasurer.h"
#include "ui/BattleWorldToUi.h"
#include "ui/FancyText.h"

namespace VorlApp {

namespace {

// By type number: Alert, Hit, Crit, OverTime, Collect, Zap.
// A text pops around its bottom: its glyphs, centred in its grown box, reach (1 + pop) x
// (line + font) / 2 over its bottom, which stays within its line (1.3 of its font) for a pop of
// at most 0.12. So a popping number never reaches into the one stacked over it.
constexpr BattleText::Clip kClips[] = {
    {1.1f, 17.0f, 0.08f, 0.35f},  // Alert: a heal on the grid, read at leisure
    {0.9f, 15.0f, 0.08f, 0.35f},  // Hit
    {1.0f, 21.0f, 0.12f, 0.35f},  // Crit: bigger, with the strongest pop
    {0.8f, 12.0f, 0.05f, 0.40f},  // OverTime: small ticks
    {1.2f, 16.0f, 0.10f, 0.30f},  // Collect: the gold a Bot dropped
    {0.9f, 19.0f, 0.10f, 0.35f},  // Zap
};
// Width of a character of the game's bold face, in font sizes, with some room to spare.
constexpr float kAdvance = 0.68f;
constexpr float kRim = 2.0f;
constexpr const char* kTriggers[] = {"Alert", "Hit", "Crit", "OverTime", "Collect", "Zap"};
constexpr int kTypeCount = static_cast<int>(sizeof(kClips) / sizeof(kClips[0]));

int IndexOf(BattleText::Type type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kTypeCount ? i : static_cast<int>(BattleText::Type::Hit);
}

// The box of a text: wide enough for any big number, a little taller than its font.
constexpr float kBoxWidth = 120.0f;

}  // namespace

const BattleText::Clip& BattleText::ClipOf(Type type) {
    return kClips[IndexOf(type)];
}

const char* BattleText::TriggerOf(Type type) {
    return kTriggers[IndexOf(type)];
}

void BattleText::Build(engine::ui::Node& parent) {
    _text = parent.CreateChild<FancyText>("BattleText");
    _text->anchorMin = {0.0f, 0.0f};
    _text->anchorMax = {0.0f, 0.0f};
    _text->pivot = {0.5f, 1.0f};
    _text->blocksRaycasts = false;
    _text->outlineWidth = 1.6f;
    _text->shadowOffset = 1.2f;
    _text->active = false;
}

void BattleText::Show(Type type, const engine::ColorGradient& gradient, std::string_view text,
                      const void* target, engine::Vector3 worldPosition, engine::ui::Vec2 uiOffset,
                      engine::Vector3 worldOffset, float stackLift,
                      const BattleWorldToUi* mapping) {
    if (_text == nullptr) {
        return;
    }
    _type = type;
    _target = target;
    _worldPosition = worldPosition;
    _uiOffset = uiOffset;
    _worldOffset = worldOffset;
    _stackLift = stackLift;
    _mapping = mapping;
    _age = 0.0f;
    _halfWidth = HalfWidthOf(type, text);
    const engine::ui::Vec2 start =
        mapping != nullptr ? mapping->WorldToUi(worldPosition + worldOffset) : engine::ui::Vec2{};
    _screenX = start.x + uiOffset.x;
    _baseUp = -start.y;
    _text->SetAsLastSibling();
    _text->active = true;
    const Clip& clip = ClipOf(type);
    _text->style.fontSize = clip.fontSize;
    _text->style.gradient = gradient;
    _text->sizeDelta = {kBoxWidth, LineHeight()};
    _text->SetText(std::string(text));
    Update(0.0f);
    LateUpdate();
}

float BattleText::LineHeightOf(Type type) {
    return ClipOf(type).fontSize * 1.3f;
}

float BattleText::LineHeight() const {
    return LineHeightOf(_type);
}

float BattleText::HalfWidthOf(Type type, std::string_view text) {
    const float size = ClipOf(type).fontSize;
    return 0.5f * (static_cast<float>(engine::CountCodePoints(text)) * kAdvance * size) + kRim;
}

float BattleText::Height() const {
    return _stackLift - _uiOffset.y + kRiseSpeed * _age;
}

float BattleText::Opacity() const {
    const Clip& clip = ClipOf(_type);
    const float life = std::clamp(_age / clip.seconds, 0.0f, 1.0f);
    const float fadeFrom = 1.0f - clip.fadeShare;
    return life <= fadeFrom ? 1.0f : std::max(0.0f, (1.0f - life) / clip.fadeShare);
}

void BattleText::Update(float deltaSeconds) {
    if (!IsActive()) {
        return;
    }
    _age += std::max(0.0f, deltaSeconds);
    const Clip& clip = ClipOf(_type);
    if (_age >= clip.seconds) {
        Deactivate();
        return;
    }
    const float pop = _age < kPopSeconds ? clip.pop * (1.0f - _age / kPopSeconds) : 0.0f;
    _text->scale = {1.0f + pop, 1.0f + pop};
    _text->alpha = Opacity();
}

void BattleText::LateUpdate() {
    if (!IsActive()) {
        return;
    }
    if (_mapping == nullptr || !_mapping->IsValid()) {
        Deactivate();
        return;
    }
    const engine::ui::Vec2 at = _mapping->WorldToUi(_worldPosition + _worldOffset);
    const engine::ui::Node* parent = _text->Parent();
    const engine::ui::Vec2 origin =
        parent != nullptr ? parent->WorldRect().Position() : engine::ui::Vec2{};
    // Screen y grows downward: the text rises by its height.
    _text->anchoredPosition = engine::ui::Vec2{at.x + _uiOffset.x, at.y - Height()} - origin;
}

void BattleText::Deactivate() {
    if (_text != nullptr) {
        _text->active = false;
    }
    _target = nullptr;
}

bool BattleText::IsActive() const {
    return _text != nullptr && _text->active;
}

}  // namespace VorlApp
