#include "ui/UIStageProgressHUD.h"

#include <algorithm>
#include <string>

#include "art/OutlinedText.h"
#include "balancing/StageBalancing.h"
#include "core/Player.h"
#include "core/UI.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/HudLook.h"

namespace VorlApp {

using engine::Color;

void UIStageProgressHUD::Build(engine::ui::Node& parent, engine::ui::Vec2 position,
                               engine::ui::Vec2 size) {
    using engine::ui::Image;
    Image* pill = HudLook::Pill(parent, "Stage", size.y);
    pill->SetFixed({1.0f, 0.0f}, position, size);
    pill->pivot = {1.0f, 0.0f};
    pill->raycastTarget = false;

    auto* caption = pill->CreateChild<OutlinedText>("StageCaption", "STAGE");
    caption->SetStretch(14, 3, size.x * 0.5f, 14);
    caption->style.fontSize = 13;
    caption->style.align = engine::TextAlign::Left;
    caption->style.color = Color::FromHex(0xCFC2FFFF);
    caption->outlineWidth = 1.0f;

    auto* text = pill->CreateChild<OutlinedText>("StageText");
    text->SetStretch(size.x * 0.42f, 1, 12, 12);
    text->style.autoSize = true;
    text->style.minSize = 12;
    text->style.maxSize = 22;
    _text = text;

    auto* track = pill->CreateChild<Image>("StageTrack", Color::FromHex(0x3C2F55FF));
    track->anchorMin = {0.0f, 1.0f};
    track->anchorMax = {1.0f, 1.0f};
    track->pivot = {0.5f, 1.0f};
    track->sizeDelta = {-28.0f, 6.0f};
    track->anchoredPosition = {0.0f, -6.0f};
    track->cornerRadius = 3;
    track->raycastTarget = false;
    auto* bar = track->CreateChild<engine::ui::FilledImage>("StageBar", Color::FromHex(0xFFE46BFF));
    bar->SetStretch();
    bar->cornerRadius = 3;
    bar->fillAmount = 0.0f;
    bar->raycastTarget = false;
    _bar = bar;
}

float UIStageProgressHUD::Bar() const {
    return _bar != nullptr ? _bar->fillAmount : 0.0f;
}

void UIStageProgressHUD::Update(const Player& player, const StageBalancing* stages, const UI& ui,
                                float deltaSeconds) {
    int stage = player.battle.stage.stageIndex + 1;
    int encounter = player.battle.stage.encounterIndex + 1;
    int count = stages != nullptr ? StageBalancing::CalculateNumberOfEncounters(*stages, stage) : 0;
    bool frozen = encounter > count || stage <= 0 || encounter <= 0 || count <= 0 ||
                  ui.currentPopUp == UI::PopupID::StageCompleted;
    if (!frozen) {
        if (_text != nullptr) {
            _text->text = std::to_string(stage) + "-" + std::to_string(encounter);
        }
        _target = static_cast<float>(encounter) / static_cast<float>(count);
        if (stage != _lastStage && _bar != nullptr) {
            _bar->fillAmount = _target;
        }
        _lastStage = stage;
    }
    if (_bar != nullptr && _bar->fillAmount != _target) {
        float step = kBarSpeed * std::max(0.0f, deltaSeconds);
        float d = _target - _bar->fillAmount;
        _bar->fillAmount =
            std::abs(d) <= step ? _target : _bar->fillAmount + (d > 0 ? step : -step);
    }
}

}  // namespace VorlApp
