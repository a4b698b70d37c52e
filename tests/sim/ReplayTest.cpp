/*
 * Proves that a recorded play can be repeated exactly and that a damaged record is refused with a
 * precise message. ScriptedPlay drives a live game through PlayScreens while a PlayRecorder takes
 * down the input, the frame steps and the strayings of a drifting clock; Replay::Play then runs
 * that record in a second folder, and the two final saves must match byte for byte. The last test
 * starts from the text of a good record, spoils one place at a time and reads what Replay::Run
 * prints.
 */
#include "sim/Replay.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ScreenDensity.h"
#include "engine/Version.h"
#include "engine/WallClock.h"
#include "engine/ui/Node.h"
#include "game/HeadlessGame.h"
#include "game/PlayRecord.h"
#include "game/PlayRecorder.h"
#include "game/PlayScreens.h"
#include "ui/FirstStartScreen.h"

namespace {

namespace fs = std::filesystem;
using brume_sim::Replay;
using VorlApp::PlayEntry;
using VorlApp::PlayRecord;

// Binary mode keeps line ends as given, since saves and records are compared or parsed by exact
// bytes. The stream closes on return, so a reader that comes next finds the whole content.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A machine's clock that runs a little fast against the frames and jumps once, as a real one
// read beside a fixed frame step does.
class DriftingClock final : public engine::WallClock {
public:
    // Takes a reference to the caller's pointer, not a copy of it: the game needs the clock to be
    // built, so the clock exists first and sees the game as soon as the caller sets the pointer.
    DriftingClock(VorlApp::HeadlessGame* const& game, int64_t start) : _game(game), _start(start) {}
    int64_t NowTicks() const override {
        // Until the pointer is set the clock stands at its start. Below, the multiplication comes
        // before the division to keep parts of a second: 29 frames give half a second, where 29 /
        // 58 alone would give 0.
        const int64_t frames = _game != nullptr ? _game->Runner().FramesRun() : 0;
        // 1/58 s a frame, and an hour more once the play is past 900 frames.
        int64_t ticks = _start + frames * engine::kTicksPerSecond / 58;
        // After 580 frames the clock is 10 seconds past its start; from frame 901 on it also stays
        // an hour ahead.
        return frames > 900 ? ticks + 3600 * engine::kTicksPerSecond : ticks;
    }

private:
    VorlApp::HeadlessGame* const& _game;
    int64_t _start;
};

// The centre of a node in window pixels.
engine::ui::Vec2 ScreenCentre(engine::ui::Node& node) {
    engine::ui::Canvas* canvas = node.GetCanvas();
    // The layout is brought up to date first, because the rectangle read next depends on it.
    canvas->Layout();
    return canvas->CanvasToScreen(node.WorldRect().Center());
}

// A scripted player at a desktop window: presses, drags and releases by a seeded script over
// the window (the consent button first when it is up), one window frame after another with
// zero, one or two game frames in each as a real clock gives them, a pause and a resize on
// the way. Everything goes through the recorder, and the game has the desktop game's services
// (its reminders read the clock too).
struct ScriptedPlay {
    fs::path folder;
    fs::path recordFile;
    std::optional<std::string> startSave;
    // Filled only at the very end of Play, so it stays empty when an assertion ends the play
    // early.
    std::string finalSave;

    void Play(int windowFrames) {
        if (startSave) {
            WriteBytes(folder / "brume_save.json", *startSave);
        }
        std::string error;
        std::unique_ptr<VorlApp::PlayRecorder> recorder =
            VorlApp::PlayRecorder::Open(recordFile, error);
        ASSERT_NE(recorder, nullptr) << error;
        VorlApp::HeadlessGame* live = nullptr;
        const int64_t start = engine::TicksFromUnixSeconds(1'790'000'000);
        // Starts 12'345 ticks off the game's own start, so the two calendars differ from the first
        // reading. It is declared before the game and so outlives it.
        DriftingClock machine(live, start + 12'345);
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 4711;
        options.startTicks = start;
        options.recorder = recorder.get();
        options.wallClock = &machine;
        auto game = std::make_unique<VorlApp::HeadlessGame>(std::move(options));
        live = game.get();
        ASSERT_TRUE(game->IsStarted());
        VorlApp::PlayScreens screens(*game);
        // A dense display: the drag threshold the replay must find again is not the fallback's.
        screens.SetScreenDensity(engine::FixedScreenDensity(163.0f));
        engine::Random script(99);
        engine::ui::Vec2 size{540, 960};
        int pressFrames = 0;
        engine::ui::Vec2 at;
        for (int frame = 0; frame < windowFrames; ++frame) {
            // The first test wins where both fit: frame 3 gets two steps, frame 5 none, and frame
            // 38, which fits both, gets two. Over 77 window frames this makes 82 game steps.
            const int steps = frame % 7 == 3 ? 2 : (frame % 11 == 5 ? 0 : 1);
            for (int i = 0; i < steps; ++i) {
                game->Step();
            }
            screens.Dress();
            engine::DrawList list;
            screens.Draw(list, size, static_cast<float>(game->Runner().Clock().UnscaledTime()));
            if (frame == 700) {
                size = {600, 1000};
            }
            // The pointers are let go before the pause. The window keeps drawing and taking input
            // for the 30 frames until the resume.
            if (frame == 400) {
                screens.CancelPointers();
                game->Pause();
            }
            if (frame == 430) {
                game->Resume();
            }
            // The back key pauses the battle (when it runs) and resumes it; the wheel turns.
            if (frame == 900 || frame == 960) {
                screens.Back();
            }
            if (frame % 97 == 50) {
                screens.Scroll(0, at, {0.0f, script.Range(-2.0f, 2.0f)});
            }
            engine::Scene* first =
                game->Runner().Scenes().GetSceneByName(VorlApp::Application::s_gdprSceneName);
            engine::SceneObject* consent =
                first != nullptr ? first->FindObject("FirstStartScreen") : nullptr;
            // Tries the button at frames 29, 59 and so on while the consent screen is up, pressing
            // and releasing within one window frame. The continue keeps the random presses below
            // out of that frame.
            if (consent != nullptr && frame % 30 == 29) {
                auto* screen = consent->GetComponent<VorlApp::FirstStartScreen>();
                if (engine::ui::Node* accept = screen->Canvas().Find("AcceptButton")) {
                    const engine::ui::Vec2 centre = ScreenCentre(*accept);
                    screens.PointerDown(0, centre);
                    screens.PointerUp(0, centre);
                }
                continue;
            }
            // Presses last a few frames and wander: short ones tap, long ones drag.
            if (pressFrames == 0 && frame % 9 == 0) {
                // The margins keep a new press inside the window as it is now: x from 10 to 530 at
                // a width of 540, up to 590 after the resize.
                at = {script.Range(10.0f, size.x - 10.0f), script.Range(40.0f, size.y - 10.0f)};
                screens.PointerMove(0, at);
                screens.PointerDown(0, at);
                pressFrames = script.Range(1, 12);
            } else if (pressFrames > 0) {
                // Moves up to 30 pixels on each axis from the last point and is not clamped, so a
                // long drag may leave the window.
                at =
                    at + engine::ui::Vec2{script.Range(-30.0f, 30.0f), script.Range(-30.0f, 30.0f)};
                if (--pressFrames == 0) {
                    screens.PointerUp(0, at);
                } else {
                    screens.PointerMove(0, at);
                }
            }
        }
        // The order matters: the quit has to reach the recorder before Finish closes the record,
        // and the save is read only once the game is gone and can no longer write it.
        game->Quit();
        ASSERT_TRUE(recorder->Finish(error)) << error;
        game.reset();
        finalSave = brume_test::ReadFileBytes(folder / "brume_save.json");
    }
};

struct ReplayCase {
    const char* name;
    // A save to start from (a fixture), or none: the first start with its consent screen.
    const char* fixture;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordedPlay : public ::testing::TestWithParam<ReplayCase> {
protected:
    fs::path played = engine::MakeTemporaryFolder("brume-played");
    fs::path replayed = engine::MakeTemporaryFolder("brume-replayed");

    void TearDown() override {
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        fs::remove_all(played, ignored);
        fs::remove_all(replayed, ignored);
    }
};

TEST_P(RecordedPlay, ReplaysToTheSameFinalSaveByteForByte) {
    ScriptedPlay play;
    play.folder = played;
    play.recordFile = played / "play.rec";
    if (GetParam().fixture != nullptr) {
        play.startSave =
            brume_test::ReadFileBytes(fs::path(BRUME_TEST_FIXTURES) / GetParam().fixture);
    }
    // Long enough to pass the last scripted event at window frame 960 and the clock's jump after
    // 900 game frames.
    play.Play(1500);
    // A failed ASSERT inside Play returns only from Play, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(play.finalSave.empty());
    // A play that changed nothing would make the byte comparison at the end worthless.
    EXPECT_NE(play.finalSave, play.startSave.value_or(""));

    VorlApp::PlayRecordReadResult read = PlayRecord::ReadFile(play.recordFile);
    ASSERT_TRUE(read.record.has_value()) << read.error;
    const PlayRecord& record = *read.record;
    EXPECT_EQ(record.header.startSave, play.startSave);
    EXPECT_EQ(record.header.seed, 4711u);
    EXPECT_EQ(record.CheckReplayable(engine::Version(),
                                     PlayRecord::DataFingerprint(engine::ResourceFolder())),
              "");
    // The machine's clock strayed from the frames' calendar, and the record says where.
    EXPECT_FALSE(record.wallOffsets.empty());
    int pointers = 0;
    int backs = 0;
    int scrolls = 0;
    int densities = 0;
    for (const PlayEntry& e : record.entries) {
        pointers += e.kind == PlayEntry::Kind::PointerDown ? 1 : 0;
        backs += e.kind == PlayEntry::Kind::Back ? 1 : 0;
        scrolls += e.kind == PlayEntry::Kind::Scroll ? 1 : 0;
        densities += e.kind == PlayEntry::Kind::ScreenDensity ? 1 : 0;
    }
    // The script sets these bounds: a press may begin at every ninth frame, Back is called at
    // frames 900 and 960, the wheel turns at 15 frames (50, 147, up to 1408), and the density is
    // set once.
    EXPECT_GT(pointers, 50);
    EXPECT_EQ(backs, 2);
    EXPECT_GT(scrolls, 10);
    EXPECT_EQ(densities, 1);
    if (GetParam().fixture == nullptr) {
        // The scripted player got past the consent screen into the game.
        EXPECT_NE(play.finalSave.find("\"hasAcceptedPrivacyPolicy\": true"), std::string::npos);
    }

    // Plays into an empty folder of its own, so the start save can come only from the record.
    Replay::Outcome outcome = Replay::Play(record, replayed);
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    ASSERT_EQ(outcome.finalSave, replayed / "brume_save.json");
    EXPECT_EQ(brume_test::ReadFileBytes(outcome.finalSave), play.finalSave);
}

INSTANTIATE_TEST_SUITE_P(ShippedGame, RecordedPlay,
                         ::testing::Values(ReplayCase{"FirstStart", nullptr},
                                           ReplayCase{"SavedGrid", "client/populated_grid.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records that cannot be replayed say why and stop with exit code 1 before any game starts.
TEST(ReplayRecord, BrokenRecordsSayWhatIsWrongAndStop) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-broken-records");
    PlayRecord good;
    good.header.version = std::string(engine::Version());
    good.header.data = PlayRecord::DataFingerprint(engine::ResourceFolder());
    good.header.seed = 3;
    good.header.startTicks = engine::TicksFromUnixSeconds(1'767'225'600);
    good.entries = {{PlayEntry::Kind::StepsDressed, 30}, {PlayEntry::Kind::Quit}};
    good.wallReadings = 2;
    const std::string text = good.Text();
    // Changes the first match in a copy, so each case differs from the good record in one place.
    // The searched text must occur, or std::string::replace throws on the missing position.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    struct Case {
        const char* name;
        std::string content;
        std::string error;
    } cases[] = {
        {"empty", "", "the record is empty"},
        {"not a record", "{\"version\": 4}\n", "this is not a play record"},
        {"cut in the header", text.substr(0, text.find("seed")),
         "the record is truncated after line 3"},
        {"cut before the end line", text.substr(0, text.find("end ")),
         "the record is truncated after line 9 (it has no end line)"},
        {"cut inside the end line", text.substr(0, text.size() - 2),
         "the record is truncated after line 9"},
        {"another layout", replace("brume-play 1", "brume-play 2"),
         "the record has the layout '2'; this game reads layout 1 (it was made by another "
         "version)"},
        {"another version", replace("version " + good.header.version, "version 0.0.1"),
         "the record was made by Brume 0.0.1; this is Brume " + good.header.version},
        {"other data", replace("data " + good.header.data, "data 0123456789abcdef"),
         "the record was made with other balancing data (0123456789abcdef; the data here is " +
             good.header.data + ")"},
        {"unknown entry", replace("quit\n", "jump 3\n"),
         "the record is damaged at line 9: 'jump 3' is not a play entry"},
        {"run past the bound", replace("sd 30", "sd 99999999999"),
         "the record is damaged at line 8: 'sd 99999999999' is not a play entry"},
        {"pointer far off", replace("quit\n", "pd 0 1e30 5\nquit\n"),
         "the record is damaged at line 9: 'pd 0 1e30 5' is not a play entry"},
        {"wheel without its turn", replace("quit\n", "pw 0 5 6 1\nquit\n"),
         "the record is damaged at line 9: 'pw 0 5 6 1' is not a play entry"},
        {"wheel turned wildly", replace("quit\n", "pw 0 5 6 0 5000\nquit\n"),
         "the record is damaged at line 9: 'pw 0 5 6 0 5000' is not a play entry"},
        {"no display has no dots", replace("quit\n", "dpi 0\nquit\n"),
         "the record is damaged at line 9: 'dpi 0' is not a play entry"},
        {"back with a word", replace("quit\n", "back now\nquit\n"),
         "the record is damaged at line 9: 'back now' is not a play entry"},
        {"end counts other lines", replace("end 2 ", "end 5 "),
         "the record is damaged at line 10: the end line counts 5 lines but the record has 2"},
        {"reading past the count", replace("quit\nend 2 2", "quit\nw 7 100\nend 3 2"),
         "the record is damaged at line 11: a wall clock reading lies past the readings counted"},
        {"text after the end", text + "sd 1\n",
         "the record is damaged at line 11: text follows the end line"},
        {"no frame time", replace("frame ", "frames "),
         "the record is damaged at line 5: expected 'frame' and a frame time above 0"},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / "broken.rec";
        WriteBytes(file, c.content);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(Replay::Run(file, out, err), 1) << c.name;
        // C requires a repositioning between writing to a stream and reading from it, and the
        // reading has to begin at the first byte.
        std::rewind(err);
        std::string said;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, err) != nullptr) {
            said += buffer;
        }
        std::fclose(out);
        std::fclose(err);
        EXPECT_NE(said.find("brume-sim: cannot replay '" + file.string() + "': " + c.error),
                  std::string::npos)
            << c.name << ": " << said;
    }
    fs::remove_all(folder);
}

}  // namespace
