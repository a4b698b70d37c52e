#include "sim/Simulation.h"

#include <algorithm>
#include <string_view>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "platform/PyxoSdkBuilder.h"

namespace brume_sim {

namespace {

using VorlApp::Application;
using VorlApp::MergeGridController;

constexpr std::string_view kSavedPrefix = "GameData.Save > saved game state to '";
}  // namespace

uint64_t Simulation::PlayerSeed(uint64_t seed) {
    // One step of splitmix64: nearby run seeds give unrelated player streams.
    uint64_t z = seed + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Simulation::Simulation(SimulationSetup setup)
    : _onProblem(std::move(setup.onProblem)),
      _player(PlayerSeed(setup.seed)),
      _videos(VideoSeed(setup.seed), setup.videoChance) {
    _logSink = engine::Log::Attach([this](const engine::LogRecord& record) { OnLog(record); });

    VorlApp::HeadlessGameOptions options;
    options.dataFolder = setup.dataFolder;
    options.seed = setup.seed;
    options.frameSeconds = 1.0f / kFramesPerSecond;
    options.startTicks = engine::TicksFromUnixSeconds(kStartUnixSeconds);
    options.balancing = std::move(setup.balancing);
    // The simulator has every service the game starts, each in its headless form; a run must
    // stay a pure function of its seed, so none of them reads the machine.
    options.requireEveryHook = true;
    options.hooks.setTargetFrameRate = [this](int framesPerSecond) {
        _targetFrameRate = framesPerSecond;
    };
    // No screen to keep awake.
    options.hooks.keepScreenOn = [] {};
    // The run is silent: its sounds go to the counting sink.
    options.hooks.initializeAudio = [this] { VorlApp::AudioSink::SetShared(&_sounds); };
    // Nothing is drawn, so there is no frame to time: the run plays at the level the game
    // starts at, the same on every machine.
    options.hooks.initializeQuality = [] {
        VorlApp::GameData::Instance().state.qualitySettings.quality =
            VorlApp::State::QualitySettings::Quality::Default;
    };
    options.tutorialsPassed = setup.tutorialsPassed;
    // The same analytics file as the desktop game's, in the run's data folder, written within
    // the frame (a run must not depend on a thread's timing) and dated on the run's calendar.
    options.hooks.buildPyxoSdk = [this, folder = setup.dataFolder] {
        auto file =
            Pyxoworks::PyxoSdkBuilder::Build(folder, Pyxoworks::AnalyticsFile::Mode::Synchronous,
                                             [this] { return _game->Wall().Source().NowTicks(); });
        _analytics = std::make_shared<AnalyticsTally>(std::move(file));
        return _analytics;
    };
    _game = std::make_unique<VorlApp::HeadlessGame>(std::move(options));
    _minutes.push_back(Sample());
}

Simulation::~Simulation() {
    Finish();
    _game.reset();
    if (&VorlApp::AudioSink::Shared() == &_sounds) {
        VorlApp::AudioSink::SetShared(nullptr);
    }
    engine::Log::Detach(_logSink);
}

bool Simulation::IsStarted() const {
    return _game->IsStarted();
}

void Simulation::OnLog(const engine::LogRecord& record) {
    switch (record.level) {
        case engine::LogLevel::Info:
            if (std::string_view(record.text).starts_with(kSavedPrefix)) {
                ++_saves;
            }
            return;
        case engine::LogLevel::Warning:
            ++_warnings;
            break;
        case engine::LogLevel::Error:
            ++_errors;
            break;
        case engine::LogLevel::Debug:
            return;
    }
    if (_onProblem) {
        _onProblem(record);
    }
}

void Simulation::Step() {
    if (_finished) {
        return;
    }
    _game->Step();
    ++_frames;
    const float frameSeconds = _game->Runner().FrameSeconds();
    _player.Step(*_game, FindGrid(), frameSeconds);
    _videos.Step(*_game, frameSeconds);
    _log.Frame(_game->Data(), GameSeconds());
    if (_frames % kFramesPerMinute == 0) {
        _minutes.push_back(Sample());
    }
}

void Simulation::Run(int64_t frames) {
    for (int64_t i = 0; i < frames && !_finished; ++i) {
        Step();
    }
}

void Simulation::EndSession() {
    _log.EndSession(_game->Data(), GameSeconds());
    ++_session;
}

void Simulation::Away(double seconds) {
    if (_finished) {
        return;
    }
    // A person who put the phone away would have watched a running video to its end first
    // (leaving in the middle makes it fail); at most two minutes of it.
    for (int64_t frame = 0;
         frame < 2 * kFramesPerMinute && _game->Data().state.adIsPlaying && !_finished; ++frame) {
        Step();
    }
    EndSession();
    if (!(seconds > 0.0)) {
        return;
    }
    // As a phone does: the game goes to the background (its save and reminder), no frame runs
    // while it is away, and it comes back to the front a calendar stretch later.
    _game->Pause();
    _game->Runner().Wall().AdvanceSeconds(seconds);
    _awaySeconds += seconds;
    _game->Resume();
}

void Simulation::EndDay() {
    _log.EndDay(_game->Data(), GameSeconds());
    ++_day;
}

void Simulation::Finish() {
    if (_finished) {
        return;
    }
    _finished = true;
    _game->Quit();
    _grid = nullptr;
}

SimSample Simulation::Sample() const {
    SimSample sample = SimSample::Take(_game->Data(), GameSeconds());
    sample.day = _day;
    sample.session = _session;
    return sample;
}

SimSummary Simulation::Summary(double wallSeconds) const {
    SimSummary summary;
    summary.frames = _frames;
    summary.wallSeconds = wallSeconds;
    summary.last = Sample();
    summary.savesWritten = _saves;
    summary.warnings = _warnings;
    summary.errors = _errors;
    summary.gestures = _player.Counts();
    summary.videosWatched = _videos.Watched();
    summary.videosSkipped = _videos.Skipped();
    summary.adBoostMinutes = _videos.AdBoostMinutes();
    summary.soundsRequested = _sounds.Requested();
    summary.tutorials = TutorialTally::Take(_game->Data());
    summary.sessions = std::max(1, _log.Sessions());
    summary.awaySeconds = _awaySeconds;
    summary.longestPlateau = _log.LongestPlateau();
    if (_analytics) {
        summary.analyticsEvents = _analytics->Counts();
    }
    return summary;
}

// The grid lives in the battle scene and goes with it (a progress reset reloads the scene), so
// it is looked up again whenever the one known is gone; none while the battle is not open.
MergeGridController* Simulation::FindGrid() {
    if (_grid != nullptr && !_gridLife.expired() && !_grid->IsDestroyed()) {
        return _grid;
    }
    _grid = nullptr;
    engine::SceneManager& scenes = _game->Runner().Scenes();
    if (MergeGridController* found = scenes.FindObjectOfType<MergeGridController>()) {
        _grid = found;
        _gridLife = found->LifeToken();
        return _grid;
    }

    return nullptr;
}

}  // namespace brume_sim
