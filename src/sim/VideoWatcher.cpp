#include "sim/VideoWatcher.h"

#include <algorithm>

#include "app/GameEvent.h"
#include "core/GameData.h"
#include "engine/FrameRunner.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "platform/AdManager.h"
#include "platform/DesktopRewardedAdService.h"
#include "ui/UIController.h"

namespace brume_sim {

VideoWatcher::VideoWatcher(uint64_t seed, double watchChance)
    : _random(seed), _chance(std::clamp(watchChance, 0.0, 1.0)) {}

VorlApp::DesktopRewardedAdService* VideoWatcher::FindService(VorlApp::HeadlessGame& game) {
    if (_service == nullptr) {
        // The ad manager lives in the main scene, which stays for the whole run.
        if (auto* ads = game.Runner().Scenes().FindObjectOfType<VorlApp::AdManager>(true)) {
            _service =
                std::dynamic_pointer_cast<VorlApp::DesktopRewardedAdService>(ads->SharedService());
            // A player who never watches switches the videos off in the settings, and takes the
            // plain answers (a prestige without head start, the single reward).
            if (_service != nullptr && _chance <= 0.0) {
                _service->SetEnabled(false);
            }
        }
    }
    return _service.get();
}

void VideoWatcher::Step(VorlApp::HeadlessGame& game, float deltaSeconds) {
    VorlApp::GameData& data = game.Data();
    if (data.player.ads.adBoostActiveSeconds > 0.0) {
        _adBoostSeconds += deltaSeconds;
    }
    VorlApp::DesktopRewardedAdService* service = FindService(game);
    if (service == nullptr) {
        return;
    }
    if (service->IsShowing() && service->VideosShown() != _seenVideo) {
        // A new video: watched to its end or not, as the run's chance draws it.
        _seenVideo = service->VideosShown();
        _watching = true;
        _onScreen = 0.0f;
        // A head start is asked for from the prestige popup, which stays up while its video
        // plays: the player chose the video over the plain prestige for what it pays, and
        // skipping it would leave the run as it was, so it is watched to its end.
        const bool headStart = data.ui.currentPopUp == VorlApp::UI::PopupID::Prestige;
        _willWatch = headStart || _chance >= 1.0 || static_cast<double>(_random.Value()) < _chance;
    }
    if (_watching && !service->IsShowing()) {
        _watching = false;
        if (_willWatch) {
            ++_watched;
        } else {
            ++_skipped;
            _boostWait = std::max(_boostWait, kBoostRetrySeconds);
        }
    }
    if (_watching && !_willWatch) {
        _onScreen += deltaSeconds;
        if (_onScreen >= kSkipAfterSeconds) {
            service->Close();
        }
    }
    PressBoostButton(game, deltaSeconds);
}

void VideoWatcher::PressBoostButton(VorlApp::HeadlessGame& game, float deltaSeconds) {
    _boostWait = std::max(_boostWait - deltaSeconds, 0.0f);
    VorlApp::GameData& data = game.Data();
    // A player who never watches has no business on the boosts page; nor does one with a popup
    // or a video in front of them.
    if (_chance <= 0.0 || _boostWait > 0.0f || _watching || data.state.adIsPlaying ||
        data.ui.currentPopUp != VorlApp::UI::PopupID::None ||
        !data.ui.adBoostsUIData.canPressBoostButton) {
        return;
    }
    auto* root = game.Runner().Scenes().FindObjectOfType<VorlApp::UIController>(true);
    if (root == nullptr || root->AdBoost == nullptr || root->AdRequest() != nullptr) {
        return;
    }
    root->AdBoost->Raise();
    ++_boostPresses;
    // One press is enough until the video has had its chance to start.
    _boostWait = VorlApp::DesktopRewardedAdService::kReadyAgainSeconds;
}

}  // namespace brume_sim
