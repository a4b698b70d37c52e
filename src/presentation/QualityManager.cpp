/*
 * Runs a benchmark as a state machine that takes one state per Step, and writes the level it
 * settles on into the bound settings record. Step first binds to the record its source returns,
 * then takes over a changed player choice, then checks the give-up limits, and only then runs the
 * current state. The settings' StartCalibration event merely raises a flag, which the idle state
 * picks up. Initialize has to come first: without a stopwatch and a source, Step returns at once.
 */
#include "presentation/QualityManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameData.h"
#include "engine/Log.h"

namespace VorlApp {

QualityManager::~QualityManager() {
    // The event is shared and may outlive this manager, so the callback has to be taken off before
    // the object goes.
    Bind(nullptr);
}

void QualityManager::Initialize(std::unique_ptr<engine::Stopwatch> stopwatch, SettingsSource source,
                                ChoiceSource choice) {
    _stopwatch = stopwatch ? std::move(stopwatch) : std::make_unique<engine::SteadyStopwatch>();
    _source = source ? std::move(source) : SettingsSource([]() -> Settings* {
        return &GameData::Instance().state.qualitySettings;
    });
    _choice = choice ? std::move(choice) : ChoiceSource([]() -> const int32_t* {
        return &GameData::Instance().player.qualityOverride;
    });
    _appliedChoice = kAutomatic;
    _measure = true;
    // Unbinding first makes the Bind at the end count as a change even for the same record, which
    // also drops a pending request.
    Bind(nullptr);
    _frameTimes.clear();
    _measuredMeans.clear();
    SetState(State::State_Idle);
    Bind(_source());
}

void QualityManager::InitializeWithoutMeasuring(SettingsSource source, ChoiceSource choice) {
    Initialize(nullptr, std::move(source), std::move(choice));
    // Has to follow Initialize, which turns measuring on.
    _measure = false;
}

void QualityManager::Bind(Settings* settings) {
    const std::shared_ptr<Event> event = settings != nullptr ? settings->StartCalibration : nullptr;
    // The event is compared as well as the address: a record replaced in place keeps its address
    // but may carry a new event, and the subscription would otherwise stay on the old one.
    if (settings == _qualitySettings && event == _subscribed) {
        return;
    }
    if (_subscribed) {
        // Goes through the shared event, not the old record, which may already be destroyed here.
        _subscribed->Remove(Event::Action::Of<&QualityManager::OnStartCalibration>(this));
    }
    _qualitySettings = settings;
    _subscribed = event;
    if (_subscribed) {
        _subscribed->Add(Event::Action::Of<&QualityManager::OnStartCalibration>(this));
    }
    // A new record knows nothing of a benchmark begun or asked for on the old one.
    _startCalibration = false;
    if (_state != State::State_Idle) {
        SetState(State::State_Idle);
    }
}

void QualityManager::OnStartCalibration() {
    if (!_measure) {
        return;
    }
    if (_qualitySettings != nullptr) {
        // Raised at the request, before any frame is timed; Finish lowers it again.
        _qualitySettings->isCalibrationRunning = true;
    }
    _startCalibration = true;
}

void QualityManager::SetState(State state) {
    if (state != _state) {
        _state = state;
        _stateTime = 0.0f;
    }
}

void QualityManager::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

void QualityManager::Step(float unscaledDeltaSeconds) {
    if (_stopwatch == nullptr || !_source) {
        return;
    }
    Bind(_source());
    if (_qualitySettings == nullptr) {
        return;
    }
    Settings& settings = *_qualitySettings;
    FollowChoice(settings);
    const State before = _state;
    // A negative or non-finite delta counts as zero, so benchmark time can stand still; the frame
    // count below then ends the run.
    const float delta =
        std::isfinite(unscaledDeltaSeconds) ? std::max(unscaledDeltaSeconds, 0.0f) : 0.0f;

    if (_state != State::State_Idle) {
        _benchmarkTime += delta;
        ++_benchmarkFrames;
        if (_benchmarkTime > kMaxBenchmarkSeconds || _benchmarkFrames > kMaxBenchmarkFrames) {
            settings.quality = _qualityBefore;
            engine::LogWarning("QualityManager > the benchmark could not finish, keeping quality " +
                               std::string(Settings::GetQualityStr(_qualityBefore)));
            Finish();
            return;
        }
    }

    switch (_state) {
        case State::State_Idle:
            if (_startCalibration) {
                _startCalibration = false;
                // The forced level is put aside for the run and restored by Finish. Levels only
                // step down from High, whatever the level was before.
                _lastOverride = settings.qualityOverride;
                settings.qualityOverride.reset();
                _qualityBefore = settings.quality;
                settings.quality = Quality::High;
                settings.calibrationDebugDisplay.clear();
                _benchmarkTime = 0.0f;
                _benchmarkFrames = 0;
                _measuredMeans.clear();
                SetState(State::State_RunBenchmark_InitialCooldown);
            }
            break;
        case State::State_RunBenchmark_InitialCooldown:
            if (_stateTime > kInitialCooldownSeconds) {
                SetState(State::State_RunBenchmark_Start);
            }
            break;
        case State::State_RunBenchmark_Start:
            _frameTimes.clear();
            _stopwatch->Restart();
            SetState(State::State_RunBenchmark);
            break;
        case State::State_RunBenchmark: {
            const double elapsed = _stopwatch->ElapsedMilliseconds();
            // Restarted right after the reading, so each sample spans exactly one Step to the
            // next.
            _stopwatch->Restart();
            // A frame that took no time (or an unusable reading) says nothing of the machine.
            if (std::isfinite(elapsed) && elapsed > 0.0) {
                _frameTimes.push_back(static_cast<float>(elapsed));
            }
            if (static_cast<int>(_frameTimes.size()) >= kSamples) {
                SetState(State::State_AnalyzeBenchmark);
            }
            break;
        }
        case State::State_AnalyzeBenchmark: {
            std::sort(_frameTimes.begin(), _frameTimes.end());
            // Sorting pushes spikes to the end, and only the fourth to sixth of nine samples
            // count: 15, 16, 16, 17, 18, 19, 22, 40, 90 gives (17 + 18 + 19) / 3 = 18 ms. The
            // indices hold because this state is entered only with kSamples readings.
            const float mean = (_frameTimes[3] + _frameTimes[4] + _frameTimes[5]) / 3.0f;
            _measuredMeans.push_back(mean);
            if (!settings.calibrationDebugDisplay.empty()) {
                settings.calibrationDebugDisplay += ", ";
            }
            settings.calibrationDebugDisplay +=
                std::string(Settings::GetQualityStr(settings.quality)) + " " +
                std::to_string(mean) + " ms";
            const int level = static_cast<int>(settings.quality);
            // The limit depends on the level: 22 ms at High is above 20 and steps down, while 22
            // ms at Middle is not above 25 and ends the run. At Low neither test can pass, so the
            // run ends there.
            if ((mean > kDecreaseToMidThresholdMs && level > static_cast<int>(Quality::Middle)) ||
                (mean > kDecreaseToLowThresholdMs && level > static_cast<int>(Quality::Low))) {
                settings.quality = Settings::GetDecreasedQuality(settings.quality);
                SetState(State::State_RunBenchmark_Start);
            } else {
                Finish();
            }
            break;
        }
    }
    // Time is added only to a state that was kept, so a new one starts at zero. With steps of 0.1
    // s the cooldown reaches 0.3 after three, and the fourth moves on.
    if (_state == before) {
        _stateTime += delta;
    }
}

void QualityManager::FollowChoice(Settings& settings) {
    const int32_t* choice = _choice ? _choice() : nullptr;
    if (choice == nullptr || *choice == _appliedChoice) {
        return;
    }
    _appliedChoice = *choice;
    std::optional<Quality> forced;
    // A value outside the levels, such as -1 or 7, leaves `forced` empty, which lifts an earlier
    // forced level.
    if (*choice >= static_cast<int32_t>(Quality::Low) &&
        *choice <= static_cast<int32_t>(Quality::Ultra)) {
        forced = static_cast<Quality>(*choice);
    }
    if (_state == State::State_Idle) {
        settings.qualityOverride = forced;
    } else {
        _lastOverride = forced;
    }
}

void QualityManager::Finish() {
    Settings& settings = *_qualitySettings;
    // A request made during the run is still pending here, so the running flag stays up until the
    // next run has answered it.
    settings.isCalibrationRunning = _startCalibration;
    settings.qualityOverride = _lastOverride;
    _frameTimes.clear();
    SetState(State::State_Idle);
}

}  // namespace VorlApp
