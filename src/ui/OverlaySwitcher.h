#pragma once

#include <memory>

#include "app/Event.h"
#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "engine/RenderTarget.h"

namespace engine {
class Animator;
class Camera;
class AnimatorController;
class SceneObject;
}  // namespace engine

namespace VorlApp {

class GameData;
class GameEvent;
class UIAdvisorOverlay;

// The overlay scene ("UIOverlay") over everything else: the Zap overlay of the Zap tutorial and
// the prestige transition. The transition comes in when the battle flow starts a prestige,
// holds once it covers the screen (that is when the battle may reset the run underneath), and
// goes on when the battle says the new run is ready.
//
// The tutorial advisor speaks here too: the switcher brings it in when a tutorial wants a
// sentence said, and once it has faded out after its last line hides it again and tells the
// tutorials (`AdvisorDone`).
class OverlaySwitcher : public MonoController {
public:
    // The transition's animation events; the switcher turns them into the two game events.
    static constexpr const char* kStopPrestigeEvent = "AnimationEvent_StopPrestige";
    static constexpr const char* kFinishedPrestigeEvent = "AnimationEvent_FinishedPrestige";
    // Names of the transition's states: covering, holding/revealing, gone.
    static constexpr const char* kCoverState = "Cover";
    static constexpr const char* kRevealState = "Reveal";
    static constexpr const char* kDoneState = "Done";

    // `gameData` none: the shared GameData::Instance().
    explicit OverlaySwitcher(GameData* gameData = nullptr);
    ~OverlaySwitcher() override;

    // Settings (set in the scene).
    GameEvent* StopPrestigeAnimation = nullptr;
    GameEvent* FinishedPrestigeAnimation = nullptr;
    // Raised when the advisor has said its lines and faded out.
    GameEvent* AdvisorDone = nullptr;
    UIAdvisorOverlay* Advisor = nullptr;
    engine::SceneObject* ZapOverlay = nullptr;
    engine::SceneObject* PrestigeTransition = nullptr;
    engine::Animator* PrestigeAnimator = nullptr;
    // The advisor's camera and the raw image that shows what it films; the coarse texture at
    // the lowest level, the fine one at the middle levels, and at Ultra whatever was set last.
    engine::Camera* AdvisorCamera = nullptr;
    engine::RawImage* AdvisorImage = nullptr;
    engine::RenderTarget AdvisorRenderTexture1024{"AdvisorRenderTexture1024", 1.0f};
    engine::RenderTarget AdvisorRenderTexture512{"AdvisorRenderTexture512", 0.5f};

    void Update(const engine::FrameClock& clock) override;

    bool IsStarted() const { return _started; }

    // The transition: in over kCoverSeconds, then out over kRevealSeconds (unscaled time).
    static constexpr float kCoverSeconds = 0.6f;
    static constexpr float kRevealSeconds = 0.6f;
    static std::shared_ptr<const engine::AnimatorController> PrestigeTransitionAnimation();

private:
    // Waits for the application, then wires the events; true once done.
    bool StartWhenReady();
    // A progress reset replaces the shared records and their events: subscribe to the new ones.
    void FollowSharedRecords();
    void UpdateAdvisorTexture();

    void OnExecutePrestige(const bool& withHeadStart);
    void OnPrestigeFinished();
    void OnStopPrestigeAnimation();
    void OnFinishedPrestigeAnimation();
    void OnAdvisorFadedOut();

    GameData* _gameData = nullptr;
    bool _started = false;
    std::shared_ptr<EventWithData<bool>> _executePrestige;
    std::shared_ptr<Event> _prestigeFinished;
    // Shared with the animator's listener so it can tell the switcher is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace VorlApp
