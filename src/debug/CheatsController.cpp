/*
 * Waits until the app is ready, then subscribes one handler to each panel event and lets the
 * handlers change GameData as soon as an event is raised. Quality presses are the exception: their
 * handlers only set bits, which the next Update turns into an override and clears. The gold and
 * bolt gifts both build on LargestTalentCost, so they grow with the player's talent levels.
 * Balancing data may be absent: the talent and prestige handlers then change nothing, and the
 * gifts count the absent part as zero.
 */
#include "debug/CheatsController.h"

#include <algorithm>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/MergeGridBalancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "battle/Unit.h"
#include "core/GameData.h"
#include "engine/Log.h"

namespace VorlApp {

namespace {

using VorlLib::BigInt;
using Quality = State::QualitySettings::Quality;

constexpr int32_t Bit(CheatsController::StateFlags flag) {
    return static_cast<int32_t>(flag);
}

}  // namespace

void CheatsController::Update(const engine::FrameClock& clock) {
    (void)clock;
    // This is retried every frame until the app is ready; before that no handler is subscribed.
    if (!StartWhenReady()) {
        return;
    }
    State::QualitySettings& quality = GameData::Or(_gameData).state.qualitySettings;
    if ((_flags & Bit(StateFlags::IncreaseQuality)) != 0) {
        quality.qualityOverride = State::QualitySettings::GetIncreasedQuality(quality.GetQuality());
    }
    // Quality is read again here, after an increase has stored its override. With both bits set (1
    // | 2 = 3) the two steps therefore run one after the other.
    if ((_flags & Bit(StateFlags::DecreaseQuality)) != 0) {
        quality.qualityOverride = State::QualitySettings::GetDecreasedQuality(quality.GetQuality());
    }
    // Clearing the bits makes a press count for one frame. Several presses of one button within a
    // frame set the same bit and count once.
    _flags = 0;
}

bool CheatsController::StartWhenReady() {
    if (_started) {
        return true;
    }
    if (!GameData::Or(_gameData).state.appIsReady) {
        return false;
    }
    // Set before subscribing, so the handlers are subscribed only once.
    _started = true;
    _app = Application::Instance();
    using Action = Event::Action;
    SubscribeTo(ResetProgressEvent, Action::Of<&CheatsController::OnResetProgress>(this));
    SubscribeTo(GiveGoldEvent, Action::Of<&CheatsController::OnGiveGold>(this));
    SubscribeTo(GiveBoltsEvent, Action::Of<&CheatsController::OnGiveBolts>(this));
    SubscribeTo(UnlockTalentsEvent, Action::Of<&CheatsController::OnUnlockTalents>(this));
    SubscribeTo(NextChapterEvent, Action::Of<&CheatsController::OnNextChapter>(this));
    SubscribeTo(SkipTutorialsEvent, Action::Of<&CheatsController::OnSkipTutorials>(this));
    SubscribeTo(IncJellyLevelsEvent, Action::Of<&CheatsController::OnIncJellyLevels>(this));
    SubscribeTo(UnlockSpawnSlotsEvent, Action::Of<&CheatsController::OnUnlockSpawnSlots>(this));
    SubscribeTo(IncQualityEvent, Action::Of<&CheatsController::OnIncQuality>(this));
    SubscribeTo(DecQualityEvent, Action::Of<&CheatsController::OnDecQuality>(this));
    SubscribeTo(UnlockPrestigeEvent, Action::Of<&CheatsController::OnUnlockPrestige>(this));
    SubscribeTo(GiveTicketEvent, Action::Of<&CheatsController::OnGiveTicket>(this));
    return true;
}

BigInt CheatsController::LargestTalentCost() const {
    const GameData& data = GameData::Or(_gameData);
    // Starting from zero means that missing balancing data or an empty talent list gives a cost of
    // zero, and the result is never negative.
    BigInt largest = BigInt::zero;
    if (data.Balancing == nullptr || data.Balancing->Talents == nullptr) {
        return largest;
    }
    for (const TalentsBalancing::TalentEntry& entry : data.Balancing->Talents->Talents) {
        if (entry.TalentAttributes == nullptr) {
            continue;
        }
        const Player::TalentSaveData* saved = data.player.FindTalent(entry.TalentAttributes->name);
        const int level = saved != nullptr ? saved->level : 0;
        largest = BigInt::Max(largest, BigInt::Floor(entry.TalentAttributes->CalculateCost(level)));
    }
    return largest;
}

BigInt CheatsController::GoldGift() const {
    const GameData& data = GameData::Or(_gameData);
    const Player::MergeGrid& grid = data.player.mergeGrid;
    // Both slot groups are searched for the highest level; with no slots the card price is taken
    // at level 0.
    int level = 0;
    for (const auto* slots : {&grid.spawnSlots, &grid.regularSlots}) {
        for (const Player::MergeGrid::SlotSaveData& slot : *slots) {
            level = std::max(level, slot.level);
        }
    }
    BigInt cards = BigInt::zero;
    if (data.Balancing != nullptr && data.Balancing->MergeGrid != nullptr) {
        cards = MergeGridBalancing::CalcItemCost(*data.Balancing->MergeGrid, grid.numCardsBought,
                                                 level, 1.0f) *
                BigInt(50);
    }
    // With a card price of 30 and a largest talent cost of 200, the candidates are 30 * 50 = 1500
    // and 200 * 10 = 2000, so the gift is 2000.
    return BigInt::Max(cards, LargestTalentCost() * BigInt(10));
}

void CheatsController::OnResetProgress() {
    if (_app != nullptr) {
        _app->HandleEvent(ResetProgress{});
    }
}

void CheatsController::OnGiveGold() {
    GameData::Or(_gameData).player.currencies.gold += GoldGift();
}

void CheatsController::OnGiveBolts() {
    GameData::Or(_gameData).player.currencies.bolts += LargestTalentCost() * BigInt(10);
}

void CheatsController::OnUnlockTalents() {
    GameData& data = GameData::Or(_gameData);
    if (data.Balancing == nullptr || data.Balancing->Talents == nullptr) {
        return;
    }
    Player& player = data.player;
    for (const TalentsBalancing::TalentEntry& entry : data.Balancing->Talents->Talents) {
        if (entry.TalentAttributes == nullptr) {
            continue;
        }
        Player::TalentSaveData* saved = player.FindTalent(entry.TalentAttributes->name);
        if (saved == nullptr) {
            // A full list only rules out new talents. The loop goes on, because later entries may
            // already be owned and still need level 1.
            if (static_cast<int32_t>(player.talents.size()) >= Player::kMaxTalents) {
                continue;
            }
            player.talents.push_back({entry.TalentAttributes->name, 0});
            // The pointer is taken after the push, so it refers to the entry now stored in the
            // list.
            saved = &player.talents.back();
        }
        // Level 0 becomes 1, while a talent already at level 5 stays at 5.
        saved->level = std::max(saved->level, 1);
    }
}

void CheatsController::OnNextChapter() {
    GameData& data = GameData::Or(_gameData);
    const int encounters = data.state.battle.stage.numStageEncounters;
    // Encounters count from 0, so a stage of 10 jumps to index 9. Without this check a stage with
    // no encounters would store -1.
    if (encounters > 0) {
        data.player.battle.stage.encounterIndex = encounters - 1;
    }
    for (Player::Battle::UnitSaveData& enemy : data.player.battle.enemyUnits) {
        if (enemy.unit != nullptr) {
            enemy.unit->SetHealth(BigInt::zero);
        }
    }
}

void CheatsController::OnSkipTutorials() {
    // Every tutorial, the prestige and environment ones with their unlock marks included: a
    // skipped tutorial must never come back later in the run.
    GameData::Or(_gameData).player.passedTutorials =
        static_cast<Player::PassedTutorials>(Player::kAllPassedTutorials);
}

void CheatsController::OnIncJellyLevels() {
    GameData& data = GameData::Or(_gameData);
    for (Player::MergeGrid::SlotSaveData& slot : data.player.mergeGrid.spawnSlots) {
        // Slots with other content keep their level and health.
        if (slot.content != Player::MergeGrid::ContentType::Jelly) {
            continue;
        }
        slot.currentHp = slot.maxHp;
        slot.level = std::min(slot.level + 1, Player::MergeGrid::kMaxCardLevel);
        slot.wasMerged = true;
    }
    // Raised once after the loop, so listeners find every slot already updated.
    data.state.mergeGrid.DataChanged->Raise();
}

void CheatsController::OnUnlockSpawnSlots() {
    // Assigned rather than added, so a second press leaves the same count.
    GameData::Or(_gameData).player.mergeGrid.rewardedSpawnSlots = kUnlockedSpawnSlots;
}

void CheatsController::OnIncQuality() {
    _flags |= Bit(StateFlags::IncreaseQuality);
}

void CheatsController::OnDecQuality() {
    _flags |= Bit(StateFlags::DecreaseQuality);
}

void CheatsController::OnUnlockPrestige() {
    GameData& data = GameData::Or(_gameData);
    if (data.Balancing == nullptr || data.Balancing->Prestige == nullptr) {
        return;
    }
    const PrestigeBalancing& prestige = *data.Balancing->Prestige;
    Player::Battle& battle = data.player.battle;
    // Progress is raised and not lowered to the required stage: with 5 required, index 2 becomes 5
    // and index 8 stays 8. The clamp then holds the result within 0 and kMaxStageIndex, even if
    // the balancing asks for more.
    battle.stage.stageIndex =
        std::clamp(std::max(battle.stage.stageIndex, prestige.SoftResetAvailableAtStage), 0,
                   Player::Battle::kMaxStageIndex);
    battle.numCompletedStagesInRun =
        std::max(battle.numCompletedStagesInRun, prestige.SoftResetAvailableNumStagesPlayed);
}

void CheatsController::OnGiveTicket() {
    GameData::Or(_gameData).state.mergeGrid.GiveTicketCheat->Raise();
}

}  // namespace VorlApp
