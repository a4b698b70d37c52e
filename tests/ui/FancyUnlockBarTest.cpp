/*
 * Tests a bar with an icon that lights up when the progress is complete. SetProgress hands the
 * progress to the bar, and as long as the bar is shown, the icon waits until the bar has visibly
 * arrived at full. With the bar hidden the icon follows the progress directly.
 */
#include "ui/FancyUnlockBar.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "ui/FancyBar.h"

namespace VorlApp {
namespace {

TEST(FancyUnlockBar, TheIconLightsWhenTheBarArrivesOrAtOnceWithoutABar) {
    struct Step {
        const char* what;
        int action;  // 0: SetProgress(value), 1: ShowBar(value > 0), 2: Update(value)
        // Its meaning depends on the action: a progress, a flag where above 0 means shown, or a
        // frame time.
        float value;
        bool active;  // icon after the step
    };
    // At speed 2 a frame of 0.125 moves the bar by 0.25, so from 0.5 the two short frames reach
    // 0.75 and then 1.0, and only the second lights the icon. Each step builds on the state left
    // by the one before, so their order matters.
    const Step steps[] = {
        {"half way", 0, 0.5f, false},
        {"the bar moves half way", 2, 1.0f, false},
        {"full target: the icon waits for the bar", 0, 1.0f, false},
        {"on the way", 2, 0.125f, false},
        {"arrived", 2, 0.125f, true},
        {"below full again: dark at once", 0, 0.9f, false},
        {"hidden bar", 1, 0.0f, false},
        {"full with a hidden bar: at once", 0, 1.0f, true},
        {"below full with a hidden bar: dark", 0, 0.2f, false},
        {"a hidden bar keeps moving, the icon dark", 2, 10.0f, false},
        {"shown again below full: dark", 1, 1.0f, false},
    };
    FancyUnlockBar unlock;
    unlock.Bar->growSpeed = 2.0f;
    unlock.Bar->cutawaySpeed = 2.0f;
    for (const Step& s : steps) {
        switch (s.action) {
            case 0:
                unlock.SetProgress(s.value);
                break;
            case 1:
                unlock.ShowBar(s.value > 0.0f);
                break;
            default:
                unlock.Update(s.value);
        }
        EXPECT_EQ(unlock.Icon->sprite, s.active ? unlock.ActiveIcon : unlock.InactiveIcon)
            << s.what;
    }
    // The steps end with the bar shown and below full. This checks that the icon can light again
    // after the bar has been hidden and brought back.
    unlock.SetProgress(1.0f);
    unlock.Update(10.0f);
    EXPECT_EQ(unlock.Icon->sprite, unlock.ActiveIcon);
}

TEST(FancyUnlockBar, ShowBarShowsOrHidesTheBarAndRemembersIt) {
    FancyUnlockBar unlock;
    EXPECT_TRUE(unlock.IsBarShown());
    unlock.HideBar();
    EXPECT_FALSE(unlock.IsBarShown());
    EXPECT_FLOAT_EQ(unlock.Bar->alpha, 0.0f);
    unlock.ShowBar(true);
    EXPECT_TRUE(unlock.IsBarShown());
    EXPECT_FLOAT_EQ(unlock.Bar->alpha, 1.0f);
    // The progress goes to the bar, which animates.
    unlock.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(unlock.Bar->Value(), 0.5f);
    // No Update has run, so the bar still shows 0 while its target is already 0.5.
    EXPECT_FLOAT_EQ(unlock.Bar->GetLerpValue(), 0.0f);
}

}  // namespace
}  // namespace VorlApp
