/*
 * Formats the totals of a run as an ordered list of keys and values. Text joins the list that
 * Lines builds, so both show the same lines in the same order, and IsWallClockKey tells by the key
 * alone which of them may differ between two equal runs.
 */
#include "sim/SimSummary.h"

#include <cstdio>

namespace brume_sim {

namespace {

// The precision is passed through the asterisk: Fixed(12.34, 1) gives "12.3".
std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "prestige 2, session_start 1, video_ad 14", or "none".
std::string EventCounts(const std::map<std::string, int64_t>& counts) {
    // The map iterates in name order, so equal counts give the same text whatever order the events
    // came in.
    std::string text;
    for (const auto& [name, count] : counts) {
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SimSummary::Lines() const {
    // A wall time of 0 gives speed 0 instead of a division by zero; 3600 game seconds in 2 wall
    // seconds give 1800.
    const double speed = wallSeconds > 0.0 ? last.gameSeconds / wallSeconds : 0.0;
    // A line that depends on real time needs "wall" in its key, and other keys must not contain
    // it. The prestiges line counts the auto-player's own gestures, not last.prestiges, which is
    // read from the player's data.
    return {
        {"game seconds", Fixed(last.gameSeconds, 0)},
        {"frames", std::to_string(frames)},
        {"wall seconds", Fixed(wallSeconds, 3)},
        {"game seconds per wall second", Fixed(speed, 0)},
        {"gold", last.gold.ToString()},
        {"bolts", last.bolts.ToString()},
        {"gems", last.gems.ToString()},
        {"stage", std::to_string(last.stage)},
        {"encounter", std::to_string(last.encounter)},
        {"player level", std::to_string(last.playerLevel)},
        {"top jelly level", std::to_string(last.topJellyLevel)},
        {"merges", std::to_string(last.merges)},
        {"cards bought", std::to_string(last.cardsBought)},
        {"quests completed", std::to_string(last.questsCompleted)},
        {"potions used", std::to_string(gestures.heals)},
        {"jellies sent to battle", std::to_string(gestures.fills + gestures.swaps)},
        {"popups answered", std::to_string(gestures.popups)},
        {"prestiges", std::to_string(gestures.prestiges)},
        {"talent upgrades", std::to_string(gestures.talents)},
        {"zaps asked for", std::to_string(gestures.zaps)},
        {"tutorials passed",
         std::to_string(tutorials.passed) + " of " + std::to_string(TutorialTally::kTutorials)},
        {"tutorials not passed", tutorials.NotPassedText()},
        {"advisor lines tapped", std::to_string(gestures.advisorTaps)},
        {"videos watched", std::to_string(videosWatched)},
        {"videos skipped", std::to_string(videosSkipped)},
        {"ad boost minutes", Fixed(adBoostMinutes, 1)},
        {"sounds requested", std::to_string(soundsRequested)},
        {"analytics events", EventCounts(analyticsEvents)},
        {"sessions", std::to_string(sessions)},
        {"seconds away", Fixed(awaySeconds, 0)},
        {"longest plateau in sessions", std::to_string(longestPlateau)},
        {"saves written", std::to_string(savesWritten)},
        {"warnings", std::to_string(warnings)},
        {"errors", std::to_string(errors)},
    };
}

std::string SimSummary::Text() const {
    std::string text;
    for (const auto& [key, value] : Lines()) {
        text += key + ": " + value + "\n";
    }
    return text;
}

bool SimSummary::IsWallClockKey(std::string_view key) {
    // Matches "wall seconds" and "game seconds per wall second".
    return key.find("wall") != std::string_view::npos;
}

}  // namespace brume_sim
