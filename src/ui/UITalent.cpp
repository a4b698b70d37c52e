#include "ui/UITalent.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "balancing/TalentAttributes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;
using Status = TalentsController::Talent::Status;

namespace {

constexpr Color kRowUnlocked = Color::FromHex(0x4B3B7EFF);
constexpr Color kRowLocked = Color::FromHex(0x342A58FF);

FancyText* Label(engine::ui::Node& parent, const char* name, float fontSize, Color color) {
    auto* text = parent.CreateChild<FancyText>(name);
    text->style.fontSize = fontSize;
    text->style.color = color;
    text->style.align = engine::TextAlign::Left;
    text->outlineWidth = 1.0f;
    text->shadowOffset = 1.0f;
    return text;
}

}  // namespace

ArtImage::Kind UITalent::IconFor(const TalentAttributes& attributes) {
    const std::string_view id = attributes.name;
    auto has = [&](std::string_view part) { return id.find(part) != std::string_view::npos; };
    if (has("Zap")) {
        return ArtImage::Kind::Bolt;
    }
    if (has("Gold")) {
        return ArtImage::Kind::Coin;
    }
    if (has("Restock")) {
        return ArtImage::Kind::TimeReward;
    }
    if (has("Card") || has("Level")) {
        return ArtImage::Kind::Gift;
    }
    return ArtImage::Kind::Jelly;
}

void UITalent::Build(engine::ui::Node& parent, std::function<void()> onUpgrade) {
    auto* row = parent.CreateChild<engine::ui::Image>("Talent", kRowUnlocked);
    row->anchorMin = {0.0f, 0.0f};
    row->anchorMax = {1.0f, 0.0f};
    row->pivot = {0.5f, 0.0f};
    row->sizeDelta = {0.0f, kHeight};
    row->cornerRadius = 16;
    row->outlineThickness = 2;
    row->outlineColor = Color::FromHex(0x6F5BB0FF);
    // Presses between the widgets fall through to the list, which scrolls.
    row->raycastTarget = false;
    _root = row;

    auto* disc = row->CreateChild<engine::ui::Image>("IconDisc", Color::FromHex(0x2A2050FF));
    disc->SetFixed({0.0f, 0.5f}, {12.0f, 0.0f}, {72.0f, 72.0f});
    disc->pivot = {0.0f, 0.5f};
    disc->shape = engine::ui::ImageShape::Ellipse;
    disc->raycastTarget = false;
    _icon = disc->CreateChild<ArtImage>("Icon");
    _icon->SetStretch(10, 10, 10, 10);

    _name = Label(*row, "Name", 20, Color::White());
    _name->style.weight = engine::FontWeight::Bold;
    _name->SetFixed({0.0f, 0.0f}, {96.0f, 10.0f}, {250.0f, 26.0f});
    _name->pivot = {0.0f, 0.0f};
    _description = Label(*row, "Description", 14, Color::FromHex(0xCFC2FFFF));
    _description->SetFixed({0.0f, 0.0f}, {96.0f, 38.0f}, {258.0f, 20.0f});
    _description->pivot = {0.0f, 0.0f};
    _description->style.autoSize = true;
    _description->style.minSize = 8;
    _description->style.maxSize = 14;
    _value = Label(*row, "Value", 20, Color::FromHex(0x8CF08CFF));
    _value->style.weight = engine::FontWeight::Bold;
    _value->SetFixed({0.0f, 0.0f}, {96.0f, 66.0f}, {118.0f, 26.0f});
    _value->style.autoSize = true;
    _value->style.minSize = 12;
    _value->style.maxSize = 20;
    _value->pivot = {0.0f, 0.0f};
    // The level bar: towards the top level, or towards the next milestone.
    auto* bar = row->CreateChild<FancyBar>("ProgressBar");
    bar->SetFixed({0.0f, 0.0f}, {222.0f, 70.0f}, {94.0f, 22.0f});
    bar->pivot = {0.0f, 0.0f};
    bar->color = Color::FromHex(0x2A2050FF);
    bar->cornerRadius = 7;
    bar->outlineThickness = 1.5f;
    bar->outlineColor = Color::FromHex(0x6F5BB0FF);
    bar->growSpeed = 1.5f;
    bar->cutawaySpeed = 1.5f;
    bar->Fill()->color = Color::FromHex(0xF2B33DFF);
    bar->Grow()->color = Color::FromHex(0xFFE27AFF);
    bar->Cutaway()->color = Color::FromHex(0xFF8A5CFF);
    for (engine::ui::Image* layer : {bar->Fill(), bar->Grow(), bar->Cutaway()}) {
        layer->cornerRadius = 7;
    }
    bar->Hide();
    _progressBar = bar;
    _level = Label(*bar, "ProgressBarText", 13, Color::White());
    _level->style.align = engine::TextAlign::Center;
    _level->SetStretch(2, 0, 2, 0);
    _level->style.autoSize = true;
    _level->style.minSize = 9;
    _level->style.maxSize = 13;
    _level->SetCustomFormat("Lv. {0}");
    _level->Hide();

    auto* badge =
        row->CreateChild<engine::ui::Image>("ProgressBarEndBadge", Color::FromHex(0x7A3FC9FF));
    badge->SetFixed({0.0f, 0.0f}, {320.0f, 68.0f}, {32.0f, 26.0f});
    badge->pivot = {0.0f, 0.0f};
    badge->cornerRadius = 8;
    badge->raycastTarget = false;
    badge->active = false;
    _progressBarEndBadge = badge;
    _progressBarEnd = Label(*row, "ProgressBarEndText", 14, Color::FromHex(0xFFE27AFF));
    _progressBarEnd->style.weight = engine::FontWeight::Bold;
    _progressBarEnd->style.align = engine::TextAlign::Center;
    _progressBarEnd->style.autoSize = true;
    _progressBarEnd->style.minSize = 9;
    _progressBarEnd->style.maxSize = 14;
    _progressBarEnd->SetFixed({0.0f, 0.0f}, {320.0f, 68.0f}, {32.0f, 26.0f});
    _progressBarEnd->pivot = {0.0f, 0.0f};
    _progressBarEnd->Hide();

    _button = PopupPanel::Button(*row, "UpgradeButton", "", {0.0f, 0.0f}, {150.0f, 64.0f},
                                 PopupPanel::kGreen);
    _button->SetFixed({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    _button->pivot = {1.0f, 0.5f};
    _button->onClick = std::move(onUpgrade);
    _price = PopupPanel::LabelOf(*_button);
    if (_price != nullptr) {
        _price->SetStretch(40, 0, 8, 0);
        _price->style.maxSize = 24;
    }
    _priceIcon = _button->CreateChild<ArtImage>("BoltIcon", ArtImage::Kind::Bolt);
    _priceIcon->SetFixed({0.0f, 0.5f}, {10.0f, 0.0f}, {32.0f, 32.0f});
    _priceIcon->pivot = {0.0f, 0.5f};

    _unlock = Label(*row, "UnlockText", 16, Color::FromHex(0xCFC2FFFF));
    _unlock->style.align = engine::TextAlign::Center;
    _unlock->style.autoSize = true;
    _unlock->style.minSize = 11;
    _unlock->style.maxSize = 16;
    _unlock->SetFixed({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    _unlock->pivot = {1.0f, 0.5f};

    // Over everything: the flash of a bought level.
    _upgradeFlash = row->CreateChild<engine::ui::Image>("UpgradeFlash", Color::FromHex(0xFFF3B0FF));
    _upgradeFlash->SetStretch();
    _upgradeFlash->cornerRadius = 16;
    _upgradeFlash->raycastTarget = false;
    _upgradeFlash->blocksRaycasts = false;
    _upgradeFlash->alpha = 0.0f;
}

UITalent::UIData UITalent::MakeUIData(const TalentAttributes& attributes, int level) {
    UIData data;
    data.level = level;
    data.currentMilestoneLevel = attributes.GetCurrentMilestoneLevel(level);
    data.nextMilestoneLevel = attributes.GetNextMilestoneLevel(level);
    const int current = data.currentMilestoneLevel;
    const int next = data.nextMilestoneLevel;
    data.showMilestone = current >= 0 && !attributes.Milestones.empty() && next > 0;
    data.milestoneProgress =
        next > current ? static_cast<float>(level - current) / static_cast<float>(next - current)
                       : 0.0f;
    data.maxLevel = attributes.MaxLevel;
    data.maxLevelProgress = attributes.MaxLevel > 0 ? static_cast<float>(level) /
                                                          static_cast<float>(attributes.MaxLevel)
                                                    : 0.0f;
    // A saved level beyond the top (older data) counts as the top: nothing more to buy.
    data.isMaxed = attributes.MaxLevel > 0 && level >= attributes.MaxLevel;
    data.showMaxLevel = attributes.MaxLevel > 0 && !data.showMilestone;
    return data;
}

void UITalent::UpdateData(const TalentsController::Talent& talent, const VorlLib::BigInt& bolts) {
    if (_root == nullptr || talent.Attributes == nullptr || talent.stateData.saved == nullptr) {
        return;
    }
    const TalentAttributes& attributes = *talent.Attributes;
    const int level = talent.stateData.saved->level;
    const bool unlocked = talent.status == Status::Unlocked;
    _root->color = unlocked ? kRowUnlocked : kRowLocked;
    _icon->kind = unlocked ? IconFor(attributes) : ArtImage::Kind::Lock;
    _name->SetText(attributes.Name);
    _description->SetText(attributes.Description);
    _value->SetNumber(talent.stateData.value, attributes.NumberFormat, attributes.Rounding,
                      attributes.DecimalPlaces);
    _name->SetGrayedOut(!unlocked);
    _value->SetGrayedOut(!unlocked);

    _uiData = MakeUIData(attributes, level);
    if (_shownLevel >= 1 && level > _shownLevel) {
        StartUpgradeVfx();
    }
    _shownLevel = level;
    ShowLevelBar(attributes, unlocked);

    _button->active = unlocked;
    _unlock->active = !unlocked;
    if (!unlocked) {
        const std::string stage = std::to_string(talent.requiredStage);
        _unlock->SetText(talent.status == Status::UnlockedNext ? "Win stage " + stage + " next"
                                                               : "Unlocks at stage " + stage);
        return;
    }
    if (_uiData.isMaxed) {
        _price->SetText("MAX");
        _priceIcon->active = false;
        PopupPanel::SetEnabled(*_button, false);
        return;
    }
    _priceIcon->active = true;
    _price->SetBigNumber(talent.stateData.cost, NumberFormat::Number);
    PopupPanel::SetEnabled(*_button, !(bolts < talent.stateData.cost));
}

void UITalent::ShowLevelBar(const TalentAttributes& attributes, bool unlocked) {
    // A locked row shows its unlock instead; the bar keeps its value for when it unlocks.
    const bool maxLevel = unlocked && _uiData.showMaxLevel;
    const bool milestone = unlocked && !_uiData.showMaxLevel && _uiData.showMilestone;
    if (maxLevel) {
        _progressBar->SetValue(_uiData.maxLevelProgress, false);
        _level->SetProgressNumbers(static_cast<float>(_uiData.level),
                                   static_cast<float>(_uiData.maxLevel), NumberFormat::Number,
                                   Rounding::None, 0);
        _progressBarEnd->SetText("MAX");
    } else if (milestone) {
        _progressBar->SetValue(_uiData.milestoneProgress, false);
        _level->SetProgressNumbers(static_cast<float>(_uiData.level),
                                   static_cast<float>(_uiData.nextMilestoneLevel),
                                   NumberFormat::Number, Rounding::None, 0);
        _progressBarEnd->SetText(attributes.MilestoneEffectText);
    }
    const bool shown = maxLevel || milestone;
    _progressBar->Show(shown);
    _level->Show(shown);
    _progressBarEnd->Show(shown);
    _progressBarEndBadge->active = milestone;
}

void UITalent::Update(float unscaledDeltaSeconds) {
    if (_progressBar != nullptr) {
        _progressBar->Update(unscaledDeltaSeconds);
    }
    _upgradeFlashTime = std::max(0.0f, _upgradeFlashTime - std::max(0.0f, unscaledDeltaSeconds));
    if (_upgradeFlash != nullptr) {
        _upgradeFlash->alpha = 0.55f * UpgradeFlash();
    }
}

void UITalent::StartUpgradeVfx() {
    _upgradeFlashTime = kUpgradeFlashSeconds;
    if (_upgradeFlash != nullptr) {
        _upgradeFlash->alpha = 0.55f;
    }
}

float UITalent::UpgradeFlash() const {
    return _upgradeFlashTime / kUpgradeFlashSeconds;
}

bool UITalent::CanUpgrade() const {
    return _button != nullptr && _button->active && _button->interactable;
}

}  // namespace VorlApp
