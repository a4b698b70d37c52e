#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ApplicationRequests.h"

namespace engine {
class Random;
class SceneManager;
class WallClock;
}  // namespace engine

namespace VorlApp {

class GameData;
class LocalNotificationService;
struct Balancing;

// What the application needs of the publisher's SDK bridge: the game's own
// user id once per run, and one call per analytics event.
class AnalyticsBridge {
public:
    virtual ~AnalyticsBridge() = default;
    virtual void SetGameUserId(const std::string& gameUserId) = 0;
    virtual void TrackEvent(const std::string& eventName, const TrackingData& payload) = 0;
};

// Services the application starts but does not own. Each is optional: an
// empty hook is a service this build does not have, and the step that would
// start it is skipped.
struct ApplicationHooks {
    // Frame rate and screen time-out of the device (the frame driver's).
    std::function<void(int framesPerSecond)> setTargetFrameRate;
    std::function<void()> keepScreenOn;
    // Start-up of the sound pool and of the quality levels.
    std::function<void()> initializeAudio;
    std::function<void()> initializeQuality;
    // Once the player has accepted the privacy policy: the publisher's bridge
    // (null when it cannot be made) and the rewarded ads.
    std::function<std::shared_ptr<AnalyticsBridge>()> buildPyxoSdk;
    std::function<void()> initializeAds;

    // The names of the hooks left empty, in the order above.
    std::vector<std::string_view> Missing() const {
        std::vector<std::string_view> missing;
        auto note = [&missing](bool set, std::string_view name) {
            if (!set) {
                missing.push_back(name);
            }
        };
        note(static_cast<bool>(setTargetFrameRate), "setTargetFrameRate");
        note(static_cast<bool>(keepScreenOn), "keepScreenOn");
        note(static_cast<bool>(initializeAudio), "initializeAudio");
        note(static_cast<bool>(initializeQuality), "initializeQuality");
        note(static_cast<bool>(buildPyxoSdk), "buildPyxoSdk");
        note(static_cast<bool>(initializeAds), "initializeAds");
        return missing;
    }
};

// Everything the application reaches outside itself, handed in so that a
// test or the simulator runs it on a virtual calendar, a seeded random
// source, recorded notifications and a temporary data folder.
struct ApplicationContext {
    const engine::WallClock* wallClock = nullptr;
    engine::Random* random = nullptr;
    // None: no reminders are scheduled.
    LocalNotificationService* notifications = nullptr;
    // The persistent data folder the save file lives in.
    std::filesystem::path dataFolder;
    // Whether the save file is written on a thread of its own, so that no frame waits for the
    // disk (the desktop game); otherwise it is written within the frame that saves (tests and
    // the simulator, whose runs must not depend on a thread's timing).
    bool saveInBackground = false;
    // The balancing data the player is set up against; none means the shared
    // GameData's own.
    const Balancing* balancing = nullptr;
    engine::SceneManager* sceneManager = nullptr;
    // The shared records; none means GameData::Instance().
    GameData* gameData = nullptr;
    ApplicationHooks hooks;
    // A program (the desktop game, the simulator) gives every hook: each one it leaves empty is
    // an error at start-up, so the program's tests catch a service it forgot. Tests of the
    // game itself leave this off and give only the hooks they need.
    bool requireEveryHook = false;
};

}  // namespace VorlApp
