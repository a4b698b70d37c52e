/*
 * Tests how tracking permission answers reach their callers. Raw platform numbers are first mapped
 * to a status, then the three queries are run against the desktop behaviour and against the mock.
 * The desktop sends its answers through the main thread dispatcher, so they need a Drain, while
 * the mock calls back before the query returns. The chosen implementation and the dispatcher are
 * both static, which is why the fixture restores them.
 */
#include "platform/PyxoAttManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PyxoAttManagerMock.h"

namespace {

using Pyxoworks::MainThreadDispatcher;
using Pyxoworks::PyxoAttAuthorizationStatus;
using Pyxoworks::PyxoAttManager;

struct PyxoAttManagerTest : ::testing::Test {
    engine::LogCapture log;
    ~PyxoAttManagerTest() override {
        // Passing null takes out the mock one test installs, so that the others meet the desktop
        // answers again.
        PyxoAttManager::SetImplementation(nullptr);
        MainThreadDispatcher::ResetForTests();
    }
};

TEST_F(PyxoAttManagerTest, PlatformValuesOutsideTheFourAreRestrictedWithAWarning) {
    struct Case {
        uint32_t value;
        PyxoAttAuthorizationStatus status;
        bool warned;
    };
    // 1 and 7 both end as Restricted, and only the warning tells them apart. 4294967295 is the
    // largest uint32_t, which is what -1 becomes when converted.
    const Case cases[] = {
        {0, PyxoAttAuthorizationStatus::NotDetermined, false},
        {1, PyxoAttAuthorizationStatus::Restricted, false},
        {2, PyxoAttAuthorizationStatus::Denied, false},
        {3, PyxoAttAuthorizationStatus::Authorized, false},
        {7, PyxoAttAuthorizationStatus::Restricted, true},
        {4294967295u, PyxoAttAuthorizationStatus::Restricted, true},
    };
    for (const Case& c : cases) {
        // The capture collects over the whole test, so it is emptied to count the warnings of this
        // case alone.
        log.Clear();
        EXPECT_EQ(Pyxoworks::AttStatusFromPlatform(c.value), c.status) << c.value;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u) << c.value;
    }
    log.Clear();
    Pyxoworks::AttStatusFromPlatform(7);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "PyxoAttManagerAndroid.GetTrackingAuthorizationStatus received invalid status 7."));
}

TEST_F(PyxoAttManagerTest, TheDesktopAnswersEveryQueryAuthorizedOnTheNextFrame) {
    std::vector<PyxoAttAuthorizationStatus> answers;
    auto keep = [&](PyxoAttAuthorizationStatus status) { answers.push_back(status); };
    // No dispatcher has been requested by this test yet, so the queries must see to it that one
    // exists, or their answers would be dropped.
    PyxoAttManager::GetTrackingAuthorizationStatus(keep);
    PyxoAttManager::ShowTrackingRestrictedAlert(keep);
    PyxoAttManager::RequestTrackingAuthorization(keep);
    EXPECT_TRUE(answers.empty());
    MainThreadDispatcher::Instance()->Drain();
    EXPECT_EQ(answers,
              std::vector<PyxoAttAuthorizationStatus>(3, PyxoAttAuthorizationStatus::Authorized));
}

TEST_F(PyxoAttManagerTest, TheMockLogsEachQueryAndAnswersNotDetermined) {
    PyxoAttManager::SetImplementation(std::make_unique<Pyxoworks::PyxoAttManagerMock>());
    std::vector<PyxoAttAuthorizationStatus> answers;
    auto keep = [&](PyxoAttAuthorizationStatus status) { answers.push_back(status); };
    PyxoAttManager::GetTrackingAuthorizationStatus(keep);
    PyxoAttManager::ShowTrackingRestrictedAlert(keep);
    PyxoAttManager::RequestTrackingAuthorization(keep);
    EXPECT_EQ(answers, std::vector<PyxoAttAuthorizationStatus>(
                           3, PyxoAttAuthorizationStatus::NotDetermined));
    // The texts are compared whole and in call order. The second one orders its words differently
    // from the method that logs it.
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"[PyxoAttManagerMock GetTrackingAuthorizationStatus]",
                                        "[PyxoAttManagerMock ShowRestrictedTrackingAlert]",
                                        "[PyxoAttManagerMock RequestTrackingAuthorization]"}));
}

}  // namespace
