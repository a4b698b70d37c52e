/*
 * Tests a two-state switch whose value, sound, knob and label change at different moments. The
 * first value shows at once and in silence; a later change sets the value and plays its sound in
 * the call, while the label and the knob wait for Update. The fixture records the requested sounds
 * in a sink instead of playing them. Further tests cover showing, hiding and cloning.
 */
#include "ui/FancyToggleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AudioSink.h"
#include "balancing/AudioEvent.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

class FancyToggleButtonTest : public ::testing::Test {
protected:
    // The sounds and the sink are declared before the toggle, which is given their addresses.
    // Members are destroyed in reverse order, so they outlive it.
    AudioEvent on{"Sfx_ToggleOn", {"toggle_on"}};
    AudioEvent off{"Sfx_ToggleOff", {"toggle_off"}};
    RecordingAudioSink sink;
    FancyToggleButton toggle{"Toggle"};

    void SetUp() override {
        toggle.Sfx_ToggleOn = &on;
        toggle.Sfx_ToggleOff = &off;
        toggle.AudioPlayer().SetSink(&sink);
    }

    // Returns all sounds requested since the start of the test, in order, and checks on the way
    // that each was a one-shot without delay or position.
    std::vector<const AudioEvent*> Played() const {
        std::vector<const AudioEvent*> played;
        for (const auto& r : sink.requests) {
            EXPECT_EQ(r.mode, AudioSink::PlayMode::PlayOneShot);
            EXPECT_FLOAT_EQ(r.delay, 0.0f);
            EXPECT_FALSE(r.position.has_value());
            played.push_back(r.audioEvent);
        }
        return played;
    }
};

TEST_F(FancyToggleButtonTest, TheFirstValueIsSilentAndLaterChangesPlayTheCrossedSound) {
    struct Step {
        const char* what;
        bool value;  // or a Toggle() when `toggle` is set
        bool toggle;
        // The whole history up to this step. The sink is never emptied, so an unchanged value
        // shows as a list that does not grow.
        std::vector<const AudioEvent*> played;
    };
    const std::vector<Step> steps = {
        {"first value, on", true, false, {}},
        {"unchanged", true, false, {}},
        {"turning off plays the on sound", false, false, {&on}},
        {"unchanged again", false, false, {&on}},
        {"turning on plays the off sound", true, false, {&on, &off}},
        {"Toggle flips it", false, true, {&on, &off, &on}},
    };
    // One toggle runs through all steps, since the sound depends on the value before.
    for (const Step& s : steps) {
        if (s.toggle) {
            toggle.Toggle();
        } else {
            toggle.SetValue(s.value);
        }
        // In the Toggle() row `value` is not passed in; it serves as the expected result only.
        EXPECT_EQ(toggle.IsOn(), s.value) << s.what;
        // The animator's parameter changes within the call, before any Update.
        EXPECT_EQ(toggle.Animator().GetBool(FancyToggleButton::kIsOnParameter), s.value) << s.what;
        EXPECT_EQ(Played(), s.played) << s.what;
    }
}

TEST_F(FancyToggleButtonTest, AFirstValueOfOffStillCountsSoTheNextChangeIsHeard) {
    toggle.SetValue(false);
    EXPECT_TRUE(sink.requests.empty());
    // The label proves that a first value of off is really applied and not dropped as "no change".
    EXPECT_EQ(toggle.ButtonText->text, "Off");
    toggle.SetValue(true);
    EXPECT_EQ(Played(), (std::vector<const AudioEvent*>{&off}));
    // Without sounds authored nothing is played, and nothing breaks.
    toggle.Sfx_ToggleOn = nullptr;
    toggle.SetValue(false);
    // Still the one request from the change to on above.
    EXPECT_EQ(sink.requests.size(), 1u);
}

TEST_F(FancyToggleButtonTest, TheSwitchAnimationMovesTheKnobAndWritesTheLabelAsItSetsOff) {
    toggle.ButtonText->SetCustomFormat("Sound: {0}");
    EXPECT_EQ(toggle.ButtonText->text, "") << "nothing shown before the first value";
    toggle.SetValue(true);
    // The first value shows at once: knob on its side, label written.
    EXPECT_FLOAT_EQ(toggle.KnobPosition(), 1.0f);
    EXPECT_EQ(toggle.ButtonText->text, "Sound: On");

    toggle.SetValue(false);
    // The label follows the animation, not the call.
    EXPECT_EQ(toggle.ButtonText->text, "Sound: On");
    // A third of the whole travel, so two frames leave the knob at 2/3 and 1/3 on its way from 1
    // to 0. The label is already written in the first of them.
    const float frame = FancyToggleButton::kSwitchSeconds / 3.0f;
    toggle.Update(frame);
    EXPECT_EQ(toggle.ButtonText->text, "Sound: Off");
    EXPECT_NEAR(toggle.KnobPosition(), 2.0f / 3.0f, 1e-4f);
    toggle.Update(frame);
    EXPECT_NEAR(toggle.KnobPosition(), 1.0f / 3.0f, 1e-4f);
    // Far longer than the animation; the knob has to stop at 0 and not run past it.
    toggle.Update(10.0f);
    EXPECT_FLOAT_EQ(toggle.KnobPosition(), 0.0f);
    // KnobPosition() is only a fraction. The anchored position shows that the knob node itself
    // moves.
    const float knobOff = toggle.Knob()->anchoredPosition.x;
    toggle.SetValue(true);
    toggle.Update(10.0f);
    EXPECT_EQ(toggle.ButtonText->text, "Sound: On");
    EXPECT_GT(toggle.Knob()->anchoredPosition.x, knobOff) << "the knob slid to the on side";
    // The three writes are the first "On", then "Off", then "On". The many frames in between add
    // none.
    EXPECT_EQ(toggle.ButtonText->TextChanges(), 3) << "each change writes the label once";
}

TEST_F(FancyToggleButtonTest, ShowAndHideSetAlphaPressesAndThePointerTogether) {
    // Hiding, showing and hiding again covers both directions on the same toggle.
    for (bool shown : {false, true, false}) {
        toggle.Show(shown);
        EXPECT_FLOAT_EQ(toggle.alpha, shown ? 1.0f : 0.0f);
        EXPECT_EQ(toggle.interactable, shown);
        EXPECT_EQ(toggle.blocksRaycasts, shown);
    }
    toggle.Show(true);
    toggle.Hide();
    EXPECT_FALSE(toggle.interactable);
}

TEST_F(FancyToggleButtonTest, ACloneIsANewSwitchWithItsOwnLabel) {
    toggle.SetValue(true);
    std::unique_ptr<engine::ui::Node> copy = toggle.Clone();
    auto* clone = dynamic_cast<FancyToggleButton*>(copy.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->ButtonText, nullptr);
    EXPECT_NE(clone->ButtonText, toggle.ButtonText);
    EXPECT_EQ(clone->ButtonText->Parent(), clone);
    clone->SetValue(false);
    // Written without any Update, as only a first value is. The clone therefore starts without a
    // value, although the original was already on.
    EXPECT_EQ(clone->ButtonText->text, "Off");
    EXPECT_EQ(toggle.ButtonText->text, "On");
    EXPECT_EQ(sink.requests.size(), 0u) << "the clone's first value is silent too";
}

}  // namespace
}  // namespace VorlApp
