/*
 * Plays a recorded play again on a headless game and checks that it took the same course. Run
 * reads the record, turns down one that does not match this version and data, makes a fresh folder
 * and hands both to Play. Play sets the game up from the record's header, feeds it the entries in
 * their recorded order and quits it. It then compares how often the game read the wall clock with
 * the recorded count; a difference becomes the outcome's error and Run's exit code 1.
 */
#include "sim/Replay.h"

#include <fstream>
#include <system_error>

#include "balancing/Balancing.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/FrameRunner.h"
#include "engine/Log.h"
#include "engine/Version.h"
#include "engine/ui/TextMeasurer.h"
#include "game/HeadlessGame.h"
#include "game/PlayScreens.h"

namespace brume_sim {

namespace {

using VorlApp::PlayEntry;
using VorlApp::PlayRecord;

// Prints the game's warnings and errors and counts them; the rest of its log stays quiet.
class ReplayLog {
public:
    // The callback keeps both `this` and `err`, so the object must stay where it was built and
    // `err` must stay open until the destructor detaches. With a null `err` problems are still
    // counted, just not printed.
    explicit ReplayLog(std::FILE* err)
        : _id(engine::Log::Attach([this, err](const engine::LogRecord& record) {
              if (record.level >= engine::LogLevel::Warning) {
                  ++problems;
                  if (err != nullptr) {
                      std::fprintf(err, "%.*s: %s\n",
                                   static_cast<int>(engine::LogLevelName(record.level).size()),
                                   engine::LogLevelName(record.level).data(), record.text.c_str());
                  }
              }
          })) {}
    ~ReplayLog() { engine::Log::Detach(_id); }
    // A copy would detach the same id a second time, while the callback went on counting into the
    // first object.
    ReplayLog(const ReplayLog&) = delete;
    ReplayLog& operator=(const ReplayLog&) = delete;

    // Declared before _id, so it is already 0 when _id's initialiser attaches the callback that
    // increments it.
    int problems = 0;

private:
    int _id;
};

bool WriteStartSave(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes the buffered bytes out now, so that a failed write shows in the stream's state
    // returned below. Left to the destructor, the failure would go unnoticed.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

Replay::Outcome Replay::Play(const PlayRecord& record, const std::filesystem::path& folder) {
    Outcome outcome;
    const VorlApp::PlayRecordHeader& header = record.header;
    const std::filesystem::path save = folder / "brume_save.json";
    // The save has to be in the folder before the game is constructed on it. A record without a
    // start save leaves the folder as it was.
    if (header.startSave && !WriteStartSave(save, *header.startSave)) {
        outcome.error = "cannot write the start save to '" + save.string() + "'";
        return outcome;
    }

    VorlApp::HeadlessGameOptions options;
    options.dataFolder = folder;
    options.seed = header.seed;
    options.frameSeconds = header.frameSeconds;
    options.startTicks = header.startTicks;
    // Looks up the offset recorded for this reading's number; a reading without one gets the
    // frame's ticks unchanged. With offsets {5: 300}, reading 5 at tick 1000 returns 1300 and
    // reading 6 at tick 1000 returns 1000. The map is held by reference, so `record` must outlive
    // the game.
    options.replayedWallClock = [&offsets = record.wallOffsets](uint64_t reading,
                                                                int64_t frameTicks) {
        auto it = offsets.find(reading);
        return it != offsets.end() ? frameTicks + it->second : frameTicks;
    };
    VorlApp::HeadlessGame game(std::move(options));
    if (!game.IsStarted()) {
        outcome.error = "the game did not start";
        return outcome;
    }
    VorlApp::PlayScreens screens(game);
    engine::FixedAdvanceTextMeasurer measurer;
    // The canvases' own size until the play's first draw says the window's.
    engine::ui::Vec2 size{540.0f, 960.0f};
    float frameSeconds = header.frameSeconds;
    // The desktop game draws after it dresses; drawing lays the screens out where the
    // pointers find them.
    auto dressAndDraw = [&] {
        screens.Dress();
        engine::DrawList list;
        list.SetTextMeasurer(&measurer);
        screens.Draw(list, size, static_cast<float>(game.Runner().Clock().UnscaledTime()));
    };
    // Both kinds of step entry go through here, so `frames` is the sum of their counts: Steps 100
    // and then StepsDressed 20 make 120. A Dress entry alone adds no frame.
    auto step = [&] {
        game.Step();
        ++outcome.frames;
    };
    bool quit = false;
    // Order matters: a pointer entry meets the layout left by the draws before it, and a new frame
    // time or size holds only for what follows. Entries after a Quit are not played.
    for (const PlayEntry& e : record.entries) {
        if (quit) {
            break;
        }
        switch (e.kind) {
            case PlayEntry::Kind::FrameTime:
                frameSeconds = e.seconds;
                // Holds for the steps after this entry until the next FrameTime; the first steps
                // run with the header's value.
                game.Runner().Clock().SetFixedStep(frameSeconds);
                break;
            case PlayEntry::Kind::Steps:
                for (int64_t i = 0; i < e.count; ++i) {
                    step();
                }
                break;
            case PlayEntry::Kind::StepsDressed:
                // Draws after each step, not once after the last, so an entry with a count of 3
                // steps and draws three times in turn.
                for (int64_t i = 0; i < e.count; ++i) {
                    step();
                    dressAndDraw();
                }
                break;
            case PlayEntry::Kind::Dress:
                dressAndDraw();
                break;
            case PlayEntry::Kind::ScreenSize:
                size = {e.x, e.y};
                screens.SetScreenSize(size);
                break;
            case PlayEntry::Kind::PointerDown:
                screens.PointerDown(e.pointer, {e.x, e.y});
                break;
            case PlayEntry::Kind::PointerMove:
                screens.PointerMove(e.pointer, {e.x, e.y});
                break;
            case PlayEntry::Kind::PointerUp:
                screens.PointerUp(e.pointer, {e.x, e.y});
                break;
            case PlayEntry::Kind::PointerLeave:
                screens.PointerLeave(e.pointer);
                break;
            case PlayEntry::Kind::CancelPointers:
                screens.CancelPointers();
                break;
            case PlayEntry::Kind::Scroll:
                screens.Scroll(e.pointer, {e.x, e.y}, {e.dx, e.dy});
                break;
            case PlayEntry::Kind::Back:
                screens.Back();
                break;
            case PlayEntry::Kind::ScreenDensity:
                screens.SetScreenDensity(e.x);
                break;
            case PlayEntry::Kind::Pause:
                game.Pause();
                break;
            case PlayEntry::Kind::Resume:
                game.Resume();
                break;
            case PlayEntry::Kind::Quit:
                game.Quit();
                quit = true;
                break;
        }
    }
    // A record that ends without a Quit entry is quit here, so the game is quit exactly once on
    // either path, and before the readings are compared.
    if (!quit) {
        game.Quit();
    }
    std::error_code ignored;
    // With the error code overload a failed lookup gives false instead of throwing, and finalSave
    // stays empty.
    if (std::filesystem::exists(save, ignored)) {
        outcome.finalSave = save;
    }
    // The recorder counted the readings up to the quit; so does this count.
    if (game.Wall().Readings() != record.wallReadings) {
        outcome.error = "the replay went another way than the record: the game read the clock " +
                        std::to_string(game.Wall().Readings()) + " times, the recorded play " +
                        std::to_string(record.wallReadings) + " times";
    }
    return outcome;
}

int Replay::Run(const std::filesystem::path& file, std::FILE* out, std::FILE* err) {
    VorlApp::PlayRecordReadResult read = PlayRecord::ReadFile(file);
    if (!read.record) {
        std::fprintf(err, "brume-sim: cannot replay '%s': %s\n", file.string().c_str(),
                     read.error.c_str());
        return 1;
    }
    // Compares against the running version and a fingerprint of the present resource folder. An
    // empty string means the record may be replayed; otherwise the text is the reason. This is the
    // check Play leaves to its caller.
    const std::string problem = read.record->CheckReplayable(
        engine::Version(), PlayRecord::DataFingerprint(engine::ResourceFolder()));
    if (!problem.empty()) {
        std::fprintf(err, "brume-sim: cannot replay '%s': %s\n", file.string().c_str(),
                     problem.c_str());
        return 1;
    }
    // A new folder meets Play's demand for an existing, empty one. Run does not delete it, as the
    // path printed at the end points into it.
    const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-replay");
    if (folder.empty()) {
        std::fprintf(err, "brume-sim: cannot make a temporary folder for the replay\n");
        return 1;
    }
    Outcome outcome;
    {
        // Attached before Play, so problems during the game's start count too. The block detaches
        // it once the count has been copied. Warnings do not change the exit code, which depends
        // on the error alone.
        ReplayLog log(err);
        outcome = Play(*read.record, folder);
        outcome.warnings = log.problems;
    }
    // Printed for a failed replay as well; the reason follows on `err`.
    if (!outcome.finalSave.empty()) {
        std::fprintf(out, "replayed %lld frames; final save: %s\n",
                     static_cast<long long>(outcome.frames), outcome.finalSave.string().c_str());
    } else {
        std::fprintf(out, "replayed %lld frames; the play wrote no save (folder %s)\n",
                     static_cast<long long>(outcome.frames), folder.string().c_str());
    }
    if (!outcome.ok()) {
        std::fprintf(err, "brume-sim: %s\n", outcome.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace brume_sim
