/*
 * Runs the popup flow in a real scene and answers it with pointer presses on drawn views. The
 * scene is built by its registered callback during a runner step, and the screen then hands its
 * views to the scene's switcher. From there the test advances with runner steps instead of the
 * fixture's Frame, so the scene's own controller and ad manager do the work on the shared data.
 * Results are read from that data, the drawn texts and the fade of the view.
 */
#include "ui/PopupScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/DrawList.h"
#include "engine/FrameRunner.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "ui/FancyText.h"
#include "ui/PopupFlowFixture.h"
#include "ui/PopupScene.h"
#include "ui/PopupSwitcher.h"
#include "ui/UINewCardDiscoveredPopup.h"

namespace VorlApp::testing {
namespace {

// The popup flow as the main scene builds it, with the desktop game's views handed to its
// switcher, the pointer on their canvas, on a 60 fps fixed step.
class PopupScreenTest : public PopupFlowFixture {
protected:
    engine::FrameRunner runner{1.0f / 60.0f};
    PopupScene::Parts parts;
    // Points to a component inside the runner's scene, so it is valid only while that scene is
    // loaded.
    PopupScreen* screen = nullptr;
    engine::ui::EventSystem events;

    void SetUp() override {
        PopupFlowFixture::SetUp();
        engine::SceneManager& scenes = runner.Scenes();
        scenes.Registry().Register("Main", [this](engine::Scene& scene) {
            parts = PopupScene::Build(scene, &data, &runner.Wall());
            screen = scene.CreateObject("PopupScreen")->AddComponent<PopupScreen>(data);
        });
        ASSERT_NE(scenes.LoadSceneAsync("Main"), nullptr);
        // The load only takes effect in a step; before it, the parts are empty and the screen is
        // null.
        runner.Step();
        ASSERT_NE(screen, nullptr);
        screen->Attach(*parts.switcher, parts.adManager);
        screen->Canvas().SetScreenSize({540, 960});
        events.AddCanvas(&screen->Canvas());
    }

    // Draws into a fresh list each time, so the result is what the canvas shows now, with nothing
    // left from earlier calls.
    std::vector<std::string> Texts() {
        engine::DrawList list;
        screen->Canvas().Draw(list);
        std::vector<std::string> texts;
        for (const auto& c : list.Commands()) {
            if (c.kind == engine::DrawKind::Text) {
                texts.push_back(c.text);
            }
        }
        return texts;
    }

    void Press(engine::ui::Node& node) {
        // Layout comes first so that the rectangle is up to date. Its centre is in canvas units,
        // and the scale turns it into the screen position the event system expects.
        screen->Canvas().Layout();
        engine::ui::Vec2 at = node.WorldRect().Center() * screen->Canvas().Scale();
        events.PointerDown(0, at);
        events.PointerUp(0, at);
    }
};

TEST_F(PopupScreenTest, TheViewsJoinTheFlowAndAnswerItThroughThePointer) {
    // The cast relies on the popup ids with a view running from 1 to kViews without a gap.
    for (int id = 1; id <= PopupScreen::kViews; ++id) {
        auto popup = static_cast<UI::PopupID>(id);
        EXPECT_EQ(parts.switcher->ViewFor(popup), screen->View(popup)) << id;
    }
    EXPECT_TRUE(Texts().empty()) << "nothing is drawn while no popup is up";

    // A level 2 Jelly on the grid: the new card popup, with the plain "Get" only (this ad
    // manager was never started, so no video is ready).
    SetJellies({2});
    for (int i = 0; i < 3; ++i) {
        runner.Step();
    }
    ASSERT_EQ(Current(), PopupID::JellyLvl);
    auto* view = screen->ViewAs<UINewCardDiscoveredPopup>(PopupID::JellyLvl);
    ASSERT_NE(view, nullptr);
    std::vector<std::string> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 2"), texts.end());
    EXPECT_FALSE(view->Buttons().ad->ActiveInHierarchy());
    EXPECT_TRUE(view->Buttons().noAd->ActiveInHierarchy());

    Press(*view->Buttons().close);
    runner.Step();
    // Raising the highest seen level is what keeps the same Jelly from asking for its popup again.
    EXPECT_EQ(data.player.progression.maxSeenJellyLevel, 2);
    EXPECT_EQ(data.player.currencies.gold, VorlLib::BigInt(800)) << "the single reward";
    EXPECT_EQ(Current(), PopupID::None);
    // The popup fades out before it goes.
    int frames = 0;
    // The data already says that no popup is up while the view is still fading, so the end is read
    // from the switcher. The limit of 120 frames stops the loop if it never becomes idle.
    while (parts.switcher->GetPopupState() != PopupSwitcher::PopupState::Idle && frames < 120) {
        runner.Step();
        ++frames;
        if (frames == 3) {
            EXPECT_LT(view->Root()->alpha, 1.0f);
            EXPECT_GT(view->Root()->alpha, 0.0f);
        }
    }
    // At 60 fps the fade has to last from about 0.17 to under 0.5 seconds. The lower bound also
    // makes sure the alpha check at frame 3 was reached.
    EXPECT_GE(frames, 10);
    EXPECT_LT(frames, 30);
    EXPECT_TRUE(Texts().empty()) << "the popup has gone";
}

}  // namespace
}  // namespace VorlApp::testing
