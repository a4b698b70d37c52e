/*
 * Checks that LogCapture keeps exact texts by level for as long as it lives, and that the minimum
 * level filters lines before they reach it.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureRecordsExactTextsByLevelAndDetachesOnDestruction) {
    {
        engine::LogCapture log;
        engine::LogWarning("first");
        engine::LogError("second");
        engine::LogWarning("third");
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
                  (std::vector<std::string>{"first", "third"}));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "second"));
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "second"));
    }
    engine::LogCapture later;
    EXPECT_EQ(later.Records().size(), 0u);
}

TEST(Log, LinesBelowTheMinimumLevelAreDropped) {
    engine::LogCapture log;
    engine::LogDebug("hidden");
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    engine::LogDebug("shown");
    // The level is set without any object and would outlast this test, so it goes back to Info for
    // the tests that follow.
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    EXPECT_EQ(log.Texts(engine::LogLevel::Debug), (std::vector<std::string>{"shown"}));
}

}  // namespace
