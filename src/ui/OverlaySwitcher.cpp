/*
 * Runs the handshake between the prestige transition and the battle, and keeps the advisor, its
 * camera and the Zap overlay in step with the game state. ExecutePrestige shows the transition and
 * rewinds its animator; the end of Cover raises StopPrestigeAnimation, whose handler freezes the
 * animator and sets a flag in the shared data. PrestigeFinished lets it run on, and the end of
 * Reveal hides it again. Nothing is wired until the application is ready, which Update checks
 * every frame.
 */
#include "ui/OverlaySwitcher.h"

#include <string>

#include "app/GameEvent.h"
#include "core/GameData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/SceneObject.h"
#include "presentation/Camera.h"
#include "ui/UIAdvisorOverlay.h"

namespace VorlApp {

OverlaySwitcher::OverlaySwitcher(GameData* gameData) : _gameData(gameData) {}

// The animator may go first when the scene is torn down, so the listener is not removed here;
// it holds only a weak share of the switcher's life and does nothing once the switcher is gone.
OverlaySwitcher::~OverlaySwitcher() = default;

// Built on the first call and then shared, read-only, by every caller. Both events sit at the end
// of their state, so at full speed the first comes 0.6 s in. Done has no transition out: a further
// prestige depends on the Rebind in OnExecutePrestige.
std::shared_ptr<const engine::AnimatorController> OverlaySwitcher::PrestigeTransitionAnimation() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("PrestigeTransition");
        c->AddState(kCoverState, kCoverSeconds).Event(1.0f, kStopPrestigeEvent);
        c->AddState(kRevealState, kRevealSeconds).Event(1.0f, kFinishedPrestigeEvent);
        c->AddState(kDoneState, 1.0f, true);
        c->AddTransition(kCoverState, kRevealState).ExitTime(1.0f);
        c->AddTransition(kRevealState, kDoneState).ExitTime(1.0f);
        return c;
    }();
    return controller;
}

bool OverlaySwitcher::StartWhenReady() {
    if (_started) {
        return true;
    }
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    // Set before the wiring, so the steps below run once. The scene's pointers must be in place by
    // then: an animator or advisor assigned later would get no listener.
    _started = true;
    SubscribeTo(StopPrestigeAnimation,
                Event::Action::Of<&OverlaySwitcher::OnStopPrestigeAnimation>(this));
    SubscribeTo(FinishedPrestigeAnimation,
                Event::Action::Of<&OverlaySwitcher::OnFinishedPrestigeAnimation>(this));
    if (PrestigeAnimator != nullptr) {
        // The scene's part of the bargain: the animation says when it covers and when it is
        // gone, and those moments become the two game events.
        std::weak_ptr<int> alive = _alive;
        // The listener captures the weak pointer and not _alive itself; a shared copy would keep
        // the token alive and the check would never see the switcher go.
        PrestigeAnimator->AddEventListener([this, alive](const engine::AnimationEvent& event) {
            if (alive.expired()) {
                return;
            }
            if (event.functionName == kStopPrestigeEvent && StopPrestigeAnimation != nullptr) {
                StopPrestigeAnimation->Raise();
            } else if (event.functionName == kFinishedPrestigeEvent &&
                       FinishedPrestigeAnimation != nullptr) {
                FinishedPrestigeAnimation->Raise();
            }
        });
    }
    if (PrestigeTransition != nullptr) {
        // The transition and the advisor start hidden; OnExecutePrestige and Update switch them on
        // when they are wanted.
        PrestigeTransition->SetActive(false);
    }
    if (Advisor != nullptr) {
        SubscribeTo(Advisor->OnFadedOut,
                    Event::Action::Of<&OverlaySwitcher::OnAdvisorFadedOut>(this));
        if (Advisor->Owner() != nullptr) {
            Advisor->Owner()->SetActive(false);
        }
    }
    FollowSharedRecords();
    return true;
}

void OverlaySwitcher::FollowSharedRecords() {
    GameData& data = GameData::Or(_gameData);
    // Comparing the pointers makes this cheap to call every frame: it subscribes only when the
    // record holds a different, non-null event. Keeping a shared pointer also keeps the old
    // event's address in use, so a new event can't be mistaken for it.
    if (_executePrestige != data.ui.ExecutePrestige && data.ui.ExecutePrestige != nullptr) {
        _executePrestige = data.ui.ExecutePrestige;
        SubscribeTo(*_executePrestige,
                    EventWithData<bool>::Action::Of<&OverlaySwitcher::OnExecutePrestige>(this));
    }
    if (_prestigeFinished != data.ui.PrestigeFinished && data.ui.PrestigeFinished != nullptr) {
        _prestigeFinished = data.ui.PrestigeFinished;
        SubscribeTo(*_prestigeFinished,
                    Event::Action::Of<&OverlaySwitcher::OnPrestigeFinished>(this));
    }
}

void OverlaySwitcher::Update(const engine::FrameClock& /*clock*/) {
    if (!StartWhenReady()) {
        return;
    }
    FollowSharedRecords();
    UpdateAdvisorTexture();
    GameData& data = GameData::Or(_gameData);
    // Only switches the advisor on. A cleared sentence does not hide it here, since it must stay
    // active to fade out; OnAdvisorFadedOut hides it afterwards.
    if (Advisor != nullptr && Advisor->Owner() != nullptr && !Advisor->Owner()->ActiveSelf() &&
        data.state.tutorialData.tutorialSentence != nullptr) {
        Advisor->Owner()->SetActive(true);
    }
    // The advisor is filmed only while it speaks, and never over the benchmark.
    if (AdvisorCamera != nullptr && AdvisorCamera->Owner() != nullptr) {
        const bool wanted = data.state.tutorialData.tutorialSentence != nullptr &&
                            !data.state.qualitySettings.isCalibrationRunning;
        // SetActive is called only on a change, here and for the Zap overlay, and not on every
        // frame.
        if (AdvisorCamera->Owner()->ActiveSelf() != wanted) {
            AdvisorCamera->Owner()->SetActive(wanted);
        }
    }
    if (ZapOverlay != nullptr) {
        const bool wanted = data.state.tutorialData.zapOverlayActive;
        if (ZapOverlay->ActiveSelf() != wanted) {
            ZapOverlay->SetActive(wanted);
        }
    }
}

// Runs every frame, so a changed quality setting takes effect at the next Update. Low picks the
// 512 texture, Middle and High the 1024 one.
void OverlaySwitcher::UpdateAdvisorTexture() {
    if (AdvisorCamera == nullptr) {
        return;
    }
    using Quality = State::QualitySettings::Quality;
    const Quality quality = GameData::Or(_gameData).state.qualitySettings.GetQuality();
    const engine::RenderTarget* texture = nullptr;
    switch (quality) {
        case Quality::Low:
            texture = &AdvisorRenderTexture512;
            break;
        case Quality::Middle:
        case Quality::High:
            texture = &AdvisorRenderTexture1024;
            break;
        default:
            // At the highest level the advisor keeps the texture it has.
            return;
    }
    // The camera and the image must change together, or the image would show a texture the camera
    // no longer films into. The image gets a pointer to this object's own field, so it must not
    // use it after the switcher is gone.
    AdvisorCamera->TargetTexture = texture->name;
    if (AdvisorImage != nullptr) {
        AdvisorImage->texture = texture;
    }
}

// The head start makes no difference to the transition. Without an animator the object is shown
// but nothing here plays.
void OverlaySwitcher::OnExecutePrestige(const bool& /*withHeadStart*/) {
    if (PrestigeTransition == nullptr) {
        return;
    }
    PrestigeTransition->SetActive(true);
    if (PrestigeAnimator != nullptr) {
        // Every prestige plays the transition from its start at full speed.
        PrestigeAnimator->Rebind();
        PrestigeAnimator->SetSpeed(1.0f);
    }
}

// Lifts the hold set by OnStopPrestigeAnimation, so it has to come after it: at an earlier moment
// the speed is already 1, and the end of Cover would still stop the animator.
void OverlaySwitcher::OnPrestigeFinished() {
    if (PrestigeAnimator != nullptr) {
        PrestigeAnimator->SetSpeed(1.0f);
    }
}

void OverlaySwitcher::OnStopPrestigeAnimation() {
    if (PrestigeAnimator != nullptr) {
        PrestigeAnimator->SetSpeed(0.0f);
    }
    GameData& data = GameData::Or(_gameData);
    // Tells the rest of the game that the screen is covered; this class sets the flag and never
    // clears it.
    data.ui.prestigeLoadingScreenIsActive = true;
}

void OverlaySwitcher::OnAdvisorFadedOut() {
    if (Advisor != nullptr && Advisor->Owner() != nullptr) {
        Advisor->Owner()->SetActive(false);
    }
    if (AdvisorCamera != nullptr && AdvisorCamera->Owner() != nullptr) {
        AdvisorCamera->Owner()->SetActive(false);
    }
    // Raised last, so listeners find the advisor and its camera already off. If one of them sets a
    // new sentence, the next Update brings both back.
    if (AdvisorDone != nullptr) {
        AdvisorDone->Raise();
    }
}

// Once the object is inactive, LoadingCoverView::PrestigeCoverage reads 0 without asking the
// animator.
void OverlaySwitcher::OnFinishedPrestigeAnimation() {
    if (PrestigeTransition != nullptr) {
        PrestigeTransition->SetActive(false);
    }
}

}  // namespace VorlApp
