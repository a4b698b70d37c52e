#pragma once

#include <memory>
#include <vector>

#include "app/Event.h"
#include "app/EventWithData.h"
#include "core/UIData.h"
#include "engine/Vector.h"

namespace engine {
class Camera;
}

namespace VorlApp {

struct RecordType;

// `UIController.ButtonBar.Page`: the pages of the page bar.
enum class ButtonBarPage : int32_t {
    Boosts = 0,
    Talents = 1,
    Battle = 2,
    Prestige = 3,
    Settings = 4,
};

// `UIController.ButtonBar`: the one place the current page is kept.
struct UIControllerButtonBar {
    using Page = ButtonBarPage;
    Page currentPage = Page::Battle;

    static const RecordType& Fields();
};

// What the UI scenes exchange with the game controllers while the game runs. Never saved;
// replaced by a fresh one when progress is reset (the new one takes over `loadingScreen`).
struct UI {
    enum class PopupID : int32_t {
        None = 0,
        PlayerLvl = 1,
        JellyLvl = 2,
        StageCompleted = 3,
        GameOver = 4,
        UpgradeCard = 5,
        TimeReward = 6,
        InstantTimeReward = 7,
        Prestige = 8,
        FirstStart = 9,
    };

    struct BadgeData {
        bool prestigeBadgeVisible = false;
        bool adBoostPageHasBadge = false;
        int32_t numberOfBuyButtons = 0;
        int32_t numberOfUpgradesPossible = 0;

        static const RecordType& Fields();
    };

    struct ZapData {
        // Raised with the tap position. Created with the record.
        std::shared_ptr<EventWithData<engine::Vector2>> ExecuteZap =
            std::make_shared<EventWithData<engine::Vector2>>();
        float currentZapEnergy = 0.0f;
        float maxZapEnergy = 0.0f;
        float triggerRate = 0.0f;
        bool canBeUsed = false;

        static const RecordType& Fields();
    };

    struct TitleScreen {
        bool canStart = false;
        int32_t highestRoomNumber = 1;
        bool canResumePreviousBattle = true;
        bool hasAcceptedPrivacyPolicy = false;

        static const RecordType& Fields();
    };

    // The handshake between a cover request and the cover's animation.
    struct LoadingScreen {
        bool shouldBeVisible = false;
        bool screenIsCovered = false;

        static const RecordType& Fields();
    };

    struct Battle {
        enum class BattleState : int32_t { RunEncounter = 0, Idle = 1, Advance = 2 };

        bool hudIsVisible = true;
        BattleState battleState = BattleState::RunEncounter;
        std::vector<float> SpawnedJellyHealthPercentages;

        static const RecordType& Fields();
    };

    // Screen positions of the UI elements that tutorials point at.
    struct TutorialButtons {
        engine::Vector3 adBoostPage;
        engine::Vector3 upgradesPage;
        engine::Vector3 prestigePage;
        engine::Vector3 prestigeButton;
        engine::Vector3 adBoost;
        engine::Vector3 firstUpgrade;
        engine::Vector3 questWidget;
        // Set by the page bar once the screens publish these places; until then (a game with no
        // screens) no place counts as missing. A place left at the origin is a button the
        // screens have not built.
        bool published = false;
    };

    // Built in one place (UI.cpp) rather than member by member wherever a fresh record is made:
    // every member has its initialiser, and the built-in copies and moves stay.
    UI();

    UIControllerButtonBar buttonBar;
    UILevelUpPopupUIData levelUpUIData;
    UIStageCompletePopupUIData stageCompleteUIData;
    UINewCardDiscoveredPopupUIData newCardDiscoveredUIData;
    UIAdBoostsPageUIData adBoostsUIData;
    UITimeRewardOfflinePopupUIData timeRewardOfflinePopupUIData;
    UITimeRewardInstantPopupUIData timeRewardInstantPopupUIData;
    UIPrestigeUIData prestigeUIData;
    UIPrestigePopupUIData prestigePopupUIData;
    UIQuestWidgetUIData questUIData;
    UIUpgradeCardPopupUIData upgradeCardUIData;
    // Events are created with the record; copies of the record share them.
    std::shared_ptr<Event> StartPrestige = std::make_shared<Event>();
    // Raised by the battle flow with the head-start flag.
    std::shared_ptr<EventWithData<bool>> ExecutePrestige = std::make_shared<EventWithData<bool>>();
    // Raised when the battle is rebuilt after a prestige.
    std::shared_ptr<Event> PrestigeFinished = std::make_shared<Event>();
    std::shared_ptr<EventWithData<ButtonBarPage>> OnPageChanged =
        std::make_shared<EventWithData<ButtonBarPage>>();
    // Raised when the game resumes.
    std::shared_ptr<Event> OnApplicationFocus = std::make_shared<Event>();
    bool isAdVideoAvailable = false;
    PopupID currentPopUp = PopupID::None;
    BadgeData badgeData;
    ZapData zapData;
    TitleScreen titleScreen;
    // Shared objects: the cover components stay bound to them across a progress reset.
    std::shared_ptr<LoadingScreen> loadingScreen = std::make_shared<LoadingScreen>();
    std::shared_ptr<LoadingScreen> smallLoadingScreen = std::make_shared<LoadingScreen>();
    bool prestigeLoadingScreenIsActive = false;
    Battle battle;
    TutorialButtons tutorialButtons;
    engine::Camera* uiCamera = nullptr;

    static const RecordType& Fields();
};

}  // namespace VorlApp
