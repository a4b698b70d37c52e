/*
 * Sets up popup tests that run without a scene, a renderer or real time. SetUp wires hand-made
 * balancing into the shared game data, then builds an ad manager and a popup controller that both
 * read this data and the same manual clock. A test changes the data, steps with Frame or raises
 * Confirm or Cancel, and then reads the outcome from the data or from the recorded requests. SetUp
 * has to run before any other helper, since Frame steps the ad manager and the controller it
 * creates.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/Application.h"
#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "balancing/CardProgressionBalancing.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/RewardAttributes.h"
#include "balancing/TimeRewardBalancing.h"
#include "core/GameData.h"
#include "engine/WallClock.h"
#include "platform/AdManager.h"
#include "platform/ScriptedRewardedAdService.h"
#include "ui/PopupController.h"

namespace VorlApp::testing {

// The shared records, balancing data, a scripted ad service and a popup controller that is not
// on any scene, stepped by hand; save and analytics requests are recorded.
class PopupFlowFixture : public ::testing::Test {
protected:
    using PopupID = UI::PopupID;
    using Result = State::PopupRequest::Result;
    using ShowResult = RewardedAdService::ShowResult;
    using ContentType = Player::MergeGrid::ContentType;

    GameData data;
    engine::ManualWallClock clock;
    std::shared_ptr<ScriptedRewardedAdService> service =
        std::make_shared<ScriptedRewardedAdService>();
    // Holds plain pointers to the data and the clock. Members are destroyed in reverse order, so
    // both outlive it.
    std::unique_ptr<AdManager> ads;
    GameEvent confirm;
    GameEvent cancel;
    // Filled by the controller's request callback and not emptied by MakeController, so Saves and
    // AdEvents count over the whole test, across controllers.
    std::vector<Application::Request> requests;
    // Declared after the ad manager, the two events and the request list because it refers to all
    // of them; it is therefore destroyed first.
    std::unique_ptr<PopupController> controller;

    // Balancing records (owned by the root's asset tables would be the loader's way; here they
    // live in the fixture and the root points at them).
    PlayerProgressionBalancing progression;
    TimeRewardBalancing timeRewards;
    CardProgressionBalancing jellyProgression;
    MergeSequencesBalancing mergeSequences;
    MergeSequenceAttributes jellySequence;
    // Sized once, because the sequence entries point into this vector: growing it after SetUp
    // would leave them dangling.
    std::vector<MergeCardDefinition> cards = std::vector<MergeCardDefinition>(5);
    RewardAttributes timeGoldReward;
    RewardAttributes levelTwoReward;
    RewardAttributes levelThreeReward;

    void SetUp() override {
        // Only levels 2 and 3 have a reward here; a test that goes higher has to add its own
        // entry.
        progression.Rewards = {{2, &levelTwoReward}, {3, &levelThreeReward}};
        levelTwoReward.Gems = VorlLib::BigInt(5);
        levelTwoReward.Feature = RewardAttributes::Zap;
        levelThreeReward.Gold = VorlLib::BigInt(1000);
        levelThreeReward.RegularSlots = 1;
        timeRewards.GoldReward = &timeGoldReward;
        jellyProgression.CardCostScale = 1.0;
        jellyProgression.CardCount = 2;
        jellyProgression.CardLevelScale = 2.0;
        jellyProgression.AdMultiplier = 3;
        for (size_t i = 0; i < cards.size(); ++i) {
            cards[i].name = "Jelly_" + std::to_string(i + 1);
            jellySequence.Entries.push_back({&cards[i], nullptr, {}});
        }
        mergeSequences.JellySequence = &jellySequence;

        auto root = std::make_unique<Balancing>();
        root->PlayerProgression = &progression;
        root->TimeRewards = &timeRewards;
        root->JellyProgression = &jellyProgression;
        root->MergeSequences = &mergeSequences;
        // The data takes over the root, but the records it points at stay members of the fixture,
        // so a test can still change them afterwards.
        data.AdoptBalancing(std::move(root));

        data.state.appIsReady = true;
        // A price above zero matters: the offline reward is held back as long as this is zero.
        data.state.mergeGrid.currentCardCost = VorlLib::BigInt(100);
        // The level and both highest seen levels start equal, so no level popup is due until a
        // test raises one side.
        data.player.progression.level = 1;
        data.player.progression.maxSeenPlayerLevel = 1;
        data.player.progression.maxSeenJellyLevel = 1;

        ads = std::make_unique<AdManager>(service, "game", false, &clock);
        ads->Initialize(&data);
        MakeController();
        Frame();  // the controller takes its references
    }

    // Can be called again to imitate a new start of the game: the data, the clock, the ad manager
    // and the recorded requests carry over, and only the controller is new.
    void MakeController() {
        PopupController::Services services;
        services.gameData = &data;
        services.adManager = ads.get();
        services.wallClock = &clock;
        services.sendRequest = [this](const Application::Request& r) { requests.push_back(r); };
        controller = std::make_unique<PopupController>(std::move(services));
        controller->PopupConfirm = &confirm;
        controller->PopupCancel = &cancel;
    }

    // One frame: the ad manager, then the popup controller.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Time moves before either step, so both see the same new time. Sixty frames make one
            // second.
            clock.AdvanceSeconds(1.0 / 60.0);
            ads->Step();
            controller->Step();
        }
    }
    void Confirm() {
        confirm.Raise();
        Frame();
    }
    void Cancel() {
        cancel.Raise();
        Frame();
    }
    // The video asked for plays to its end with `result` and the popup sees its outcome.
    void WatchVideo(ShowResult result) {
        Frame(2);  // the manager takes the request and shows it
        service->Finish(result);
        Frame(3);
    }

    PopupID Current() const { return data.ui.currentPopUp; }

    // Replaces the whole grid content. Ids count up from 0 in list order, so {2, 5} gives slot 0
    // at level 2 and slot 1 at level 5.
    void SetJellies(std::vector<int> levels) {
        data.player.mergeGrid.spawnSlots.clear();
        int id = 0;
        for (int level : levels) {
            Player::MergeGrid::SlotSaveData slot;
            slot.id = id++;
            slot.content = ContentType::Jelly;
            slot.level = level;
            data.player.mergeGrid.spawnSlots.push_back(slot);
        }
    }

    // The returned pointer shares the queued request, so a test can still look at it after it has
    // left the queue.
    std::shared_ptr<State::PopupRequest> Queue(PopupID id, std::function<void()> action = {}) {
        auto request = std::make_shared<State::PopupRequest>(id, std::move(action));
        data.state.popupRequests.push_back(request);
        return request;
    }

    int Saves() const {
        int n = 0;
        for (const auto& r : requests) {
            n += std::holds_alternative<Application::EventTriggerSave>(r) ? 1 : 0;
        }
        return n;
    }
    // "context/action" of every ad analytics event, in order.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& r : requests) {
            if (const auto* ad = std::get_if<Application::AdTrackingEvent>(&r)) {
                out.push_back(ad->context + "/" + ad->action);
            }
        }
        return out;
    }
};

}  // namespace VorlApp::testing
