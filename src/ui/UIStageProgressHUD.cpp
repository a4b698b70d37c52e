/*
 * Shows where the battle stands as "stage-encounter" text above a segmented bar. Build creates the
 * nodes and keeps raw pointers to the text and the bar. Update reads the player's indices, sets
 * the target share and then advances the bar's animation. The stage last shown is remembered, so
 * that a new stage can be told from progress within the same one.
 */
#include "ui/UIStageProgressHUD.h"

#include <algorithm>
#include <string>

#include "art/OutlinedText.h"
#include "balancing/StageBalancing.h"
#include "core/Player.h"
#include "core/UI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/FancyBar.h"
#include "ui/HudLook.h"

namespace VorlApp {

using engine::Color;

void UIStageProgressHUD::Build(engine::ui::Node& parent, engine::ui::Vec2 position,
                               engine::ui::Vec2 size) {
    using engine::ui::Image;
    Image* pill = HudLook::Pill(parent, "Stage", size.y);
    // Anchor and pivot are both the upper right corner, so `position` moves the pill's own upper
    // right corner.
    pill->SetFixed({1.0f, 0.0f}, position, size);
    pill->pivot = {1.0f, 0.0f};
    pill->raycastTarget = false;

    // Caption and number on the upper half, the bar below them.
    auto* caption = pill->CreateChild<OutlinedText>("StageCaption", "STAGE");
    caption->SetStretch(14, 2, size.x * 0.5f, size.y * 0.46f);
    caption->style.fontSize = 12;
    caption->style.align = engine::TextAlign::Left;
    caption->style.color = Color::FromHex(0xCFC2FFFF);
    caption->outlineWidth = 1.0f;

    auto* text = pill->CreateChild<OutlinedText>("StageText");
    text->SetStretch(size.x * 0.42f, 0, 12, size.y * 0.44f);
    text->style.autoSize = true;
    text->style.minSize = 10;
    text->style.maxSize = 20;
    text->style.align = engine::TextAlign::Right;
    _text = text;

    auto* bar = pill->CreateChild<FancyBar>("StageBar");
    bar->SetStretch(12, size.y * 0.56f, 12, size.y * 0.16f);
    bar->color = Color::FromHex(0x3C2F55FF);
    bar->cornerRadius = 5;
    bar->outlineThickness = 1.5f;
    bar->outlineColor = Color::FromHex(0x1B1030FF);
    bar->growSpeed = kBarSpeed;
    bar->cutawaySpeed = kBarSpeed;
    bar->Fill()->color = Color::FromHex(0xFFE46BFF);
    bar->Grow()->color = Color::FromHex(0xFFF3B0FF);
    bar->Cutaway()->color = Color::FromHex(0xFFB25CFF);
    for (engine::ui::Image* layer : {bar->Fill(), bar->Grow(), bar->Cutaway()}) {
        layer->cornerRadius = 5;
    }
    bar->DividerTemplate().color = Color::FromHex(0x1B1030C0);
    bar->segmentDividerThickness = 1.5f;
    bar->raycastTarget = false;
    _bar = bar;
}

float UIStageProgressHUD::Bar() const {
    return _bar != nullptr ? std::max(0.0f, _bar->GetLerpValue()) : 0.0f;
}

void UIStageProgressHUD::Update(const Player& player, const StageBalancing* stages, const UI& ui,
                                float deltaSeconds) {
    // The player's indices start at 0, the shown numbers at 1.
    int stage = player.battle.stage.stageIndex + 1;
    int encounter = player.battle.stage.encounterIndex + 1;
    int count = stages != nullptr ? StageBalancing::CalculateNumberOfEncounters(*stages, stage) : 0;
    // While frozen, the text, the target and _lastStage stay as they were, so the jump to a new
    // stage waits for the first frame that is not frozen. Without `stages` the count is 0, which
    // freezes too and keeps the division below from dividing by 0.
    bool frozen = encounter > count || stage <= 0 || encounter <= 0 || count <= 0 ||
                  ui.currentPopUp == UI::PopupID::StageCompleted;
    if (!frozen) {
        if (_text != nullptr) {
            _text->text = std::to_string(stage) + "-" + std::to_string(encounter);
        }
        // The current encounter counts: index 2 in a stage of 5 is encounter 3 and gives 3 / 5 =
        // 0.6.
        _target = static_cast<float>(encounter) / static_cast<float>(count);
        if (_bar != nullptr) {
            _bar->SetNumberOfSegments(count);
            if (stage != _lastStage) {
                _bar->SetValueImmediate(_target, false);
            } else {
                _bar->SetValue(_target, false);
            }
        }
        _lastStage = stage;
    }
    // Runs while frozen too, so an animation already started can finish.
    if (_bar != nullptr) {
        _bar->Update(deltaSeconds);
    }
}

}  // namespace VorlApp
