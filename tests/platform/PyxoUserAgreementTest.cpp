/*
 * Tests the user agreement check, which answers a callback with a bool. The desktop version posts
 * its answer to the dispatcher and accepts one check, so the tests drain the queue to see it. The
 * mock answers inside Check.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PyxoUserAgreementBuilder.h"
#include "platform/PyxoUserAgreementDesktop.h"
#include "platform/PyxoUserAgreementMock.h"

namespace {

using Pyxoworks::MainThreadDispatcher;

struct PyxoUserAgreementTest : ::testing::Test {
    engine::LogCapture log;
    ~PyxoUserAgreementTest() override { MainThreadDispatcher::ResetForTests(); }
};

TEST_F(PyxoUserAgreementTest, TheDesktopAgreesOnceOnTheNextFrameAndRefusesASecondCheck) {
    std::unique_ptr<Pyxoworks::IPyxoUserAgreement> agreement =
        Pyxoworks::PyxoUserAgreementBuilder::Build(3, true);
    std::vector<bool> answers;
    agreement->Check([&](bool accepted) { answers.push_back(accepted); });
    EXPECT_TRUE(answers.empty()) << "the answer comes in a later frame, never inside Check";
    // This callback stores the opposite value, so if it ran, even in place of the first, the final
    // comparison with a single true would fail.
    agreement->Check([&](bool accepted) { answers.push_back(!accepted); });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "PyxoUserAgreement.CheckUserAgreement: called multiple times."));
    MainThreadDispatcher::Instance()->Drain();
    // The second drain would bring out an extra answer that was queued for a later frame.
    MainThreadDispatcher::Instance()->Drain();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(PyxoUserAgreementTest, ACheckWithoutACallbackIsAnErrorAndAsksNothing) {
    Pyxoworks::PyxoUserAgreementDesktop agreement(1, false);
    // A null callback must not use up the single check: the next one is answered and no warning
    // about repeated calls appears.
    agreement.Check(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "PyxoUserAgreement.CheckUserAgreement: invalid parameter: null"));
    // A proper check afterwards is still the first one.
    bool answered = false;
    agreement.Check([&](bool) { answered = true; });
    MainThreadDispatcher::Instance()->Drain();
    EXPECT_TRUE(answered);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(PyxoUserAgreementTest, AnAgreementDroppedBeforeItsAnswerIsNotAnswered) {
    bool answered = false;
    {
        // The inner block destroys the agreement while its answer is still queued, so the queued
        // callback must notice that its owner is gone.
        Pyxoworks::PyxoUserAgreementDesktop agreement(1, false);
        agreement.Check([&](bool) { answered = true; });
    }
    MainThreadDispatcher::Instance()->Drain();
    EXPECT_FALSE(answered);
}

TEST_F(PyxoUserAgreementTest, TheMockLogsAndAgreesAtOnce) {
    Pyxoworks::PyxoUserAgreementMock mock;
    std::vector<bool> answers;
    mock.Check([&](bool accepted) { answers.push_back(accepted); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "[PyxoSDKMock.UserAgreementMock CheckUserAgreement]"));
}

}  // namespace
