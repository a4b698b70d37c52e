#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/PopupFlowFixture.h"

namespace VorlApp {
namespace {

using VorlLib::BigInt;

class PopupVideoAnswersTest : public testing::PopupFlowFixture {};

// While the asked-for video has not ended, the popup's buttons do nothing: a close (or another
// yes) would otherwise end the popup on the plain answer and lose the video's reward.
TEST_F(PopupVideoAnswersTest, AnswersWhileAVideoIsPendingChangeNothing) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<State::PopupRequest>()> open;
        PopupID popup;
        std::function<void()> askForVideo;
        // The watched answer; none for the popups that pay gold without a request.
        std::optional<Result> watchedResult;
    };
    const std::vector<Case> cases = {
        {"new card",
         [&] {
             SetJellies({2});
             return nullptr;
         },
         PopupID::JellyLvl, [&] { Confirm(); }, std::nullopt},
        {"upgrade card", [&] { return Queue(PopupID::UpgradeCard); }, PopupID::UpgradeCard,
         [&] { Confirm(); }, Result::Accepted},
        {"prestige head start", [&] { return Queue(PopupID::Prestige); }, PopupID::Prestige,
         [&] {
             data.ui.prestigePopupUIData.ExecutePrestige->Raise(true);
             confirm.Raise();
             Frame();
         },
         Result::Accepted},
        {"offline time reward",
         [&] {
             data.player.unlockedFeatures = Player::UnlockedFeatures::OfflineTimeRewards;
             data.player.timeStampOfLastSaveInSeconds = clock.NowSeconds() - 3600;
             MakeController();  // the start's offline check
             return nullptr;
         },
         PopupID::TimeReward, [&] { Confirm(); }, std::nullopt},
    };
    service->SetAllReady(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.player.currencies.gold = BigInt::zero;
        data.player.progression.maxSeenJellyLevel = 1;
        SetJellies({});
        requests.clear();
        auto request = c.open();
        Frame();
        ASSERT_EQ(Current(), c.popup);
        c.askForVideo();
        ASSERT_NE(controller->CurrentAdRequest(), nullptr);
        Frame(2);  // the video is on screen
        ASSERT_TRUE(service->IsShowing());
        Cancel();
        Confirm();
        data.ui.prestigePopupUIData.ExecutePrestige->Raise(false);
        Frame();
        EXPECT_EQ(Current(), c.popup) << "the popup waits for the video";
        EXPECT_EQ(data.player.currencies.gold, BigInt::zero);
        EXPECT_TRUE(AdEvents().empty());
        service->Finish(ShowResult::Finished);
        Frame(3);
        EXPECT_EQ(Current(), PopupID::None);
        if (c.watchedResult) {
            EXPECT_EQ(request->result, *c.watchedResult);
        } else {
            EXPECT_GT(data.player.currencies.gold, BigInt::zero);
        }
        EXPECT_EQ(AdEvents().size(), 1u);
        EXPECT_NE(AdEvents().front().find("/watch"), std::string::npos);
    }
}

// A watched video pays the multiplier the popup's "Get x" button shows, whatever the data says
// it is.
TEST_F(PopupVideoAnswersTest, AWatchedVideoPaysTheMultiplierShown) {
    struct Case {
        int adMultiplier;
        double gold;  // the level 2 card pays 800 plainly
    } cases[] = {{3, 2400}, {5, 4000}, {1, 800}};
    service->SetAllReady(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adMultiplier);
        jellyProgression.AdMultiplier = c.adMultiplier;
        data.player.currencies.gold = BigInt::zero;
        data.player.progression.maxSeenJellyLevel = 1;
        SetJellies({2});
        Frame();
        ASSERT_EQ(Current(), PopupID::JellyLvl);
        EXPECT_FLOAT_EQ(data.ui.newCardDiscoveredUIData.reward->CurrencyAdMultiplier,
                        static_cast<float>(c.adMultiplier));
        Confirm();
        WatchVideo(ShowResult::Finished);
        EXPECT_NEAR(data.player.currencies.gold.ToDouble(), c.gold, 1e-3);
    }
}

}  // namespace
}  // namespace VorlApp
