/*
 * Plays the bonus video from the new card popup and checks what the player is paid when it is
 * watched, closed early or clicked around. SetUp builds the popup flow and the video screen in one
 * scene and gives the screen the ad manager's own service, so a click on the popup's ad button
 * reaches the video and its outcome returns to the popup. Tests drive this with Click and Seconds,
 * then read the player's data and the drawn texts.
 */
#include "ui/BonusVideoScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/FrameRunner.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "platform/DesktopRewardedAdService.h"
#include "ui/FancyText.h"
#include "ui/PopupFlowFixture.h"
#include "ui/PopupPanel.h"
#include "ui/PopupScene.h"
#include "ui/PopupScreen.h"
#include "ui/PopupSwitcher.h"
#include "ui/UINewCardDiscoveredPopup.h"

namespace VorlApp::testing {
namespace {

// The popup flow as the main scene builds it, with its desktop ad manager started, the popup
// views and the bonus video over them, and the pointer on both canvases, at 60 frames a second.
class BonusVideoScreenTest : public PopupFlowFixture {
protected:
    engine::FrameRunner runner{1.0f / 60.0f};
    PopupScene::Parts parts;
    PopupScreen* popups = nullptr;
    BonusVideoScreen* video = nullptr;
    engine::ui::EventSystem events;

    void SetUp() override {
        PopupFlowFixture::SetUp();
        engine::SceneManager& scenes = runner.Scenes();
        // The builder has to be registered before the load is asked for; parts, popups and video
        // are filled by the time the step below has run.
        scenes.Registry().Register("Main", [this](engine::Scene& scene) {
            parts = PopupScene::Build(scene, &data, &runner.Wall());
            popups = scene.CreateObject("PopupScreen")->AddComponent<PopupScreen>(data);
            video = scene.CreateObject("BonusVideoScreen")->AddComponent<BonusVideoScreen>();
        });
        ASSERT_NE(scenes.LoadSceneAsync("Main"), nullptr);
        runner.Step();
        ASSERT_NE(video, nullptr);
        parts.adManager->Initialize(&data);
        // The cast gives null for any other kind of service, which the assertion below catches
        // before a test runs without a video.
        video->SetService(
            std::dynamic_pointer_cast<DesktopRewardedAdService>(parts.adManager->SharedService()));
        ASSERT_NE(video->Service(), nullptr);
        popups->Attach(*parts.switcher, parts.adManager);
        for (engine::ui::Canvas* canvas : {&popups->Canvas(), &video->Canvas()}) {
            canvas->SetScreenSize({540, 960});
            events.AddCanvas(canvas);
        }
    }

    void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.1 seconds are 6 steps, 4.5 are 270.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            runner.Step();
        }
    }
    // A click where `node` is on the window, whatever lies over it.
    void Click(engine::ui::Node& node, engine::ui::Canvas& canvas) {
        // Layout makes the rectangle current, and the scale turns canvas units into the window
        // pixels the pointer uses.
        canvas.Layout();
        const engine::ui::Vec2 at = node.WorldRect().Center() * canvas.Scale();
        events.PointerDown(0, at);
        events.PointerUp(0, at);
    }
    std::vector<std::string> VideoTexts() {
        engine::DrawList list;
        // Only the video's canvas is drawn, so texts of the popup beneath cannot satisfy a check.
        video->Canvas().Draw(list);
        std::vector<std::string> texts;
        for (const auto& c : list.Commands()) {
            if (c.kind == engine::DrawKind::Text) {
                texts.push_back(c.text);
            }
        }
        return texts;
    }
};

TEST_F(BonusVideoScreenTest, TheVideoButtonPlaysTheBonusVideoAndOnlyItsEndPays) {
    struct Case {
        const char* name;
        bool closeEarly;
        bool clickAgainDuringVideo;
        double gold;  // the level 2 card pays 800 plainly, x3 with a watched video
        int watched;
    } cases[] = {
        {"watched to the end", false, false, 2400, 1},
        {"closed early", true, false, 800, 0},
        {"a second click on the video button meanwhile", false, true, 2400, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene, so each resets the player by hand. With 1 as the highest
        // level seen, the level 2 Jelly counts as new and opens its popup.
        data.player.currencies.gold = VorlLib::BigInt::zero;
        data.player.statistic = {};
        data.player.progression.maxSeenJellyLevel = 1;
        SetJellies({2});
        Seconds(3.0f);  // the new card popup opens; the last video's pause has passed
        ASSERT_EQ(Current(), PopupID::JellyLvl);
        auto* view = popups->ViewAs<UINewCardDiscoveredPopup>(PopupID::JellyLvl);
        ASSERT_TRUE(view->Buttons().ad->ActiveInHierarchy());
        EXPECT_EQ(PopupPanel::LabelOf(*view->Buttons().ad)->text, "Get x3");

        Click(*view->Buttons().ad, popups->Canvas());
        Seconds(0.1f);
        ASSERT_TRUE(video->IsShowing());
        EXPECT_TRUE(data.state.adIsPlaying);
        std::vector<std::string> texts = VideoTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "5"), texts.end()) << "the countdown";
        Seconds(1.0f);
        if (c.clickAgainDuringVideo) {
            // Neither click may reach the popup under the video: the payout stays 800 x 3 = 2400
            // and one ad is counted.
            Click(*view->Buttons().ad, popups->Canvas());
            Click(*view->Buttons().close, popups->Canvas());
        }
        if (c.closeEarly) {
            Click(*video->CloseButton(), video->Canvas());
        }
        // With the 1.1 seconds before, 5.6 have passed, more than the countdown from 5. The early
        // close waits as long, so a late payout would show up too.
        Seconds(4.5f);
        EXPECT_FALSE(video->IsShowing());
        EXPECT_FALSE(data.state.adIsPlaying);
        EXPECT_EQ(Current(), PopupID::None);
        EXPECT_NEAR(data.player.currencies.gold.ToDouble(), c.gold, 1e-3);
        EXPECT_EQ(data.player.statistic.adsWatched, c.watched);
        Seconds(2.5f);  // the popup fades out and the next video gets ready
    }
}

}  // namespace
}  // namespace VorlApp::testing
