/*
 * Works out each frame which page buttons carry a marker and writes the result to
 * `data.ui.badgeData`, the one record it changes. Update goes through Step, which first lets
 * StartWhenReady take the records and the prestige history, then refreshes the prestige, ad boost,
 * buy button and talent markers. The prestige marker is kept from frame to frame, while the other
 * markers are computed afresh and need no history.
 */
#include "meta/BadgeController.h"

#include "balancing/Balancing.h"
#include "balancing/TalentAttributes.h"
#include "core/GameData.h"
#include "meta/Prestige.h"
#include "meta/TalentsController.h"

namespace VorlApp {

BadgeController::BadgeController(GameData* gameData) : _gameData(gameData) {}

void BadgeController::Update(const engine::FrameClock& /*clock*/) {
    Step();
}

// Called at the start of every step, so a replaced record is noticed in that same frame. Returns
// false while the application is not ready, which leaves the badges untouched.
bool BadgeController::StartWhenReady() {
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    if (_state == State::Running && _data == &data && _records == data.ui.ExecutePrestige) {
        return true;
    }
    _data = &data;
    _records = data.ui.ExecutePrestige;
    // Without balancing this stays null, and Step then skips the whole prestige part.
    _prestigeBalancing = data.Balancing != nullptr ? data.Balancing->Prestige : nullptr;
    const Player& player = data.player;
    // Losses from before the start count as acknowledged, so loading a save with 7 losses raises
    // no badge until the eighth.
    _timeLost = player.statistic.numberOfTimesLost;
    // A player who prestiged before, or who is at the prestige stage or past it already, has
    // had the first prestige badge.
    const int stageNumber = player.battle.stage.stageIndex + 1;
    _prestigeBadgeWasVisible = player.battle.numPrestigeConverts > 0 ||
                               (_prestigeBalancing != nullptr &&
                                stageNumber >= _prestigeBalancing->SoftResetAvailableAtStage);
    _state = State::Running;
    return true;
}

void BadgeController::Step() {
    if (!StartWhenReady()) {
        return;
    }
    GameData& data = *_data;
    const Player& player = data.player;
    UI::BadgeData& badges = data.ui.badgeData;
    const int stageNumber = player.battle.stage.stageIndex + 1;
    const int32_t timesLost = player.statistic.numberOfTimesLost;

    if (_prestigeBalancing != nullptr) {
        // The first-time badge needs the exact stage and is raised once per start. With the
        // prestige stage at 10 it comes on at 10, while a player who starts at 12 is already
        // marked as having had it.
        if (!_prestigeBadgeWasVisible &&
            stageNumber == _prestigeBalancing->SoftResetAvailableAtStage) {
            badges.prestigeBadgeVisible = true;
            _prestigeBadgeWasVisible = true;
        }
        // Runs after the first-time check, so a badge raised while the page is open is cleared in
        // the same frame. Opening the page also acknowledges the losses: with 4 acknowledged, the
        // fifth loss shows the badge, and the visit raises the mark to 5.
        if (data.ui.buttonBar.currentPage == ButtonBarPage::Prestige) {
            badges.prestigeBadgeVisible = false;
            _timeLost = timesLost;
        } else if (timesLost > _timeLost &&
                   Prestige::IsAvailable(*_prestigeBalancing, stageNumber,
                                         player.battle.numCompletedStagesInRun)) {
            badges.prestigeBadgeVisible = true;
        }
    }

    badges.adBoostPageHasBadge = data.ui.adBoostsUIData.canPressBoostButton;

    int buyButtons = 0;
    for (const VorlApp::State::MergeGrid::Slot& slot : data.state.mergeGrid.slots) {
        if (slot.saved != nullptr &&
            slot.saved->content == Player::MergeGrid::ContentType::BuyButton) {
            ++buyButtons;
        }
    }
    badges.numberOfBuyButtons = buyButtons;
    badges.numberOfUpgradesPossible =
        CountPossibleUpgrades(data.state.talents, player.currencies.bolts);
}

int BadgeController::CountPossibleUpgrades(const std::vector<TalentsControllerTalent>* talents,
                                           const VorlLib::BigInt& bolts) {
    if (talents == nullptr) {
        return 0;
    }
    int count = 0;
    for (const TalentsControllerTalent& talent : *talents) {
        // Each talent is compared with the full balance, not with what earlier ones would leave:
        // 10 Bolts and two talents costing 8 each count as 2. A cost equal to the balance is
        // affordable, and a top level of 0 or less means no top.
        if (talent.stateData.saved == nullptr || talent.Attributes == nullptr) {
            continue;
        }
        const int level = talent.stateData.saved->level;
        const int maxLevel = talent.Attributes->MaxLevel;
        const bool belowTop = maxLevel <= 0 || level < maxLevel;
        if (level > 0 && belowTop && !(bolts < talent.stateData.cost)) {
            ++count;
        }
    }
    return count;
}

}  // namespace VorlApp
