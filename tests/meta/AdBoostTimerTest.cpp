/*
 * Plays the ad boost timer through scripted videos, waits, absences and saved values and checks
 * the time left, the boosts that are on and the progress bar. A Boosts object owns the
 * definitions, the balancing, the player's ad record and the page. A video changes the remaining
 * seconds, RunDown takes time off them, and Walk turns them into the boosts and the bar. So Walk
 * has to run after a change before the boosts or the bar are read. The segments come from
 * BuildSegments once, in the constructor, and the other calls work on them.
 */
#include "meta/AdBoostTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "balancing/AdBoostsBalancing.h"
#include "engine/Log.h"

namespace VorlApp {
namespace {

using Type = AdBoostDefinition::Type;

// Segments ending at the given minutes with the three shipped kinds of boost, in order (a
// fourth segment has no boost of its own).
struct Boosts {
    AdBoostDefinition autoZap{"AutoZap", Type::AutoZap, "", "Auto Zap", "", 1.0f};
    AdBoostDefinition speed{"Speed", Type::JellySpeed, "", "Jelly Rush", "", 1.5f};
    AdBoostDefinition gold{"Gold", Type::GoldPerCoinLoot, "", "Gold Rain", "", 2.0f};
    // Its segments hold the addresses of the three definitions above, so a copied Boosts would
    // still point into the object it was copied from.
    AdBoostsBalancing balancing;
    Player::Ads ads;
    UIAdBoostsPageUIData page;

    explicit Boosts(std::vector<int> minutes) {
        const AdBoostDefinition* kinds[] = {&autoZap, &speed, &gold};
        for (size_t i = 0; i < minutes.size(); ++i) {
            // The minutes are end points counted from zero, not lengths: 5, 15 and 30 make
            // segments of 5, 10 and 15 minutes.
            balancing.Segments.push_back({i < 3 ? kinds[i] : nullptr, minutes[i]});
        }
        AdBoostTimer::BuildSegments(balancing, page);
    }
    void Watch() {
        AdBoostTimer::ApplyWatchedVideo(balancing, ads);
        AdBoostTimer::Walk(ads, page);
    }
    // Frames of one second, as the UI root runs them.
    void Wait(double minutes) {
        // The cast cuts off a part of a second, and Wait(0) runs no frame at all, which leaves
        // just the closing Walk.
        for (int s = 0; s < static_cast<int>(minutes * 60.0); ++s) {
            AdBoostTimer::Walk(ads, page);
            AdBoostTimer::RunDown(ads, 1.0);
        }
        // The loop walks before it runs down, so without this the boosts and the bar would still
        // show the time before the last second.
        AdBoostTimer::Walk(ads, page);
    }
    double Minutes() const { return ads.adBoostActiveSeconds / 60.0; }
    // Which boosts are on: auto Zap, Jelly speed, gold.
    std::vector<bool> On() const {
        const auto& b = ads.addBoosts;
        // No boost means 0 for the auto Zaps and 1 for the two multipliers, hence the different
        // limits.
        return {b.autoZapsPerSecond > 0.0f, b.jellyAttackSpeedMultiplier > 1.0f,
                b.goldPerCoinMultiplier > 1.0f};
    }
};

// One step of a script and what must hold after it; a Watch ignores the minutes.
struct Move {
    enum Kind { Watch, Wait } kind;
    double minutes;  // of waiting
    double remainingMinutes;
    std::vector<bool> on;
};

// Runs one script on a fresh timer. The moves build on each other, so an expected time follows
// from all the moves before it; the step number in the trace tells which one failed.
void Play(const char* name, std::vector<int> segments, const std::vector<Move>& moves) {
    SCOPED_TRACE(name);
    Boosts b(std::move(segments));
    int step = 0;
    for (const Move& m : moves) {
        SCOPED_TRACE(step++);
        if (m.kind == Move::Watch) {
            b.Watch();
        } else {
            b.Wait(m.minutes);
        }
        EXPECT_NEAR(b.Minutes(), m.remainingMinutes, 1e-9);
        EXPECT_EQ(b.On(), m.on);
        EXPECT_GE(b.page.progressBarValue, 0.0f);
        // The bar is computed in float, so a full one may lie a rounding error above 1.
        EXPECT_LE(b.page.progressBarValue, 1.0f + 1e-6f);
    }
}

TEST(AdBoostTimer, EachVideoFillsTheTimerToTheNextSegmentAndTheBoostsFollowIt) {
    using M = Move;
    // The time left picks the target: none fills to 5, up to and including 5 fills to 15, and
    // above 5 fills to 30. For example 5 - 2 = 3 goes to 15, then 15 - 4 = 11 goes to 30.
    Play("segments at 5, 15 and 30 minutes", {5, 15, 30},
         {
             {M::Watch, 0, 5, {true, false, false}},
             {M::Wait, 2, 3, {true, false, false}},
             {M::Watch, 0, 15, {true, true, false}},
             {M::Wait, 10, 5, {true, false, false}},  // only boost 1 is still on
             {M::Watch, 0, 15, {true, true, false}},  // at the end of segment 1 exactly
             {M::Wait, 4, 11, {true, true, false}},
             {M::Watch, 0, 30, {true, true, true}},  // anywhere beyond segment 1
             {M::Watch, 0, 30, {true, true, true}},  // full: stays full
             {M::Wait, 30, 0, {false, false, false}},
             {M::Watch, 0, 5, {true, false, false}},
         });
    // The same rule with other lengths: 20 left lies within the first 30 and fills to 60, and 45
    // left lies beyond it and fills to 90.
    Play("segments of 30, 60 and 90 minutes", {30, 60, 90},
         {
             {M::Watch, 0, 30, {true, false, false}},
             {M::Wait, 10, 20, {true, false, false}},
             {M::Watch, 0, 60, {true, true, false}},
             {M::Wait, 15, 45, {true, true, false}},
             {M::Watch, 0, 90, {true, true, true}},
             {M::Watch, 0, 90, {true, true, true}},
         });
    Play("one segment: every video fills it", {5},
         {
             {M::Watch, 0, 5, {true, false, false}},
             {M::Wait, 1, 4, {true, false, false}},
             {M::Watch, 0, 5, {true, false, false}},
         });
    Play("two segments: beyond the first, the last there is", {5, 15},
         {
             {M::Watch, 0, 5, {true, false, false}},
             {M::Watch, 0, 15, {true, true, false}},
             {M::Watch, 0, 15, {true, true, false}},
         });
    // The last video leaves 30 minutes and not 60, so the third segment's end is the most that
    // videos can reach.
    Play("a fourth segment takes no part in filling", {5, 15, 30, 60},
         {
             {M::Watch, 0, 5, {true, false, false}},
             {M::Watch, 0, 15, {true, true, false}},
             {M::Watch, 0, 30, {true, true, true}},
             {M::Watch, 0, 30, {true, true, true}},
         });
}

TEST(AdBoostTimer, TheBarShowsTheRemainingTimeEveryFrameAndNotASum) {
    Boosts b({5, 15, 30});
    b.Watch();
    for (int frame = 0; frame < 120; ++frame) {
        // No time runs down here, so 120 walks must give the same bar as one; adding to the
        // previous value would push it past a third.
        AdBoostTimer::Walk(b.ads, b.page);
    }
    // 5 of the first 5 minutes, nothing of the two others.
    EXPECT_NEAR(b.page.progressBarValue, 1.0f / 3.0f, 1e-6f);
    // These two videos take the timer from 5 to 15 and then to 30 minutes, where all three
    // segments are full.
    b.Watch();
    b.Watch();
    AdBoostTimer::Walk(b.ads, b.page);
    EXPECT_NEAR(b.page.progressBarValue, 1.0f, 1e-6f);
}

TEST(AdBoostTimer, ASegmentOfNoLengthIsSkipped) {
    // The second segment starts and ends at 5 minutes, so it has a length of zero, and dividing by
    // that length would make the bar infinite or not a number.
    Boosts b({5, 5, 30});
    ASSERT_EQ(b.page.segments[1].seconds, 0.0f);
    b.Watch();
    b.Wait(1);
    EXPECT_TRUE(std::isfinite(b.page.progressBarValue));
    // The two segments with a length share the bar in halves. With 4 of 5 minutes left in the
    // first, that is 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(b.page.progressBarValue, 0.5f * 4.0f / 5.0f, 1e-6f);
    EXPECT_FALSE(b.page.segments[1].isActive);
    b.Watch();  // within the first: the next segment with a length, the third
    EXPECT_NEAR(b.Minutes(), 30.0, 1e-9);
    EXPECT_EQ(b.On(), (std::vector<bool>{true, false, true}));
    b.Watch();
    // Only walks once, so that the bar and the segments' active flags show the full timer before
    // they are checked.
    b.Wait(0);
    EXPECT_NEAR(b.Minutes(), 30.0, 1e-9);
    EXPECT_NEAR(b.page.progressBarValue, 1.0f, 1e-6f);
    Player player;
    player.unlockedFeatures = Player::UnlockedFeatures::AdBoosts;
    // With 30 minutes left the first and third segments are active. The empty one is the only
    // inactive segment, and it must not keep the button open.
    EXPECT_FALSE(AdBoostTimer::CanPressBoostButton(b.page, player, true))
        << "a segment of no length is never waiting for a video";
}

TEST(AdBoostTimer, NoSegmentsNoTimer) {
    Boosts b({});
    EXPECT_FALSE(AdBoostTimer::ApplyWatchedVideo(b.balancing, b.ads));
    AdBoostTimer::Walk(b.ads, b.page);
    EXPECT_EQ(b.ads.adBoostActiveSeconds, 0.0);
    // With no segments there is nothing to divide the bar by; it must read 0 and not become not a
    // number.
    EXPECT_EQ(b.page.progressBarValue, 0.0f);
}

// The first row meets all three conditions and each later row fails one of them. Three videos fill
// 5, 15 and 30 minutes, which leaves no segment inactive.
TEST(AdBoostTimer, TheButtonNeedsAnInactiveSegmentTheFeatureAndAVideo) {
    struct Case {
        const char* name;
        int watched;
        bool unlocked;
        bool videoReady;
        bool canPress;
    } cases[] = {
        {"all there", 0, true, true, true},
        {"every segment active", 3, true, true, false},
        {"ad boosts locked", 0, false, true, false},
        {"no video ready", 1, true, false, false},
    };
    for (const Case& c : cases) {
        Boosts b({5, 15, 30});
        for (int i = 0; i < c.watched; ++i) {
            b.Watch();
        }
        // Needed for the rows with no video watched, where nothing has walked the page yet.
        AdBoostTimer::Walk(b.ads, b.page);
        Player player;
        player.unlockedFeatures =
            c.unlocked ? Player::UnlockedFeatures::AdBoosts : Player::UnlockedFeatures::None;
        EXPECT_EQ(AdBoostTimer::CanPressBoostButton(b.page, player, c.videoReady), c.canPress)
            << c.name;
    }
}

TEST(AdBoostTimer, TimeAwayCountsAgainstTheTimerButAClockSetBackTakesNothing) {
    struct Case {
        // In seconds, unlike the remaining time next to it.
        double away;
        double remainingMinutes;
    } cases[] = {{60, 14}, {-3600, 15}, {std::numeric_limits<double>::quiet_NaN(), 15}, {86400, 0}};
    for (const Case& c : cases) {
        Boosts b({5, 15, 30});
        // Two videos give 15 minutes. An absence of 60 seconds leaves 14, a whole day stops at 0
        // instead of going negative, and a negative or undefined absence changes nothing.
        b.Watch();
        b.Watch();
        AdBoostTimer::CountTimeAway(b.ads, c.away);
        EXPECT_NEAR(b.Minutes(), c.remainingMinutes, 1e-9) << c.away;
    }
}

TEST(AdBoostTimer, SavedBoostsOutOfRangeArePutRightWithOneWarning) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        double seconds;
        // Auto Zaps first, then the Jelly speed and gold multipliers, as the first row shows: 600
        // seconds is 10 minutes, which lies in the second segment, so Zap and speed are on.
        Player::Ads::AdBoosts boosts;
        double expectedSeconds;
        // Follows from the repaired time, not from the saved boosts. At 200 seconds only the first
        // segment is active, so Zap comes back from the data while gold falls back to none.
        std::vector<bool> on;
        bool warned;
    } cases[] = {
        {"sound", 600, {1.0f, 1.5f, 1.0f}, 600, {true, true, false}, false},
        {"negative time", -50, {1.0f, 1.0f, 1.0f}, 0, {false, false, false}, true},
        {"time not a number", nan, {0.0f, 1.0f, 1.0f}, 0, {false, false, false}, true},
        {"beyond every segment", 1e9, {0.0f, 1.0f, 1.0f}, 1800, {true, true, true}, true},
        {"boost not a number", 200, {fnan, 1.0f, fnan}, 200, {true, false, false}, true},
        {"multiplier below 1", 0, {-2.0f, 0.25f, 1.0f}, 0, {false, false, false}, true},
        // An active segment whose boost the save lost gets it back from the data, silently.
        {"boost missing for an active segment",
         1000,
         {1.0f, 1.0f, 1.0f},
         1000,
         {true, true, true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boosts b({5, 15, 30});
        b.ads.adBoostActiveSeconds = c.seconds;
        b.ads.addBoosts = c.boosts;
        // Has to exist before Sanitize runs, or the warning would go uncaught.
        engine::LogCapture log;
        EXPECT_EQ(AdBoostTimer::Sanitize(b.balancing, b.ads, b.page), c.warned);
        EXPECT_NEAR(b.ads.adBoostActiveSeconds, c.expectedSeconds, 1e-9);
        EXPECT_EQ(b.On(), c.on);
        // Compares the whole list, so a second warning fails too, even in the row where two boosts
        // are not numbers.
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
                  c.warned ? std::vector<std::string>{AdBoostTimer::kSanitizedWarning}
                           : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace VorlApp
