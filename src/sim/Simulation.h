#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/AudioSink.h"
#include "balancing/Balancing.h"
#include "engine/Log.h"
#include "sim/AnalyticsTally.h"
#include "sim/AutoPlayer.h"
#include "sim/SessionLog.h"
#include "sim/SimSample.h"
#include "sim/SimSummary.h"
#include "sim/VideoWatcher.h"

namespace VorlApp {
class HeadlessGame;
class MergeGridController;
}  // namespace VorlApp

namespace brume_sim {

struct SimulationSetup {
    // The data folder the game saves in; it must exist.
    std::filesystem::path dataFolder;
    // Seeds the game's random source and, through a different value, the player's own.
    uint64_t seed = 1;
    // The balancing data; none: the built-in resources.
    std::unique_ptr<VorlApp::Balancing> balancing;
    // Called for every warning and error the game logs, as it is logged.
    std::function<void(const engine::LogRecord&)> onProblem;
    // The share of bonus videos watched to their end.
    double videoChance = 0.5;
    // The player has been through every tutorial before the run (--tutorials-passed).
    bool tutorialsPassed = false;
};

// One headless run: the whole game at 60 frames per second on a virtual calendar that starts
// at a fixed instant and moves on with the frames, and the auto-player after every frame. The
// run is a pure function of the seed, the balancing data and the data folder's starting save.
// While it lives it takes the process's log lines (counting saves, warnings and errors), so
// the game's lines no longer reach stderr by themselves.
class Simulation {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;
    // The virtual calendar's start: 2026-01-01 00:00 UTC.
    static constexpr int64_t kStartUnixSeconds = 1'767'225'600;

    explicit Simulation(SimulationSetup setup);
    // Finishes the run first when it has not finished yet.
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // False when the game refused to start (no balancing data).
    bool IsStarted() const;

    // One frame of the game, then the player's turn.
    void Step();
    void Run(int64_t frames);
    // Quits the game as the platform would: the last save and the reminder. Steps after it do
    // nothing.
    void Finish();
    bool IsFinished() const { return _finished; }

    // The player puts the game away for `seconds`: the platform pauses it (the save and the
    // reminder), the calendar moves on without a frame, and the game comes back to the front
    // (the offline reward is counted). Ends the current session; the next frames are the next
    // session's.
    void Away(double seconds);
    // A new day begins (for the day lines); a continuous run calls it every 24 game hours.
    void EndDay();
    // Ends the session without time away (the last of a run, or a continuous run's day).
    void EndSession();
    const SessionLog& Log() const { return _log; }
    // Seconds of calendar time spent away so far.
    double AwaySeconds() const { return _awaySeconds; }

    int64_t Frames() const { return _frames; }
    double GameSeconds() const { return static_cast<double>(_frames) / kFramesPerSecond; }
    SimSample Sample() const;
    // One sample at the start and one after each whole game minute.
    const std::vector<SimSample>& Minutes() const { return _minutes; }
    SimSummary Summary(double wallSeconds) const;

    VorlApp::HeadlessGame& Game() { return *_game; }
    AutoPlayer& Player() { return _player; }
    const VideoWatcher& Videos() const { return _videos; }
    // The battle scene's grid controller, or null while there is none.
    VorlApp::MergeGridController* Grid() const { return _grid; }
    // The frame rate the game asked for at its start (0 before): the run steps its own fixed
    // frames whatever it is, and only keeps the request to show it was made.
    int TargetFrameRate() const { return _targetFrameRate; }
    int SavesWritten() const { return _saves; }
    int Warnings() const { return _warnings; }
    int Errors() const { return _errors; }

    // The player's seed for a run seed: a different stream from the game's.
    static uint64_t PlayerSeed(uint64_t seed);
    // The video watcher's seed: a stream of its own, so the video policy leaves the player's
    // rhythm as it was.
    static uint64_t VideoSeed(uint64_t seed) { return PlayerSeed(PlayerSeed(seed)); }

private:
    void OnLog(const engine::LogRecord& record);
    VorlApp::MergeGridController* FindGrid();

    std::function<void(const engine::LogRecord&)> _onProblem;
    int _logSink = -1;
    int _saves = 0;
    int _warnings = 0;
    int _errors = 0;
    int _targetFrameRate = 0;
    // The run is silent; its sounds are only counted.
    VorlApp::SilentAudioSink _sounds;
    // Made after the consent; its counts outlive a progress reset's new bridge.
    std::shared_ptr<AnalyticsTally> _analytics;
    std::unique_ptr<VorlApp::HeadlessGame> _game;
    AutoPlayer _player;
    VideoWatcher _videos;
    VorlApp::MergeGridController* _grid = nullptr;
    std::weak_ptr<int> _gridLife;
    int64_t _frames = 0;
    bool _finished = false;
    std::vector<SimSample> _minutes;
    SessionLog _log;
    double _awaySeconds = 0.0;
    int _day = 1;
    int _session = 1;
};

}  // namespace brume_sim
