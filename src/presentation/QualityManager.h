#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Singleton.h"
#include "core/State.h"
#include "engine/Stopwatch.h"

namespace VorlApp {

// Picks the graphics quality level for this machine: on request it starts at `High`, times
// nine frames, and steps down while the middle frames are too slow. The level goes into the
// runtime quality settings, where the battle view, the UI root and the overlays read it.
class QualityManager : public Singleton<QualityManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.QualityManager";

    using Settings = VorlApp::State::QualitySettings;
    using Quality = Settings::Quality;

    enum class State : int {
        State_Idle = 0,
        State_RunBenchmark_InitialCooldown = 1,
        State_RunBenchmark_Start = 2,
        State_RunBenchmark = 3,
        State_AnalyzeBenchmark = 4,
    };

    static constexpr float kDecreaseToMidThresholdMs = 20.0f;
    static constexpr float kDecreaseToLowThresholdMs = 25.0f;
    static constexpr float kInitialCooldownSeconds = 0.25f;
    static constexpr int kSamples = 9;
    // A benchmark that cannot collect its frames (window hidden or minimised, a clock that does
    // not move) gives up after this long, or after this many frames when no time passes at all.
    static constexpr float kMaxBenchmarkSeconds = 10.0f;
    static constexpr int kMaxBenchmarkFrames = 1200;

    // Where the settings live (none: nothing to do yet). By default the shared runtime record;
    // it is looked up every frame, before the battle's step, so a progress reset that replaces
    // the record is followed before the new battle asks for a benchmark.
    using SettingsSource = std::function<Settings*()>;
    // The level the player picked in the settings (Low 0 .. Ultra 3; below 0: automatic), kept
    // in the save. By default the shared player's; none: the player has no say.
    using ChoiceSource = std::function<const int32_t*()>;

    QualityManager() = default;
    ~QualityManager() override;

    // `stopwatch` null: the steady clock.
    void Initialize(std::unique_ptr<engine::Stopwatch> stopwatch, SettingsSource source = {},
                    ChoiceSource choice = {});
    // Follows the player's choice but never measures: a request for a benchmark is left
    // unanswered and the level stays as it is (a screenshot must not depend on the machine).
    void InitializeWithoutMeasuring(SettingsSource source = {}, ChoiceSource choice = {});
    bool IsInitialized() const { return _stopwatch != nullptr; }

    void Step(float unscaledDeltaSeconds);
    void Update(const engine::FrameClock& clock) override;
    // Right after the application, so a request of this frame is seen in this frame.
    int ExecutionOrder() const override { return -998; }

    State CurrentState() const { return _state; }
    // The sorted middle-frame means of the last benchmark, one per level measured.
    const std::vector<float>& MeasuredMeans() const { return _measuredMeans; }

private:
    void OnStartCalibration();
    void Bind(Settings* settings);
    void SetState(State state);
    void Finish();
    // A new choice of the player becomes the forced level (put aside while measuring, like
    // any forced level); a forced level set otherwise (the debug tools) stays until the
    // player chooses again.
    void FollowChoice(Settings& settings);

    State _state = State::State_Idle;
    float _stateTime = 0.0f;
    bool _startCalibration = false;
    std::unique_ptr<engine::Stopwatch> _stopwatch;
    std::vector<float> _frameTimes;
    Settings* _qualitySettings = nullptr;
    std::optional<Quality> _lastOverride;

    SettingsSource _source;
    ChoiceSource _choice;
    bool _measure = true;
    // The player's choice last applied; automatic at first, which forces nothing.
    int32_t _appliedChoice = kAutomatic;
    static constexpr int32_t kAutomatic = -1;
    std::shared_ptr<Event> _subscribed;
    // The level before the benchmark, kept when it cannot finish.
    Quality _qualityBefore = Quality::Default;
    float _benchmarkTime = 0.0f;
    int _benchmarkFrames = 0;
    std::vector<float> _measuredMeans;
};

}  // namespace VorlApp
