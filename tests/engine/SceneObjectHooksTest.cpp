/*
 * Checks that the enable and disable hooks follow real changes of state only.
 */
#include "engine/SceneObjectHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Probe : engine::SceneObjectHooks {
    std::vector<std::string> calls;
    void OnEnable() override { calls.push_back("enable"); }
    void OnDisable() override { calls.push_back("disable"); }
};

TEST(SceneObjectHooks, EnabledFromTheStartAndHooksRunOncePerChange) {
    Probe probe;
    EXPECT_TRUE(probe.IsEnabled());
    probe.SetEnabled(true);
    probe.SetEnabled(false);
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    // Four calls leave two entries, because setting the current state again runs no hook. Being
    // enabled from the start runs none either.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"disable", "enable"}));
}

}  // namespace
