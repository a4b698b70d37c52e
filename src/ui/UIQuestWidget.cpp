/*
 * Shows the current quest in a sliding panel and the earned boosts as badges beside the battle.
 * Update compares the quest record with what is on screen and decides whether a quest began,
 * changed its objective or ended; it starts timers for each case, and Animate turns them into
 * position, transparency and colour. _showQuest says whether a quest is running, while _shownQuest
 * outlives it until the completion and fade are over. Boosts pass from the player's saved
 * multipliers into the state, and from there to the badges.
 */
#include "ui/UIQuestWidget.h"

#include <algorithm>
#include <cmath>

#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "meta/QuestController.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;
using QuestType = QuestDefinition::QuestType;

namespace {

// Canvas units from the battle area's upper left corner: under the gold counter and the level
// bar and the boss bar, above the fight.
constexpr engine::ui::Vec2 kPanelPosition{14.0f, 156.0f};
constexpr engine::ui::Vec2 kPanelSize{258.0f, 54.0f};
// From the upper right corner: under the stage counter, left of the pause button.
constexpr engine::ui::Vec2 kBoostsPosition{-68.0f, 68.0f};
// Four units lower than kBoostSpacing, which leaves that gap between neighbouring badges.
constexpr engine::ui::Vec2 kBoostSize{96.0f, 26.0f};
constexpr float kBoostSpacing = 30.0f;
// How far the panel slides in from the left.
constexpr float kSlide = 40.0f;

const Color kOutline = Color::FromHex(0xFFFFFF40);
const Color kCompleteOutline = Color::FromHex(0xFFD23FFF);
const Color kHighlightOutline = Color::FromHex(0xFFFFFFFF);

// The index has to equal the numeric value of BoostType, because Start files the definitions by
// that value and then pairs _definitions[i] with kMultipliers[i]. A different order would give a
// badge another boost's multiplier.
float Player::Quest::QuestBoosts::*const kMultipliers[UIQuestWidget::kBoosts] = {
    &Player::Quest::QuestBoosts::zapMultiplier,
    &Player::Quest::QuestBoosts::jellyDamageMultiplier,
    &Player::Quest::QuestBoosts::goldPerCoinMultiplier,
};

}  // namespace

// Puts the objective into the sentence as it stands: DefeatEnemies with "20" gives "Defeat 20
// Bots". BuyUpgrade ignores the objective, and a type without a sentence gives an empty string.
std::string UIQuestWidget::ObjectiveText(QuestType type, const std::string& objective) {
    switch (type) {
        case QuestType::CompleteStage:
            return "Complete Stage " + objective;
        case QuestType::ReachLevel:
            return "Reach Player Level " + objective;
        case QuestType::BuyUpgrade:
            return "Use Bolts to Upgrade";
        case QuestType::DefeatEnemies:
            return "Defeat " + objective + " Bots";
        case QuestType::CollectGold:
            return "Collect " + objective + " Coins";
        case QuestType::ReachCardLevel:
            return "Have a Level " + objective + " Jelly";
        case QuestType::Merge:
            return "Merge " + objective + " Jellys";
        case QuestType::ZapEnemies:
            return "Zap Bots " + objective + " Times";
        case QuestType::CompleteEncounter:
            return "Defeat Bot Wave " + objective;
        case QuestType::None:
            break;
    }
    return {};
}

ArtImage::Kind UIQuestWidget::BoostIcon(QuestBoostDefinition::Type type) {
    switch (type) {
        case QuestBoostDefinition::Type::ZapDamage:
            return ArtImage::Kind::Bolt;
        case QuestBoostDefinition::Type::JellyDamage:
            return ArtImage::Kind::Jelly;
        case QuestBoostDefinition::Type::GoldPerCoinLoot:
            return ArtImage::Kind::Coin;
    }
    // Reached by a value outside the listed types, which then shows no picture.
    return ArtImage::Kind::None;
}

// Makes the panel, the badges and the tap area over them. Panel and tap area start inactive, and
// Update switches them on when there is something to show. Update does nothing until this has run.
void UIQuestWidget::Build(engine::ui::Node& battleArea) {
    using engine::ui::Image;
    auto* panel = battleArea.CreateChild<Image>("QuestWidget", Color::FromHex(0x2A1A40D8));
    panel->SetFixed({0.0f, 0.0f}, kPanelPosition, kPanelSize);
    panel->cornerRadius = 16;
    panel->outlineThickness = 2;
    panel->outlineColor = kOutline;
    panel->raycastTarget = false;
    panel->active = false;
    _panel = panel;

    // The bubble is 54 - 8 = 46 across. Text and bar keep 60 free on the right for it, which
    // leaves them 186 of the panel's 258.
    const float reward = kPanelSize.y - 8.0f;
    _objective = panel->CreateChild<FancyText>("ObjectiveText");
    _objective->SetStretch(12.0f, 4.0f, reward + 14.0f, 25.0f);
    _objective->style.autoSize = true;
    _objective->style.minSize = 10;
    _objective->style.maxSize = 19;
    _objective->style.weight = engine::FontWeight::Bold;
    _objective->style.align = engine::TextAlign::Left;
    _objective->outlineWidth = 1.5f;

    auto* bar = panel->CreateChild<FancyBar>("QuestProgressBar");
    // The text takes 4 to 29 from the panel's top and the bar 33 to 45, so the two don't touch.
    bar->SetStretch(12.0f, 33.0f, reward + 14.0f, 9.0f);
    bar->color = Color::FromHex(0x3C2F55FF);
    bar->cornerRadius = 6;
    bar->Fill()->color = Color::FromHex(0x7BE07BFF);
    bar->Grow()->color = Color::FromHex(0xD6FFD0FF);
    bar->Cutaway()->color = Color::FromHex(0x7BE07BFF);
    bar->growSpeed = 1.5f;
    bar->cutawaySpeed = 0.0f;
    _bar = bar;

    // The boost the quest pays, in a round bubble at the right end.
    auto* bubble = panel->CreateChild<Image>("Reward", Color::FromHex(0x6F5BB0FF));
    bubble->SetFixed({1.0f, 0.5f}, {-5.0f, 0.0f}, {reward, reward});
    bubble->cornerRadius = reward * 0.5f;
    bubble->outlineThickness = 2;
    bubble->outlineColor = Color::FromHex(0xCFC2FFFF);
    bubble->raycastTarget = false;
    _rewardIcon = bubble->CreateChild<ArtImage>("RewardIcon");
    _rewardIcon->SetFixed({0.5f, 0.0f}, {0.0f, 3.0f}, {reward * 0.55f, reward * 0.55f});
    _rewardValue = bubble->CreateChild<FancyText>("RewardValueText");
    _rewardValue->SetFixed({0.5f, 1.0f}, {0.0f, -2.0f}, {reward + 6.0f, reward * 0.38f});
    _rewardValue->style.autoSize = true;
    _rewardValue->style.minSize = 8;
    _rewardValue->style.maxSize = 14;
    _rewardValue->style.weight = engine::FontWeight::Bold;
    _rewardValue->outlineWidth = 1.0f;

    auto* container = battleArea.CreateChild<engine::ui::Node>("QuestBoosts");
    container->SetStretch();
    container->raycastTarget = false;
    _questBoostsContainer = container;
    for (int i = 0; i < kBoosts; ++i) {
        // The badges stack downwards from 68: the next ones sit at 98 and 128.
        _questBoosts[static_cast<size_t>(i)].Build(
            *container, {kBoostsPosition.x, kBoostsPosition.y + kBoostSpacing * i}, kBoostSize);
    }
    // A tap on the badges (and only there: elsewhere the fight takes the tap for the Zap).
    auto* button =
        container->CreateChild<engine::ui::Button>("ExtendQuestBoosts", Color::FromHex(0x00000000));
    // Covers the column of unextended badges: three of them make 30 * 2 + 26 = 86 high. The width
    // stays at 96, so the name part of an extended badge lies outside the tap area.
    button->SetFixed({1.0f, 0.0f}, kBoostsPosition,
                     {kBoostSize.x, kBoostSpacing * (kBoosts - 1) + kBoostSize.y});
    button->onClick = [this] { OnTapToExtendQuestBoosts(); };
    button->active = false;
    _boostsButton = button;
}

// Stays true after a quest has ended, through the completion message and the fade.
bool UIQuestWidget::IsShown() const {
    return _panel != nullptr && _panel->active;
}

void UIQuestWidget::OnTapToExtendQuestBoosts() {
    for (UIQuestBoost& boost : _questBoosts) {
        boost.Extend();
    }
}

// Update runs this once, on the first frame with the app ready, because it needs the balancing and
// the loaded player. It files the definitions by type, copies the saved multipliers into the state
// and shows the badges. Their last value is still 1, so a saved boost above that flashes here.
void UIQuestWidget::Start(GameData& data) {
    _initialized = true;
    // The badge of each boost type shows the first boost of that type in the data.
    if (data.Balancing != nullptr) {
        for (const QuestBoostDefinition* definition : data.Balancing->assets.questBoosts.All()) {
            const auto i = static_cast<size_t>(definition->BoostType);
            // The range check keeps a type beyond the badge count from writing past the array.
            if (i < kBoosts && _definitions[i] == nullptr) {
                _definitions[i] = definition;
            }
        }
    }
    const Player::Quest::QuestBoosts& saved = data.player.quest.activeQuestBoosts;
    for (size_t i = 0; i < kBoosts; ++i) {
        data.state.activeQuestBoosts[i].definition = _definitions[i];
        data.state.activeQuestBoosts[i].value = saved.*kMultipliers[i];
    }
    ShowActiveBoosts(data.state);
}

// Shows or refreshes badges but doesn't hide them; Update does that. A multiplier of 1 changes
// nothing and counts as no boost. A badge whose value hasn't risen is set again without a flash.
void UIQuestWidget::ShowActiveBoosts(const State& state) {
    for (size_t i = 0; i < kBoosts; ++i) {
        const State::ActiveQuestBoost& active = state.activeQuestBoosts[i];
        if (active.definition != nullptr && active.value > 1.0f) {
            _questBoosts[i].SetQuestBoost(BoostIcon(active.definition->BoostType),
                                          active.definition->Name, active.value);
            _questBoosts[i].SetVisible(true);
        }
    }
}

void UIQuestWidget::SetObjectiveText(const std::string& objective) {
    // Without a quest there is no type to choose the sentence by, so the text stays as it is.
    if (_shownQuest != nullptr && _objective != nullptr) {
        _objective->SetText(ObjectiveText(_shownQuest->questType, objective));
    }
}

// Needs _shownQuest to be set; Update assigns it just before the call. Colour and burst are reset
// because the completion of the quest before may have left them changed.
void UIQuestWidget::ShowQuestUpdateData(const GameData& data) {
    SetObjectiveText(_currentQuestObjective);
    _objective->SetColor(Color::White());
    const QuestBoostDefinition* boost = _shownQuest->questBoost;
    _rewardIcon->kind = boost != nullptr ? BoostIcon(boost->BoostType) : ArtImage::Kind::None;
    _rewardIcon->burst = 0.0f;
    // The multiplier shown is the quest's own factor times the boost's base value: a factor of 3
    // on a base of 0.5 would read as 1.5. A quest without a boost gives 0 and no icon.
    const double value = boost != nullptr
                             ? static_cast<double>(_shownQuest->questBoostValue) * boost->BaseValue
                             : 0.0;
    _rewardValue->SetNumber(value, NumberFormat::Multiplier, Rounding::None, 1);
    // Set at once, so the bar doesn't travel from the old quest's progress to the new one's.
    _bar->SetValueImmediate(QuestController::Progress(*_shownQuest, data), false);
}

// Handles restored boosts and badge visibility first, then the change of quest, the delayed badges
// and the progress, and Animate last, so that a timer started here shows in the same frame.
void UIQuestWidget::Update(GameData& data, float unscaledDeltaSeconds) {
    if (_panel == nullptr || !data.state.appIsReady) {
        return;
    }
    if (!_initialized) {
        Start(data);
    }
    const float dt = std::max(unscaledDeltaSeconds, 0.0f);
    State& state = data.state;
    const Player& player = data.player;

    // A progress reset brings fresh records: the badges take the boosts again.
    for (size_t i = 0; i < kBoosts; ++i) {
        // A type with no definition in the balancing stays empty, and its badge stays hidden.
        if (state.activeQuestBoosts[i].definition == nullptr && _definitions[i] != nullptr) {
            state.activeQuestBoosts[i].definition = _definitions[i];
            state.activeQuestBoosts[i].value = player.quest.activeQuestBoosts.*kMultipliers[i];
        }
    }
    bool anyBoost = false;
    for (size_t i = 0; i < kBoosts; ++i) {
        const State::ActiveQuestBoost& active = state.activeQuestBoosts[i];
        // Written as a negated comparison so that a value that isn't a number hides the badge too.
        if (active.definition == nullptr || !(active.value > 1.0f)) {
            _questBoosts[i].SetVisible(false);
        }
        anyBoost = anyBoost || _questBoosts[i].IsVisible();
    }
    // Off while no badge is visible, so the empty area leaves taps to the fight. Badges revealed
    // further down get their tap area on the next frame.
    _boostsButton->active = anyBoost;

    if (state.tutorialData.questHighlight) {
        // Refilled while the flag is set, so the highlight lasts about a second after it clears.
        _highlightTime = 1.0f;
    }

    const UIQuestWidgetUIData& quest = data.ui.questUIData;
    const bool noQuest = quest.questDefinition == nullptr;
    // Another quest in place of the shown one within a frame begins afresh.
    if (!noQuest && _showQuest && quest.questDefinition != _shownQuest) {
        // Sends the new quest to the last branch below, so the old one gets no completion message
        // or fade.
        _showQuest = false;
    }
    // True when nothing began or ended: a quest is running and already shown, or there is none and
    // none is shown. Just the objective can differ then, and a new one makes the text pulse.
    if (noQuest == !_showQuest) {
        if (!noQuest && quest.questObjective != _currentQuestObjective) {
            _currentQuestObjective = quest.questObjective;
            _pulseTime = kPulseSeconds;
            SetObjectiveText(_currentQuestObjective);
        }
    } else if (noQuest) {
        // The quest is over. The state takes the new multipliers now, but the badges change after
        // the delay.
        _showQuest = false;
        for (size_t i = 0; i < kBoosts; ++i) {
            state.activeQuestBoosts[i].value = player.quest.activeQuestBoosts.*kMultipliers[i];
        }
        _boostsDelay = UpdateQuestBoostsDelay;
        // A higher count than at the start means the quest was completed; the panel then stays up
        // with its message before fading. A quest that went away without raising the count fades
        // at once.
        if (player.statistic.numCompletedQuests > _completedAtShow) {
            _completeTime = kCompleteSeconds;
            _objective->SetText("Quest complete!");
            _objective->SetColor(Color::FromHex(0xFFE066FF));
            _bar->SetValue(1.0f, false);
        } else {
            _fadeTime = kFadeSeconds;
        }
    } else {
        _showQuest = true;
        _shownQuest = quest.questDefinition;
        _currentQuestObjective = quest.questObjective;
        // Remembered to tell a completed quest from a removed one when it ends.
        _completedAtShow = player.statistic.numCompletedQuests;
        _showTime = kShowSeconds;
        // The quest before may still be celebrating or fading; clearing its timers keeps them from
        // hiding the new one.
        _completeTime = 0.0f;
        _fadeTime = 0.0f;
        _pulseTime = 0.0f;
        ShowQuestUpdateData(data);
    }

    // A negative delay means no badge change is waiting, so the wait is set to -1 once it has run
    // out. A delay of exactly zero still gets through and fires in this frame.
    if (_boostsDelay >= 0.0f) {
        _boostsDelay -= dt;
        if (_boostsDelay <= 0.0f) {
            _boostsDelay = -1.0f;
            ShowActiveBoosts(state);
        }
    }
    // Skipped once the quest has ended, so the full bar of a completion isn't overwritten.
    if (_showQuest && _shownQuest != nullptr) {
        _bar->SetValue(QuestController::Progress(*_shownQuest, data), false);
    }
    Animate(data, dt);

    // The tutorial points at the objective.
    const engine::ui::Vec2 centre = _objective->WorldRect().Center();
    data.ui.tutorialButtons.questWidget = {centre.x, centre.y, 0.0f};
}

// Counts the timers down, then sets the look from what is left. The completion time runs out first
// and starts the fade, and the end of the fade releases _shownQuest, which hides the panel.
void UIQuestWidget::Animate(const GameData& /*data*/, float dt) {
    _showTime = std::max(_showTime - dt, 0.0f);
    _pulseTime = std::max(_pulseTime - dt, 0.0f);
    _highlightTime = std::max(_highlightTime - dt, 0.0f);
    if (_completeTime > 0.0f) {
        _completeTime -= dt;
        if (_completeTime <= 0.0f) {
            _completeTime = 0.0f;
            // The fade starts counting on the next frame, because its branch is the other half of
            // this condition.
            _fadeTime = kFadeSeconds;
        }
    } else if (_fadeTime > 0.0f) {
        _fadeTime -= dt;
        if (_fadeTime <= 0.0f) {
            _fadeTime = 0.0f;
            if (!_showQuest) {
                _shownQuest = nullptr;
            }
        }
    }
    // Also releases a quest that has ended with neither timer running, so the panel can't stay up
    // without a reason.
    if (!_showQuest && _completeTime <= 0.0f && _fadeTime <= 0.0f) {
        _shownQuest = nullptr;
    }
    _panel->active = _shownQuest != nullptr;

    const float in = 1.0f - _showTime / kShowSeconds;
    // On the frame the fade ends this jumps back to 1, but the panel has been switched off above,
    // so it doesn't flash up.
    const float out = _fadeTime > 0.0f ? _fadeTime / kFadeSeconds : 1.0f;
    _panel->alpha = std::clamp(in * out, 0.0f, 1.0f);
    // Slides with the same progress as the fade-in: x goes from -26 through -6 halfway to 14.
    _panel->anchoredPosition = {kPanelPosition.x - kSlide * (1.0f - in), kPanelPosition.y};
    // Starts 15 percent larger and shrinks back evenly as the pulse time runs out.
    const float pulse = 1.0f + 0.15f * (_pulseTime / kPulseSeconds);
    _objective->scale = {pulse, pulse};
    if (_completeTime > 0.0f) {
        // The reward sparkles while the completion is up.
        const float t = kCompleteSeconds - _completeTime;
        // Swings between 0 and 1, starting at 0.5, with one swing taking about 0.7 seconds.
        _rewardIcon->burst = 0.5f + 0.5f * std::sin(t * 9.0f);
        _panel->outlineColor = kCompleteOutline;
        _panel->outlineThickness = 3;
    } else if (_highlightTime > 0.0f) {
        // Comes after the completion test, so a completed quest keeps its own outline even while
        // highlighted.
        _panel->outlineColor = kHighlightOutline;
        _panel->outlineThickness = 3;
    } else {
        _rewardIcon->burst = 0.0f;
        _panel->outlineColor = kOutline;
        _panel->outlineThickness = 2;
    }
    // Bar and badges are stepped even with the panel hidden, because the badges stay up between
    // quests and their timers have to run on.
    _bar->Update(dt);
    for (UIQuestBoost& boost : _questBoosts) {
        boost.Update(dt);
    }
}

}  // namespace VorlApp
