#pragma once

#include "core/Player.h"
#include "core/UIData.h"

namespace VorlApp {

struct AdBoostsBalancing;

// The rules of the ad boosts: each rewarded video watched on the boosts page fills the boost
// timer up to the end of the next of its segments (at most the third) and switches that
// segment's boost on; the timer runs down in real time, also while the game is away, and every
// segment the remaining time no longer reaches has its boost switched off. The UI root runs
// these every frame; the page shows the segments they compute.
class AdBoostTimer {
public:
    using Ads = Player::Ads;

    // Only the first segments take part in filling the timer.
    static constexpr int kFilledSegments = 3;
    // Below this many seconds a segment's share of the timer counts as empty.
    static constexpr double kActiveEpsilonSeconds = 0.001;

    // The page's segments, one per balancing segment in order: its own length and its end.
    static void BuildSegments(const AdBoostsBalancing& balancing, UIAdBoostsPageUIData& page);
    // The end of the last segment in seconds (0 without segments): the most the timer holds.
    static double TotalSeconds(const AdBoostsBalancing& balancing);

    // A video watched to its end: the timer goes to the end of segment 0 when empty, of
    // segment 1 from within segment 0, of segment 2 from beyond it (with fewer segments, the
    // last there is), and that segment's boost is switched on. False, and nothing changes,
    // without segments.
    static bool ApplyWatchedVideo(const AdBoostsBalancing& balancing, Ads& ads);

    // Walks the page's segments with the remaining time: which are active, the timer bar's
    // fill (from 0 each frame), and the boosts of the segments no longer reached switched off.
    // Segments of no length are skipped: never active, no share of the bar, boost left alone.
    static void Walk(Ads& ads, UIAdBoostsPageUIData& page);

    // Another video can be watched: some segment is not active, the boosts are unlocked and a
    // video is ready.
    static bool CanPressBoostButton(const UIAdBoostsPageUIData& page, const Player& player,
                                    bool videoReady);

    // The timer runs down by real time, not below 0.
    static void RunDown(Ads& ads, double unscaledDeltaSeconds);
    // Time spent away counts against the timer; a clock set back (negative time) takes nothing.
    static void CountTimeAway(Ads& ads, double elapsedSeconds);

    // Saved boost state the rules cannot use, put right with one warning: a remaining time that
    // is negative or not a number becomes 0, one beyond the last segment that segment's end; a
    // boost value that is not a finite number or out of its range goes back to "off". Then the
    // boosts follow the timer: on for the segments it reaches, off for the others. True when
    // something had to be put right.
    static bool Sanitize(const AdBoostsBalancing& balancing, Ads& ads, UIAdBoostsPageUIData& page);

    static constexpr const char* kSanitizedWarning =
        "AdBoostTimer > the saved ad boosts were out of range and have been put right.";
};

}  // namespace VorlApp
