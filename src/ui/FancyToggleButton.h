#pragma once

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/ui/Button.h"
#include "ui/UIAudioPlayer.h"

namespace engine {
class AnimatorController;
}

namespace VorlApp {

struct AudioEvent;
class FancyText;

// An on/off switch: a pressable pill with a label and a knob that slides to its side. The switch
// animation ("IsOn") moves the knob, and its events write "On" or "Off" into `ButtonText` as the
// knob sets off. A press calls `onClick`; whoever owns the setting answers with SetValue.
class FancyToggleButton : public engine::ui::Button {
public:
    // Seconds the knob takes from one side to the other.
    static constexpr float kSwitchSeconds = 0.15f;
    static constexpr const char* kIsOnParameter = "IsOn";
    static constexpr const char* kShowOnEvent = "AnimEvent_ShowOn";
    static constexpr const char* kShowOffEvent = "AnimEvent_ShowOff";

    // The switch animation: states "Off" and "On", each starting with its text event.
    static std::shared_ptr<const engine::AnimatorController> Animation();

    explicit FancyToggleButton(std::string name = {});
    ~FancyToggleButton() override;

    // Shows `isOn`; nothing when it is shown already. Every change after the first value plays
    // a switch sound; the first value shows at once, without a sound and without a slide.
    void SetValue(bool isOn);
    void Toggle() { SetValue(!_isOn); }
    bool IsOn() const { return _isOn; }

    // Alpha, presses and the pointer together.
    void Show(bool show);
    void Hide() { Show(false); }

    // One frame of the switch animation, in real time (settings change while paused).
    void Update(float unscaledDeltaSeconds);

    // The label; its format string may wrap the state ("Sound: {0}").
    FancyText* ButtonText = nullptr;
    // The switch sounds are named after the state the switch leaves: turning on plays
    // `Sfx_ToggleOff`, turning off plays `Sfx_ToggleOn`.
    const AudioEvent* Sfx_ToggleOn = nullptr;
    const AudioEvent* Sfx_ToggleOff = nullptr;

    UIAudioPlayer& AudioPlayer() { return _audioPlayer; }
    const engine::Animator& Animator() const { return _animator; }
    engine::ui::Image* Track() const { return _track; }
    engine::ui::Image* Knob() const { return _knob; }
    // Where the knob is: 0 at the off side, 1 at the on side.
    float KnobPosition() const { return _knobPosition; }

protected:
    FancyToggleButton(const FancyToggleButton& other);
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
    void RemapAfterClone(const engine::ui::CloneMap& map) override;

private:
    void ListenToAnimation();
    void OnAnimationEvent(const engine::AnimationEvent& event);
    void ApplyLook();

    bool _isOn = false;
    bool _initialValueSet = false;
    float _knobPosition = 0.0f;
    UIAudioPlayer _audioPlayer;
    engine::Animator _animator;
    engine::ui::Image* _track = nullptr;
    engine::ui::Image* _knob = nullptr;
};

}  // namespace VorlApp
