#include "ui/UIAdBoost.h"

#include <gtest/gtest.h>

#include "engine/ui/Node.h"
#include "ui/UIBurst.h"

namespace VorlApp {
namespace {

TEST(UIAdBoost, ABoostThatStartsToRunBurstsOnceButTheFirstStateThePageSetsOnlyShows) {
    struct Step {
        bool active;
        bool burst;
    };
    const Step steps[] = {
        {false, false},  // the page's first fill
        {true, true},    // the boost starts to run
        {true, false},   // and goes on running
        {false, false},  // its time is over
        {true, true},    // a new video starts it again
    };
    engine::ui::Node parent;
    UIAdBoost boost;
    boost.Build(parent, "Boost", 0.0f, 64.0f);
    for (const Step& s : steps) {
        boost.SetActive(s.active);
        EXPECT_EQ(boost.IsActive(), s.active);
        EXPECT_EQ(boost.UnlockBurst()->IsPlaying(), s.burst) << s.active;
        boost.Update(1.0f);
        EXPECT_FALSE(boost.UnlockBurst()->IsPlaying());
    }
    // A page opened while the boost already runs shows it running, without a burst.
    UIAdBoost running;
    running.Build(parent, "Running", 0.0f, 64.0f);
    running.SetActive(true);
    EXPECT_FALSE(running.UnlockBurst()->IsPlaying());
}

}  // namespace
}  // namespace VorlApp
