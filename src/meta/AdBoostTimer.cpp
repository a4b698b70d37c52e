/*
 * Turns one stored number, the seconds of boost time left, into lit page segments, a progress bar
 * and running boosts. Segments lie end to end on a single time line, and the seconds left fill
 * them from the first onward. A watched video lifts the seconds to the end of a segment, while
 * play and absence lower them. Lowering them touches neither page nor boosts, so Walk has to
 * follow before either shows the change. Walk and the button check read the page's segments, which
 * must be built first.
 */
#include "meta/AdBoostTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "balancing/AdBoostsBalancing.h"
#include "engine/Log.h"

namespace VorlApp {

namespace {

// The minutes mark where the segment ends on the whole time line, not how long it lasts.
double SegmentEndSeconds(const AdBoostsBalancing::Segment& segment) {
    return static_cast<double>(segment.Minutes) * 60.0;
}

int CountedSegments(const UIAdBoostsPageUIData& page) {
    int n = 0;
    for (const UIAdBoostsPageSegment& segment : page.segments) {
        if (segment.seconds > 0.0f) {
            ++n;
        }
    }
    return n;
}

}  // namespace

void AdBoostTimer::BuildSegments(const AdBoostsBalancing& balancing, UIAdBoostsPageUIData& page) {
    page.segments.clear();
    double previous = 0.0;
    for (const AdBoostsBalancing::Segment& segment : balancing.Segments) {
        UIAdBoostsPageSegment entry;
        entry.boostDefinition = segment.AdBoost;
        const double end = SegmentEndSeconds(segment);
        entry.cumulativeSeconds = static_cast<float>(end);
        // A segment ending before the one before it would have a negative length: it has none.
        entry.seconds = static_cast<float>(std::max(end - previous, 0.0));
        // Keeps the furthest end so far: ends at 10, 5 and 20 minutes give lengths of 600, 0 and
        // 600 seconds.
        previous = std::max(previous, end);
        page.segments.push_back(entry);
    }
}

double AdBoostTimer::TotalSeconds(const AdBoostsBalancing& balancing) {
    double total = 0.0;
    for (const AdBoostsBalancing::Segment& segment : balancing.Segments) {
        total = std::max(total, SegmentEndSeconds(segment));
    }
    return total;
}

// Moves the seconds to a segment's end instead of adding to them. With ends at 10, 30 and 60
// minutes, 0 seconds left becomes 600, 400 becomes 1800 and 700 becomes 3600. Returns false, with
// nothing changed, when no segment has a length.
bool AdBoostTimer::ApplyWatchedVideo(const AdBoostsBalancing& balancing, Ads& ads) {
    // The first three segments, without those of no length (they could never be reached).
    std::vector<const AdBoostsBalancing::Segment*> fill;
    double previous = 0.0;
    for (size_t i = 0; i < balancing.Segments.size() && i < kFilledSegments; ++i) {
        const AdBoostsBalancing::Segment& segment = balancing.Segments[i];
        if (SegmentEndSeconds(segment) > previous) {
            fill.push_back(&segment);
        }
        previous = std::max(previous, SegmentEndSeconds(segment));
    }
    if (fill.empty()) {
        return false;
    }
    const double s0 = SegmentEndSeconds(*fill[0]);
    const double remaining =
        std::isfinite(ads.adBoostActiveSeconds) ? ads.adBoostActiveSeconds : 0.0;
    size_t next = 2;
    if (remaining <= 0.0) {
        next = 0;
    } else if (remaining <= s0) {
        next = 1;
    }
    // With fewer segments, the last there is.
    const AdBoostsBalancing::Segment& chosen = *fill[std::min(next, fill.size() - 1)];
    ads.adBoostActiveSeconds = SegmentEndSeconds(chosen);
    // The boost has to be switched on here, since Walk only switches boosts off.
    if (chosen.AdBoost != nullptr) {
        ads.addBoosts.ApplyBoost(*chosen.AdBoost, chosen.AdBoost->Value);
    }
    return true;
}

// Pours the remaining seconds through the segments in order, each taking at most its own length.
// Every segment with a length owns an equal share of the bar: with lengths 600 and 1200 and 900
// seconds left, the fills are 1 and 0.25, so the bar shows 0.625.
void AdBoostTimer::Walk(Ads& ads, UIAdBoostsPageUIData& page) {
    page.progressBarValue = 0.0f;
    const int counted = CountedSegments(page);
    double r = std::isfinite(ads.adBoostActiveSeconds) ? ads.adBoostActiveSeconds : 0.0;
    for (UIAdBoostsPageSegment& segment : page.segments) {
        // Skipping these avoids a division by zero below, and means the count is at least 1
        // wherever it divides.
        if (!(segment.seconds > 0.0f)) {
            segment.isActive = false;
            continue;
        }
        const double seconds = segment.seconds;
        const double d = std::clamp(r / seconds, 0.0, 1.0);
        const double e = d * seconds;
        segment.isActive = e > kActiveEpsilonSeconds;
        if (!segment.isActive && segment.boostDefinition != nullptr) {
            ads.addBoosts.ApplyBoost(*segment.boostDefinition, 0.0f);
        }
        page.progressBarValue += static_cast<float>(d / counted);
        r -= e;
    }
}

bool AdBoostTimer::CanPressBoostButton(const UIAdBoostsPageUIData& page, const Player& player,
                                       bool videoReady) {
    // A segment of no length is never active, so counting it would keep the button enabled
    // forever.
    const bool someInactive =
        std::any_of(page.segments.begin(), page.segments.end(),
                    [](const UIAdBoostsPageSegment& s) { return s.seconds > 0.0f && !s.isActive; });
    return someInactive && player.HasFeature(Player::UnlockedFeatures::AdBoosts) && videoReady;
}

void AdBoostTimer::RunDown(Ads& ads, double unscaledDeltaSeconds) {
    // A negative step would add boost time, so it is ignored.
    if (!std::isfinite(unscaledDeltaSeconds) || unscaledDeltaSeconds <= 0.0) {
        return;
    }
    ads.adBoostActiveSeconds = std::max(ads.adBoostActiveSeconds - unscaledDeltaSeconds, 0.0);
}

void AdBoostTimer::CountTimeAway(Ads& ads, double elapsedSeconds) {
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds <= 0.0) {
        return;
    }
    ads.adBoostActiveSeconds = std::max(ads.adBoostActiveSeconds - elapsedSeconds, 0.0);
}

bool AdBoostTimer::Sanitize(const AdBoostsBalancing& balancing, Ads& ads,
                            UIAdBoostsPageUIData& page) {
    bool putRight = false;
    const double total = TotalSeconds(balancing);
    double& seconds = ads.adBoostActiveSeconds;
    if (!std::isfinite(seconds) || seconds < 0.0) {
        // Positive infinity becomes the full total; NaN, negative infinity and negative values
        // become 0.
        seconds = std::isinf(seconds) && seconds > 0.0 ? total : 0.0;
        putRight = true;
    } else if (seconds > total) {
        seconds = total;
        putRight = true;
    }
    Ads::AdBoosts& boosts = ads.addBoosts;
    if (!std::isfinite(boosts.autoZapsPerSecond) || boosts.autoZapsPerSecond < 0.0f) {
        boosts.autoZapsPerSecond = 0.0f;
        putRight = true;
    }
    // These are factors, so their neutral value is 1, not 0.
    for (float* multiplier : {&boosts.jellyAttackSpeedMultiplier, &boosts.goldPerCoinMultiplier}) {
        if (!std::isfinite(*multiplier) || *multiplier < 1.0f) {
            *multiplier = 1.0f;
            putRight = true;
        }
    }
    if (putRight) {
        engine::LogWarning(kSanitizedWarning);
    }
    if (page.segments.size() != balancing.Segments.size()) {
        BuildSegments(balancing, page);
    }
    Walk(ads, page);
    // Switches the boosts of active segments back on from the remaining time. It must come after
    // Walk, which decides what is active and passes 0 for the rest.
    for (const UIAdBoostsPageSegment& segment : page.segments) {
        if (segment.isActive && segment.boostDefinition != nullptr) {
            boosts.ApplyBoost(*segment.boostDefinition, segment.boostDefinition->Value);
        }
    }
    return putRight;
}

}  // namespace VorlApp
