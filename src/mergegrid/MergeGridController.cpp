/*
 * Keeps the merge grid running on top of the saved game: a starting routine repairs the saved slot
 * records and builds a live slot for each, and a frame step then changes them in a fixed order.
 * Drops, buys and sends to battle are stored by the input methods and carried out in the next
 * frame step, where the slots are checked again. The live slots point into the saved records, so a
 * change to a card is a change to the save data. Steps that alter the grid set a flag, and one
 * refresh near the end of the frame recounts the slots and tells the listeners.
 */
#include "mergegrid/MergeGridController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AudioSink.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "core/SavedCount.h"
#include "core/UI.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace VorlApp {

using VorlLib::BigInt;

namespace {

using ContentType = Player::MergeGrid::ContentType;
using SlotType = State::MergeGrid::Slot::Type;

constexpr const char* kDropIgnored =
    "MergeGridController > ignored a drop onto a slot that is locked or not on the grid.";
constexpr const char* kDragSourceIgnored =
    "MergeGridController > ignored a drop of a card from a slot that is locked or not on the "
    "grid.";
constexpr const char* kBuyIgnored =
    "MergeGridController > ignored a buy press on a slot that is locked or not on the grid.";
constexpr const char* kTimeRewardIgnored =
    "MergeGridController > ignored a time reward press on a slot that is locked or not on the "
    "grid.";
constexpr const char* kSpawnIgnored =
    "MergeGridController > ignored a Jelly sent to battle from a slot that is locked or not on "
    "the grid.";
constexpr const char* kUpgradeDropped =
    "MergeGridController > upgrade card dropped: the Jelly it was offered for has moved or "
    "changed.";
constexpr const char* kIncompleteBalancing =
    "MergeGridController > the balancing data lacks a record the grid needs; the grid stays "
    "closed.";

const char* KindName(SlotType type) {
    return type == SlotType::Spawn ? "spawn" : "regular";
}

// Saved contents arrive as plain numbers, so a value outside the enumeration is possible. The test
// relies on Empty and InstantTimeReward being the lowest and highest values; a content numbered
// beyond them would be emptied by RepairSlot.
bool IsKnownContent(ContentType content) {
    auto value = static_cast<int32_t>(content);
    return value >= static_cast<int32_t>(ContentType::Empty) &&
           value <= static_cast<int32_t>(ContentType::InstantTimeReward);
}

// Converts by number, so both enumerations have to number their contents alike; a new content has
// to get the same value in both.
MergeSequencesBalancing::ContentType SequenceContent(ContentType content) {
    return static_cast<MergeSequencesBalancing::ContentType>(static_cast<int32_t>(content));
}

// Takes 64 bits so that callers can add an increase to a level before the limit is applied,
// without overflowing an int. Zero and negative levels become 1, and two levels above
// kMaxCardLevel becomes kMaxCardLevel.
int ClampLevel(int64_t level) {
    return static_cast<int>(std::clamp<int64_t>(level, 1, MergeGridController::kMaxCardLevel));
}

// Share of health left, in [0, 1]; a card without health counts as whole.
float RelativeHealth(const Player::MergeGrid::SlotSaveData& saved) {
    // Also keeps the division below from dividing by zero; a Jelly whose level has no unit in the
    // balancing has a maximum of zero.
    if (saved.maxHp == BigInt::zero) {
        return 1.0f;
    }
    // 30 health of 120 gives 0.25.
    float r = BigInt::Divide(saved.currentHp, saved.maxHp).ToFloat();
    // Written as a negated comparison so that NaN, which fails every comparison, ends up as 0
    // together with negative shares.
    if (!(r >= 0.0f)) {
        return 0.0f;
    }
    return std::min(r, 1.0f);
}

}  // namespace

// Nothing is looked up here. The balancing and the saved data are bound by RunStartingRoutine,
// once the application reports that it is ready.
MergeGridController::MergeGridController(engine::Random& random, GameData* gameData)
    : _random(random), _gameData(gameData) {}

MergeGridController::~MergeGridController() = default;

// --- Starting routine -----------------------------------------------------------------------

void MergeGridController::Start() {
    // The result can be ignored: while the grid is not running, Update tries again in each frame.
    RunStartingRoutine();
}

// Binds the data records, subscribes to the events and builds the slots. Returns true once the
// grid runs, also when it ran already, and false when something is still lacking; a false return
// leaves the state as it was, so the call can be repeated.
bool MergeGridController::RunStartingRoutine() {
    if (_state == State::Running) {
        return true;
    }
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    const Balancing* root = data.Balancing;
    // The later steps use these records without testing them again, for example PlayerProgression
    // in a merge, so a single absent one keeps the grid closed.
    if (root == nullptr || root->MergeGrid == nullptr || root->MergeSequences == nullptr ||
        root->Talents == nullptr || root->PlayerUnits == nullptr || root->UpgradeCard == nullptr ||
        root->TimeRewards == nullptr || root->PlayerProgression == nullptr) {
        // This point is reached again in every frame while a record is absent, so the flag limits
        // the error to one log line.
        if (!_reportedIncompleteBalancing) {
            engine::LogError(kIncompleteBalancing);
            _reportedIncompleteBalancing = true;
        }
        return false;
    }

    _root = root;
    _balancing = root->MergeGrid;
    _talentsBalancing = root->Talents;
    _mergeSequencesBalancing = root->MergeSequences;
    _upgradeCardBalancing = root->UpgradeCard;
    _timeRewardBalancing = root->TimeRewards;
    _stateRecord = &data.state;
    _stateData = &data.state.mergeGrid;
    _playerData = &data.player;
    _playerMergeGridData = &data.player.mergeGrid;
    _statistic = &data.player.statistic;
    _currencies = &data.player.currencies;
    _uiData = &data.ui;

    // A second subscription would make one prestige or cheat event run its handler twice, so a
    // repeated run of the routine skips this.
    if (!_subscribed) {
        SubscribeTo(*data.ui.ExecutePrestige,
                    EventWithData<bool>::Action::Of<&MergeGridController::OnExecutePrestige>(this));
        SubscribeTo(*_stateData->GiveTicketCheat,
                    Event::Action::Of<&MergeGridController::GiveTicketCheat>(this));
        _subscribed = true;
    }

    // The slots are built before the state changes, because handlers such as ResetSlots take
    // Running as the sign that the links and records are there.
    BuildSlots();
    _state = State::Running;
    return true;
}

// Turns the saved lists into live slots. The order matters: ids are made unique first, surplus
// entries are cut off, the live slots are built and repaired, misplaced cards are cleared, and
// then the Jellies from the cut-off entries look for a free slot.
void MergeGridController::BuildSlots() {
    _stateData->slots.clear();
    _links.clear();

    // Health depends on the max-health talent: its level must be known before the first
    // Jelly's health is computed, or the first frame's rescale would take the saved health for
    // a share above 1.
    CacheTalents();
    // Needed before the repairs below, since RepairSlot prices a buy button with an invalid price
    // through CardCost, which multiplies by this value.
    _costMultiplier = TalentsBalancing::CalcCardCostMultiplier(
        *_talentsBalancing, CardCostMultiplierTalent, TalentLevel(_talent_cardCost));

    Player::MergeGrid& grid = *_playerMergeGridData;
    const int maxSpawn = std::max(0, _balancing->MaxSpawnSlots);
    const int maxRegular = std::max(0, _balancing->MaxRegularSlots);

    // Ids name cards across both lists: a repeated id would make two cards one (merges and the
    // battle's roster go by it).
    int32_t largest = 0;
    // Tells "no records" apart from "largest id is 0", so that the first record sets the starting
    // value even when its id is negative.
    bool anyRecord = false;
    for (const auto* list : {&grid.spawnSlots, &grid.regularSlots}) {
        for (const SlotSaveData& saved : *list) {
            largest = anyRecord ? std::max(largest, saved.id) : saved.id;
            anyRecord = true;
        }
    }
    // With the saved ids 4, 7 and 4 the largest is 7: the second 4 becomes 8 and the first slot
    // added later gets 9. A new game without records starts at 1.
    int32_t nextId = anyRecord ? largest + 1 : 1;
    {
        // The first holder of an id keeps it and later ones are renumbered. Spawn slots are walked
        // first, so a fighter keeps its id over a reserve card. Entries beyond the grid take part
        // too, as the lists are not trimmed yet.
        std::vector<int32_t> seen;
        for (auto* list : {&grid.spawnSlots, &grid.regularSlots}) {
            for (SlotSaveData& saved : *list) {
                if (std::find(seen.begin(), seen.end(), saved.id) != seen.end()) {
                    engine::LogWarning("MergeGridController > card id " + std::to_string(saved.id) +
                                       " was used twice; given the id " + std::to_string(nextId) +
                                       ".");
                    saved.id = nextId++;
                }
                seen.push_back(saved.id);
            }
        }
    }

    std::vector<SlotSaveData> displaced;
    RepairSavedList(grid.spawnSlots, SlotType::Spawn, maxSpawn, displaced);
    RepairSavedList(grid.regularSlots, SlotType::Regular, maxRegular, displaced);

    // Rewarded slots add to the initial ones up to the grid's maximum: 3 initial and 4 rewarded
    // slots with a maximum of 5 open 5. UpdateOpenSlots uses the same sum while the game runs, so
    // the two have to stay alike.
    _numSpawnSlots =
        std::clamp(_balancing->NumInitialSpawnSlots + grid.rewardedSpawnSlots, 0, maxSpawn);
    _numRegularSlots =
        std::clamp(_balancing->NumInitialRegularSlots + grid.rewardedRegularSlots, 0, maxRegular);

    // Makes a live slot for every position up to the maximum, the locked ones included, so that
    // opening a slot later only flips a flag. A position with a saved record has it repaired; one
    // without gets a fresh record and the next free id.
    auto build = [&](std::deque<SlotSaveData>& list, SlotType type, int count, int open) {
        for (int i = 0; i < count; ++i) {
            if (static_cast<size_t>(i) >= list.size()) {
                SlotSaveData fresh;
                fresh.id = nextId++;
                list.push_back(fresh);
            } else {
                RepairSlot(list[static_cast<size_t>(i)], type, i);
            }
            Slot& slot = _stateData->slots.emplace_back();
            // The live slot keeps a pointer into the saved deque. Appending to a deque leaves the
            // addresses of its elements valid, so the pointers from earlier rounds still hold;
            // inserting or erasing in the middle would break them.
            slot.saved = &list[static_cast<size_t>(i)];
            slot.slotIndex = i;
            slot.type = type;
            slot.isUnlocked = i < open;
            _links.push_back({&slot, nullptr});
        }
    };
    // Spawn slots are linked before regular ones, both by rising index. Searches that take the
    // first match, such as the one for a free battle slot, and the head start after a prestige
    // depend on this order.
    build(grid.spawnSlots, SlotType::Spawn, maxSpawn, _numSpawnSlots);
    build(grid.regularSlots, SlotType::Regular, maxRegular, _numRegularSlots);

    // Only Jellies fight: anything else on a spawn slot goes. (A free spawn slot was already
    // wiped of leftover health by the repair above.)
    for (const SlotLink& link : _links) {
        Slot& slot = *link.stateSlot;
        if (slot.type == SlotType::Spawn && !slot.IsEmpty() && !slot.IsUnit()) {
            engine::LogWarning("MergeGridController > spawn slot " +
                               std::to_string(slot.slotIndex) +
                               " held a card that is not a Jelly; emptied.");
            slot.SetEmpty();
        }
    }

    // Comes after the clearing above, so that a spawn slot freed there can take one of these
    // Jellies.
    PlaceDisplacedJellies(displaced);

    // At most one instant time reward card.
    _timeRewardCard.reset();
    // The first card found stays and is remembered by its id rather than its slot, since
    // TimeRewardCardSlot looks up where it is when needed.
    for (const SlotLink& link : _links) {
        Slot& slot = *link.stateSlot;
        if (slot.saved->content != ContentType::InstantTimeReward) {
            continue;
        }
        if (_timeRewardCard) {
            engine::LogWarning(
                "MergeGridController > a second instant time reward card was "
                "saved; removed.");
            slot.SetEmpty();
        } else {
            _timeRewardCard = slot.saved->id;
        }
    }

    // The waiting times are not taken from the save: both are drawn anew, and the time the player
    // has to be short of gold starts over with each build.
    DrawTimeRewardDurations();
    grid.timeBroke = _timeRewardBalancing->BrokeDelay;
    // Makes the first frame step refresh the counts and tell the listeners about the new slots.
    _flags |= ChangedMergeGrid;
}

// Cuts a saved list down to the grid's size and hands its surplus Jellies to `displaced`. A list
// that is too short is only reported here, as BuildSlots appends the entries; an empty one belongs
// to a new game and gives no warning.
void MergeGridController::RepairSavedList(std::deque<SlotSaveData>& list, SlotType type,
                                          int maxCount, std::vector<SlotSaveData>& displaced) {
    const size_t count = static_cast<size_t>(maxCount);
    if (!list.empty() && list.size() < count) {
        engine::LogWarning("MergeGridController > the saved " + std::string(KindName(type)) +
                           " slots hold " + std::to_string(list.size()) + " entries for " +
                           std::to_string(count) + " slots; empty slots added.");
    }
    if (list.size() <= count) {
        return;
    }
    int jellies = 0;
    int others = 0;
    // With 12 entries for 10 slots, the entries at index 10 and 11 are looked at. Jellies are
    // copied out before the entries are removed, while potions, buy buttons and time reward cards
    // are counted for the log and lost.
    for (size_t i = count; i < list.size(); ++i) {
        const SlotSaveData& extra = list[i];
        if (extra.content == ContentType::Jelly) {
            displaced.push_back(extra);
            ++jellies;
        } else if (extra.content != ContentType::Empty) {
            ++others;
        }
    }
    engine::LogWarning("MergeGridController > the saved " + std::string(KindName(type)) +
                       " slots hold " + std::to_string(list.size()) + " entries for " +
                       std::to_string(count) + " slots; " + std::to_string(jellies) +
                       " Jellies moved to free slots, " + std::to_string(others) +
                       " other cards removed.");
    // Removing from the end keeps every other entry where it is.
    while (list.size() > count) {
        list.pop_back();
    }
}

// Brings one saved record back within the rules of its content. The maximum health is worked out
// again from level and talent rather than taken from the save, so a change in the balancing takes
// effect on loading.
void MergeGridController::RepairSlot(SlotSaveData& saved, SlotType type, int index) {
    const std::string where = std::string(KindName(type)) + " slot " + std::to_string(index);
    if (!IsKnownContent(saved.content)) {
        engine::LogWarning("MergeGridController > " + where + " held an unknown content (" +
                           std::to_string(static_cast<int32_t>(saved.content)) + "); emptied.");
        // Emptying is a method of the live slot, which does not exist yet for this record, so a
        // temporary slot is pointed at it.
        Slot scratch;
        scratch.saved = &saved;
        scratch.SetEmpty();
        return;
    }
    // Update adds the frame time to this value, and no addition would bring NaN or infinity back
    // to a usable number.
    if (!std::isfinite(saved.countdownTime)) {
        saved.countdownTime = 0.0f;
    }
    if (!std::isfinite(saved.countdownDuration) || saved.countdownDuration < 0.0f) {
        saved.countdownDuration = 0.0f;
    }
    switch (saved.content) {
        case ContentType::Jelly: {
            if (saved.level < 1 || saved.level > kMaxCardLevel) {
                int repaired = ClampLevel(saved.level);
                engine::LogWarning("MergeGridController > " + where + " held a Jelly of level " +
                                   std::to_string(saved.level) + "; set to level " +
                                   std::to_string(repaired) + ".");
                saved.level = repaired;
            }
            // A level without a unit gives a maximum of zero, and the check below then brings the
            // current health down to zero as well. Apart from that, health is cut to the maximum
            // but not raised, so a wounded Jelly stays wounded.
            saved.maxHp = CalcUnitMaxHp(saved.content, saved.level).value_or(BigInt::zero);
            if (!saved.currentHp.IsNormalized()) {
                saved.currentHp.Normalize();
            }
            if (saved.currentHp > saved.maxHp) {
                engine::LogWarning("MergeGridController > " + where +
                                   " held a Jelly with more health than its maximum; set to "
                                   "its maximum.");
                saved.currentHp = saved.maxHp;
            }
            break;
        }
        case ContentType::BuyButton: {
            if (saved.level < 1 || saved.level > kMaxCardLevel) {
                int repaired = saved.level < 1 ? NewCardLevel() : kMaxCardLevel;
                engine::LogWarning("MergeGridController > " + where +
                                   " held a buy button of level " + std::to_string(saved.level) +
                                   "; set to level " + std::to_string(repaired) + ".");
                saved.level = repaired;
            }
            // A price of zero is valid and kept: it marks a card that is given for free.
            if (!saved.goldCost.IsNormalized() || BigInt::Sign(saved.goldCost) < 0) {
                saved.goldCost = CardCost(saved.level);
                engine::LogWarning("MergeGridController > " + where +
                                   " held a buy button with an invalid price; priced anew.");
            }
            saved.maxHp = CalcUnitMaxHp(saved.content, saved.level).value_or(BigInt::zero);
            break;
        }
        case ContentType::HealthPotion: {
            if (saved.level < 1) {
                saved.level = 1;
                engine::LogWarning("MergeGridController > " + where +
                                   " held a potion below level 1; set to level 1.");
            }
            saved.maxHp = CalcUnitMaxHp(saved.content, saved.level).value_or(BigInt::zero);
            saved.currentHp = BigInt::Min(BigInt::Normalize(saved.currentHp), saved.maxHp);
            break;
        }
        case ContentType::InstantTimeReward:
            saved.maxHp = CalcUnitMaxHp(saved.content, saved.level).value_or(BigInt::zero);
            break;
        case ContentType::Empty:
            // A free slot carries no card. The battle writes a fighter's health back by slot
            // id, and an emptied slot keeps its id, so health can be left on one; on a spawn
            // slot (or carried onto one by a swap) it would count as a fighter still standing.
            // The countdown runs on every slot, a free one too, and is kept.
            saved.level = 0;
            saved.maxHp = BigInt::zero;
            saved.currentHp = BigInt::zero;
            saved.goldCost = BigInt::zero;
            saved.countdownDuration = 0.0f;
            break;
    }
}

// Copies each surplus Jelly into a free slot. A filled slot is no longer empty, so the next Jelly
// finds another one; when none is left, the Jelly is reported and dropped.
void MergeGridController::PlaceDisplacedJellies(std::vector<SlotSaveData>& displaced) {
    for (SlotSaveData& jelly : displaced) {
        Slot* target = nullptr;
        // Open reserve slots first, then open spawn slots, then slots that open later.
        for (bool open : {true, false}) {
            for (SlotType type : {SlotType::Regular, SlotType::Spawn}) {
                for (const SlotLink& link : _links) {
                    Slot& slot = *link.stateSlot;
                    if (target == nullptr && slot.type == type && slot.isUnlocked == open &&
                        slot.IsEmpty()) {
                        // The loops run on after a match, but the null test above lets only the
                        // first one count. With an open regular slot and an open spawn slot both
                        // free, the regular one is taken.
                        target = &slot;
                    }
                }
            }
        }
        if (target == nullptr) {
            engine::LogWarning("MergeGridController > no free slot for a saved Jelly of level " +
                               std::to_string(jelly.level) + " beyond the grid; it is lost.");
            continue;
        }
        // The target keeps its own id: the displaced card's id may be reused by a fresh record.
        int32_t id = target->saved->id;
        bool wasMerged = target->saved->wasMerged;
        *target->saved = jelly;
        target->saved->id = id;
        target->saved->wasMerged = wasMerged;
        // Surplus entries were cut off before the repairs in BuildSlots, so this record has not
        // been checked yet.
        RepairSlot(*target->saved, target->type, target->slotIndex);
    }
}

// --- Per-frame method -----------------------------------------------------------------------

void MergeGridController::Update(const engine::FrameClock& clock) {
    // Until the starting routine succeeds, a frame does nothing but try it. The frame in which it
    // succeeds stops here too, and the steps below begin with the next one.
    if (_state != State::Running) {
        RunStartingRoutine();
        return;
    }
    // The order below is part of the rules. Talents and open slots come first, so that input is
    // judged by current prices and limits. Input comes before the restock, so that a slot freed in
    // this frame can be filled in it, and the refresh follows the changes, so that listeners are
    // told once.
    const float deltaTime = clock.DeltaTime();

    // 1. Talents.
    CacheTalents();
    _costMultiplier = TalentsBalancing::CalcCardCostMultiplier(
        *_talentsBalancing, CardCostMultiplierTalent, TalentLevel(_talent_cardCost));
    // 2. Open slots.
    UpdateOpenSlots();
    // 3. Initial-level talent.
    ApplyInitialLevelTalent();
    // 4. Repricing.
    ApplyRepricing();
    // 5. Max-health talent.
    ApplyMaxHpTalent();
    // 6. Pending drop.
    ApplyPendingDrop();
    // 7. Pending buy.
    ApplyPendingBuy();
    // 8. Upgrade card decision.
    ApplyUpgradeCardDecision();
    _nextCardToBuy = nullptr;
    // 9. Pending spawn.
    ApplyPendingSpawn();
    // 10. New-card level and price, then the restock step.
    _stateData->currentCardCost = CardCost(NewCardLevel());
    // Uses the price stored just above, which already reflects a card bought earlier in this
    // frame.
    Restock(deltaTime);
    // 11. Instant time reward card.
    UpdateInstantTimeReward(deltaTime);
    // 12. Refresh.
    if ((_flags & ChangedMergeGrid) != 0) {
        // Compares slots with one another and raises an event, so it is left out in frames without
        // a change.
        Refresh();
    }
    // 13. Drag display and countdowns.
    UpdateDragDisplay(deltaTime);
    // 14.
    _upgradeCardTimer += clock.UnscaledDeltaTime();
    // The flags are cleared nowhere else in the frame step. A flag set between two frames, as by a
    // prestige or a drop onto the spawn area, therefore lasts until the next step has seen it.
    _flags = None;
}

// Looks the player's talents up again in each frame, so that a talent gained or raised since then
// counts at once. A talent whose attributes are not bound gives null, which TalentLevel reads as
// level 0 and several steps take as a reason to do nothing.
void MergeGridController::CacheTalents() {
    auto find = [this](const TalentAttributes* talent) -> const Player::TalentSaveData* {
        return talent == nullptr ? nullptr : _playerData->FindTalent(talent->name);
    };
    _talent_restockSpeed = find(GridRestockSpeedTalent);
    _talent_initialLevel = find(InitialCardLevelIncreaseTalent);
    _talent_levelPlus1 = find(LevelPlus1ChanceTalent);
    _talent_levelPlus2 = find(LevelPlus2ChanceTalent);
    _talent_cardCost = find(CardCostMultiplierTalent);
    _talent_cardForFree = find(CardForFreeTalent);
    _talent_unitMaxHp = find(UnitMaxHpMultiplierTalent);
}

int MergeGridController::TalentLevel(const Player::TalentSaveData* talent) const {
    return talent == nullptr ? 0 : talent->level;
}

// Follows slots rewarded during play. Only the lock flags change: cards stay where they are, and
// without a change in the counts the slots are not touched.
void MergeGridController::UpdateOpenSlots() {
    const Player::MergeGrid& grid = *_playerMergeGridData;
    int spawn = std::clamp(_balancing->NumInitialSpawnSlots + grid.rewardedSpawnSlots, 0,
                           std::max(0, _balancing->MaxSpawnSlots));
    int regular = std::clamp(_balancing->NumInitialRegularSlots + grid.rewardedRegularSlots, 0,
                             std::max(0, _balancing->MaxRegularSlots));
    if (spawn == _numSpawnSlots && regular == _numRegularSlots) {
        return;
    }
    _numSpawnSlots = spawn;
    _numRegularSlots = regular;
    for (const SlotLink& link : _links) {
        Slot& slot = *link.stateSlot;
        slot.isUnlocked = slot.slotIndex < (slot.type == SlotType::Spawn ? spawn : regular);
    }
    _flags |= ChangedMergeGrid;
}

// Acts when the level of the talent has changed. Cards below the new starting level are raised to
// it and higher ones are left: with a starting level of 4, a level 3 Jelly becomes level 4 and a
// level 5 Jelly stays.
void MergeGridController::ApplyInitialLevelTalent() {
    if (_talent_initialLevel == nullptr) {
        return;
    }
    int level = _talent_initialLevel->level;
    if (_initialCardTalentLevel == level) {
        return;
    }
    _initialCardTalentLevel = level;
    _stateData->initialCardLvl = NewCardLevel();
    const int initial = _stateData->initialCardLvl;
    for (const SlotLink& link : _links) {
        SlotSaveData& saved = *link.stateSlot->saved;
        if (saved.content == ContentType::BuyButton && saved.level < initial) {
            saved.level = initial;
        } else if (saved.content == ContentType::Jelly) {
            if (saved.level < initial) {
                saved.level = initial;
            }
            // Has to follow the level change and precede any new maximum, because it compares the
            // old maximum still in the record with the one for the new level. A Jelly at half
            // health stays at half.
            RescaleHealth(saved);
        }
    }
    // ApplyRepricing runs right after this step and picks up the second flag, so the raised
    // buttons get the price of their new level in the same frame.
    _flags |= ChangedMergeGrid | UpdateGoldCosts;
}

// Prices change for two reasons: an earlier step raised button levels and set the flag, or the
// cost talent has a new level. In other frames the buttons keep their prices.
void MergeGridController::ApplyRepricing() {
    const int level = TalentLevel(_talent_cardCost);
    bool talentChanged = _talent_cardCost != nullptr && _cardCostTalentLevel != level;
    if ((_flags & UpdateGoldCosts) == 0 && !talentChanged) {
        return;
    }
    _cardCostTalentLevel = level;
    RepriceBuyButtons();
    _flags |= ChangedMergeGrid;
}

// A new talent level changes the maximum health of Jellies on both kinds of slot, and the current
// health follows in proportion. CalcUnitMaxHp reads the cached talent, so CacheTalents has to run
// before this.
void MergeGridController::ApplyMaxHpTalent() {
    if (_talent_unitMaxHp == nullptr) {
        return;
    }
    int level = _talent_unitMaxHp->level;
    if (_maxHPTalentLevel == level) {
        return;
    }
    _maxHPTalentLevel = level;
    for (const SlotLink& link : _links) {
        SlotSaveData& saved = *link.stateSlot->saved;
        if (saved.content == ContentType::Jelly) {
            RescaleHealth(saved);
        }
    }
    _flags |= ChangedMergeGrid;
}

void MergeGridController::ApplyPendingDrop() {
    if (!_nextDragDrop) {
        return;
    }
    DragDrop drop = *_nextDragDrop;
    // Taken out before the checks, so that a refused drop is gone and not tried again in the next
    // frame.
    _nextDragDrop.reset();
    // The source is null when the player let go of something that cannot be moved, since DragStart
    // leaves such cards unset. This is ordinary input and gives no warning.
    if (drop.from == nullptr || drop.to == nullptr) {
        return;
    }
    if (!IsOpenOwnSlot(drop.to)) {
        engine::LogWarning(kDropIgnored);
        return;
    }
    if (!IsOpenOwnSlot(drop.from)) {
        engine::LogWarning(kDragSourceIgnored);
        return;
    }
    CombineSlots(drop.from, drop.to);
}

// Turns a pressed buy button into a card in the same slot: it checks the button, rolls the level,
// chooses between Jelly and potion, and then takes the gold. The press is forgotten first, so one
// press is one attempt.
void MergeGridController::ApplyPendingBuy() {
    Slot* slot = _nextCardToBuy;
    _nextCardToBuy = nullptr;
    if (slot == nullptr) {
        return;
    }
    if (!IsOpenOwnSlot(slot)) {
        engine::LogWarning(kBuyIgnored);
        return;
    }
    SlotSaveData& button = *slot->saved;
    // A button can be bought once its countdown has reached its duration; a duration of zero makes
    // it ready at once. Having exactly the price in gold is enough.
    if (button.content != ContentType::BuyButton ||
        button.countdownTime < button.countdownDuration || _currencies->gold < button.goldCost) {
        return;
    }

    int64_t level = button.level;
    // The two bonus rolls are independent and add up: a level 3 button can give a card of level 3,
    // 4, 5 or 6. A chance of zero is tested first, because a draw of exactly 0 would otherwise
    // pass.
    if (_talent_levelPlus1 != nullptr) {
        float c = TalentsBalancing::CalcLevelPlus1Chance(*_talentsBalancing, LevelPlus1ChanceTalent,
                                                         _talent_levelPlus1->level);
        if (c > 0.0f && c >= _random.Value()) {
            level += 1;
        }
    }
    if (_talent_levelPlus2 != nullptr) {
        float c = TalentsBalancing::CalcLevelPlus2Chance(*_talentsBalancing, LevelPlus2ChanceTalent,
                                                         _talent_levelPlus2->level);
        if (c > 0.0f && c >= _random.Value()) {
            level += 2;
        }
    }
    const int rolled = ClampLevel(level);

    // A grid where nothing else can be played gets a Jelly that merges with one already there.
    bool anyPlayable = false;
    const SlotSaveData* higher = nullptr;  // lowest level at or above the rolled one
    const SlotSaveData* lower = nullptr;   // highest level below it
    for (const SlotLink& link : _links) {
        const Slot& other = *link.stateSlot;
        if (&other == slot || !other.isUnlocked) {
            continue;
        }
        const SlotSaveData& saved = *other.saved;
        switch (saved.content) {
            case ContentType::Empty:
            case ContentType::BuyButton:
            case ContentType::HealthPotion:
                anyPlayable = true;
                break;
            case ContentType::Jelly: {
                // Looks for a pair that can merge, but only while nothing playable has been found,
                // since one such thing settles the question.
                if (!anyPlayable) {
                    for (const SlotLink& partner : _links) {
                        if (partner.stateSlot->isUnlocked && CanMerge(other, *partner.stateSlot)) {
                            anyPlayable = true;
                            break;
                        }
                    }
                }
                // Every Jelly is still compared with the rolled level to find the nearest one on
                // either side, in case the grid turns out to be stuck.
                if (saved.level >= rolled) {
                    if (higher == nullptr || saved.level < higher->level) {
                        higher = &saved;
                    }
                } else if (lower == nullptr || saved.level > lower->level) {
                    lower = &saved;
                }
                break;
            }
            case ContentType::InstantTimeReward:
                break;
        }
    }

    ContentType content = ContentType::Jelly;
    int cardLevel = rolled;
    // In a stuck grid the new Jelly takes the level of an existing one, the nearest at or above
    // the roll before the nearest below. For a roll of 4 with Jellies of level 2, 3 and 6 it is 6;
    // with only 2 and 3 it is 3. A potion is ruled out here.
    if (!anyPlayable && (higher != nullptr || lower != nullptr)) {
        cardLevel = higher != nullptr ? higher->level : lower->level;
    } else {
        // The potion chance goes by the potions already there and by the most wounded Jelly:
        // shares of 0.9 and 0.4 give 0.4, and a grid without Jellies counts as 1.
        int potions = 0;
        float lowest = 1.0f;
        for (const SlotLink& link : _links) {
            const SlotSaveData& saved = *link.stateSlot->saved;
            if (saved.content == ContentType::HealthPotion) {
                ++potions;
            } else if (saved.content == ContentType::Jelly) {
                lowest = std::min(lowest, RelativeHealth(saved));
            }
        }
        float p = MergeGridBalancing::CalcHealthPotionChance(
            *_balancing, _numRegularSlots, CountOpenEmpty(SlotType::Regular), _numSpawnSlots,
            CountOpenEmpty(SlotType::Spawn), potions, lowest);
        // A chance of 0 never gives a potion, even on a draw of exactly 0.
        if (p > 0.0f && p >= _random.Value()) {
            content = ContentType::HealthPotion;
            cardLevel = 1;
        }
    }

    // Copied because the button's own price is set to zero below, before the gold is taken.
    const BigInt price = button.goldCost;
    AudioSink::Shared().PlayOneShot(Sfx_Buy);
    button.content = content;
    button.level = cardLevel;
    button.maxHp = CalcUnitMaxHp(content, cardLevel).value_or(BigInt::zero);
    button.currentHp = button.maxHp;
    button.goldCost = BigInt::zero;
    // A free card costs nothing and is not counted as bought either, so it does not affect the
    // price of the cards after it.
    if (price > BigInt::zero) {
        IncrementSavedCount(_playerMergeGridData->numCardsBought);
        _currencies->gold -= price;
    }
    // Prices depend on the number of cards bought, so the remaining buttons are priced again after
    // the count has gone up.
    RepriceBuyButtons();
    _flags |= ChangedMergeGrid;
}

// Waits for the player's answer to an upgrade offer and carries it out. Any answer ends the offer
// and restarts the timer that feeds the chance of the next one, whether the upgrade was accepted
// or not.
void MergeGridController::ApplyUpgradeCardDecision() {
    if (_request == nullptr || !_request->result) {
        return;
    }
    if (*_request->result == PopupRequest::Result::Accepted) {
        // The grid can change while the popup is open, so slot, id and level must all still match
        // the offer. A Jelly that has meanwhile merged from level 3 to 4 in the same slot no
        // longer does.
        const bool stillThere = _cardToUpgrade && IsOwnSlot(_cardToUpgrade->slot) &&
                                _cardToUpgrade->slot->IsUnit() &&
                                _cardToUpgrade->slot->saved->id == _cardToUpgrade->id &&
                                _cardToUpgrade->slot->saved->level == _cardToUpgrade->level;
        if (stillThere) {
            SlotSaveData& saved = *_cardToUpgrade->slot->saved;
            saved.level = ClampLevel(static_cast<int64_t>(saved.level) + _currentLvlIncrease);
            saved.maxHp = CalcUnitMaxHp(saved.content, saved.level).value_or(BigInt::zero);
            saved.currentHp = saved.maxHp;
            _flags |= ChangedMergeGrid;
        } else {
            engine::LogWarning(kUpgradeDropped);
        }
    }
    _request.reset();
    _cardToUpgrade.reset();
    _currentLvlIncrease = 0;
    _upgradeCardTimer = 0.0f;
}

// The request is used up even when it cannot be met. A battle line without a free slot ends it
// quietly, before the source is judged. Otherwise the Jelly goes to the free spawn slot with the
// lowest index, where CombineSlots ends in a plain swap with the empty slot.
void MergeGridController::ApplyPendingSpawn() {
    Slot* unit = _nextUnitToSpawn;
    _nextUnitToSpawn = nullptr;
    if ((_flags & SpawnUnit) == 0 || unit == nullptr) {
        return;
    }
    Slot* target = nullptr;
    for (const SlotLink& link : _links) {
        Slot& slot = *link.stateSlot;
        if (slot.type == SlotType::Spawn && slot.isUnlocked && slot.IsEmpty()) {
            target = &slot;
            break;
        }
    }
    if (target == nullptr) {
        return;
    }
    if (!IsOpenOwnSlot(unit)) {
        engine::LogWarning(kSpawnIgnored);
        return;
    }
    if (!unit->IsUnit()) {
        return;
    }
    CombineSlots(unit, target);
}

void MergeGridController::Restock(float deltaTime) {
    Player::MergeGrid& grid = *_playerMergeGridData;
    float restockSpeed = 1.0f;
    if (_talent_restockSpeed != nullptr) {
        restockSpeed = TalentsBalancing::CalcGridRestockSpeed(
            *_talentsBalancing, GridRestockSpeedTalent, _talent_restockSpeed->level);
    }
    // The timer also runs while no slot is free or the tutorial holds cards back, so a slot freed
    // after a long wait can be filled at once.
    grid.createCardTimer += restockSpeed * deltaTime;

    // Counted now, not taken from last frame's refresh: a slot freed or filled earlier in this
    // frame counts as it is.
    std::vector<Slot*> empty = OpenEmptyRegularSlots();
    if (empty.empty() || !_stateRecord->tutorialData.canSpawnNewCards) {
        return;
    }
    int buyButtons = 0;
    for (const SlotLink& link : _links) {
        if (link.stateSlot->isUnlocked &&
            link.stateSlot->saved->content == ContentType::BuyButton) {
            ++buyButtons;
        }
    }
    // The lower limit keeps the progress at the end of this method from being divided by zero.
    const float duration = std::max(0.001f, MergeGridBalancing::CalcItemRestockDuration(
                                                *_balancing, grid.numCardsBought, buyButtons));
    // Initial cards do not wait for the timer, but one is placed per frame: three of them fill
    // three free slots in three frames.
    if (grid.numInitialCards > 0 || grid.createCardTimer >= duration) {
        BigInt price = _stateData->currentCardCost;
        float free = TalentsBalancing::CalcCardForFreeChance(*_talentsBalancing, CardForFreeTalent,
                                                             TalentLevel(_talent_cardForFree));
        // The price of zero lasts, because RepriceBuyButtons passes over free buttons.
        if (free > 0.0f && free >= _random.Value()) {
            price = BigInt::zero;
        }
        Slot* target = empty.front();
        // Until the merge grid tutorial is passed, the card goes to the first free slot, so its
        // place is predictable; after that the slot is drawn at random.
        if (_playerData->HasPassed(Player::PassedTutorials::MergeGrid)) {
            target = empty[static_cast<size_t>(_random.Range(0, static_cast<int>(empty.size())))];
        }
        const int newLevel = NewCardLevel();
        const float countdown = MergeGridBalancing::CalcCardCountdown(
            *_balancing, newLevel, _numRegularSlots, static_cast<int>(empty.size()), _numSpawnSlots,
            CountOpenEmpty(SlotType::Spawn));
        target->SetEmpty();
        SlotSaveData& button = *target->saved;
        button.content = ContentType::BuyButton;
        button.level = newLevel;
        button.goldCost = price;
        // The time counts up on free slots as well, so without this reset a new button could start
        // with its countdown already over.
        button.countdownTime = 0.0f;
        button.countdownDuration = countdown;
        grid.numInitialCards = std::max(0, grid.numInitialCards - 1);
        grid.createCardTimer = 0.0f;
        _flags |= ChangedMergeGrid;
    }
    // A timer of 2 seconds with a duration of 8 shows 0.25; after a card was placed the timer is
    // zero and so is the progress.
    _stateData->cardRestockProgress = std::min(1.0f, grid.createCardTimer / duration);
}

// Puts up the instant time reward card when one is due, and clears it once its popup has been
// answered. The timers stand still while the feature is locked or no video is ready.
void MergeGridController::UpdateInstantTimeReward(float deltaTime) {
    Player::MergeGrid& grid = *_playerMergeGridData;
    if (_playerData->HasFeature(Player::UnlockedFeatures::InstantTimeRewards) && AdIsReady()) {
        // Time short of gold adds up over separate spells: having enough gold pauses the countdown
        // but does not reset it. It is refilled when a card is put up.
        if (_stateData->currentCardCost > _currencies->gold) {
            grid.timeBroke -= deltaTime;
        }
        grid.createInstantTimeRewardCardTimer += deltaTime;
        grid.createBrokeInstantTimeRewardCardTimer += deltaTime;

        // Forgets a card that is no longer on the grid; otherwise the remembered id would block a
        // new one.
        if (_timeRewardCard && TimeRewardCardSlot() == nullptr) {
            _timeRewardCard.reset();
        }
        const bool normalDue = _timeRewardRestockDuration < grid.createInstantTimeRewardCardTimer;
        const bool brokeDue =
            _brokeTimeRewardRestockDuration < grid.createBrokeInstantTimeRewardCardTimer &&
            grid.timeBroke <= 0.0f;
        // The empty slots are gathered only once a card is due (this runs every frame).
        std::vector<Slot*> empty;
        if (!_timeRewardCard && (normalDue || brokeDue)) {
            empty = OpenEmptyRegularSlots();
        }
        // Asks for more than one free slot, so that the card does not take the last one from the
        // buy buttons.
        if (!_timeRewardCard && empty.size() > 1 && (normalDue || brokeDue)) {
            Slot* target =
                empty[static_cast<size_t>(_random.Range(0, static_cast<int>(empty.size())))];
            target->SetEmpty();
            target->saved->content = ContentType::InstantTimeReward;
            _timeRewardCard = target->saved->id;
            // True when the normal wait is not over yet, so that being short of gold alone brought
            // the card: a normal wait of 300 with the timer at 120 gives true. Has to be worked
            // out before the waits are drawn anew and the timers reset.
            grid.isBrokeTimeReward =
                _timeRewardRestockDuration > grid.createInstantTimeRewardCardTimer;
            DrawTimeRewardDurations();
            grid.createInstantTimeRewardCardTimer = 0.0f;
            grid.createBrokeInstantTimeRewardCardTimer = 0.0f;
            grid.timeBroke = _timeRewardBalancing->BrokeDelay;
            _flags |= ChangedMergeGrid;
        }
    }

    // The answer is looked at every frame, also while no next video is ready (right after a
    // watched one it usually is not), so a used card always goes.
    if (_timeRewardRequest != nullptr && _timeRewardRequest->result) {
        PopupRequest::Result result = *_timeRewardRequest->result;
        // Accepted and declined both use the card up. Any other result leaves it on the grid, and
        // dropping the request below lets the player press it again.
        if (result == PopupRequest::Result::Accepted || result == PopupRequest::Result::Declined) {
            if (Slot* card = TimeRewardCardSlot()) {
                card->SetEmpty();
                _flags |= ChangedMergeGrid;
            }
            _timeRewardCard.reset();
        }
        _timeRewardRequest.reset();
    }
}

// Recounts the free slots and marks the cards that have a partner to merge with. Locked slots are
// neither counted nor offered as partners.
void MergeGridController::Refresh() {
    _stateData->numEmptySpawnSlots = 0;
    _stateData->numEmptyRegularSlots = 0;
    for (const SlotLink& link : _links) {
        Slot& slot = *link.stateSlot;
        if (!slot.isUnlocked) {
            slot.isMergeableWithAny = false;
            continue;
        }
        if (slot.IsEmpty()) {
            if (slot.type == SlotType::Spawn) {
                ++_stateData->numEmptySpawnSlots;
            } else {
                ++_stateData->numEmptyRegularSlots;
            }
            slot.isMergeableWithAny = false;
            continue;
        }
        bool mergeable = false;
        for (const SlotLink& other : _links) {
            if (other.stateSlot->isUnlocked && CanMerge(slot, *other.stateSlot)) {
                mergeable = true;
                break;
            }
        }
        slot.isMergeableWithAny = mergeable;
    }
    // Raised last, so that listeners read finished counts and marks.
    _stateData->DataChanged->Raise();
}

void MergeGridController::UpdateDragDisplay(float deltaTime) {
    VorlApp::State::MergeGrid::DragItem& drag = _stateData->dragItem;
    if (_draggedItem != nullptr) {
        const Slot& dragged = *_draggedItem;
        drag.draggedSlot = _draggedItem;
        drag.isHoveringMergeableSlot = _hoveredItem != nullptr && CanMerge(dragged, *_hoveredItem);
        // A slot under the pointer decides by its own type. The spawn area as a whole counts only
        // when no slot is hovered and the last refresh found a free spawn slot, so it does not
        // light up for a full line.
        drag.isHoveringSpawnSlot = _hoveredItem != nullptr
                                       ? _hoveredItem->type == SlotType::Spawn
                                       : _isSpawnAreaHovered && _stateData->numEmptySpawnSlots > 0;
        const bool draggedPotion = dragged.saved->content == ContentType::HealthPotion;
        for (const SlotLink& link : _links) {
            Slot& slot = *link.stateSlot;
            slot.isDragged = slot.saved->id == dragged.saved->id;
            // A dragged potion marks every Jelly, including whole ones; whether it heals or swaps
            // is decided by CombineSlots at the drop.
            slot.isMergeableWithDragged =
                CanMerge(slot, dragged) || (draggedPotion && slot.IsUnit());
            slot.isHovered = _hoveredItem != nullptr && slot.saved->id == _hoveredItem->saved->id;
        }
    } else {
        drag.draggedSlot = nullptr;
        drag.isHoveringMergeableSlot = false;
        drag.isHoveringSpawnSlot = false;
        for (const SlotLink& link : _links) {
            Slot& slot = *link.stateSlot;
            slot.isDragged = false;
            slot.isMergeableWithDragged = false;
            slot.isHovered = false;
        }
    }
    // Countdowns rise towards their duration on every slot, locked and free ones included. They
    // use scaled time, so they stand still when the time scale is zero.
    for (const SlotLink& link : _links) {
        link.stateSlot->saved->countdownTime += deltaTime;
    }
}

// --- Input ----------------------------------------------------------------------------------

void MergeGridController::HoverStart(Slot* slot) {
    if (IsOwnSlot(slot)) {
        _hoveredItem = slot;
    }
}

void MergeGridController::HoverEnd(Slot* slot) {
    // Clears the hover only if this slot still holds it. When the pointer moves from one slot to
    // another, the new slot's start may come before the old one's end and must not be undone by
    // it.
    if (_hoveredItem == slot) {
        _hoveredItem = nullptr;
    }
}

// Decides what a drag may move. Jellies move at any time and potions once their countdown is over,
// while the time reward card stays put. An earlier drag is forgotten first, so a refused start
// leaves nothing to drop.
void MergeGridController::DragStart(Slot* slot) {
    _draggedItem = nullptr;
    _draggedBuyButton = nullptr;
    if (!IsOpenOwnSlot(slot) || slot->IsEmpty()) {
        return;
    }
    const SlotSaveData& saved = *slot->saved;
    if (saved.content == ContentType::BuyButton) {
        // A buy button does not move, but it is remembered so that pressing and releasing it on
        // its own slot counts as a purchase.
        _draggedBuyButton = slot;
        return;
    }
    if (saved.content == ContentType::InstantTimeReward) {
        return;
    }
    if (saved.content == ContentType::HealthPotion &&
        saved.countdownTime < saved.countdownDuration) {
        return;
    }
    _draggedItem = slot;
}

void MergeGridController::DragEnd(Slot* slot) {
    if (_draggedItem == slot) {
        _draggedItem = nullptr;
    }
    // A buy button let go anywhere but on itself buys nothing, and must not buy on a later
    // drop either.
    if (_draggedBuyButton == slot) {
        _draggedBuyButton = nullptr;
    }
}

// Has to be called before DragEnd for the same drag, because DragEnd clears the source this method
// reads. The drop is only stored here, and a later one before the next frame replaces it.
void MergeGridController::OnDragDrop(Slot* toSlot) {
    if (_draggedBuyButton != nullptr && _draggedBuyButton == toSlot) {
        OnBuyButtonPressed(toSlot);
    } else {
        _nextDragDrop = DragDrop{_draggedItem, toSlot};
    }
    _draggedBuyButton = nullptr;
}

void MergeGridController::OnBuyButtonPressed(Slot* slot) {
    _nextCardToBuy = slot;
}

// Opens the reward popup at once instead of waiting for the frame step. One request may be open at
// a time; it is shared with the popup queue, and UpdateInstantTimeReward reads the answer from it.
void MergeGridController::OnTimeRewardButtonPressed(Slot* slot) {
    if (_state != State::Running) {
        return;
    }
    if (!IsOpenOwnSlot(slot)) {
        engine::LogWarning(kTimeRewardIgnored);
        return;
    }
    if (slot->saved->content != ContentType::InstantTimeReward || _timeRewardRequest != nullptr) {
        return;
    }
    _timeRewardRequest =
        std::make_shared<PopupRequest>(UI::PopupID::InstantTimeReward, std::function<void()>{});
    _stateRecord->popupRequests.push_back(_timeRewardRequest);
}

void MergeGridController::SpawnAreaHoverStart() {
    _isSpawnAreaHovered = true;
}

void MergeGridController::SpawnAreaHoverEnd() {
    _isSpawnAreaHovered = false;
}

// Takes the dragged card as the one to send, so it too must be called before DragEnd. The flag and
// the slot are used together by ApplyPendingSpawn, which ignores a null slot.
void MergeGridController::SpawnAreaItemDropped() {
    _nextUnitToSpawn = _draggedItem;
    _flags |= SpawnUnit;
}

void MergeGridController::OnExecutePrestige(const bool& headStart) {
    ResetSlots(headStart);
}

// --- Rules ----------------------------------------------------------------------------------

bool MergeGridController::CanMerge(const Slot& lhs, const Slot& rhs) {
    // Only two different Jellies of the same level below the maximum merge. The test on the ids
    // keeps a card from being its own partner when the grid is searched pair by pair.
    if (lhs.saved == nullptr || rhs.saved == nullptr) {
        return false;
    }
    const SlotSaveData& a = *lhs.saved;
    const SlotSaveData& b = *rhs.saved;
    return a.id != b.id && a.content == ContentType::Jelly && a.content == b.content &&
           a.level == b.level && a.level < kMaxCardLevel;
}

// Gives no value when the level is below 1 or the merge sequence has no unit with balancing for
// this content and level. The callers in this class store zero then, which the health calculations
// treat as a whole card.
std::optional<BigInt> MergeGridController::CalcUnitMaxHp(ContentType content, int level) const {
    if (_mergeSequencesBalancing == nullptr || level < 1) {
        return std::nullopt;
    }
    const MergeSequenceAttributes::Entry* entry = MergeSequencesBalancing::GetMergeSequenceEntry(
        *_mergeSequencesBalancing, SequenceContent(content), level);
    if (entry == nullptr || entry->BattlePrefab == nullptr ||
        entry->BattlePrefab->CustomBalancing == nullptr) {
        return std::nullopt;
    }
    return Balancing::CalcUnitMaxHPMultiplier(
        *entry->BattlePrefab->CustomBalancing, UnitFaction::Player, level, *_talentsBalancing,
        UnitMaxHpMultiplierTalent, TalentLevel(_talent_unitMaxHp), *_root->PlayerUnits);
}

// Settles a drop by the first rule that fits, so their order matters. Only the target is checked
// for being open and on the grid; the source is checked by the callers.
void MergeGridController::CombineSlots(Slot* fromSlot, Slot* toSlot) {
    if (fromSlot == nullptr || fromSlot->saved == nullptr || !IsOpenOwnSlot(toSlot)) {
        return;
    }
    SlotSaveData& from = *fromSlot->saved;
    SlotSaveData& to = *toSlot->saved;

    // 1. A potion onto a Jelly, while some fighter still stands.
    if (to.content == ContentType::Jelly && from.content == ContentType::HealthPotion &&
        !_playerMergeGridData->IsDefeated()) {
        // A wounded Jelly is healed fully and the potion is used up. A whole Jelly in the reserve
        // trades places with the potion, and a whole fighter leaves both as they are, so no potion
        // is wasted.
        if (to.currentHp != to.maxHp) {
            to.currentHp = to.maxHp;
            fromSlot->SetEmpty();
        } else if (toSlot->type == SlotType::Regular) {
            toSlot->SwapContent(*fromSlot);
        }
        _flags |= ChangedMergeGrid;
        return;
    }
    // 2. A reserve Jelly onto a potion.
    if (from.content == ContentType::Jelly && to.content == ContentType::HealthPotion &&
        fromSlot->type == SlotType::Regular) {
        // Nothing is healed here, the two trade places. A fighter dropped on a potion does not
        // meet this rule and is turned away by the fourth one.
        toSlot->SwapContent(*fromSlot);
        _flags |= ChangedMergeGrid;
        return;
    }
    // 3. Merge.
    if (CanMerge(*toSlot, *fromSlot)) {
        // The old level is kept because the statistic and the XP go by the cards merged, not by
        // the result: two level 3 Jellies give one of level 4 and the XP for level 3. The new card
        // is at full health however wounded the two were.
        const int n = to.level;
        to.level = n + 1;
        toSlot->mergedFromId = from.id;
        to.maxHp = CalcUnitMaxHp(to.content, n + 1).value_or(BigInt::zero);
        to.currentHp = to.maxHp;
        to.wasMerged = true;
        fromSlot->SetEmpty();
        // Called once the merge is complete, since it reads the new level of the card and searches
        // the grid for the highest Jelly.
        InitializeUpgradeCardPopup(*toSlot);
        _statistic->RecordCardLevel(n);
        IncrementSavedCount(_statistic->numCardsMerged);
        PlayerProgression::AddXP(
            _playerData->progression, *_root->PlayerProgression,
            PlayerProgressionBalancing::CalcGainedXp(*_root->PlayerProgression, n));
        _stateData->dragItem.mergedWithId = to.id;
        AudioSink::Shared().PlayOneShot(Sfx_Merge);
        _flags |= ChangedMergeGrid;
        return;
    }
    // 4. Buy buttons and potions take no other drop.
    if (to.content == ContentType::BuyButton || to.content == ContentType::HealthPotion) {
        return;
    }
    // 5. Only Jellies enter spawn slots ...
    if (toSlot->type == SlotType::Spawn && from.content != ContentType::Jelly) {
        return;
    }
    // ... and a swap must not carry anything else onto one either (a fighter dropped on the
    // instant time reward card would put the card into battle).
    if (fromSlot->type == SlotType::Spawn && to.content != ContentType::Jelly &&
        to.content != ContentType::Empty) {
        return;
    }
    // 6. Swap.
    toSlot->SwapContent(*fromSlot);
    to.wasMerged = false;
    from.wasMerged = false;
    _flags |= ChangedMergeGrid;
}

// May offer to raise a freshly merged Jelly further. The chance depends on its level, the highest
// Jelly on the grid and the time since the last answered offer; nothing changes on the card until
// the player accepts.
void MergeGridController::InitializeUpgradeCardPopup(Slot& toSlot) {
    if (!_playerData->HasFeature(Player::UnlockedFeatures::UpgradeCard)) {
        return;
    }
    // One offer at a time: a second request would leave the first one's answer unread.
    if (_request != nullptr) {
        return;
    }
    const SlotSaveData& card = *toSlot.saved;
    int highest = 1;
    for (const SlotLink& link : _links) {
        const SlotSaveData& saved = *link.stateSlot->saved;
        if (saved.content == ContentType::Jelly) {
            highest = std::max(highest, saved.level);
        }
    }
    float chance = UpgradeCardBalancing::CalculateUpgradeChance(
        *_upgradeCardBalancing, SequenceContent(card.content), card.level, highest,
        _upgradeCardTimer);
    // The negated comparisons make a chance of NaN count as no offer, like zero.
    if (!(chance > 0.0f) || !(chance > _random.Value())) {
        return;
    }
    const int oldLevel = card.level;
    const int increase =
        UpgradeCardBalancing::CalculateLevelIncrease(*_upgradeCardBalancing, oldLevel, highest);
    // The limit can shorten the increase: one level below the maximum, an increase of 3 becomes 1.
    // The difference is stored, so the popup shows the same level that an acceptance gives.
    const int newLevel = ClampLevel(static_cast<int64_t>(oldLevel) + increase);
    _cardToUpgrade = UpgradeTarget{&toSlot, card.id, oldLevel};
    _currentLvlIncrease = newLevel - oldLevel;

    auto definition = [this](int level) -> const MergeCardDefinition* {
        const MergeSequenceAttributes::Entry* entry =
            MergeSequencesBalancing::GetMergeSequenceEntry(
                *_mergeSequencesBalancing, MergeSequencesBalancing::ContentType::Jelly, level);
        return entry == nullptr ? nullptr : entry->GridDefinition;
    };
    // The action may run after this controller is gone: it holds only what it writes.
    UI* ui = _uiData;
    const MergeCardDefinition* oldDefinition = definition(oldLevel);
    const MergeCardDefinition* newDefinition = definition(newLevel);
    _request = std::make_shared<PopupRequest>(
        UI::PopupID::UpgradeCard, [ui, oldDefinition, newDefinition, oldLevel, newLevel]() {
            ui->upgradeCardUIData.oldCardDefinition = oldDefinition;
            ui->upgradeCardUIData.newCardDefinition = newDefinition;
            ui->upgradeCardUIData.oldCardLevel = oldLevel;
            ui->upgradeCardUIData.newCardLevel = newLevel;
        });
    // The queue and this controller share one request, so the answer set on it by the popup is
    // seen by ApplyUpgradeCardDecision.
    _stateRecord->popupRequests.push_back(_request);
}

// Clears the grid for a prestige, locked slots included, and gives the head start if there is one.
// Resetting the bought count brings prices back to their start, and the one initial card appears
// without waiting for the restock timer.
void MergeGridController::ResetSlots(bool headStart) {
    if (_state != State::Running) {
        return;
    }
    for (const SlotLink& link : _links) {
        if (!link.stateSlot->IsEmpty()) {
            link.stateSlot->SetEmpty();
        }
    }
    _timeRewardCard.reset();
    _playerMergeGridData->numCardsBought = 0;
    _playerMergeGridData->numInitialCards = 1;

    Player::Progression& progression = _playerData->progression;
    if (headStart && _stateData->prestigeHeadStartLevels) {
        const std::vector<int32_t>& levels = *_stateData->prestigeHeadStartLevels;
        size_t next = 0;
        for (const SlotLink& link : _links) {
            Slot& slot = *link.stateSlot;
            if (next >= levels.size()) {
                break;
            }
            if (slot.type != SlotType::Spawn || !slot.isUnlocked) {
                continue;
            }
            // Each open spawn slot uses up one entry, even one that gives nothing: the levels 3, 0
            // and 2 put a level 3 Jelly on the first slot, leave the second empty and put a level
            // 2 Jelly on the third.
            const int32_t level = levels[next++];
            if (level > 0) {
                SetJelly(slot, ClampLevel(level));
                progression.maxSeenJellyLevel =
                    std::max(progression.maxSeenJellyLevel, slot.saved->level);
            }
        }
    }
    // Cards start at the initial level after a prestige, so that level counts as seen even without
    // a head start. The value can rise but not fall.
    progression.maxSeenJellyLevel =
        std::max(progression.maxSeenJellyLevel, _stateData->initialCardLvl);
    _flags |= ChangedMergeGrid;
}

// Connects the talents by their asset names. Has to be done before the talents can have any
// effect: CacheTalents takes an unbound one as not owned.
void MergeGridController::BindTalents(const Balancing& balancing) {
    const auto& talents = balancing.assets.talents;
    GridRestockSpeedTalent = talents.Find("GridRestockSpeedTalent");
    InitialCardLevelIncreaseTalent = talents.Find("InitialCardLevelIncreaseTalent");
    LevelPlus1ChanceTalent = talents.Find("LevelPlus1ChanceTalent");
    LevelPlus2ChanceTalent = talents.Find("LevelPlus2ChanceTalent");
    CardCostMultiplierTalent = talents.Find("CardCostMultiplierTalent");
    CardForFreeTalent = talents.Find("CardForFreeTalent");
    UnitMaxHpMultiplierTalent = talents.Find("UnitMaxHpMultiplierTalent");
}

void MergeGridController::GiveTicketCheat() {
    if (_state != State::Running || TimeRewardCardSlot() != nullptr) {
        return;
    }
    // Uses the first open regular slot whatever lies on it, so a card there is replaced. Nothing
    // happens while a time reward card is already on the grid.
    for (const SlotLink& link : _links) {
        Slot& slot = *link.stateSlot;
        if (slot.type == SlotType::Regular && slot.isUnlocked) {
            slot.SetEmpty();
            slot.saved->content = ContentType::InstantTimeReward;
            _timeRewardCard = slot.saved->id;
            _flags |= ChangedMergeGrid;
            return;
        }
    }
}

int MergeGridController::NewCardLevel() const {
    if (_talent_initialLevel == nullptr || _talentsBalancing == nullptr) {
        return 1;
    }
    int increase = TalentsBalancing::CalcInitialCardLevelIncrease(
        *_talentsBalancing, InitialCardLevelIncreaseTalent, _talent_initialLevel->level);
    // The talent gives an increase on top of level 1: an increase of 2 makes new cards level 3,
    // and a negative one counts as zero.
    return ClampLevel(static_cast<int64_t>(std::max(0, increase)) + 1);
}

// The price follows from the number of cards bought so far, the level and the cached cost
// multiplier, so it is valid until one of these changes; RepriceBuyButtons brings the saved prices
// up to date.
BigInt MergeGridController::CardCost(int level) const {
    if (_balancing == nullptr) {
        return BigInt::zero;
    }
    return MergeGridBalancing::CalcItemCost(*_balancing, _playerMergeGridData->numCardsBought,
                                            level, _costMultiplier);
}

// --- Helpers --------------------------------------------------------------------------------

MergeGridController::Slot* MergeGridController::FindSlot(Slot::Type type, int index) const {
    // Indexes start at 0 for both kinds of slot, so the type is needed to tell them apart.
    for (const SlotLink& link : _links) {
        if (link.stateSlot->type == type && link.stateSlot->slotIndex == index) {
            return link.stateSlot;
        }
    }
    return nullptr;
}

MergeGridController::Slot* MergeGridController::TimeRewardCardSlot() const {
    if (!_timeRewardCard) {
        return nullptr;
    }
    for (const SlotLink& link : _links) {
        Slot& slot = *link.stateSlot;
        // The id alone is not enough, because an emptied slot keeps its id and may hold a
        // different card later.
        if (slot.saved->id == *_timeRewardCard &&
            slot.saved->content == ContentType::InstantTimeReward) {
            return &slot;
        }
    }
    return nullptr;
}

bool MergeGridController::IsOwnSlot(const Slot* slot) const {
    if (slot == nullptr) {
        return false;
    }
    // The pointer is compared before it is read, so one left over from an earlier set of slots is
    // rejected without being followed.
    for (const SlotLink& link : _links) {
        if (link.stateSlot == slot) {
            return slot->saved != nullptr;
        }
    }
    return false;
}

bool MergeGridController::IsOpenOwnSlot(const Slot* slot) const {
    return IsOwnSlot(slot) && slot->isUnlocked;
}

void MergeGridController::RepriceBuyButtons() {
    for (const SlotLink& link : _links) {
        SlotSaveData& saved = *link.stateSlot->saved;
        // Skips free buttons, which would otherwise turn into paid ones at the next purchase.
        if (saved.content == ContentType::BuyButton && saved.goldCost > BigInt::zero) {
            saved.goldCost = CardCost(saved.level);
        }
    }
}

// Gives a Jelly the maximum health for its current level and talent and keeps its share of health:
// 30 of 120 with a new maximum of 200 becomes 50 of 200. The record must still hold the old
// maximum when this is called.
void MergeGridController::RescaleHealth(SlotSaveData& saved) const {
    const BigInt oldMax = saved.maxHp;
    const BigInt newMax = CalcUnitMaxHp(saved.content, saved.level).value_or(BigInt::zero);
    if (newMax == oldMax) {
        // Dividing and multiplying back would only lose digits.
        saved.currentHp = BigInt::Min(saved.currentHp, newMax);
        return;
    }
    // A card that had no health (a level without a unit) counts as whole.
    BigInt ratio = BigInt::one;
    if (oldMax != BigInt::zero) {
        ratio = BigInt::Clamp(BigInt::Divide(saved.currentHp, oldMax), BigInt::zero, BigInt::one);
    }
    saved.maxHp = newMax;
    saved.currentHp = BigInt::Min(newMax * ratio, newMax);
}

// Expects a level already within the limits. Writes content, level and full health; the slot's id
// and its other fields stay as they are.
void MergeGridController::SetJelly(Slot& slot, int level) const {
    SlotSaveData& saved = *slot.saved;
    saved.content = ContentType::Jelly;
    saved.level = level;
    saved.maxHp = CalcUnitMaxHp(ContentType::Jelly, level).value_or(BigInt::zero);
    saved.currentHp = saved.maxHp;
}

// Draws both waits together, so every new card is followed by a different pair of them within the
// balancing's ranges.
void MergeGridController::DrawTimeRewardDurations() {
    const TimeRewardBalancing& balancing = *_timeRewardBalancing;
    _timeRewardRestockDuration =
        _random.Range(balancing.MinCooldownNormal, balancing.MaxCooldownNormal);
    _brokeTimeRewardRestockDuration =
        _random.Range(balancing.MinCooldownBroke, balancing.MaxCooldownBroke);
}

// Counts the slots as they are now, whereas the counts in the state record date from the last
// refresh and may be behind within a frame.
int MergeGridController::CountOpenEmpty(Slot::Type type) const {
    int count = 0;
    for (const SlotLink& link : _links) {
        const Slot& slot = *link.stateSlot;
        if (slot.type == type && slot.isUnlocked && slot.IsEmpty()) {
            ++count;
        }
    }
    return count;
}

// Returns the slots by rising index, so the first entry is the lowest free slot, which the restock
// uses during the tutorial.
std::vector<MergeGridController::Slot*> MergeGridController::OpenEmptyRegularSlots() const {
    std::vector<Slot*> empty;
    for (const SlotLink& link : _links) {
        Slot* slot = link.stateSlot;
        if (slot->type == SlotType::Regular && slot->isUnlocked && slot->IsEmpty()) {
            empty.push_back(slot);
        }
    }
    return empty;
}

bool MergeGridController::AdIsReady() const {
    // Without a callback a video counts as ready, so the card also works where no ad service is
    // connected.
    return InstantTimeRewardAdIsReady ? InstantTimeRewardAdIsReady() : true;
}

}  // namespace VorlApp
