/*
 * Builds one talent row and keeps it in step with the talent's saved state. Build must come first:
 * it creates the nodes that the other methods reach through raw pointers. UpdateData then copies
 * the talent into the widgets, derives the bar data with MakeUIData and compares level, status and
 * milestone with those last shown to decide which effects start. Update moves the animations on
 * and does not read the talent. The button and the unlock bar share one place, and UpdateData
 * activates one of them by the talent's status.
 */
#include "ui/UITalent.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/AudioSink.h"
#include "balancing/TalentAttributes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/Blink.h"
#include "ui/FancyBar.h"
#include "ui/FancyButton.h"
#include "ui/FancyText.h"
#include "ui/FancyUnlockBar.h"
#include "ui/FontProperties.h"
#include "ui/PopupPanel.h"
#include "ui/UIBurst.h"
#include "ui/UnlockHint.h"

namespace VorlApp {

using engine::Color;
using Status = TalentsController::Talent::Status;

namespace {

constexpr Color kRowUnlocked = Color::FromHex(0x4B3B7EFF);
constexpr Color kRowLocked = Color::FromHex(0x342A58FF);

// Width of the description's box; a text wider than that at its size takes two lines.
constexpr float kDescriptionWidth = 246.0f;

// Left-aligned text with the row's common outline and shadow; callers override alignment and
// weight where they differ.
FancyText* Label(engine::ui::Node& parent, const char* name, FancyText::Size size, Color color) {
    auto* text = parent.CreateChild<FancyText>(name);
    text->SetTextSize(size);
    text->style.color = color;
    text->style.align = engine::TextAlign::Left;
    text->outlineWidth = 1.0f;
    text->shadowOffset = 1.0f;
    return text;
}

}  // namespace

// Compares the asset's `name`, not the displayed `Name`, so a reworded title keeps its picture.
// The match is exact, and a talent absent from the table gets the generic icon.
TalentIcon UITalent::IconFor(const TalentAttributes& attributes) {
    struct Entry {
        std::string_view talent;
        TalentIcon icon;
    };
    static constexpr Entry kIcons[] = {
        {"UnitDamageMultiplierTalent", TalentIcon::JellyDamage},
        {"UnitMaxHpMultiplierTalent", TalentIcon::JellyHealth},
        {"UnitAttackSpeedMultiplierTalent", TalentIcon::JellyAttackSpeed},
        {"GridRestockSpeedTalent", TalentIcon::Restock},
        {"GoldPerCoinMultiplier", TalentIcon::GoldPerCoin},
        {"CardCostMultiplierTalent", TalentIcon::CardCost},
        {"CardForFreeTalent", TalentIcon::CardForFree},
        {"LevelPlus1ChanceTalent", TalentIcon::LevelPlus1},
        {"LevelPlus2ChanceTalent", TalentIcon::LevelPlus2},
        {"InitialCardLevelIncreaseTalent", TalentIcon::InitialCardLevel},
        {"ZapMaxEnergyTalent", TalentIcon::ZapMaxEnergy},
        {"ZapRechargeRateTalent", TalentIcon::ZapRecharge},
        {"ZapTriggerRateTalent", TalentIcon::ZapTriggerRate},
        {"AutoZapTalent", TalentIcon::AutoZap},
    };
    for (const Entry& entry : kIcons) {
        if (attributes.name == entry.talent) {
            return entry.icon;
        }
    }
    return TalentIcon::Generic;
}

// Estimates the width from the length instead of measuring it. At a font size of 14, for example,
// 31 characters give 31 * 14 * 0.55 = 238.7 and stay on one line, while 32 give 246.4 and are
// wrapped. A text that already has a line break is returned as it is.
std::string UITalent::WrapDescription(const std::string& description) {
    // Judged with a generous average glyph width, so the real font never needs to shrink.
    const float size = FontProperties::Game().SizeOf(FancyText::Size::S);
    // size() counts bytes, so characters stored in several bytes make the text count as wider.
    const float width = static_cast<float>(description.size()) * size * 0.55f;
    if (width <= kDescriptionWidth || description.find('\n') != std::string::npos) {
        return description;
    }
    // The space nearest the middle makes two lines of about equal length.
    const size_t middle = description.size() / 2;
    size_t best = std::string::npos;
    for (size_t i = 0; i < description.size(); ++i) {
        // The comparison is strict, so of two spaces equally far from the middle the earlier one
        // wins. In "aaaa bb cccc" the middle is 6; the space at 4 is 2 away and the one at 7 is 1
        // away, so the break goes to 7.
        if (description[i] == ' ' &&
            (best == std::string::npos || (i > middle ? i - middle : middle - i) <
                                              (best > middle ? best - middle : middle - best))) {
            best = i;
        }
    }
    // A single long word has no place to break and stays on one line.
    if (best == std::string::npos) {
        return description;
    }
    std::string wrapped = description;
    // The break replaces the space, so the second line does not start with a blank.
    wrapped[best] = '\n';
    return wrapped;
}

// Sets up everything that stays fixed; texts, colours and visibility that depend on the talent are
// left to UpdateData. The order of creation matters, since later children lie over earlier ones.
void UITalent::Build(engine::ui::Node& parent, std::function<void()> onUpgrade) {
    auto* row = parent.CreateChild<engine::ui::Image>("Talent", kRowUnlocked);
    // Stretched over the parent's width and hung from its top edge. The vertical position is left
    // to the owner, which moves the row through its anchoredPosition.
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
    _icon = disc->CreateChild<ArtImage>("Icon", ArtImage::Kind::Talent);
    _icon->SetStretch(10, 10, 10, 10);

    _name = Label(*row, "Name", FancyText::Size::L, Color::White());
    _name->style.weight = engine::FontWeight::Bold;
    // The left column starts at 96, clear of the disc, which ends at 12 + 72 = 84.
    _name->SetFixed({0.0f, 0.0f}, {96.0f, 8.0f}, {kDescriptionWidth, 24.0f});
    _name->pivot = {0.0f, 0.0f};
    // Two lines at most, so every description reads at the same size.
    _description = Label(*row, "Description", FancyText::Size::S, Color::FromHex(0xCFC2FFFF));
    _description->SetFixed({0.0f, 0.0f}, {96.0f, 33.0f}, {kDescriptionWidth, 36.0f});
    _description->pivot = {0.0f, 0.0f};
    _description->style.verticalAlign = engine::TextVerticalAlign::Top;
    _value = Label(*row, "Value", FancyText::Size::L, Color::FromHex(0x8CF08CFF));
    _value->style.weight = engine::FontWeight::Bold;
    _value->SetFixed({0.0f, 0.0f}, {96.0f, 72.0f}, {118.0f, 24.0f});
    _value->pivot = {0.0f, 0.0f};
    // The level bar: towards the top level, or towards the next milestone.
    auto* bar = row->CreateChild<FancyBar>("ProgressBar");
    // The lower line is laid out from left to right: the value ends at 96 + 118 = 214, the bar
    // spans 218 to 312 and the badge starts at 316.
    bar->SetFixed({0.0f, 0.0f}, {218.0f, 74.0f}, {94.0f, 22.0f});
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
    // Hidden until ShowLevelBar finds a top level or a milestone to show.
    bar->Hide();
    _progressBar = bar;
    _level = Label(*bar, "ProgressBarText", FancyText::Size::XS, Color::White());
    _level->style.align = engine::TextAlign::Center;
    _level->SetStretch(2, 0, 2, 0);
    _level->SetCustomFormat("Lv. {0}");
    _level->Hide();

    auto* badge =
        row->CreateChild<engine::ui::Image>("ProgressBarEndBadge", Color::FromHex(0x7A3FC9FF));
    badge->SetFixed({0.0f, 0.0f}, {316.0f, 72.0f}, {32.0f, 26.0f});
    badge->pivot = {0.0f, 0.0f};
    badge->cornerRadius = 8;
    badge->raycastTarget = false;
    badge->active = false;
    _progressBarEndBadge = badge;
    // A sibling of the badge with the same rectangle, not its child: "MAX" is shown without the
    // badge behind it, a milestone's text with it.
    _progressBarEnd =
        Label(*row, "ProgressBarEndText", FancyText::Size::XS, Color::FromHex(0xFFE27AFF));
    _progressBarEnd->style.weight = engine::FontWeight::Bold;
    _progressBarEnd->style.align = engine::TextAlign::Center;
    _progressBarEnd->SetFixed({0.0f, 0.0f}, {316.0f, 72.0f}, {32.0f, 26.0f});
    _progressBarEnd->pivot = {0.0f, 0.0f};
    _progressBarEnd->Hide();

    _button = row->CreateChild<FancyButton>("UpgradeButton", PopupPanel::kGreen);
    _button->SetFixed({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    _button->pivot = {1.0f, 0.5f};
    _button->cornerRadius = 64.0f * 0.36f;
    _button->outlineThickness = 3;
    _button->outlineColor = Color::FromHex(0x2A1A40A0);
    _button->onClick = std::move(onUpgrade);
    // The button is given the address of a member, so the row object has to stay where it is in
    // memory while the button exists. Copying or moving a built row would leave the button with
    // the old wallet.
    _button->SetCurrencies(&_wallet);
    _button->SetCurrency(CurrencyDefinition::CurrencyType::Bolts);

    // In the button's place while the talent is locked: what unlocks it and how far that is.
    auto* unlock = row->CreateChild<FancyUnlockBar>("UnlockBar");
    unlock->SetFixed({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    unlock->pivot = {1.0f, 0.5f};
    // The words above the bar, over the whole width, rather than squeezed into it.
    unlock->AddChild(unlock->Text->Detach());
    unlock->Text->anchorMin = {0.0f, 0.0f};
    unlock->Text->anchorMax = {1.0f, 0.55f};
    unlock->Text->sizeDelta = {0.0f, 0.0f};
    unlock->Text->anchoredPosition = {0.0f, 0.0f};
    unlock->Text->SetTextSize(FancyText::Size::S);
    unlock->Text->style.color = Color::FromHex(0xCFC2FFFF);
    // The left inset of 30 leaves room for the 26 wide lock icon.
    unlock->Bar->SetStretch(30.0f, 40.0f, 4.0f, 8.0f);
    unlock->Bar->color = Color::FromHex(0x2A2050FF);
    unlock->Bar->cornerRadius = 6;
    unlock->Bar->growSpeed = 1.0f;
    unlock->Bar->cutawaySpeed = 0.0f;
    unlock->Bar->Fill()->color = Color::FromHex(0x7FE9FFFF);
    unlock->Bar->Grow()->color = Color::FromHex(0xC6F6FFFF);
    for (engine::ui::Image* layer : {unlock->Bar->Fill(), unlock->Bar->Grow()}) {
        layer->cornerRadius = 6;
    }
    // The unlock bar's own icon is drawn by the game's art instead of a sprite.
    unlock->Icon->active = false;
    _unlockGlow = unlock->CreateChild<Blink>("UnlockGlow");
    // Glow and icon share a centre: -2 + 30 / 2 = 13 and 0 + 26 / 2 = 13 across, -4 - 15 = -19 and
    // -6 - 13 = -19 up from the bottom edge. Change the two rectangles together.
    _unlockGlow->SetFixed({0.0f, 1.0f}, {-2.0f, -4.0f}, {30.0f, 30.0f});
    _unlockGlow->pivot = {0.0f, 1.0f};
    _unlockGlow->BlinkTime = {0.35f, 0.6f};
    _unlockGlow->active = false;
    auto* glow = _unlockGlow->CreateChild<engine::ui::Image>("Glow", Color::FromHex(0x7FE9FF80));
    glow->SetStretch();
    glow->shape = engine::ui::ImageShape::Ellipse;
    glow->raycastTarget = false;
    _unlockIcon = unlock->CreateChild<ArtImage>("UnlockIcon", ArtImage::Kind::Lock);
    _unlockIcon->SetFixed({0.0f, 1.0f}, {0.0f, -6.0f}, {26.0f, 26.0f});
    _unlockIcon->pivot = {0.0f, 1.0f};
    // Inactive until UpdateData finds the talent locked.
    unlock->active = false;
    _unlockBar = unlock;

    // Over everything: the flash of a bought level.
    _upgradeFlash = row->CreateChild<engine::ui::Image>("UpgradeFlash", Color::FromHex(0xFFF3B0FF));
    _upgradeFlash->SetStretch();
    _upgradeFlash->cornerRadius = 16;
    // The flash covers the whole row, button included, so it has to let presses through even while
    // its alpha is 0.
    _upgradeFlash->raycastTarget = false;
    _upgradeFlash->blocksRaycasts = false;
    _upgradeFlash->alpha = 0.0f;

    // The level bar's glint: a soft band of light that sweeps across it once.
    auto* glint = _progressBar->CreateChild<engine::ui::Image>("MilestoneGlint");
    glint->SetFixed({0.0f, 0.5f}, {0.0f, 0.0f}, {14.0f, 24.0f});
    glint->cornerRadius = 7;
    glint->raycastTarget = false;
    _milestoneGlint.speed = 1.6f;
    // The sweep runs from just before the bar's left end to just past its right end, 5% of the
    // width on either side.
    _milestoneGlint.anchorFrom = -0.05f;
    _milestoneGlint.anchorTo = 1.05f;
    _milestoneGlint.gradient = {{0.0f, Color::FromHex(0xFFFFFF00)},
                                {0.25f, Color::FromHex(0xFFF6C890)},
                                {0.75f, Color::FromHex(0xFFF6C890)},
                                {1.0f, Color::FromHex(0xFFFFFF00)}};
    _milestoneGlint.SetGlint(glint);

    // Over the button's place: the burst of a talent that has just unlocked.
    _unlockBurst = row->CreateChild<UIBurst>("UnlockBurst", Color::FromHex(0x7FE9FFFF));
    // Centred on the button: its right edge is 12 in and half of its 150 width is 75, which makes
    // 87.
    _unlockBurst->SetFixed({1.0f, 0.5f}, {-87.0f, 0.0f}, {84.0f, 84.0f});
    _unlockBurst->pivot = {0.5f, 0.5f};
}

// Works out the numbers for both kinds of level bar without touching any widget. A talent with a
// milestone to show gets the milestone bar even if it also has a top level; showMaxLevel is set
// only when showMilestone is not. A MaxLevel of 0 or less means no top level, so such a talent is
// not maxed at any level.
UITalent::UIData UITalent::MakeUIData(const TalentAttributes& attributes, int level) {
    UIData data;
    data.level = level;
    data.currentMilestoneLevel = attributes.GetCurrentMilestoneLevel(level);
    data.nextMilestoneLevel = attributes.GetNextMilestoneLevel(level);
    const int current = data.currentMilestoneLevel;
    const int next = data.nextMilestoneLevel;
    // A next milestone of 0 or less counts as none.
    data.showMilestone = current >= 0 && !attributes.Milestones.empty() && next > 0;
    // Progress is measured from the current milestone, not from level 0: at level 7 between
    // milestones 5 and 10 it is (7 - 5) / (10 - 5) = 0.4. The test on `next` keeps the divisor
    // above 0.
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

const FancyText* UITalent::UnlockText() const {
    return _unlockBar != nullptr ? _unlockBar->Text : nullptr;
}

void UITalent::UpdateBar(int requiredStage) {
    // Called on each fill, so the words are set again only when the required stage changes.
    if (_unlockBar == nullptr || requiredStage == _shownRequiredStage) {
        return;
    }
    _shownRequiredStage = requiredStage;
    // The first victory of the required stage unlocks the talent: the player then stands in the
    // next stage.
    _unlockBar->Text->SetText(UnlockHint::Text(UnlockHint::By::Stage, requiredStage + 1));
    _unlockBar->ShowBar(requiredStage != 1);
}

// Can be called every frame: the effects start on a difference from the last fill, not on the
// state itself. The first fill of a row starts none of them, so opening the page does not replay
// old purchases and unlocks.
void UITalent::UpdateData(const TalentsController::Talent& talent, const VorlLib::BigInt& bolts,
                          const StageProgress& stage) {
    // Build sets _root along with the other widgets, so this one test stands for all of them.
    if (_root == nullptr || talent.Attributes == nullptr || talent.stateData.saved == nullptr) {
        return;
    }
    const TalentAttributes& attributes = *talent.Attributes;
    const int level = talent.stateData.saved->level;
    const bool unlocked = talent.status == Status::Unlocked;
    _root->color = unlocked ? kRowUnlocked : kRowLocked;
    // While locked, the icon's kind switches to the lock; talentIcon is set either way.
    _icon->kind = unlocked ? ArtImage::Kind::Talent : ArtImage::Kind::Lock;
    _icon->talentIcon = IconFor(attributes);
    _name->SetText(attributes.Name);
    _description->SetText(WrapDescription(attributes.Description));
    _value->SetNumber(talent.stateData.value, attributes.NumberFormat, attributes.Rounding,
                      attributes.DecimalPlaces);
    _name->SetGrayedOut(!unlocked);
    _value->SetGrayedOut(!unlocked);

    // How far the talent is from unlocking: the current stage's encounters while it is the stage
    // that unlocks it.
    UpdateBar(talent.requiredStage);
    float progress = 0.0f;
    if (unlocked) {
        // Only encounters already won count: with requiredStage 3, stageIndex 2 and encounterIndex
        // 2 of 5, the bar shows 2 / 5 = 0.4. In an earlier stage, or with an encounter count of 0,
        // it stays at 0.
        progress = 1.0f;
    } else if (talent.status == Status::UnlockedNext &&
               talent.requiredStage == stage.stageIndex + 1 && stage.numStageEncounters > 0) {
        progress =
            static_cast<float>(stage.encounterIndex) / static_cast<float>(stage.numStageEncounters);
    }
    _unlockBar->SetProgress(progress);
    _unlockGlow->active = talent.status == Status::UnlockedNext;
    _unlockIcon->kind = unlocked ? ArtImage::Kind::Talent : ArtImage::Kind::Lock;
    _unlockIcon->talentIcon = _icon->talentIcon;

    _uiData = MakeUIData(attributes, level);
    // Taken before _shownLevel is overwritten below; the effects need the old values.
    const bool filledBefore = _shownLevel >= 0;
    // The flash needs a shown level of at least 1, so the step from 0 to 1 does not start it.
    if (_shownLevel >= 1 && level > _shownLevel) {
        StartUpgradeVfx();
    }
    if (filledBefore && unlocked && !_shownUnlocked) {
        StartUnlockVfx();
    }
    // A milestone counts once it is above the last one shown; the first fill only remembers it.
    const int milestoneLevel = _uiData.currentMilestoneLevel;
    if (filledBefore && milestoneLevel > _shownMilestoneLevel && milestoneLevel > 0) {
        AudioSink::Shared().PlayOneShot(MilestoneSfx);
        _milestoneGlint.GlintStart();
    }
    // Stored only after the three comparisons above; any earlier, and no change would be seen.
    _shownLevel = level;
    _shownUnlocked = unlocked;
    _shownMilestoneLevel = milestoneLevel;
    ShowLevelBar(attributes, unlocked);

    _button->active = unlocked;
    _unlockBar->active = !unlocked;
    // Set before UpdateAffordability, which works from the wallet and the price.
    _wallet.bolts = bolts;
    if (!unlocked) {
        // Kept as it was, except that a talent with a level takes presses.
        _button->SetInteractable(level > 0);
        return;
    }
    // A maxed row has no price: the currency is taken off and the button refuses presses.
    if (_uiData.isMaxed) {
        _button->SetCurrency(std::nullopt);
        _button->SetLabel("MAX");
        _button->SetInteractable(false);
        return;
    }
    // Undoes the maxed look if the row shows a level below the top again. Otherwise the currency
    // is still there and the label is left alone.
    if (!_button->Currency()) {
        _button->SetLabel("");
        _button->SetCurrency(CurrencyDefinition::CurrencyType::Bolts);
    }
    _button->SetCurrencyPrice(talent.stateData.cost);
    _button->SetInteractable(true);
    _button->UpdateAffordability();
}

// Reads _uiData, so UpdateData has to refresh that first. At most one of the two modes is on, and
// if neither is, the bar, its text and the end label are all hidden.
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
        // The end label tells what the next milestone gives, while the bar's text counts towards
        // its level.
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
    if (_unlockBar != nullptr) {
        _unlockBar->Update(unscaledDeltaSeconds);
    }
    if (_unlockGlow != nullptr && _unlockGlow->active) {
        _unlockGlow->Update(unscaledDeltaSeconds);
    }
    // A negative delta counts as 0, so it cannot push the flash above its full strength.
    _upgradeFlashTime = std::max(0.0f, _upgradeFlashTime - std::max(0.0f, unscaledDeltaSeconds));
    if (_upgradeFlash != nullptr) {
        // The peak alpha is 0.55, so the row stays readable beneath. Half way, at 0.225 of 0.45
        // seconds, it is 0.275.
        _upgradeFlash->alpha = 0.55f * UpgradeFlash();
    }
    if (_unlockBurst != nullptr) {
        _unlockBurst->Update(unscaledDeltaSeconds);
    }
    _milestoneGlint.Step(unscaledDeltaSeconds);
}

// A second purchase during a flash restarts it at full strength instead of adding to it. The alpha
// is set here as well, so the flash shows without waiting for the next Update.
void UITalent::StartUpgradeVfx() {
    _upgradeFlashTime = kUpgradeFlashSeconds;
    if (_upgradeFlash != nullptr) {
        _upgradeFlash->alpha = 0.55f;
    }
}

void UITalent::StartUnlockVfx() {
    if (_unlockBurst != nullptr) {
        _unlockBurst->Play();
    }
}

// Stays within 0 and 1, because the time is set to the full length and then only counts down to 0.
float UITalent::UpgradeFlash() const {
    return _upgradeFlashTime / kUpgradeFlashSeconds;
}

// Both conditions are needed: a locked talent with a level has an interactable button, but an
// inactive one. Bolts are not compared here.
bool UITalent::CanUpgrade() const {
    return _button != nullptr && _button->active && _button->interactable;
}

}  // namespace VorlApp
