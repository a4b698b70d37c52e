/*
 * Checks the text format of a recorded play and the recorder that writes it. The first tests build
 * a record by hand, turn it into text and read it back, and check the fingerprint taken over a
 * data folder. The recorder tests make the calls a live play would make and compare the written
 * lines. A recorder is opened, begun with a header, fed with calls and finished; until it is
 * finished the play exists only as a part file.
 */
#include "game/PlayRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/DataFolder.h"
#include "game/PlayRecorder.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;
using Kind = PlayEntry::Kind;

PlayEntry At(Kind kind, int pointer, float x, float y) {
    PlayEntry e;
    e.kind = kind;
    e.pointer = pointer;
    e.x = x;
    e.y = y;
    return e;
}

TEST(PlayRecord, EveryEntryAndTheStartSaveReadBackAsWritten) {
    PlayRecord record;
    record.header.version = "0.1.0";
    record.header.data = "00ff00ff00ff00ff";
    // The largest unsigned 64-bit number: reading it through a signed or floating type would
    // change it. The frame time next to it has no exact decimal form, so the text needs enough
    // digits to give back the same float.
    record.header.seed = 18'446'744'073'709'551'615ull;
    record.header.frameSeconds = 1.0f / 60.0f;
    record.header.startTicks = 639'337'552'710'075'955;
    // A save's bytes as they may stand: quotes, line breaks, a backslash, UTF-8, a NUL.
    record.header.startSave =
        std::string("{\n \"name\": \"J\\u00e9lly \xc3\xa9\"\r\n}\t") + std::string(1, '\0') + "end";
    PlayEntry frameTime;
    frameTime.kind = Kind::FrameTime;
    frameTime.seconds = 1.0f / 144.0f;
    PlayEntry size;
    size.kind = Kind::ScreenSize;
    size.x = 1080.5f;
    size.y = 1920.0f;
    PlayEntry leave;
    leave.kind = Kind::PointerLeave;
    leave.pointer = -3;
    PlayEntry wheel = At(Kind::Scroll, 0, 270.5f, 640.0f);
    wheel.dx = -0.5f;
    wheel.dy = 3.0f;
    PlayEntry density;
    density.kind = Kind::ScreenDensity;
    density.x = 163.25f;
    record.entries = {density,
                      {Kind::StepsDressed, 12},
                      {Kind::Steps, 3},
                      frameTime,
                      {Kind::Dress},
                      size,
                      At(Kind::PointerDown, 0, 0.1f, 959.99f),
                      At(Kind::PointerMove, 0, -0.0f, 1.0e-7f),
                      At(Kind::PointerUp, 7, 123.456789f, 3.0f),
                      leave,
                      {Kind::CancelPointers},
                      wheel,
                      {Kind::Back},
                      {Kind::Pause},
                      {Kind::Resume},
                      {Kind::Quit}};
    // Pairs of a reading's index and its clock offset. They include a negative offset and one too
    // large for 32 bits.
    record.wallOffsets = {{0, 12'345}, {4, -7}, {9, 36'000'000'000}};
    record.wallReadings = 11;

    PlayRecordReadResult read = PlayRecord::Read(record.Text());
    ASSERT_TRUE(read.record.has_value()) << read.error;
    // The parts are compared before the whole, so a failure shows whether the header or the
    // entries differ.
    EXPECT_EQ(read.record->header, record.header);
    EXPECT_EQ(read.record->entries, record.entries);
    EXPECT_EQ(*read.record, record);
}

TEST(PlayRecord, NoStartSaveIsNotAnEmptyOne) {
    PlayRecord none;
    none.header.version = "v";
    none.header.data = "d";
    // The two records differ only in the optional start save: the first has none, the second has
    // one of zero length, and reading must keep them apart.
    PlayRecord empty = none;
    empty.header.startSave = std::string();
    ASSERT_TRUE(PlayRecord::Read(none.Text()).record.has_value());
    EXPECT_FALSE(PlayRecord::Read(none.Text()).record->header.startSave.has_value());
    EXPECT_EQ(PlayRecord::Read(empty.Text()).record->header.startSave, std::string());
}

TEST(PlayRecord, TheDataFingerprintFollowsEveryDataFileAndNothingElse) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-fingerprint");
    auto write = [&](const char* name, const char* text) {
        // The stream is a temporary, so the file is closed at the end of this statement and its
        // bytes are in place before the next fingerprint.
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << text;
    };
    write("Units.json", "{\"hp\": 10}");
    write("Zap.json", "{}");
    const std::string first = PlayRecord::DataFingerprint(folder);
    EXPECT_EQ(first.size(), 16u);
    write("README.md", "notes");
    EXPECT_EQ(PlayRecord::DataFingerprint(folder), first);
    write("Units.json", "{\"hp\": 11}");
    const std::string changed = PlayRecord::DataFingerprint(folder);
    EXPECT_NE(changed, first);
    // The same bytes under another name are other data.
    fs::rename(folder / "Zap.json", folder / "Zaps.json");
    EXPECT_NE(PlayRecord::DataFingerprint(folder), changed);
    fs::remove_all(folder);
}

// The recorder folds window frames of one step into runs and keeps the rest in order; what
// it writes reads back as the calls it was given.
TEST(PlayRecorder, WritesRunsOfFramesAndKeepsEverythingElseInOrder) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-recorder");
    const fs::path file = folder / "play.rec";
    std::string error;
    auto recorder = PlayRecorder::Open(file, error);
    ASSERT_NE(recorder, nullptr) << error;
    PlayRecordHeader header;
    header.version = "v";
    header.data = "d";
    header.frameSeconds = 0.02f;
    recorder->Begin(header);
    // The size stays the same, so only the first round writes it. That splits the frames into "sd
    // 1", the "v" line, and "sd 2" for rounds two and three.
    for (int i = 0; i < 3; ++i) {
        recorder->Step(0.02f);
        recorder->Dress();
        recorder->ScreenSize({540, 960});
    }
    // The first step has no dress and becomes "s 1", the second is dressed and becomes "sd 1", and
    // the spare dress stands alone as "d".
    recorder->Step(0.02f);
    recorder->Step(0.02f);
    recorder->Dress();
    recorder->Dress();
    // The first reading has offset 0 and writes no line. The second is 250 - 100 = 150 ahead,
    // which gives "w 1 150".
    recorder->WallReading(0, 100, 100);
    recorder->WallReading(1, 100, 250);
    recorder->PointerDown(1, {5, 6});
    // The frame time changes from 0.02 to 0.01, so a "t" line comes before the steps. Its digits
    // are the float nearest to 0.01.
    recorder->Steps(4, 0.01f);
    recorder->Quit();
    // The final name appears only with Finish, so a file called play.rec is a finished play.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(recorder->Finish(error)) << error;
    EXPECT_FALSE(fs::exists(folder / "play.rec.part"));

    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header ends with "nosave" here, as no start save was set; 7 is the length of that word
    // with its line break.
    const std::string body = text.substr(text.find("nosave\n") + 7);
    // In the closing line, 11 matches the number of lines above it, the "w" line included, and 2
    // the wall readings taken, counting the one that wrote nothing.
    EXPECT_EQ(body,
              "sd 1\n"
              "v 540 960\n"
              "sd 2\n"
              "s 1\n"
              "sd 1\n"
              "d\n"
              "w 1 150\n"
              "pd 1 5 6\n"
              "t 0.00999999978\n"
              "s 4\n"
              "quit\n"
              "end 11 2\n");
    EXPECT_TRUE(PlayRecord::Read(text).record.has_value());
    fs::remove_all(folder);
}

TEST(PlayRecorder, APlayThatNeverFinishesLeavesATruncatedPart) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-recorder");
    // Leaving the block destroys the recorder without Finish, as when a play breaks off. The part
    // file then stays behind under its own name, and the reader rejects it for its lack of an end
    // line.
    const fs::path file = folder / "play.rec";
    {
        std::string error;
        auto recorder = PlayRecorder::Open(file, error);
        ASSERT_NE(recorder, nullptr) << error;
        PlayRecordHeader header;
        header.version = "v";
        header.data = "d";
        recorder->Begin(header);
        recorder->Step(1.0f / 60.0f);
        recorder->Dress();
    }
    EXPECT_FALSE(fs::exists(file));
    std::ifstream in(folder / "play.rec.part", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlayRecordReadResult read = PlayRecord::Read(text);
    EXPECT_FALSE(read.record.has_value());
    EXPECT_EQ(read.error, "the record is truncated after line 8 (it has no end line)");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace VorlApp
