/*
 * Drives a whole application through a test harness and checks its start-up, state machine,
 * saving, requests, scene registry and lifecycle. A typical test prepares a save file or context,
 * calls Start, steps frames and then compares states, flags, files or log lines. Frame numbers
 * matter throughout: the loader handles one scene at a time and takes three frames for each load
 * or unload that succeeds, and the expected transitions follow from that. Trace::Run records what
 * happens frame by frame, and RegistryTest holds the state machine still so that only the loader
 * works.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string_view>

#include "app/AppConnector.h"
#include "app/ApplicationTestHarness.h"
#include "app/Guid.h"
#include "core/SaveFormat.h"
#include "engine/Log.h"

namespace {

using VorlApp::Application;
using VorlApp::Guid;
using VorlApp::Player;
using VorlApp::SaveFormat;
using VorlApp::testing::ApplicationHarness;
using AppState = Application::State;
using Flag = Application::StateFlag;

// Lower-case hex digits in groups of 8-4-4-4-12 joined by dashes, nothing else.
bool IsGuidText(std::string_view text) {
    static constexpr size_t kGroups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t group = 0; group < std::size(kGroups); ++group) {
        if (group > 0) {
            if (at >= text.size() || text[at] != '-') {
                return false;
            }
            ++at;
        }
        for (size_t i = 0; i < kGroups[group]; ++i, ++at) {
            // Past the end the character becomes a zero byte, which is no hex digit, so a text
            // that is too short is refused without reading outside it.
            const char c = at < text.size() ? text[at] : '\0';
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
                return false;
            }
        }
    }
    // Refuses a text that goes on after the last group.
    return at == text.size();
}

std::string SaveText(const Player& player) {
    return SaveFormat::Write(player);
}

Player ReadPlayer(const std::string& text) {
    Player player;
    SaveFormat::Read(text, player);
    return player;
}

// A player of a finished first start, as a later start finds it.
Player ReturningPlayer() {
    // The accepted policy makes the start go to the battle instead of the consent scene. Later
    // tests count on the 1234 seconds and the 77 gold.
    Player player;
    player.playerId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    player.hasAcceptedPrivacyPolicy = true;
    player.lifeTimeSeconds = 1234;
    player.currencies.gold = VorlLib::BigInt(77);
    return player;
}

// Frame numbers at which the application's state changed, with the new state.
struct Transition {
    int frame;
    AppState state;
    // Lets a test compare whole lists of transitions in one expectation.
    friend bool operator==(const Transition&, const Transition&) = default;
};
// GoogleTest prints values through this operator when an expectation fails.
std::ostream& operator<<(std::ostream& out, const Transition& t) {
    return out << "{frame " << t.frame << ", state " << static_cast<int>(t.state) << "}";
}

// Steps `frames` fixed-step frames, recording each state change and, per frame, whether
// the cover was wanted.
struct Trace {
    std::vector<Transition> transitions;
    std::vector<bool> coverVisible;  // index 0 = first frame stepped
    std::vector<float> saveTimer;

    // Samples after each frame, so two state changes within one frame would appear as one. The
    // callback runs after the sampling; what it changes shows from the next frame on. Frame
    // numbers count from 1 at the start of this run, not from the application's start.
    static Trace Run(ApplicationHarness& h, int frames,
                     const std::function<void(int frame)>& afterFrame = nullptr) {
        Trace trace;
        // Read before the first step, so the state at the start of the run is not listed as a
        // transition.
        AppState last = h.app->GetState();
        for (int frame = 1; frame <= frames; ++frame) {
            h.Frame();
            if (h.app->GetState() != last) {
                last = h.app->GetState();
                trace.transitions.push_back({frame, last});
            }
            trace.coverVisible.push_back(h.ui().loadingScreen->shouldBeVisible);
            trace.saveTimer.push_back(h.app->TimeSinceLastSave());
            if (afterFrame) {
                afterFrame(frame);
            }
        }
        return trace;
    }
};

// --- numbering ------------------------------------------------------------------

TEST(ApplicationNumbering, EnumerationsKeepTheirValues) {
    EXPECT_EQ(static_cast<int>(AppState::Idle), 0);
    EXPECT_EQ(static_cast<int>(AppState::LoadingGDPR), 1);
    EXPECT_EQ(static_cast<int>(AppState::Loading), 2);
    EXPECT_EQ(static_cast<int>(AppState::LoadingBattle_Start), 3);
    EXPECT_EQ(static_cast<int>(AppState::ResetProgress_Start), 4);
    EXPECT_EQ(static_cast<int>(AppState::ResetProgress_WaitForBattle), 5);
    EXPECT_EQ(static_cast<int>(AppState::ResetProgress_WaitForScenes), 6);
    EXPECT_EQ(static_cast<int>(Flag::StartBattle), 1);
    EXPECT_EQ(static_cast<int>(Flag::ResumeBattle), 2);
    EXPECT_EQ(static_cast<int>(Flag::StartUI), 4);
    EXPECT_EQ(static_cast<int>(Flag::WriteSaveGame), 8);
    EXPECT_EQ(static_cast<int>(Flag::ResetProgress), 16);
    EXPECT_EQ(static_cast<int>(Flag::RestartBattle), 32);
    EXPECT_EQ(static_cast<int>(Flag::StartGDPR), 64);
    EXPECT_EQ(static_cast<int>(Application::SceneUpdateState::Idle), 0);
    EXPECT_EQ(static_cast<int>(Application::SceneUpdateState::DestroyScene), 1);
    EXPECT_EQ(static_cast<int>(Application::SceneUpdateState::LoadScene), 2);
}

// --- player id ------------------------------------------------------------------

TEST(Guid, TextIsLowerCaseHexInGroupsAndFollowsTheSeed) {
    // Two generators with the same seed: the first identifier of both must match, while the second
    // one drawn from the same generator must differ.
    engine::Random a(7);
    engine::Random b(7);
    const std::string first = Guid::NewGuid(a).ToString();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_TRUE(IsGuidText(first)) << first;
    // In order: empty, the right length of 36 but without dashes, upper-case digits, and one digit
    // too many.
    for (const char* wrong :
         {"", "0123456789abcdef0123456789abcdef0123", "01234567-89AB-4def-8123-456789abcdef",
          "01234567-89ab-4def-8123-456789abcdef0"}) {
        EXPECT_FALSE(IsGuidText(wrong)) << wrong;
    }
    // Index 14 is the first digit of the third group: 8 digits, a dash, 4 digits and a dash come
    // before it.
    EXPECT_EQ(first[14], '4') << "a random identifier says so in its version digit";
    EXPECT_EQ(Guid::NewGuid(b).ToString(), first);
    EXPECT_NE(Guid::NewGuid(a).ToString(), first);
}

// --- start-up -------------------------------------------------------------------

TEST(ApplicationStartup, FreshPlayerGetsAnIdAndIsSavedInTheSameStartUp) {
    ApplicationHarness h;
    // Set up before Start because the save it looks for is written during the start.
    engine::LogCapture log;
    Application& app = h.Start();

    const std::string id = h.player().playerId;
    EXPECT_TRUE(IsGuidText(id)) << id;
    ASSERT_TRUE(std::filesystem::exists(h.SavePath()));
    const Player saved = ReadPlayer(h.ReadSave());
    EXPECT_EQ(saved.playerId, id);
    EXPECT_EQ(saved.timeStampOfLastSaveInSeconds, h.wallClock.NowSeconds());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "GameData.Save > saved game state to '" +
                                                         h.SavePath().string() + "'."));

    EXPECT_TRUE(h.state().appIsReady);
    // The new player has not accepted the policy, so the consent scene is requested and not the
    // battle.
    EXPECT_EQ(app.Flags(), static_cast<int>(Flag::StartGDPR));
    // Ids are handed out in order from 0, so the first scene requested after these two gets id 2.
    EXPECT_EQ(app.MainSceneId(), 0);
    EXPECT_EQ(app.LoadingScreenSceneId(), 1);
    ASSERT_EQ(app.Scenes().size(), 2u);
    EXPECT_EQ(app.Scenes().front().sceneName, "Main");
    EXPECT_EQ(app.Scenes().back().sceneName, "UILoadingScreen");
    ASSERT_EQ(h.notifications.channels.size(), 1u);
    EXPECT_EQ(h.notifications.channels[0].id, "channel_id");
    EXPECT_EQ(h.notifications.channels[0].name, "Default Game Channel");
    EXPECT_EQ(h.notifications.channels[0].description, "Generic notifications");
}

TEST(ApplicationStartup, ReturningPlayerIsAdoptedAndNotRewrittenAtOnce) {
    ApplicationHarness h;
    const std::string text = SaveText(ReturningPlayer());
    h.WriteSave(text);
    Application& app = h.Start();

    EXPECT_EQ(h.player().playerId, ReturningPlayer().playerId);
    EXPECT_EQ(h.player().currencies.gold, VorlLib::BigInt(77));
    EXPECT_EQ(app.Flags(), static_cast<int>(Flag::StartBattle));
    // Comparing the whole text also catches a rewrite that changed nothing but the time stamp.
    EXPECT_EQ(h.ReadSave(), text) << "an id was there, so nothing needed saving yet";
}

// A save the game cannot use must outlive the fresh start's first write.
TEST(ApplicationStartup, UnusableSavesAreKeptAsideBeforeTheFirstWrite) {
    Player oldFormat = ReturningPlayer();
    oldFormat.version = 3;
    const std::string versionThree = SaveText(oldFormat);
    // Half of the text stands for a file whose writing broke off.
    const std::string torn = versionThree.substr(0, versionThree.size() / 2);
    struct Case {
        const char* name;
        std::string content;
    };
    // Both cases must end alike: the old content set aside unchanged and a new player saved under
    // the normal name.
    for (const Case& c : {Case{"version 3", versionThree}, Case{"torn", torn}}) {
        SCOPED_TRACE(c.name);
        ApplicationHarness h;
        h.WriteSave(c.content);
        h.Start();

        const auto kept = h.FilesStartingWith("brume_save.unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        // The copy has to match to the last character, since it is all that remains of the old
        // progress.
        EXPECT_EQ(ApplicationHarness::ReadText(kept[0]), c.content);
        const Player saved = ReadPlayer(h.ReadSave());
        EXPECT_EQ(saved.version, Player::kCurrentVersion);
        EXPECT_NE(saved.playerId, oldFormat.playerId) << "the game started as new";
        EXPECT_FALSE(saved.hasAcceptedPrivacyPolicy);
        EXPECT_EQ(saved.playerId, h.player().playerId);
    }
}

TEST(ApplicationStartup, WithoutBalancingDataTheGameDoesNotStart) {
    ApplicationHarness h;
    engine::LogCapture log;
    VorlApp::ApplicationContext context = h.Context();
    context.balancing = nullptr;  // and the harness's GameData has none either
    Application& app = h.Start(std::move(context));
    // Stepping a few frames shows that the game does not start later on either.
    h.Frames(3);
    EXPECT_FALSE(app.IsStarted());
    EXPECT_FALSE(h.state().appIsReady);
    EXPECT_FALSE(std::filesystem::exists(h.SavePath()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Application > the balancing data did not load; the game does not "
                             "start."));
}

// --- flows ----------------------------------------------------------------------

TEST(ApplicationFlow, FirstStartOpensTheConsentSceneThenTheBattleAfterConsent) {
    ApplicationHarness h;
    Application& app = h.Start();

    // Frame 1 takes the cover, frame 2 asks for the consent scene; the loader
    // opens "Main", "UILoadingScreen" and "UIFirstStart" one after the other,
    // three frames each, and frame 10 sees the consent scene open.
    const Trace start = Trace::Run(h, 14);
    EXPECT_EQ(start.transitions,
              (std::vector<Transition>{
                  {1, AppState::LoadingGDPR}, {2, AppState::Loading}, {10, AppState::Idle}}));
    // Ids 0 and 1 belong to "Main" and "UILoadingScreen".
    EXPECT_EQ(app.SubSceneId(), 2);
    EXPECT_TRUE(app.IsSceneLoaded("UIFirstStart"));
    EXPECT_NE(h.scenes->GetSceneByName("UIFirstStart"), nullptr);
    EXPECT_EQ(h.state().numLoadingScreenRequests, 0);
    // Wanted from frame 1; the request ends in frame 10 and the cover stays
    // for that frame and 3 more, so frame 14 is the first without it.
    for (int frame = 1; frame <= 14; ++frame) {
        EXPECT_EQ(start.coverVisible[frame - 1], frame <= 13) << "frame " << frame;
    }

    // The consent controller's part: accept, save, play.
    h.player().hasAcceptedPrivacyPolicy = true;
    // Built directly on the application, as no scene object is needed just to send events.
    VorlApp::AppConnector connector(&app);
    connector.SendEvent(Application::EventTriggerSave{});
    // Both requests arrive before the next frame, which has to honour the save as well as the
    // play.
    connector.SendEvent(VorlApp::GDPRControllerRequests::EventPlay{});

    std::vector<std::string> order;  // scene changes, in the frames they happen
    bool firstStartOpen = true;
    bool battleOpen = false;
    // The battle is asked for in frame 2; closing the consent scene takes frames 2 to 4 and
    // opening the battle 5 to 7, so frame 8 is the first to find it open.
    const Trace consent = Trace::Run(h, 8, [&](int) {
        const bool first = h.scenes->GetSceneByName("UIFirstStart") != nullptr;
        const bool battle = h.scenes->GetSceneByName("GrubbBattle") != nullptr;
        // A name is added only when the open state differs from that of the frame before, so a
        // scene appears once per change.
        if (first != firstStartOpen) {
            order.push_back("UIFirstStart closed");
        }
        if (battle != battleOpen) {
            order.push_back("GrubbBattle opened");
        }
        firstStartOpen = first;
        battleOpen = battle;
    });
    EXPECT_EQ(consent.transitions, (std::vector<Transition>{{1, AppState::LoadingBattle_Start},
                                                            {2, AppState::Loading},
                                                            {8, AppState::Idle}}));
    EXPECT_EQ(order, (std::vector<std::string>{"UIFirstStart closed", "GrubbBattle opened"}));
    EXPECT_TRUE(ReadPlayer(h.ReadSave()).hasAcceptedPrivacyPolicy)
        << "the save request was honoured in the frame the battle was asked for";
    // The consent scene's entry is gone, not just its scene.
    EXPECT_EQ(app.FindScene(2), nullptr);
    EXPECT_TRUE(app.IsSceneLoaded(app.SubSceneId()));
    EXPECT_EQ(app.FindScene(app.SubSceneId())->sceneName, "GrubbBattle");
    EXPECT_TRUE(app.DidInitializeAdAndTracking());
}

TEST(ApplicationFlow, LaterStartOpensTheBattleBehindTheCover) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    Application& app = h.Start();

    const Trace trace = Trace::Run(h, 14);
    // The same frames as a first start, because the battle is the third scene to load here just as
    // the consent scene is there.
    EXPECT_EQ(trace.transitions, (std::vector<Transition>{{1, AppState::LoadingBattle_Start},
                                                          {2, AppState::Loading},
                                                          {10, AppState::Idle}}));
    EXPECT_TRUE(app.IsSceneLoaded("GrubbBattle"));
    EXPECT_TRUE(app.IsSceneLoaded("Main"));
    EXPECT_TRUE(app.IsSceneLoaded("UILoadingScreen"));
    for (int frame = 1; frame <= 14; ++frame) {
        EXPECT_EQ(trace.coverVisible[frame - 1], frame <= 13) << "frame " << frame;
    }
}

TEST(ApplicationFlow, ProgressResetKeepsOnlyThePlayerIdAndReopensTheBattle) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    Application& app = h.Start();
    // Ten frames bring the start to Idle, so the reset begins from a running battle.
    h.Frames(10);
    ASSERT_EQ(app.GetState(), AppState::Idle);
    const int oldBattle = app.SubSceneId();
    // Both covers are remembered because the reset treats them differently: the large one has to
    // survive, the small one is replaced.
    const auto cover = h.ui().loadingScreen;
    const auto smallCover = h.ui().smallLoadingScreen;
    // A marker value: finding -1 afterwards shows that the runtime state was made anew.
    h.state().activeSceneId = 99;

    app.HandleEvent(VorlApp::CheatsControllerRequests::ResetProgress{});
    // The battle flow's part: once asked to wind down, it says it is done.
    const Trace trace = Trace::Run(h, 16, [&](int) {
        if (h.state().battle.exitBattle) {
            // The request is cleared before answering, so the battle reports its exit only once.
            h.state().battle.exitBattle = false;
            app.HandleEvent(VorlApp::BattleControllerRequests::ExitBattle{});
        }
    });
    EXPECT_EQ(trace.transitions,
              (std::vector<Transition>{{1, AppState::ResetProgress_Start},
                                       {2, AppState::ResetProgress_WaitForBattle},
                                       {3, AppState::ResetProgress_WaitForScenes},
                                       {6, AppState::LoadingBattle_Start},
                                       {7, AppState::Loading},
                                       {10, AppState::Idle}}));

    Player expected;
    expected.playerId = ReturningPlayer().playerId;
    // Compares the complete player, so a field that survived the reset would fail here even if no
    // test names it.
    EXPECT_EQ(h.player(), expected);
    EXPECT_TRUE(h.state().appIsReady);
    EXPECT_EQ(h.state().activeSceneId, -1) << "the runtime record is a new one";
    EXPECT_EQ(h.state().numLoadingScreenRequests, 0);
    EXPECT_EQ(h.ui().loadingScreen, cover) << "the cover stays bound across the reset";
    EXPECT_NE(h.ui().smallLoadingScreen, smallCover);
    EXPECT_EQ(app.FindScene(oldBattle), nullptr);
    // The battle comes back as a new entry under a new id, so an id kept from before the reset no
    // longer finds anything.
    EXPECT_NE(app.SubSceneId(), oldBattle);
    EXPECT_TRUE(app.IsSceneLoaded("GrubbBattle"));
    // The cover holds from the request to the battle's return, and 3 frames more.
    for (int frame = 1; frame <= 16; ++frame) {
        EXPECT_EQ(trace.coverVisible[frame - 1], frame <= 13) << "frame " << frame;
    }
}

// --- save timer -----------------------------------------------------------------

TEST(ApplicationSaveTimer, RunsOnlyWhileIdleAndSavesOnceStrictlyOverFiveSeconds) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    Application& app = h.Start();
    const Trace loading = Trace::Run(h, 9);
    for (float timer : loading.saveTimer) {
        EXPECT_EQ(timer, 0.0f) << "no idle time while the battle loads";
    }
    // Frame 10 arrives at Idle from Loading and already counts its time.
    h.Frame();
    ASSERT_EQ(app.GetState(), AppState::Idle);
    // One frame lasts 0.5 s. Sums of 0.5 are exact in a float, which is why these checks can
    // compare for equality.
    EXPECT_EQ(app.TimeSinceLastSave(), 0.5f);
    const std::string before = h.ReadSave();
    // Nine more frames bring the timer from 0.5 to exactly 5.0, the last value that does not save
    // yet.
    h.Frames(9);
    EXPECT_EQ(app.TimeSinceLastSave(), 5.0f);
    EXPECT_EQ(h.ReadSave(), before) << "exactly 5 seconds is not yet over 5";
    // The timer passes 5 in this frame, which writes the save and sets it back to 0.
    h.Frame();
    EXPECT_EQ(app.TimeSinceLastSave(), 0.0f);
    const Player saved = ReadPlayer(h.ReadSave());
    EXPECT_EQ(saved.timeStampOfLastSaveInSeconds, h.wallClock.NowSeconds());
    // 20 frames have been stepped since the start (9 + 1 + 9 + 1), and 20 x 0.5 s is 10 s.
    EXPECT_EQ(saved.lifeTimeSeconds, 1234 + 10) << "the play time since start-up";
}

TEST(ApplicationSaveTimer, SaveRequestIsHonouredInAnyState) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    h.autoCover = false;  // the state machine waits for the cover for good
    Application& app = h.Start();
    h.Frames(3);
    // Proves that the machine is still short of Idle, where the save timer could have caused the
    // write.
    ASSERT_EQ(app.GetState(), AppState::LoadingBattle_Start);
    h.player().currencies.gold = VorlLib::BigInt(5);
    app.HandleEvent(Application::EventTriggerSave{});
    h.Frame();
    EXPECT_EQ(ReadPlayer(h.ReadSave()).currencies.gold, VorlLib::BigInt(5));
}

TEST(ApplicationSaveTimer, PlayTimeIsClampedToWhatTheCounterHolds) {
    struct Case {
        const char* name;
        int32_t lifeTime;
        double secondsPlayed;
        int32_t expected;
    };
    const int32_t max = std::numeric_limits<int32_t>::max();
    // 100 + 30 gives 130; a negative play time adds nothing; and max - 10 plus 3600 stops at max
    // instead of overflowing.
    const Case cases[] = {
        {"ordinary", 100, 30.0, 130},
        {"clock went back", 100, -3600.0, 100},
        {"counter nearly full", max - 10, 3600.0, max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationHarness h;
        Player player = ReturningPlayer();
        player.lifeTimeSeconds = c.lifeTime;
        h.WriteSave(SaveText(player));
        Application& app = h.Start();
        // Only the wall clock moves and no frame is stepped, so the play time must come from that
        // clock and not from frame time.
        h.wallClock.AdvanceSeconds(c.secondsPlayed);
        app.WriteSaveGame();
        // The value in memory and the one in the file must agree.
        EXPECT_EQ(h.player().lifeTimeSeconds, c.expected);
        EXPECT_EQ(ReadPlayer(h.ReadSave()).lifeTimeSeconds, c.expected);
    }
}

// A device that refuses writes is tried again after a growing wait, not in
// every frame, and the request is kept until a write succeeds.
TEST(ApplicationSaveTimer, FailedWritesBackOffAndKeepTheRequest) {
    ApplicationHarness h;
    // The data folder is a plain file: nothing can be written into it.
    const std::filesystem::path blocked = h.folder / "not-a-folder";
    { std::ofstream(blocked) << "x"; }
    VorlApp::ApplicationContext context = h.Context();
    context.dataFolder = blocked;
    engine::LogCapture log;
    Application& app = h.Start(std::move(context));
    ASSERT_NE(app.Writer(), nullptr);
    // The start's own save counts as the first failure, so the first wait is already running when
    // the frames begin.
    EXPECT_EQ(app.Writer()->FailureCount(), 1) << "the new player's first save failed";

    // At 0.125 s per frame the wait of 0.5 s is 4 frames and the one of 1 s is 8, both without
    // rounding.
    h.clock.SetFixedStep(0.125f);
    std::vector<int> failuresPerFrame;
    for (int i = 0; i < 20; ++i) {
        h.Frame();
        failuresPerFrame.push_back(app.Writer()->FailureCount());
    }
    // Waits of 0.5 s then 1 s: second attempt in frame 4, third in frame 12.
    std::vector<int> expected;
    for (int frame = 1; frame <= 20; ++frame) {
        // The count stays at 3 up to frame 20, so the third wait is longer than the second one's 8
        // frames.
        expected.push_back(frame < 4 ? 1 : frame < 12 ? 2 : 3);
    }
    EXPECT_EQ(failuresPerFrame, expected);
    // Three attempts failed, but they form one streak and so give one message.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "one error per failure streak";
}

// --- requests -------------------------------------------------------------------

TEST(ApplicationRequests, EachRequestSetsItsFlag) {
    struct Case {
        const char* name;
        Application::Request request;
        int32_t flags;
    };
    // ExitBattle is the one request here that sets two flags: 4 + 32 = 36.
    const Case cases[] = {
        {"EventPlay", VorlApp::GDPRControllerRequests::EventPlay{}, 1},
        {"EventResumeBattle", VorlApp::UIControllerRequests::EventResumeBattle{}, 2},
        {"EventTriggerSave", Application::EventTriggerSave{}, 8},
        {"ResetProgress", VorlApp::CheatsControllerRequests::ResetProgress{}, 16},
        {"ExitBattle", VorlApp::BattleControllerRequests::ExitBattle{}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationHarness h;
        h.WriteSave(SaveText(ReturningPlayer()));
        Application& app = h.Start();
        h.Frame();  // clears the start-up's own request
        // Must be zero first, or the comparison below would not show what the single request set.
        ASSERT_EQ(app.Flags(), 0);
        app.HandleEvent(c.request);
        EXPECT_EQ(app.Flags(), c.flags);
    }
}

TEST(ApplicationRequests, ExitBattleDropsTheRequestsOfTheSameFrame) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    Application& app = h.Start();
    h.Frame();
    app.HandleEvent(Application::EventTriggerSave{});
    app.HandleEvent(VorlApp::UIControllerRequests::EventResumeBattle{});
    app.HandleEvent(VorlApp::BattleControllerRequests::ExitBattle{});
    // The earlier requests had set 8 and 2. ExitBattle replaces the flags instead of adding to
    // them, so the result is 36 and not 46.
    EXPECT_EQ(app.Flags(), 36);
    EXPECT_FALSE(app.HasFlag(Flag::WriteSaveGame));
}

// A type the application has no handler for. HandleEvent accepts values of unrelated types, so the
// mismatch can only be noticed at run time.
struct NotARequest {
    int value = 3;
};

TEST(ApplicationRequests, UnknownOrNoRequestIsLoggedAndIgnored) {
    ApplicationHarness h;
    Application& app = h.Start();
    h.Frame();
    engine::LogCapture log;
    app.HandleEvent(NotARequest{});
    app.HandleEvent(std::string("StartBattle"));
    // An empty request counts as unknown too and gives the third warning.
    app.HandleEvent(Application::Request{});
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>(3, "Unhandled event!")));
    EXPECT_EQ(app.Flags(), 0);
}

// Stands in for the analytics service and keeps user ids and events in the order they arrive, so
// tests can check both content and number of calls.
class RecordingBridge final : public VorlApp::AnalyticsBridge {
public:
    void SetGameUserId(const std::string& id) override { userIds.push_back(id); }
    void TrackEvent(const std::string& name, const VorlApp::TrackingData& payload) override {
        events.push_back({name, payload});
    }
    std::vector<std::string> userIds;
    std::vector<std::pair<std::string, VorlApp::TrackingData>> events;
};

TEST(ApplicationRequests, TrackingWaitsForConsentThenStartsTheSessionOnce) {
    struct Case {
        int32_t lifeTime;
        int32_t days;
    };
    // The two sides of a day's limit: 86399 seconds are still 0 full days, 86400 are 1.
    for (const Case& c : {Case{86399, 0}, Case{86400, 1}}) {
        SCOPED_TRACE(c.lifeTime);
        ApplicationHarness h;
        Player player = ReturningPlayer();
        player.hasAcceptedPrivacyPolicy = false;
        player.lifeTimeSeconds = c.lifeTime;
        h.WriteSave(SaveText(player));
        // Shared, so the test can still read the records after the hook has given the bridge to
        // the application.
        auto bridge = std::make_shared<RecordingBridge>();
        int builds = 0;
        int adStarts = 0;
        VorlApp::ApplicationContext context = h.Context();
        context.hooks.buildPyxoSdk = [&] {
            ++builds;
            return bridge;
        };
        context.hooks.initializeAds = [&] { ++adStarts; };
        Application& app = h.Start(std::move(context));
        h.Frames(2);
        // Sent before consent, this event is dropped and not kept for later: after consent the
        // only event recorded is session_start.
        app.HandleEvent(Application::TrackingEvent{"prestige", {}});
        EXPECT_EQ(builds, 0);
        EXPECT_TRUE(bridge->events.empty()) << "no tracking before consent";

        h.player().hasAcceptedPrivacyPolicy = true;
        // More frames than the start of tracking needs, so a second build or a second session
        // would be noticed.
        h.Frames(3);
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(adStarts, 1);
        EXPECT_EQ(bridge->userIds, (std::vector<std::string>{player.playerId}));
        ASSERT_EQ(bridge->events.size(), 1u);
        EXPECT_EQ(bridge->events[0].first, "session_start");
        const VorlApp::TrackingData expected{{"lifetime_seconds", c.lifeTime},
                                             {"lifetime_days", c.days}};
        EXPECT_EQ(bridge->events[0].second, expected);

        // Four different numbers, so that two counters swapped in the payload would fail the
        // comparison.
        h.player().statistic.adsWatched = 4;
        h.player().statistic.adsWatchedToday = 1;
        h.player().statistic.adsOffered = 9;
        h.player().statistic.adsOfferedToday = 2;
        app.HandleEvent(Application::AdTrackingEvent{"upgrade_card", "deny"});
        ASSERT_EQ(bridge->events.size(), 2u);
        EXPECT_EQ(bridge->events[1].first, "video_ad");
        const VorlApp::TrackingData ad{{"context", std::string("upgrade_card")},
                                       {"action", std::string("deny")},
                                       {"ads_watched_total", 4},
                                       {"ads_watched_today", 1},
                                       {"ads_offered_total", 9},
                                       {"ads_offered_today", 2}};
        EXPECT_EQ(bridge->events[1].second, ad);
    }
}

TEST(ApplicationRequests, HotResumeClearsTheCustomSceneSetup) {
    ApplicationHarness h;
    Application& app = h.Start();
    h.state().appHasCustomSceneSetup = true;
    app.HandleEvent(Application::EventTriggerHotResume{});
    EXPECT_FALSE(h.state().appHasCustomSceneSetup);
}

// --- scene registry and loader --------------------------------------------------

struct RegistryTest : ::testing::Test {
    ApplicationHarness h;
    Application* app = nullptr;
    void SetUp() override {
        h.WriteSave(SaveText(ReturningPlayer()));
        h.autoCover = false;  // keep the state machine out of the way
        app = &h.Start();
        // Two scenes at three frames each. With the loader idle afterwards, the tests can count
        // frames from their own requests.
        h.Frames(6);  // "Main" and "UILoadingScreen" open
        ASSERT_TRUE(app->IsSceneLoaded("UILoadingScreen"));
    }
};

TEST_F(RegistryTest, SameNameSharesOneEntryUntilEveryHolderReleasedIt) {
    const int id = app->AddScene("UIOverlay");
    EXPECT_EQ(app->AddScene("UIOverlay"), id);
    EXPECT_EQ(app->FindScene(id)->refCount, 2);
    h.Frames(3);
    ASSERT_TRUE(app->IsSceneLoaded(id));

    app->RemoveScene(id);
    // An unload takes three frames, so five would be enough to show one that was started wrongly.
    h.Frames(5);
    EXPECT_TRUE(app->IsSceneLoaded("UIOverlay")) << "one holder is left";
    EXPECT_FALSE(app->IsAnySceneUnloading());
    app->RemoveScene(id);
    // Checked before any frame: the last release marks the scene as unloading at once, and from
    // then on it no longer counts as loaded.
    EXPECT_TRUE(app->IsAnySceneUnloading());
    EXPECT_FALSE(app->IsSceneLoaded("UIOverlay"));
    h.Frames(3);
    EXPECT_EQ(app->FindScene(id), nullptr);
    EXPECT_EQ(h.scenes->GetSceneByName("UIOverlay"), nullptr);
    EXPECT_FALSE(app->IsAnySceneUnloading());
    app->RemoveScene(12345);  // unknown ids are ignored
    // The old entry is gone, yet the same name gets the next id, so a stale handle can never name
    // a newer scene.
    EXPECT_EQ(app->AddScene("UIOverlay"), id + 1) << "ids are never reused";
}

TEST_F(RegistryTest, UnloadsGoBeforeLoads) {
    const int hud = app->AddScene("UIBattleHUD");
    h.Frames(3);
    ASSERT_TRUE(app->IsSceneLoaded(hud));
    // The load is asked for before the removal, so the order seen below comes from the loader's
    // rule and not from the order of the calls.
    const int overlay = app->AddScene("UIOverlay");
    app->RemoveScene(hud);
    h.Frame();
    EXPECT_EQ(app->GetSceneUpdateState(), Application::SceneUpdateState::DestroyScene);
    // The unload needs three frames in all, and this completes it. The load then takes three
    // frames of its own.
    h.Frames(2);
    EXPECT_EQ(h.scenes->GetSceneByName("UIBattleHUD"), nullptr);
    EXPECT_EQ(h.scenes->GetSceneByName("UIOverlay"), nullptr) << "the load waited";
    h.Frames(3);
    EXPECT_TRUE(app->IsSceneLoaded(overlay));
}

TEST_F(RegistryTest, SceneAskedForAgainDuringItsUnloadOpensAgainUnderTheSameId) {
    const int hud = app->AddScene("UIBattleHUD");
    h.Frames(3);
    app->RemoveScene(hud);
    h.Frames(2);  // the unload is under way
    // A request in progress shows that the unload has really begun, which is the case this test is
    // about.
    ASSERT_NE(app->FindScene(hud)->currentRequest, nullptr);
    EXPECT_FALSE(app->IsSceneLoaded(hud)) << "a scene going away does not count as open";
    EXPECT_EQ(app->AddScene("UIBattleHUD"), hud);
    h.Frame();  // the unload completes
    // The new holder raised the count again during the unload, so the entry must stay and be
    // loaded anew.
    ASSERT_NE(app->FindScene(hud), nullptr) << "the holder's id still names the scene";
    EXPECT_EQ(h.scenes->GetSceneByName("UIBattleHUD"), nullptr);
    h.Frames(3);
    EXPECT_TRUE(app->IsSceneLoaded(hud));
    EXPECT_NE(h.scenes->GetSceneByName("UIBattleHUD"), nullptr);
}

TEST_F(RegistryTest, SceneReleasedBeforeItOpenedIsForgottenWithoutAnError) {
    engine::LogCapture log;
    const int hud = app->AddScene("UIBattleHUD");
    // Released before a frame has run, so the loader never began to open the scene.
    app->RemoveScene(hud);
    h.Frames(3);
    EXPECT_EQ(app->FindScene(hud), nullptr);
    EXPECT_EQ(h.scenes->GetSceneByName("UIBattleHUD"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RegistryTest, ActiveSceneFollowsTheRequestOnceTheSceneIsOpen) {
    const int hud = app->AddScene("UIBattleHUD");
    h.state().activeSceneId = hud;
    // One frame is not enough to open the scene, so the active scene must not change yet; it
    // follows after the third.
    h.Frame();
    EXPECT_NE(app->ActiveScene(), hud);
    h.Frames(2);
    EXPECT_EQ(app->ActiveScene(), hud);
    ASSERT_NE(h.scenes->GetActiveScene(), nullptr);
    EXPECT_EQ(h.scenes->GetActiveScene()->Name(), "UIBattleHUD");
}

TEST(ApplicationLoader, SceneThatCannotLoadIsDroppedAndTheCoverIsReleased) {
    ApplicationHarness h;
    h.sceneNames = {"Main", "UILoadingScreen"};  // no battle scene in this build
    h.WriteSave(SaveText(ReturningPlayer()));
    engine::LogCapture log;
    Application& app = h.Start();
    const Trace trace = Trace::Run(h, 16);
    // The first message comes from the loader, the second from the state machine that was waiting
    // for the scene.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Could not load scene 'GrubbBattle'.",
                                        "Application > gave up waiting for scene 'GrubbBattle', "
                                        "which could not be loaded."}));
    EXPECT_EQ(trace.transitions, (std::vector<Transition>{{1, AppState::LoadingBattle_Start},
                                                          {2, AppState::Loading},
                                                          {9, AppState::Idle}}));
    // A failed load must still give back the cover request, or the cover would hide the game for
    // good.
    EXPECT_EQ(h.state().numLoadingScreenRequests, 0);
    EXPECT_FALSE(h.ui().loadingScreen->shouldBeVisible);
    EXPECT_EQ(app.SubSceneId(), -1);
}

TEST(ApplicationLoader, SceneThatCannotUnloadIsLoggedAndDropped) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    h.autoCover = false;
    Application& app = h.Start();
    h.Frames(6);
    // An entry for a scene that is open already but not loaded by the engine.
    const int ghost = app.AddPreloadedScene("UIPauseScreen");
    app.RemoveScene(ghost);
    engine::LogCapture log;
    // The refused unload must not block the loader: it drops the entry and is idle again within
    // two frames.
    h.Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not unload scene 'UIPauseScreen'."));
    EXPECT_EQ(app.FindScene(ghost), nullptr);
    EXPECT_EQ(app.GetSceneUpdateState(), Application::SceneUpdateState::Idle);
}

// --- pause, resume, quit --------------------------------------------------------

VorlApp::GameNotification ExpectedReminder(int64_t nowTicks) {
    VorlApp::GameNotification n;
    n.channelId = "channel_id";
    n.title = "Collect all those Coins now!";
    n.body = "Your Jellys destroyed a bunch of Bots.";
    // The LL suffix makes the product at least 64 bits wide, which a day in ticks can need.
    n.deliveryTimeTicks = nowTicks + 24LL * 3600 * engine::kTicksPerSecond;
    n.largeIcon = "icon_large";
    n.smallIcon = "icon_small";
    return n;
}

TEST(ApplicationLifecycle, PauseSavesAndSchedulesTheReminderResumeRaisesFocus) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    h.Start();
    // Past frame 10, where the start reaches Idle, so no loading is under way when the pause
    // comes.
    h.Frames(12);
    int focus = 0;
    int token = 0;
    // The address of the local variable serves as the token that identifies this listener.
    h.ui().OnApplicationFocus->Add(VorlApp::Event::Action::WithToken(&token, [&] { ++focus; }));

    h.player().currencies.gold = VorlLib::BigInt(900);
    // No frame is stepped between the change and the check, so the save and the reminder must both
    // happen inside Pause.
    h.runner->Pause();
    EXPECT_EQ(ReadPlayer(h.ReadSave()).currencies.gold, VorlLib::BigInt(900));
    EXPECT_EQ(h.notifications.scheduled,
              (std::vector<VorlApp::GameNotification>{ExpectedReminder(h.wallClock.NowTicks())}));
    EXPECT_EQ(focus, 0);

    h.runner->Resume();
    EXPECT_EQ(focus, 1);
    // Resuming schedules nothing and leaves the earlier reminder in place.
    EXPECT_EQ(h.notifications.scheduled.size(), 1u);

    h.wallClock.AdvanceSeconds(60);
    h.runner->Pause();
    EXPECT_EQ(h.notifications.scheduled.size(), 2u) << "earlier reminders are not cancelled";
}

TEST(ApplicationLifecycle, QuitSavesAndSchedulesTheReminder) {
    ApplicationHarness h;
    h.WriteSave(SaveText(ReturningPlayer()));
    h.Start();
    h.Frames(12);
    h.player().currencies.gold = VorlLib::BigInt(31);
    // As with a pause, the save must be finished when Quit returns, since no further frame
    // follows.
    h.runner->Quit();
    EXPECT_EQ(ReadPlayer(h.ReadSave()).currencies.gold, VorlLib::BigInt(31));
    EXPECT_EQ(h.notifications.scheduled,
              (std::vector<VorlApp::GameNotification>{ExpectedReminder(h.wallClock.NowTicks())}));
}

// Pausing or quitting while the writer waits after a failed save still writes the progress:
// the process may not live to see the wait end.
TEST(ApplicationLifecycle, PauseAndQuitSaveEvenDuringTheRetryWait) {
    struct Case {
        const char* name;
        // A plain function pointer is enough here, because the lambdas below capture nothing.
        void (*leave)(engine::FrameRunner& runner);
    } cases[] = {
        {"pause", [](engine::FrameRunner& runner) { runner.Pause(); }},
        {"quit", [](engine::FrameRunner& runner) { runner.Quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationHarness h;
        // The data folder is a plain file at first: the new player's first save fails.
        const std::filesystem::path device = h.folder / "device";
        { std::ofstream(device) << "x"; }
        VorlApp::ApplicationContext context = h.Context();
        context.dataFolder = device;
        Application& app = h.Start(std::move(context));
        ASSERT_EQ(app.Writer()->FailureCount(), 1);
        // Confirms that the writer is waiting; without this the test would pass through an
        // ordinary save.
        ASSERT_FALSE(app.Writer()->CanWrite());

        // Putting a folder in place of the file makes writing possible. No frame has been stepped,
        // so the wait is still running.
        std::filesystem::remove(device);
        std::filesystem::create_directory(device);
        h.player().currencies.gold = VorlLib::BigInt(555);
        c.leave(*h.runner);
        EXPECT_EQ(
            ReadPlayer(ApplicationHarness::ReadText(device / "brume_save.json")).currencies.gold,
            VorlLib::BigInt(555));
        // A write that succeeds ends the failure streak.
        EXPECT_EQ(app.Writer()->FailureCount(), 0);
    }
}

TEST(ApplicationLifecycle, NoNotificationServiceMeansNoReminder) {
    ApplicationHarness h;
    VorlApp::ApplicationContext context = h.Context();
    context.notifications = nullptr;
    Application& app = h.Start(std::move(context));
    // Called directly as well as through Pause, so both ways must cope with a missing service. The
    // harness's own recorder is not connected and has to stay empty.
    app.ScheduleLocalAlarms();
    h.runner->Pause();
    EXPECT_TRUE(h.notifications.scheduled.empty());
}

}  // namespace
