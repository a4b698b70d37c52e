#include "sim/SessionLog.h"

#include <gtest/gtest.h>

#include "core/GameData.h"

namespace {

using brume_sim::SessionLog;

// A run without balancing: what counts as new is the stage and the Jelly level.
TEST(SessionLog, NamesEveryStretchOfTwoOrMoreSessionsWithoutAnythingNew) {
    VorlApp::GameData data;
    auto& player = data.player;
    player.mergeGrid.spawnSlots.resize(1);
    player.mergeGrid.spawnSlots[0].content = VorlApp::Player::MergeGrid::ContentType::Jelly;
    // Per session: the stage and the Jelly level reached. Session 1 sets the bests; 2 and 3 are
    // behind them (a climb back), 4 passes the stage, 5 stands still alone, 6 brings a Jelly
    // level, 7 to 9 stand still again and the run ends in that plateau.
    struct Session {
        int stage;
        int jelly;
    };
    const Session sessions[] = {{10, 5}, {4, 3}, {9, 5}, {11, 5}, {11, 5},
                                {6, 6},  {8, 6}, {9, 6}, {11, 6}};
    SessionLog log;
    double seconds = 0.0;
    // The run begins at stage 1 with no Jelly.
    log.Frame(data, seconds);
    for (const Session& s : sessions) {
        player.battle.stage.stageIndex = s.stage - 1;
        player.mergeGrid.spawnSlots[0].level = s.jelly;
        seconds += 1200.0;
        log.Frame(data, seconds);
        log.EndSession(data, seconds);
    }
    ASSERT_EQ(log.SessionLines().size(), 9u);
    EXPECT_EQ(log.LongestPlateau(), 3);
    EXPECT_EQ(log.CurrentPlateau(), 3);
    const std::string text = log.Text();
    EXPECT_NE(text.find("plateau: sessions 2-3 (day 1-1), stage 9 (best 10), best jelly level 5"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("plateau: sessions 7-9 (day 1-1), stage 11 (best 11), best jelly level 6"),
              std::string::npos)
        << text;
    // A single session without anything new is no plateau line.
    EXPECT_EQ(text.find("plateau: sessions 5-5"), std::string::npos) << text;
}

}  // namespace
