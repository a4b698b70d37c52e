#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/MonoController.h"
#include "core/BigInt.h"
#include "core/Player.h"
#include "core/State.h"
#include "engine/FrameClock.h"

namespace engine {
class Random;
}

namespace VorlApp {

class GameData;
struct AudioEvent;
class MergeGridSlot;
struct Balancing;
struct MergeGridBalancing;
struct MergeSequencesBalancing;
struct TalentAttributes;
struct TalentsBalancing;
struct TimeRewardBalancing;
struct UpgradeCardBalancing;
struct UI;

// The merge grid's rules and its frame loop: the player's card table of spawn slots (whose
// Jellies fight) and regular slots (reserve Jellies, buy buttons, potions, the instant time
// reward card).
//
// Input handlers only note what the player asked for; Update applies the notes in a fixed
// order once per frame, refreshes the counts once after all changes and raises
// `State.mergeGrid.DataChanged`, from which the battle rebuilds its Jellies.
class MergeGridController : public MonoController {
public:
    using Slot = VorlApp::State::MergeGrid::Slot;
    using SlotSaveData = Player::MergeGrid::SlotSaveData;
    using ContentType = Player::MergeGrid::ContentType;
    using PopupRequest = VorlApp::State::PopupRequest;

    // The highest card level the grid keeps: the bound the save reader applies. Two cards at
    // this level no longer merge, so a level can never run past it.
    static constexpr int kMaxCardLevel = Player::MergeGrid::kMaxCardLevel;

    enum class State : int32_t {
        WaitingForApp = 0,  // the starting routine waits for the application
        Running = 1,        // slots built; the per-frame method runs
    };

    // Cleared at the end of every frame.
    enum StateFlags : uint32_t {
        None = 0,
        ChangedMergeGrid = 1,  // some slot changed: refresh and raise DataChanged
        SpawnUnit = 2,         // a Jelly was dropped on the battle area
        UpdateGoldCosts = 4,   // reprice the buy buttons
    };

    // One slot of the grid: its runtime record and its view (none until the grid's views are
    // built; the rules never need it).
    struct SlotLink {
        Slot* stateSlot = nullptr;
        MergeGridSlot* gridSlot = nullptr;
    };

    // The talents that act on the grid (set with the scene, like the other settings).
    const TalentAttributes* GridRestockSpeedTalent = nullptr;
    const TalentAttributes* InitialCardLevelIncreaseTalent = nullptr;
    const TalentAttributes* LevelPlus1ChanceTalent = nullptr;
    const TalentAttributes* LevelPlus2ChanceTalent = nullptr;
    const TalentAttributes* CardCostMultiplierTalent = nullptr;
    const TalentAttributes* CardForFreeTalent = nullptr;
    const TalentAttributes* UnitMaxHpMultiplierTalent = nullptr;

    // Whether a rewarded video for the instant time reward can be shown now. Unset means the
    // game runs without an ad service, where every video counts as ready.
    std::function<bool()> InstantTimeRewardAdIsReady;

    // Heard when a card is bought and when two Jellies merge (set with the scene).
    const AudioEvent* Sfx_Buy = nullptr;
    const AudioEvent* Sfx_Merge = nullptr;

    // `random` draws every chance of the grid; `gameData` defaults to the shared instance.
    explicit MergeGridController(engine::Random& random, GameData* gameData = nullptr);
    ~MergeGridController() override;

    // The starting routine: builds the slots at once when the application is ready, else on
    // the first frame that finds it ready (the per-frame method then starts a frame later).
    void Start() override;
    void Update(const engine::FrameClock& clock) override;

    State GetState() const { return _state; }
    bool IsRunning() const { return _state == State::Running; }
    uint32_t Flags() const { return _flags; }

    // --- Input (from the slot views and the battle area) -------------------------------------
    void HoverStart(Slot* slot);
    void HoverEnd(Slot* slot);
    void DragStart(Slot* slot);
    void DragEnd(Slot* slot);
    // Something was dropped on `toSlot`. Letting a dragged buy button go on its own slot buys.
    void OnDragDrop(Slot* toSlot);
    void OnBuyButtonPressed(Slot* slot);
    void OnTimeRewardButtonPressed(Slot* slot);
    void SpawnAreaHoverStart();
    void SpawnAreaHoverEnd();
    // The dragged Jelly was dropped on the battle area: it goes to the first free spawn slot.
    void SpawnAreaItemDropped();
    void OnExecutePrestige(const bool& headStart);

    // --- Rules --------------------------------------------------------------------------------
    // Different cards, `lhs` a Jelly, same content and level, below the top level.
    static bool CanMerge(const Slot& lhs, const Slot& rhs);
    // Maximum health of a card of (content, level); none when the level has no unit.
    std::optional<VorlLib::BigInt> CalcUnitMaxHp(ContentType content, int level) const;
    // Applies a drop of the card in `fromSlot` onto `toSlot`.
    void CombineSlots(Slot* fromSlot, Slot* toSlot);
    // May offer the upgrade card for the Jelly just merged into `toSlot`.
    void InitializeUpgradeCardPopup(Slot& toSlot);
    // The prestige reset of the grid.
    void ResetSlots(bool headStart);
    // Cheats panel: puts the instant time reward card on the first open regular slot.
    void GiveTicketCheat();
    // Sets the seven grid talents to the talent assets of their names in the balancing data
    // (the scene's settings); a missing asset leaves its talent unset (level 0).
    void BindTalents(const Balancing& balancing);

    // Level of the next new card: 1, or max(0, initial-level talent increase) + 1.
    int NewCardLevel() const;
    // Gold price of a card of `level` now.
    VorlLib::BigInt CardCost(int level) const;

    // --- Views onto the grid -----------------------------------------------------------------
    const std::vector<SlotLink>& Links() const { return _links; }
    // The slot of a kind at a position, or null outside the grid.
    Slot* FindSlot(Slot::Type type, int index) const;
    const std::shared_ptr<PopupRequest>& UpgradeCardRequest() const { return _request; }
    const std::shared_ptr<PopupRequest>& TimeRewardRequest() const { return _timeRewardRequest; }
    // The slot that holds the instant time reward card, or null.
    Slot* TimeRewardCardSlot() const;
    float UpgradeCardTimer() const { return _upgradeCardTimer; }

private:
    // The card an upgrade offer is for: accepted, it applies only while this card still stands
    // in the same slot at the same level.
    struct UpgradeTarget {
        Slot* slot = nullptr;
        int32_t id = 0;
        int32_t level = 0;
    };

    bool RunStartingRoutine();
    void BuildSlots();
    void RepairSavedList(std::deque<SlotSaveData>& list, Slot::Type type, int maxCount,
                         std::vector<SlotSaveData>& displaced);
    void RepairSlot(SlotSaveData& saved, Slot::Type type, int index);
    void PlaceDisplacedJellies(std::vector<SlotSaveData>& displaced);
    void CacheTalents();
    int TalentLevel(const Player::TalentSaveData* talent) const;

    void UpdateOpenSlots();
    void ApplyInitialLevelTalent();
    void ApplyRepricing();
    void ApplyMaxHpTalent();
    void ApplyPendingDrop();
    void ApplyPendingBuy();
    void ApplyUpgradeCardDecision();
    void ApplyPendingSpawn();
    void Restock(float deltaTime);
    void UpdateInstantTimeReward(float deltaTime);
    void Refresh();
    void UpdateDragDisplay(float deltaTime);

    bool IsOwnSlot(const Slot* slot) const;
    bool IsOpenOwnSlot(const Slot* slot) const;
    void RepriceBuyButtons();
    void RescaleHealth(SlotSaveData& saved) const;
    void SetJelly(Slot& slot, int level) const;
    void DrawTimeRewardDurations();
    int CountOpenEmpty(Slot::Type type) const;
    std::vector<Slot*> OpenEmptyRegularSlots() const;
    bool AdIsReady() const;

    engine::Random& _random;
    GameData* _gameData = nullptr;

    State _state = State::WaitingForApp;
    uint32_t _flags = None;
    bool _subscribed = false;
    bool _reportedIncompleteBalancing = false;

    std::vector<SlotLink> _links;
    const Balancing* _root = nullptr;
    const MergeGridBalancing* _balancing = nullptr;
    const TalentsBalancing* _talentsBalancing = nullptr;
    const MergeSequencesBalancing* _mergeSequencesBalancing = nullptr;
    const UpgradeCardBalancing* _upgradeCardBalancing = nullptr;
    const TimeRewardBalancing* _timeRewardBalancing = nullptr;
    VorlApp::State* _stateRecord = nullptr;
    VorlApp::State::MergeGrid* _stateData = nullptr;
    Player* _playerData = nullptr;
    Player::MergeGrid* _playerMergeGridData = nullptr;
    Player::Statistic* _statistic = nullptr;
    Player::Currencies* _currencies = nullptr;
    UI* _uiData = nullptr;

    // Looked up again every frame: the talent list may be rebuilt by the talents page, and a
    // pointer kept across that would dangle.
    const Player::TalentSaveData* _talent_restockSpeed = nullptr;
    const Player::TalentSaveData* _talent_initialLevel = nullptr;
    const Player::TalentSaveData* _talent_levelPlus1 = nullptr;
    const Player::TalentSaveData* _talent_levelPlus2 = nullptr;
    const Player::TalentSaveData* _talent_cardCost = nullptr;
    const Player::TalentSaveData* _talent_cardForFree = nullptr;
    const Player::TalentSaveData* _talent_unitMaxHp = nullptr;
    float _costMultiplier = 1.0f;

    std::shared_ptr<PopupRequest> _request;
    std::shared_ptr<PopupRequest> _timeRewardRequest;
    std::optional<UpgradeTarget> _cardToUpgrade;
    int _currentLvlIncrease = 0;
    float _upgradeCardTimer = 0.0f;
    float _timeRewardRestockDuration = 0.0f;
    float _brokeTimeRewardRestockDuration = 0.0f;
    bool _isSpawnAreaHovered = false;
    int _numSpawnSlots = -1;
    int _numRegularSlots = -1;
    std::optional<int> _initialCardTalentLevel;
    std::optional<int> _cardCostTalentLevel;
    std::optional<int> _maxHPTalentLevel;

    // The instant time reward card, by its card id: swaps move cards between slots, the id
    // travels with the card.
    std::optional<int32_t> _timeRewardCard;
    Slot* _draggedItem = nullptr;
    Slot* _draggedBuyButton = nullptr;
    Slot* _hoveredItem = nullptr;
    Slot* _nextUnitToSpawn = nullptr;
    Slot* _nextCardToBuy = nullptr;
    struct DragDrop {
        Slot* from = nullptr;
        Slot* to = nullptr;
    };
    std::optional<DragDrop> _nextDragDrop;
};

}  // namespace VorlApp
