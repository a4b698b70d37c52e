#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/ApplicationContext.h"
#include "engine/FrameRunner.h"
#include "engine/Random.h"
#include "game/PlayClock.h"

namespace VorlApp {

class AdsStartup;
class Application;
class GameData;
class LocalNotificationService;
class PlayRecorder;
struct Balancing;

struct HeadlessGameOptions {
    // The persistent data folder (the save file and the reminders live here).
    std::filesystem::path dataFolder;
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
    // The virtual calendar's start, in ticks since 0001-01-01 UTC.
    int64_t startTicks = engine::TicksFromUnixSeconds(1'767'225'600);
    // The calendar that dates saves, offline time and reminders; none: the virtual one above,
    // which moves on with the frames. The window passes the real one, so that time away is
    // counted as it was really spent, whatever the frames did.
    const engine::WallClock* wallClock = nullptr;
    // The balancing data; none: "GrubbBalancing" from the built-in resources.
    std::unique_ptr<Balancing> balancing;
    // The reminders' service; none: the desktop one, kept in the data folder.
    LocalNotificationService* notifications = nullptr;
    // Services this build has beyond the game itself (SDK, ads, audio...).
    ApplicationHooks hooks;
    // Every hook must be set (the programs): an empty one is an error at start-up.
    bool requireEveryHook = false;
    // The player has been through every tutorial (the bits are set on whatever the save held):
    // for tests and tools that play the game without guidance.
    bool tutorialsPassed = false;
    // The save file written on a thread of its own (the desktop game) instead of in the frame.
    bool saveInBackground = false;
    // (An empty `initializeAds` starts the game's own ad manager after consent.)
    // Records the play: what it starts from, each frame, notice and wall clock reading. It
    // must outlive the game. A replay plays on the built-in balancing data, so a recorded game
    // runs on it too (no `balancing` given).
    PlayRecorder* recorder = nullptr;
    // A replay's wall clock: answers each reading as it was recorded.
    PlayClock::Answer replayedWallClock;
};

// The whole game without a window: the shared records, the scenes, the
// Application on its persistent object and a fixed-step frame driver whose
// wall clock follows the frames. The simulator and the tests start the game
// with one constructor call and step it through Runner().
class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessGameOptions options);
    // Quits first when the game has not quit yet, so the run ends with a save.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False when start-up refused (no balancing data, no services).
    bool IsStarted() const;

    engine::FrameRunner& Runner() { return *_runner; }
    Application& App() { return *_app; }
    GameData& Data() { return *_gameData; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    // A recorded play must be stepped, paused and quit through these, not through Runner().
    void Step();
    // The window's frames, on a monotonic clock's reading (see FrameRunner::RunRealTime).
    int RunRealTime(double realNowSeconds);
    void Run(int frames);
    // The frames run.
    int RunFor(double seconds);
    // Pause, resume and quit as the platform reports them.
    void Pause();
    void Resume();
    // Quits the game (once; later calls only report): the quit writes the last save. Returns
    // whether that save reached the file; false means the progress since the last save that
    // did is lost, which the programs must not report as success.
    bool Quit();

    // The date and time the game reads (its readings are numbered for records and replays).
    const PlayClock& Wall() const { return *_wall; }
    // The recorder given at the start, or null.
    PlayRecorder* Recorder() const { return _recorder; }

    // The consent screen's part, for runs without its controller: accept the
    // privacy policy, save, and start the battle.
    void AcceptPrivacyPolicy();

private:
    std::filesystem::path _dataFolder;
    engine::Random _random;
    std::unique_ptr<LocalNotificationService> _ownedNotifications;
    std::unique_ptr<engine::FrameRunner> _runner;
    std::unique_ptr<PlayClock> _wall;
    PlayRecorder* _recorder = nullptr;
    GameData* _gameData = nullptr;
    Application* _app = nullptr;
    AdsStartup* _adsStartup = nullptr;
};

}  // namespace VorlApp
