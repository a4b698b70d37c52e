/*
 * Draws an on/off switch whose look follows a small animator instead of the stored flag. SetValue
 * stores the flag and passes it to the animator as a bool parameter. Update then advances the
 * animator, and ApplyLook turns its current state and time into the knob's place and the track's
 * colour. The label is written from the animator's events, so each instance must register its own
 * listener. After the first value, a change shows on the knob only once Update runs.
 */
#include "ui/FancyToggleButton.h"

#include <algorithm>

#include "engine/AnimatorController.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;
using engine::ui::Image;
using engine::ui::Node;

namespace {

constexpr Color kTrackOn = Color::FromHex(0x4CC95FFF);
constexpr Color kTrackOff = Color::FromHex(0x6A6180FF);
constexpr float kTrackWidth = 76.0f;
constexpr float kTrackHeight = 40.0f;
constexpr float kKnobInset = 4.0f;

}  // namespace

// Built on the first call and then shared as const; what differs between switches lives in each
// one's own `_animator`.
std::shared_ptr<const engine::AnimatorController> FancyToggleButton::Animation() {
    static const std::shared_ptr<const engine::AnimatorController> animation = [] {
        auto c = std::make_shared<engine::AnimatorController>("FancyToggle");
        c->AddBool(kIsOnParameter);
        // Each state lasts one slide, so its normalized time serves directly as the fraction
        // travelled: 0.075 s of 0.15 s is 0.5.
        c->AddState("Off", kSwitchSeconds).Event(0.0f, kShowOffEvent);
        c->AddState("On", kSwitchSeconds).Event(0.0f, kShowOnEvent);
        c->AddTransition("Off", "On").If(kIsOnParameter);
        c->AddTransition("On", "Off").IfNot(kIsOnParameter);
        return c;
    }();
    return animation;
}

FancyToggleButton::FancyToggleButton(std::string name)
    : Button(std::move(name), Color::FromHex(0x3B2A5AFF)), _animator(Animation()) {
    cornerRadius = 18.0f;
    outlineThickness = 2.0f;
    outlineColor = Color::FromHex(0x6F5BB0FF);

    auto* label = CreateChild<FancyText>("ButtonText");
    // The inset of 76 + 28 = 104 keeps the label clear of the track, which ends 76 + 16 = 92 from
    // the right edge.
    label->SetStretch(18.0f, 0.0f, kTrackWidth + 28.0f, 0.0f);
    label->SetTextSize(FancyText::Size::XL);
    label->style.weight = engine::FontWeight::Bold;
    label->style.align = engine::TextAlign::Left;
    label->outlineWidth = 1.5f;
    label->shadowOffset = 1.0f;
    ButtonText = label;

    _track = CreateChild<Image>("Track", kTrackOff);
    _track->SetFixed({1.0f, 0.5f}, {-16.0f, 0.0f}, {kTrackWidth, kTrackHeight});
    _track->pivot = {1.0f, 0.5f};
    _track->cornerRadius = kTrackHeight * 0.5f;
    _track->raycastTarget = false;
    // The knob is 40 - 2 * 4 = 32 across, leaving the same inset above and below it.
    const float knob = kTrackHeight - 2.0f * kKnobInset;
    _knob = _track->CreateChild<Image>("Knob", Color::White());
    _knob->SetFixed({0.0f, 0.5f}, {kKnobInset, 0.0f}, {knob, knob});
    _knob->pivot = {0.0f, 0.5f};
    _knob->shape = engine::ui::ImageShape::Ellipse;
    _knob->raycastTarget = false;

    _animator.SetUpdateMode(engine::Animator::UpdateMode::Manual);
    ListenToAnimation();
    ApplyLook();
}

FancyToggleButton::~FancyToggleButton() = default;

// The flag, the first-value mark and the knob position are left out on purpose and take their
// defaults. The copied child pointers still name the source's children until RemapAfterClone runs.
FancyToggleButton::FancyToggleButton(const FancyToggleButton& other)
    : Button(other),
      ButtonText(other.ButtonText),
      Sfx_ToggleOn(other.Sfx_ToggleOn),
      Sfx_ToggleOff(other.Sfx_ToggleOff),
      _audioPlayer(other._audioPlayer),
      _animator(Animation()),
      _track(other._track),
      _knob(other._knob) {
    // A copy starts as a new switch: its first value shows at once, without a sound.
    _animator.SetUpdateMode(engine::Animator::UpdateMode::Manual);
    // The listener captures `this`, so the copy has to register one that points to itself.
    ListenToAnimation();
}

std::unique_ptr<Node> FancyToggleButton::CloneSelf() const {
    return std::unique_ptr<Node>(new FancyToggleButton(*this));
}

void FancyToggleButton::RemapAfterClone(const engine::ui::CloneMap& map) {
    Button::RemapAfterClone(map);
    ButtonText = Remapped(ButtonText, map);
    _track = Remapped(_track, map);
    _knob = Remapped(_knob, map);
}

void FancyToggleButton::ListenToAnimation() {
    _animator.AddEventListener(
        [this](const engine::AnimationEvent& event) { OnAnimationEvent(event); });
}

void FancyToggleButton::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (ButtonText == nullptr) {
        return;
    }
    if (event.functionName == kShowOnEvent) {
        ButtonText->SetText("On");
    } else if (event.functionName == kShowOffEvent) {
        ButtonText->SetText("Off");
    }
}

void FancyToggleButton::SetValue(bool isOn) {
    // The first value counts even when it is the switch's resting state (off), so the first
    // change the player makes afterwards is heard.
    if (_initialValueSet && isOn == _isOn) {
        return;
    }
    const bool first = !_initialValueSet;
    _initialValueSet = true;
    _isOn = isOn;
    _animator.SetBool(kIsOnParameter, isOn);
    if (first) {
        // The switch starts where the setting is: no slide, the label written at once.
        _animator.Update(kSwitchSeconds);
        // Applied here so that the first value is visible without waiting for an Update.
        ApplyLook();
        return;
    }
    // Only a real change after the first value gets this far.
    _audioPlayer.PlayAudio(isOn ? Sfx_ToggleOff : Sfx_ToggleOn);
}

// A hidden switch keeps its value, and SetValue still works on it, sound included.
void FancyToggleButton::Show(bool show) {
    alpha = show ? 1.0f : 0.0f;
    interactable = show;
    blocksRaycasts = show;
}

void FancyToggleButton::Update(float unscaledDeltaSeconds) {
    // A negative step counts as 0, so the slide is never asked to run backwards.
    _animator.Update(std::max(0.0f, unscaledDeltaSeconds));
    ApplyLook();
}

void FancyToggleButton::ApplyLook() {
    const engine::AnimatorStateInfo state = _animator.GetCurrentStateInfo();
    // The clamp holds the knob at its end if the state's time runs past its length.
    const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    if (state.IsName("On")) {
        _knobPosition = t;
    } else if (state.IsName("Off")) {
        // "Off" runs the same path in reverse: a quarter of the way through, the knob is at 0.75.
        _knobPosition = 1.0f - t;
    } else {
        _knobPosition = _isOn ? 1.0f : 0.0f;
    }
    // The position is worked out before this check, so KnobPosition stays current even without the
    // images.
    if (_track == nullptr || _knob == nullptr) {
        return;
    }
    _track->color = engine::Lerp(kTrackOff, kTrackOn, _knobPosition);
    // With the built sizes the travel is 76 - 32 - 8 = 36, so the knob's left edge goes from 4 to
    // 40, and is at 22 halfway.
    const float travel = kTrackWidth - _knob->sizeDelta.x - 2.0f * kKnobInset;
    _knob->anchoredPosition = {kKnobInset + travel * _knobPosition, 0.0f};
}

}  // namespace VorlApp
