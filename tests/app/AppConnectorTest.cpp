/*
 * Checks that a connector keeps its own list of requested scenes in step with the application's
 * reference counts. The fixture starts an application and puts a connector on a scene object; the
 * tests request scenes through it and compare both sides after releasing, clearing, disabling or
 * destroying. Scene loading takes frames, so tests that need a scene open or gone step the harness
 * first. The last test uses a connector without an application.
 */
#include "app/AppConnector.h"

#include <gtest/gtest.h>

#include "app/ApplicationTestHarness.h"

namespace {

using VorlApp::AppConnector;
using VorlApp::Application;
using VorlApp::testing::ApplicationHarness;

struct AppConnectorTest : ::testing::Test {
    ApplicationHarness h;
    Application* app = nullptr;
    engine::SceneObject* holder = nullptr;
    AppConnector* connector = nullptr;

    void SetUp() override {
        // Without the cover the application's state machine waits, so it asks for no scene of its
        // own during these tests.
        h.autoCover = false;
        app = &h.Start();
        holder = h.scenes->PersistentScene().CreateObject("BattleController");
        // Made on an object, it takes the application singleton.
        connector = holder->AddComponent<AppConnector>();
    }
    // Gives 0 both for an unreferenced entry and for one already gone; tests that care about the
    // difference also call FindScene.
    int RefCount(int id) const {
        const Application::SceneContext* scene = app->FindScene(id);
        return scene == nullptr ? 0 : scene->refCount;
    }
};

TEST_F(AppConnectorTest, RequestsAreRememberedAndRemovingClearsTheHandle) {
    int hud = connector->RequestScene("UIBattleHUD");
    const int again = connector->RequestScene("UIBattleHUD");
    EXPECT_EQ(again, hud);
    // The list holds one entry per request, not per scene, so each needs its own release.
    EXPECT_EQ(connector->RequestedScenes(), (std::vector<int>{hud, hud}));
    EXPECT_EQ(RefCount(hud), 2);
    // The loader takes three frames per scene, and "Main" and "UILoadingScreen" come first: 3 x 3
    // = 9.
    h.Frames(9);
    EXPECT_TRUE(connector->IsSceneLoaded(hud));

    const int id = hud;
    // RemoveScene returns -1 so that the caller can overwrite its handle in the same statement.
    hud = connector->RemoveScene(hud);
    EXPECT_EQ(hud, -1);
    EXPECT_EQ(RefCount(id), 1);
    EXPECT_EQ(connector->RequestedScenes(), (std::vector<int>{id}));
    // A second release with the old id still counts while the entry lives.
    connector->RemoveScene(id);
    EXPECT_EQ(RefCount(id), 0);
    EXPECT_TRUE(connector->IsAnySceneUnloading());
    h.Frames(3);
    EXPECT_FALSE(connector->IsAnySceneUnloading());
    EXPECT_EQ(app->FindScene(id), nullptr);
    connector->RemoveScene(id);  // the id is gone: nothing to release
    EXPECT_EQ(app->FindScene(id), nullptr);
}

TEST_F(AppConnectorTest, ClearRequestedScenesReleasesWhatThePredicateNames) {
    const int hud = connector->RequestScene("UIBattleHUD");
    const int pause = connector->RequestScene("UIPauseScreen");
    const int overlay = connector->RequestScene("UIOverlay");

    // A predicate that names nothing releases nothing and keeps the order.
    connector->ClearRequestedScenes([](int) { return false; });
    EXPECT_EQ(connector->RequestedScenes(), (std::vector<int>{hud, pause, overlay}));

    connector->ClearRequestedScenes([&](int id) { return id == pause; });
    EXPECT_EQ(connector->RequestedScenes(), (std::vector<int>{hud, overlay}));
    EXPECT_EQ(RefCount(pause), 0);
    EXPECT_EQ(RefCount(hud), 1);

    connector->ClearRequestedScenes();
    EXPECT_TRUE(connector->RequestedScenes().empty());
    EXPECT_EQ(RefCount(hud), 0);
    EXPECT_EQ(RefCount(overlay), 0);
}

TEST_F(AppConnectorTest, DisablingReleasesEverySceneItAskedFor) {
    const int hud = connector->RequestScene("UIBattleHUD");
    const int overlay = connector->RequestScene("UIOverlay");
    // This reference is taken on the application directly, so the connector does not list it and
    // must leave it at 1.
    app->AddScene("UIOverlay");  // someone else holds it too
    connector->SetEnabled(false);
    EXPECT_TRUE(connector->RequestedScenes().empty());
    EXPECT_EQ(RefCount(hud), 0);
    EXPECT_EQ(RefCount(overlay), 1);
}

TEST_F(AppConnectorTest, DestroyedObjectReleasesItsScenes) {
    const int hud = connector->RequestScene("UIBattleHUD");
    holder->Destroy();
    h.Frame();
    EXPECT_EQ(RefCount(hud), 0);
}

TEST_F(AppConnectorTest, SendEventReachesTheApplication) {
    // Uses up the start's own request, which would otherwise show in the flags below.
    h.Frame();
    connector->SendEvent(Application::EventTriggerSave{});
    connector->SendEvent(VorlApp::GDPRControllerRequests::EventPlay{});
    // 8 is WriteSaveGame and 1 is StartBattle; both events set their bit without clearing the
    // other.
    EXPECT_EQ(app->Flags(), 8 | 1);
}

TEST(AppConnectorWithoutApplication, EveryCallIsIgnored) {
    AppConnector connector(nullptr);
    EXPECT_EQ(connector.RequestScene("UIBattleHUD"), -1);
    EXPECT_TRUE(connector.RequestedScenes().empty());
    EXPECT_EQ(connector.RemoveScene(3), -1);
    EXPECT_FALSE(connector.IsSceneLoaded(3));
    EXPECT_FALSE(connector.IsAnySceneUnloading());
    connector.SendEvent(Application::EventTriggerSave{});
}

}  // namespace
