#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Event.h"
#include "balancing/TutorialBalancing.h"
#include "core/BigInt.h"
#include "core/Player.h"
#include "core/UI.h"
#include "engine/Vector.h"

namespace engine {
class Camera;
}

namespace VorlApp {

struct RecordType;
struct RewardAttributes;
struct QuestBoostDefinition;
// `TalentsController.Talent`: one talent at run time, defined with the talents controller.
struct TalentsControllerTalent;

// What the scenes share while the game runs and what is never saved: app flags, the grid's slot
// views, battle flags, quality, popup requests, tutorial data. Replaced by a fresh one when
// progress is reset.
struct State {
    struct QualitySettings {
        enum class Quality : int32_t {
            Low = 0,
            Middle = 1,
            High = 2,
            Ultra = 3,
            Default = 3,
            Lowest = 0,
            Highest = 3,
        };

        // Created with the record. Not saved.
        std::shared_ptr<Event> StartCalibration = std::make_shared<Event>();
        bool isCalibrationRunning = false;
        std::string calibrationDebugDisplay;
        std::optional<Quality> qualityOverride;
        Quality quality = Quality::Ultra;

        // The override when set, else the measured quality.
        Quality GetQuality() const;
        static Quality GetIncreasedQuality(Quality q);
        static Quality GetDecreasedQuality(Quality q);
        // "Low", "Middle", "High", "Ultra"; "" for any other value.
        static std::string_view GetQualityStr(Quality q);

        static const RecordType& Fields();
    };

    struct Battle {
        struct Stage {
            int32_t currentStageNumber = 0;
            int32_t currentEncounterNumber = 0;
            int32_t numStageEncounters = 0;

            static const RecordType& Fields();
        };

        bool defeatedBoss = false;
        bool isDefeated = false;
        // Set by the progress reset to make the battle wind down.
        bool exitBattle = false;
        float gameSpeed = 1.0f;
        Stage stage;

        static const RecordType& Fields();
    };

    struct Meta {
        // A talent's state at run time.
        struct Talent {
            Player::TalentSaveData* saved = nullptr;
            // Current effect value.
            float value = 0.0f;
            // Bolts for the next level.
            VorlLib::BigInt cost;

            bool IsUnlocked() const { return saved != nullptr && saved->level > 0; }
        };
    };

    struct MergeGrid {
        // The runtime view of one grid slot; none of it is saved.
        struct Slot {
            enum class Type : int32_t { Spawn = 0, Regular = 1 };

            // The slot's saved content (in Player.mergeGrid), or null.
            Player::MergeGrid::SlotSaveData* saved = nullptr;
            int32_t slotIndex = 0;
            Type type = Type::Spawn;
            bool isUnlocked = false;
            // Id of the card merged into this slot in the last move.
            std::optional<int32_t> mergedFromId;
            bool isDragged = false;
            bool isHovered = false;
            bool isMergeableWithDragged = false;
            bool isMergeableWithAny = false;
            engine::Vector3 position;

            bool IsEmpty() const;
            bool IsUnit() const;
            // Clears the content; the card's id and the slot's merge mark stay.
            void SetEmpty();
            // Exchanges the cards (id, content, level, health, cost, countdowns) of two slots;
            // each slot keeps its index, kind, position and merge mark.
            void SwapContent(Slot& other);
        };

        struct DragItem {
            bool isHoveringMergeableSlot = false;
            bool isHoveringSpawnSlot = false;
            std::optional<int32_t> mergedWithId;
            Slot* draggedSlot = nullptr;
        };

        std::shared_ptr<Event> DataChanged = std::make_shared<Event>();
        // Raised by the cheats panel.
        std::shared_ptr<Event> GiveTicketCheat = std::make_shared<Event>();
        VorlLib::BigInt currentCardCost;
        int32_t numEmptySpawnSlots = 0;
        int32_t numEmptyRegularSlots = 0;
        int32_t initialCardLvl = 0;
        float cardRestockProgress = 0.0f;
        std::optional<std::vector<int32_t>> prestigeHeadStartLevels;
        DragItem dragItem;
        // A deque: the drag item and the views hold pointers to slots while slots are added.
        std::deque<Slot> slots;

        static const RecordType& Fields();
    };

    struct ActiveQuestBoost {
        const QuestBoostDefinition* definition = nullptr;
        // A multiplier: 1 is no boost.
        float value = 1.0f;

        void Deactivate() { value = 1.0f; }
    };

    // A request for the player's answer, queued by any subsystem and polled for its result.
    struct PopupRequest {
        enum class Result : int32_t { Confirmed = 0, Accepted = 1, Declined = 2 };

        PopupRequest(UI::PopupID id, const RewardAttributes* reward) : id(id), reward(reward) {}
        PopupRequest(UI::PopupID id, std::function<void()> action)
            : id(id), action(std::move(action)) {}

        UI::PopupID id = UI::PopupID::None;
        const RewardAttributes* reward = nullptr;
        // Run when the popup opens.
        std::function<void()> action;
        std::optional<Result> result;
    };

    struct TutorialData {
        struct PointerData {
            enum class Motion : int32_t {
                None = 0,
                Tap = 1,
                Highlight = 2,
                Drag_PickUp = 3,
                Drag_Drop = 4,
            };

            bool isVisible = false;
            engine::Vector3 position;
            Motion motion = Motion::None;

            void SetPointerData(const engine::Vector3& at, Motion how);
            void Reset();
        };

        static constexpr size_t kNumPages = 6;

        PointerData pointerData;
        std::bitset<kNumPages> pagesActive = std::bitset<kNumPages>().set();
        std::optional<ButtonBarPage> highlightedPage;
        // The sentence being told, owned by its monologue asset; null for none.
        const std::vector<TutorialMonologue::Clause>* tutorialSentence = nullptr;
        bool pauseBattle = false;
        bool canSpawnNewCards = true;
        bool canShowAds = true;
        bool zapOverlayActive = false;
        bool questHighlight = false;

        void ResetData();

        static const RecordType& Fields();
    };

    bool appIsReady = false;
    bool appHasCustomSceneSetup = false;
    bool adIsPlaying = false;
    int32_t numLoadingScreenRequests = 0;
    int32_t numBattleLoadingScreenRequests = 0;
    int32_t activeSceneId = -1;
    engine::Camera* currentEnvironmentCamera = nullptr;
    std::string platformUserId;
    QualitySettings qualitySettings;
    // The talents controller's list, read-only; null until it publishes one.
    const std::vector<TalentsControllerTalent>* talents = nullptr;
    Battle battle;
    MergeGrid mergeGrid;
    // Zap damage, Jelly damage, gold per coin, in this order.
    std::array<ActiveQuestBoost, 3> activeQuestBoosts;
    // First in, first out. Shared so the requester can poll the result after the popup flow
    // has taken the request out of the queue.
    std::deque<std::shared_ptr<PopupRequest>> popupRequests;
    TutorialData tutorialData;

    static const RecordType& Fields();
};

}  // namespace VorlApp
