#pragma once

#include <cstdint>
#include <optional>

#include "core/Player.h"
#include "core/State.h"
#include "core/UI.h"
#include "engine/Vector.h"

namespace VorlApp {

class GameData;
struct TutorialBalancing;
struct TutorialMonologue;

// One scripted tutorial: a state machine that reads the game each frame and writes its wishes
// into the tutorial record (which the manager has reset for this frame). It holds the stage by
// setting `IsBlocking` in the frame.
class Tutorial {
public:
    // The manager's flags of this frame.
    enum StateFlag : int32_t { None = 0, AdvisorDone = 1 };

    Tutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing);
    virtual ~Tutorial() = default;

    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // `unscaledDeltaTime`: the frame's real time, for the delays that run during pauses.
    virtual void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                        float unscaledDeltaTime);

    // Disables every page button.
    static void LockAllPages(State::TutorialData& data);

    // Real seconds a tutorial keeps pointing at a button that is not on screen before it lets
    // go of the game.
    static constexpr float kMissingButtonGraceSeconds = 5.0f;

    bool IsBlocking = false;

protected:
    // The advisor's step: holds the stage, shows the sentence `index` (clamped) of `monologue`
    // while no popup is open, and says true once it is over (the advisor has finished its
    // lines this frame, or there are no lines to say).
    bool AdvisorStep(State::TutorialData& data, int32_t stateFlag,
                     const TutorialMonologue* monologue, int index);
    bool HasPassed(Player::PassedTutorials bit) const;
    void SetPassed(Player::PassedTutorials bit);
    bool PopupOpen() const;
    // Holds the stage: the battle waits and the grid makes no new cards.
    void Hold(State::TutorialData& data);
    bool OnPage(ButtonBarPage page) const;
    // Sends the player to `page`: holds the stage, taps the page's button of the bar (at
    // `button`) and lights the page; true once the page is shown.
    bool SendToPage(State::TutorialData& data, const engine::Vector3& button, ButtonBarPage page);
    // The step that leads the player to `page`: sends them there (SendToPage) until the page
    // is shown, or gives up on a page button that stays missing (ButtonLost; `what` names it).
    enum class PageVisit { Leading, Arrived, ButtonLost };
    PageVisit VisitPage(State::TutorialData& data, const engine::Vector3& button,
                        ButtonBarPage page, float unscaledDeltaTime, const char* what);

    // Whether the button at `button` cannot be pressed: the screens left its place at the
    // origin (not built; a game without screens misses none), or it is the button of `page`
    // and that page is still locked.
    bool ButtonMissing(const engine::Vector3& button, std::optional<ButtonBarPage> page) const;
    bool PageLocked(ButtonBarPage page) const;
    // For a step that points at `button` and holds the game: counts the real time the button is
    // missing and, once that passes the grace, says once why the tutorial gives up and returns
    // true: the step must let go and wait in its follow state, where WaitsForLostButton keeps it
    // from holding the game again until the button is back. `what` names the button.
    bool ButtonLost(const engine::Vector3& button, std::optional<ButtonBarPage> page,
                    float unscaledDeltaTime, const char* what);
    // True while a button given up on is still missing (its place is watched through the UI's
    // published record).
    bool WaitsForLostButton();

    GameData& _gameData;
    // The pointer taps a little above a button's middle.
    engine::Vector3 _pointerOffset{0.0f, 0.25f, 0.0f};
    const TutorialBalancing* _tutorialBalancing = nullptr;

private:
    float _missingButtonSeconds = 0.0f;
    // The button given up on, until it is back on screen.
    const engine::Vector3* _lostButton = nullptr;
    std::optional<ButtonBarPage> _lostPage;
    bool _warnedOfLostButton = false;
};

}  // namespace VorlApp
