#pragma once

#include <cstdint>
#include <memory>

#include "engine/Random.h"

namespace VorlApp {
class DesktopRewardedAdService;
class HeadlessGame;
}  // namespace VorlApp

namespace brume_sim {

// The auto-player's eyes on the desktop's bonus videos. Each video that starts (a popup's video
// button, the boosts page) is watched to its end with the run's chance, else closed after a
// moment; a prestige's head start, which the player asks for instead of the plain prestige, is
// always watched; the draw comes from its own stream of the run's seed, so a run stays
// reproducible and the other players' draws stay as they were. It also presses the boosts
// page's button whenever a boost can be started, and it counts the minutes any ad boost was
// running. A player who never watches switches the bonus videos off in the settings instead,
// so no video is offered at all.
class VideoWatcher {
public:
    // Seconds a video that will not be watched stays on screen before its close button.
    static constexpr float kSkipAfterSeconds = 1.0f;
    // After a boost video closed early, the boosts page waits this long before the next one.
    static constexpr float kBoostRetrySeconds = 60.0f;

    // `watchChance` in [0, 1]: the share of videos watched to their end.
    VideoWatcher(uint64_t seed, double watchChance);

    // After every frame of `game`, with that frame's unscaled time.
    void Step(VorlApp::HeadlessGame& game, float deltaSeconds);

    int Watched() const { return _watched; }
    int Skipped() const { return _skipped; }
    double AdBoostMinutes() const { return _adBoostSeconds / 60.0; }
    int BoostPresses() const { return _boostPresses; }

private:
    VorlApp::DesktopRewardedAdService* FindService(VorlApp::HeadlessGame& game);
    void PressBoostButton(VorlApp::HeadlessGame& game, float deltaSeconds);

    engine::Random _random;
    double _chance = 0.5;
    std::shared_ptr<VorlApp::DesktopRewardedAdService> _service;
    int _seenVideo = 0;
    bool _watching = false;
    bool _willWatch = false;
    float _onScreen = 0.0f;
    float _boostWait = 0.0f;
    int _watched = 0;
    int _skipped = 0;
    int _boostPresses = 0;
    double _adBoostSeconds = 0.0;
};

}  // namespace brume_sim
