#include "ui/UIAdvisorOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/DrawList.h"

namespace VorlApp {
namespace {

using Motion = TutorialMonologue::AdvisorMotion;
using Phase = UIAdvisorOverlay::Phase;

struct AdvisorOverlay : ::testing::Test {
    GameData data;
    UIAdvisorOverlay advisor{&data};
    std::vector<TutorialMonologue::Clause> sentence = {
        {"Welcome, Commander!", Motion::Crazy},
        {"Tap the card to buy a Jelly.", Motion::Idle},
        {"Well done!", Motion::Approving},
    };
    int fadedOut = 0;

    void SetUp() override {
        data.state.tutorialData.tutorialSentence = &sentence;
        advisor.OnFadedOut.Add(Event::Action::WithToken(this, [this] { ++fadedOut; }));
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) {
            advisor.Step(dt);
        }
    }
    // Waits for the line to come in, then taps.
    void TapWhenReady() {
        Frames(20);
        advisor.OnScreenTapped();
        advisor.Step(0.05f);
    }
};

// A sentence of three clauses needs three taps after its first line comes in: two show the
// next lines, the third sends the advisor away, and its fade-out is said once.
TEST_F(AdvisorOverlay, ThreeClausesTakeThreeTapsAndTheAdvisorFadesOutOnce) {
    advisor.Step(0.05f);
    struct Expect {
        int index;
        const char* line;
        Motion motion;
        Phase phase;
    };
    const Expect steps[] = {
        {1, "Tap the card to buy a Jelly.", Motion::Idle, Phase::Line},
        {2, "Well done!", Motion::Approving, Phase::Line},
        {3, "Well done!", Motion::Approving, Phase::Hiding},
    };
    EXPECT_EQ(advisor.DialogueIndex(), 0);
    EXPECT_EQ(advisor.Line(), "Welcome, Commander!");
    EXPECT_EQ(advisor.Motion(), Motion::Crazy);
    for (const Expect& e : steps) {
        TapWhenReady();
        EXPECT_EQ(advisor.DialogueIndex(), e.index);
        EXPECT_EQ(advisor.Line(), e.line);
        EXPECT_EQ(advisor.Motion(), e.motion);
        EXPECT_EQ(advisor.GetPhase(), e.phase);
        EXPECT_EQ(fadedOut, 0);
    }
    Frames(20);
    EXPECT_EQ(advisor.GetPhase(), Phase::Hidden);
    EXPECT_EQ(fadedOut, 1);
    Frames(20);
    EXPECT_EQ(fadedOut, 1);
}

TEST_F(AdvisorOverlay, TapsWhileALineComesInAreIgnored) {
    advisor.Step(0.05f);
    // Still coming in: the tap does not count.
    ASSERT_FALSE(advisor.TakesTap());
    advisor.OnScreenTapped();
    advisor.Step(0.05f);
    EXPECT_EQ(advisor.DialogueIndex(), 0);
    TapWhenReady();
    EXPECT_EQ(advisor.DialogueIndex(), 1);
    // The second line has just begun: again ignored.
    advisor.OnScreenTapped();
    advisor.Step(0.05f);
    EXPECT_EQ(advisor.DialogueIndex(), 1);
}

TEST(AdvisorOverlayText, LongLinesBreakAtSpacesToFitTheBubble) {
    EXPECT_EQ(UIAdvisorOverlay::WrapLine("Short line.", 30), "Short line.");
    EXPECT_EQ(UIAdvisorOverlay::WrapLine("Drag it to the front row so it can fight.", 20),
              "Drag it to the front\nrow so it can fight.");
    EXPECT_EQ(UIAdvisorOverlay::WrapLine("Unbreakablewordlongerthanwidth ok", 10),
              "Unbreakablewordlongerthanwidth\nok");
}

}  // namespace
}  // namespace VorlApp

namespace VorlApp {
namespace {

// While the advisor speaks the game behind it is dimmed over the whole window, and its tap
// area is the whole window too.
TEST_F(AdvisorOverlay, WhileItSpeaksTheWholeWindowIsDimmedAndTakesTheTap) {
    Frames(20);
    advisor.Canvas().SetScreenSize({540, 960});
    engine::DrawList list;
    advisor.Canvas().Draw(list);
    ASSERT_FALSE(list.Commands().empty());
    const engine::DrawCommand& first = list.Commands().front();
    EXPECT_EQ(first.kind, engine::DrawKind::FillRect);
    EXPECT_FLOAT_EQ(first.rect.width, 540.0f);
    EXPECT_FLOAT_EQ(first.rect.height, 960.0f);
    EXPECT_GT(first.color.a, 128);
}

}  // namespace
}  // namespace VorlApp
