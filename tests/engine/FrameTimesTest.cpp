/*
 * Checks two measurements from tables of cases: the summary of a run's frame times, and the peak
 * resident memory found in the text of a process status. Frame times go in one by one through Add
 * and come out through Summarize, while the status parser takes plain text and so needs no live
 * process.
 */
#include "engine/FrameTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/PeakMemory.h"

namespace {

// The percentile is the sample at rank 0.95 * n, rounded up: three times give 2.85, so rank 3 and
// 30; the two usable times of the last case give 1.9, so rank 2 and 12.
TEST(FrameTimes, SummaryGivesMeanNearestRank95thPercentileAndWorst) {
    struct Case {
        std::vector<double> times;
        double mean, p95, worst;
    } cases[] = {
        {{}, 0.0, 0.0, 0.0},
        {{16.0}, 16.0, 16.0, 16.0},
        // Twenty frames: the 19th smallest is the 95th percentile, the hitch is only the worst.
        {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 12, 50},
         12.1,
         12.0,
         50.0},
        // Order does not matter.
        {{30, 10, 20}, 20.0, 30.0, 30.0},
        // Times a clock cannot give are left out.
        {{8, -1, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          12},
         10.0,
         12.0,
         12.0},
    };
    for (const Case& c : cases) {
        engine::FrameTimes times;
        for (double t : c.times) {
            times.Add(t);
        }
        const engine::FrameTimes::Summary s = times.Summarize();
        EXPECT_NEAR(s.meanMs, c.mean, 1e-9) << c.times.size();
        EXPECT_DOUBLE_EQ(s.p95Ms, c.p95) << c.times.size();
        EXPECT_DOUBLE_EQ(s.worstMs, c.worst) << c.times.size();
    }
}

// 51200 kB / 1024 is 50 MiB. The name must begin its line, and a missing or overflowing number
// gives no value, not zero.
TEST(PeakMemory, ReadsTheHighWaterMarkOfAProcessStatus) {
    struct Case {
        const char* status;
        std::optional<double> mib;
    } cases[] = {
        {"Name:\tbrume\nVmPeak:\t  999999 kB\nVmHWM:\t   51200 kB\nVmRSS:\t 40000 kB\n", 50.0},
        {"VmHWM:\t1024 kB\n", 1.0},
        {"Name:\tbrume\nVmRSS:\t 40000 kB\n", std::nullopt},
        {"XVmHWM:\t1024 kB\n", std::nullopt},
        {"VmHWM:\t kB\n", std::nullopt},
        {"VmHWM:\t99999999999999999999 kB\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::PeakResidentFromStatus(c.status), c.mib) << c.status;
    }
#ifdef __linux__
    const std::optional<double> own = engine::PeakResidentMebibytes();
    ASSERT_TRUE(own.has_value());
    EXPECT_GT(*own, 0.0);
#endif
}

}  // namespace
