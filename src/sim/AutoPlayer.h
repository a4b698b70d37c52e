#pragma once

#include <cstdint>

#include "core/BigInt.h"
#include "engine/FoundComponent.h"
#include "engine/Random.h"

namespace VorlApp {
class AdManager;
class BattleCamera;
class BattleManager;
class GameData;
class HeadlessGame;
class MergeGridController;
class PopupController;
class Tutorial;
class TalentsController;
class TutorialManager;
class UIAdvisorOverlay;
class UIController;
struct PrestigeBalancing;
}  // namespace VorlApp

namespace brume_sim {

// A sensible player for the headless game. It gives consent on the first-start screen, then
// plays the merge grid through the same requests the slot views and the battle area send:
// heals hurt Jellies with potions, merges equal Jellies, keeps the spawn slots filled with the
// strongest Jellies and buys a card whenever it can afford one. It makes one gesture at a time
// and takes a moment between gestures, drawn from its own random source, so a seed changes
// the player's rhythm without touching the game's own draws.
//
// Popups are answered the way the popup views answer them (the shared confirm and cancel game
// events, the prestige popup's own event) after a moment of reading: level-ups, new cards,
// stage results and time rewards are taken, with the video when one is ready; a prestige is
// asked for (the prestige page's button) and taken only when the run has stalled and the Bolts
// are worth it. The grid waits while a popup is up.
class AutoPlayer {
public:
    enum class State : int32_t {
        WaitingForConsentScreen = 0,  // the game is starting up
        Playing = 1,                  // consent given (now or in an earlier run)
    };

    // Noted during a step, cleared at the start of the next one.
    enum StateFlags : uint32_t {
        None = 0,
        GaveConsent = 1,        // consent was given in this step
        Gestured = 2,           // a gesture on the grid was made in this step
        AnsweredPopup = 4,      // a popup was answered in this step
        PressedPrestige = 8,    // the prestige page's button was pressed in this step
        BoughtTalent = 16,      // a talent upgrade was asked for in this step
        Zapped = 32,            // a Zap was asked for in this step
        FollowedTutorial = 64,  // the tutorial's advisor or pointer was answered in this step
    };

    // How a popup is answered.
    enum class PopupAnswer : int32_t {
        None = 0,                   // nothing up, or nothing to answer yet
        Confirm = 1,                // the popup's yes: "Get", "Continue", or its video button
        Cancel = 2,                 // the popup's no: "Close" (a plain reward where there is one)
        Prestige = 3,               // the prestige popup's prestige without head start
        PrestigeWithHeadStart = 4,  // the prestige popup's head start (a video)
    };

    // One thing done with the hands on the grid.
    enum class Gesture : int32_t {
        None = 0,
        Heal = 1,            // a ready potion dropped on a hurt Jelly
        Merge = 2,           // a Jelly dropped on an equal one
        FillSpawnSlot = 3,   // the strongest reserve Jelly dropped on the battle area
        SwapIntoBattle = 4,  // a reserve Jelly dropped on a weaker fighter, which goes to reserve
        Buy = 5,             // a ready, affordable buy button pressed
    };

    // How often each gesture was made.
    struct Tally {
        int consents = 0;
        int heals = 0;
        int merges = 0;
        int fills = 0;
        int swaps = 0;
        int buys = 0;             // cards bought for gold
        int freeCards = 0;        // cards taken from a free buy button
        int popups = 0;           // popups answered
        int videos = 0;           // of them, answered with a video
        int prestigeButton = 0;   // presses of the prestige page's button
        int prestiges = 0;        // prestiges taken
        int talents = 0;          // talent upgrades asked for
        int zaps = 0;             // Zaps asked for (taps on a Bot)
        int advisorTaps = 0;      // taps that took the advisor to its next line or away
        int tutorialPresses = 0;  // presses and drags where the tutorial pointed
    };

    // Shortest and longest pause after a gesture, and after looking without finding one.
    static constexpr float kMinPauseSeconds = 0.25f;
    static constexpr float kMaxPauseSeconds = 0.75f;
    static constexpr float kMinIdleLookSeconds = 0.5f;
    static constexpr float kMaxIdleLookSeconds = 1.0f;
    // Time taken to read the first-start screen before accepting.
    static constexpr float kConsentReadingSeconds = 1.5f;
    // Time taken to read a popup before answering it.
    static constexpr float kMinPopupReadingSeconds = 0.5f;
    static constexpr float kMaxPopupReadingSeconds = 1.5f;
    // A prestige is worth it when it pays at least this share of the Bolts already held.
    static constexpr double kPrestigeShareOfPurse = 0.5;
    // A run whose stage has not risen for this long (seconds of play) is at its wall, lost
    // battles or not: a long run that only creeps on is where a player starts over.
    static constexpr double kStalledRunSeconds = 480.0;
    // Time between two looks at the talent page.
    static constexpr float kTalentLookSeconds = 5.0f;
    // Time between two taps on the battle when Zapping.
    static constexpr float kZapTapSeconds = 0.6f;
    // Time taken to read one line of the tutorial advisor before tapping on.
    static constexpr float kMinAdvisorReadingSeconds = 0.8f;
    static constexpr float kMaxAdvisorReadingSeconds = 2.0f;
    // Time between two presses where the tutorial points (a press the game did not take is
    // tried again after this).
    static constexpr float kTutorialPressSeconds = 1.0f;

    explicit AutoPlayer(uint64_t seed);

    // Called after every frame of `game` with that frame's unscaled time. `grid` is the grid
    // controller of the battle scene, or null while there is none.
    void Step(VorlApp::HeadlessGame& game, VorlApp::MergeGridController* grid, float deltaSeconds);

    // Makes the most useful gesture on `grid` now, if there is one. The grid applies it in its
    // next frame.
    Gesture PlayGrid(VorlApp::MergeGridController& grid, const VorlApp::GameData& data);

    // The answer a sensible player gives to the popup on screen. `prestigeVideoReady`: whether
    // a head-start video could be watched now.
    // `stalledSeconds`: play time since the run last reached a new stage.
    static PopupAnswer ChooseAnswer(const VorlApp::GameData& data, bool prestigeVideoReady,
                                    double stalledSeconds = 0.0);
    // A stalled run (defeated at least as often as the game's own prestige hint, or no new
    // stage for kStalledRunSeconds of play) and a reward of at least kPrestigeShareOfPurse of
    // the Bolts held, and at least 1.
    static bool PrestigePaysWell(const VorlLib::BigInt& reward, const VorlLib::BigInt& boltsHeld,
                                 int timesDefeatedInRun,
                                 const VorlApp::PrestigeBalancing& balancing,
                                 double stalledSeconds = 0.0);
    // Answers the popup on screen through `popups`' events; `ads` (may be null) says whether
    // a video is ready. None when nothing is up.
    PopupAnswer AnswerPopup(VorlApp::PopupController& popups, VorlApp::GameData& data,
                            const VorlApp::AdManager* ads);
    // Presses the prestige page's button when a prestige is offered and worth it; true when
    // pressed.
    bool TryPrestigeButton(VorlApp::GameData& data);
    // Counts the play time since the run last reached a new stage (a prestige starts anew).
    void TrackRunProgress(const VorlApp::GameData& data, float deltaSeconds);
    // Presses the upgrade button of the cheapest unlocked talent the Bolts pay for; true when
    // pressed. (Cheapest first spreads the Bolts over every talent the runs have opened.)
    bool TryBuyTalent(VorlApp::TalentsController& talents, const VorlApp::GameData& data);
    // Taps the nearest living Bot on the battle when the Zap is unlocked, Bots are there and the
    // energy pays for a Zap, the way the Zap area of the battle does; true when tapped.
    bool TryZap(VorlApp::HeadlessGame& game);

    // The tutorials' part of a step, done as a new player would: the advisor's lines are read
    // and tapped on, the page whose button is lit is opened, and what the pointer shows is
    // pressed or dragged. True while a tutorial holds the player's attention (the rest of the
    // step waits).
    bool FollowTutorials(VorlApp::HeadlessGame& game, VorlApp::MergeGridController* grid,
                         float deltaSeconds);

    State GetState() const { return _state; }
    uint32_t Flags() const { return _flags; }
    // The grid gesture of the last step, if any. The grid takes a gesture on its next frame, so
    // one made on a run's very last step is still waiting when the run quits.
    Gesture StepGesture() const { return _stepGesture; }
    const Tally& Counts() const { return _tally; }

private:
    bool TryConsent(VorlApp::HeadlessGame& game, float deltaSeconds);
    // The popup part of a step: true while a popup holds the player's attention.
    bool StepPopups(VorlApp::HeadlessGame& game, float deltaSeconds);

    engine::Random _random;
    // The popups' own stream: answering popups leaves the grid's rhythm as it was.
    engine::Random _popupRandom;
    float _popupReading = -1.0f;
    // The popup answered and not yet gone (a video may still play).
    int32_t _answeredPopup = 0;
    // The run (its count of prestiges) in which a head start was asked for; -1: none.
    int _headStartAskedAt = -1;
    // Seconds before the prestige button may be pressed again.
    float _prestigeButtonWait = 0.0f;
    // The run's highest stage, the prestiges it was counted at, and the play time since it
    // last rose.
    int _runBestStage = 0;
    int _runPrestiges = -1;
    bool _prestigesSeen = false;  // the record has been read once (a loaded save counts 0)
    double _stalledSeconds = 0.0;
    // Seconds before the talent page is looked at again.
    float _talentWait = 0.0f;
    // Seconds before the battle is tapped again.
    float _zapWait = 0.0f;
    // Seconds left reading the advisor's line (below 0: not reading).
    float _advisorReading = -1.0f;
    // Seconds before the next press where the tutorial points.
    float _tutorialPressWait = 0.0f;
    // What a player looks at, found once rather than searched for in every scene each frame.
    engine::FoundComponent<VorlApp::UIAdvisorOverlay> _advisorFound;
    engine::FoundComponent<VorlApp::TutorialManager> _tutorialsFound;
    engine::FoundComponent<VorlApp::TalentsController> _talentsFound;
    engine::FoundComponent<VorlApp::UIController> _uiFound;
    engine::FoundComponent<VorlApp::BattleCamera> _cameraFound;
    engine::FoundComponent<VorlApp::BattleManager> _battleFound;
    engine::FoundComponent<VorlApp::PopupController> _popupsFound;
    engine::FoundComponent<VorlApp::AdManager> _adsFound;
    State _state = State::WaitingForConsentScreen;
    uint32_t _flags = None;
    Gesture _stepGesture = Gesture::None;
    float _consentTimer = 0.0f;
    float _pause = 0.0f;
    Tally _tally;
};

}  // namespace brume_sim
