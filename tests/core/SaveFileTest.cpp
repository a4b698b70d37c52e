/*
 * Runs saving and loading against real files in a temporary folder, then checks what the call
 * returned, which files are there and what was logged. The loading tests put bytes at the save
 * file's path, call GameData::LoadFromJSON and look at what it kept aside, copied or adopted. The
 * saving tests drive a SaveWriter and make it fail by putting folders where its files belong, or
 * by removing the data folder. A clock moved by hand fixes the times in the names of kept files,
 * so whole names can be compared. Cases of one table share folder and log, so the loops clear what
 * the case before left.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/PlayerSamples.h"
#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "core/SaveWriter.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "support/FileText.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kStartTicks = engine::TicksFromUnixSeconds(1'767'225'600);
// The name a file gets when it is set aside while the clock stands at kStartTicks. The time in it
// has whole seconds only, so a second file set aside in the same second needs a counter: it ends
// in "Z-1.json".
constexpr const char* kKeptName = "brume_save.unreadable-20260101T000000Z.json";

// GoogleTest builds a new fixture object for each TEST_F, so each test has its own folder, clock
// and log capture, and tests can run in any order.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means that no folder could be made. The fatal check then keeps the test
        // body from running; with an empty folder, Target() would be a bare file name in the
        // working directory.
        folder = engine::MakeTemporaryFolder("brume-save");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed, or
        // is already gone, does not turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Both names are spelled out here instead of being asked from SaveFile, so a changed file name
    // there makes these tests fail. That matters because players' existing saves lie under the old
    // name.
    fs::path Target() const { return folder / "brume_save.json"; }
    fs::path Temp() const { return folder / "brume_tmp.json"; }
    // Lists folders as well as files, but only the top level. Comparing the whole list also
    // catches leftovers that a test did not think of, such as a temporary file.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // The order of a directory_iterator is unspecified; sorting makes the list comparable with
        // a fixed one.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    // Moves only when a test advances it. Loads made without advancing it fall in the same second,
    // which is how the tests provoke name clashes.
    engine::ManualWallClock clock{kStartTicks};
    engine::LogCapture log;
};

// A first start is not an error: no save means a null result, no log line of any level, and no
// file created by merely looking.
TEST_F(SaveFileTest, MissingSaveGivesNothingAndLogsNothing) {
    EXPECT_EQ(GameData::LoadFromJSON(folder, clock), nullptr);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(SaveFileTest, SavedPlayerLoadsBackEqualAndIsLogged) {
    // The sample has a value other than the default in every saved field (checked in
    // SaveFormatTest.cpp), so a field lost on the way to the disk or back shows up in the
    // comparison below.
    GameData data;
    data.player = testing::FullyPopulatedPlayer();
    SaveWriter writer(folder);
    ASSERT_EQ(GameData::Save(data, writer), SaveWriter::Result::Written);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "GameData.Save > saved game state to '" + Target().string() + "'."));

    std::unique_ptr<GameData> loaded = GameData::LoadFromJSON(folder, clock);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->player, data.player);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameData.LoadFromJSON > loaded game state from '" +
                                                 Target().string() + "'."));
    // A save the game wrote itself must load without a repair; a warning here would mean that the
    // writer and the reader disagree.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// The first save, like every later one, goes through the temporary file: with the temporary
// name blocked (a folder sits there) nothing reaches the save file.
TEST_F(SaveFileTest, FirstSaveGoesThroughTheTemporaryFileToo) {
    // A folder cannot be opened as a file for writing, so the attempt fails before the save file
    // is touched.
    fs::create_directory(Temp());
    SaveWriter writer(folder);
    EXPECT_EQ(writer.Save(Player{}), SaveWriter::Result::Failed);
    EXPECT_FALSE(fs::exists(Target()));

    fs::remove(Temp());
    // The failure above started a wait, and Save answers Deferred until it is over. Stepping by
    // the longest delay ends it whatever its length.
    writer.Step(SaveWriter::kMaxDelay);
    EXPECT_EQ(writer.Save(Player{}), SaveWriter::Result::Written);
    EXPECT_EQ(Files(), std::vector<std::string>{"brume_save.json"}) << "no temporary file left";
}

// The last attempt at pause or quit goes out even during the wait after a failure; when it fails
// too it counts in the streak (no second error line) and the wait grows as usual.
TEST_F(SaveFileTest, SaveNowIgnoresTheRetryWait) {
    // The blocked temporary name makes each attempt fail until it is removed below, whichever call
    // makes the attempt.
    fs::create_directory(Temp());
    SaveWriter writer(folder);
    Player player;
    player.lifeTimeSeconds = 3;
    ASSERT_EQ(writer.Save(player), SaveWriter::Result::Failed);
    ASSERT_EQ(writer.GetState(), SaveWriter::State::WaitingToRetry);
    // Deferred means that nothing was tried: no time has passed since the failure, and the failure
    // count does not move, as the 2 below shows.
    EXPECT_EQ(writer.Save(player), SaveWriter::Result::Deferred);

    EXPECT_EQ(writer.SaveNow(player), SaveWriter::Result::Failed);
    EXPECT_EQ(writer.FailureCount(), 2);
    // The second failure in a row doubles the wait. With a first delay of 0.5 s it is now 1 s, the
    // same growth as if Save had failed by itself.
    EXPECT_FLOAT_EQ(writer.RetryIn(), 2.0f * SaveWriter::kFirstRetryDelay);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    fs::remove(Temp());
    // Removing the obstacle does not end the wait, because the writer cannot know of it; only
    // passing time or SaveNow leads to a new attempt.
    EXPECT_EQ(writer.Save(player), SaveWriter::Result::Deferred) << "the wait still runs";
    EXPECT_EQ(writer.SaveNow(player), SaveWriter::Result::Written);
    EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(player));
    // A success by SaveNow clears the whole streak, count and wait together, and is reported like
    // a success by Save.
    EXPECT_TRUE(writer.CanWrite());
    EXPECT_EQ(writer.FailureCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "GameData.Save > saving works again after 2 failed attempts."));

    GameData data;
    data.player.lifeTimeSeconds = 4;
    fs::create_directory(Temp());
    // Failed and not Deferred: the success above ended the old streak, so this attempt is made at
    // once. It starts a new wait, which Attempt::Now has to pass over two lines below.
    ASSERT_EQ(GameData::Save(data, writer), SaveWriter::Result::Failed);
    fs::remove(Temp());
    EXPECT_EQ(GameData::Save(data, writer, SaveWriter::Attempt::Now), SaveWriter::Result::Written);
    EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(data.player));
}

TEST_F(SaveFileTest, LaterSavesReplaceTheFileAndLeaveNoTemporaryFile) {
    SaveWriter writer(folder);
    Player player;
    // The first round creates the file and the other two replace it. The changing lifeTimeSeconds
    // makes each content different, so a save that silently did nothing would be noticed.
    for (int i = 1; i <= 3; ++i) {
        player.lifeTimeSeconds = i;
        ASSERT_EQ(writer.Save(player), SaveWriter::Result::Written);
        EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(player));
        EXPECT_EQ(Files(), std::vector<std::string>{"brume_save.json"});
    }
}

TEST_F(SaveFileTest, AStrayTemporaryFileIsNeverTakenForTheSave) {
    Player player;
    player.lifeTimeSeconds = 7;
    // WriteAtomically returns an error that is false on success, so ASSERT_FALSE means that the
    // write worked.
    ASSERT_FALSE(SaveFile::WriteAtomically(folder, SaveFormat::Write(player)));
    // What a process killed in the middle of a save leaves behind. Its 99 is newer than the 7 in
    // the save file, yet only the file that was completed may count.
    brume_test::WriteFileBytes(Temp(), "{\"version\": 4, \"lifeTimeSeconds\": 99");  // torn
    std::unique_ptr<GameData> loaded = GameData::LoadFromJSON(folder, clock);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->player.lifeTimeSeconds, 7);
}

// A save the game cannot use is moved aside before anything can overwrite it, under a name
// that never replaces an earlier kept file; the game starts fresh.
TEST_F(SaveFileTest, UnusableSavesAreKeptAsideBeforeTheNextSave) {
    struct Case {
        const char* name;
        std::string content;
        // Whether a record comes back although the file was set aside. Text that cannot be parsed
        // gives null; a file with another version gives a record whose version tells the caller
        // that it is not usable.
        bool returnsRecord;
        const char* why;
    } cases[] = {
        {"malformed", "{\"version\": 4, \"playerId\": ", false, "is not valid JSON"},
        {"not an object", "[4]", false, "is not valid JSON"},
        {"other version", "{\"version\": 3, \"lifeTimeSeconds\": 5}", true, "has version 3, not 4"},
        {"version as text", "{\"version\": \"4\"}", true, "has version 0, not 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // The clock stands still, so a file kept by the case before would push this one to the
        // name ending in "-1" and the checks on kKeptName would read the wrong file.
        for (const auto& entry : fs::directory_iterator(folder)) {
            fs::remove_all(entry.path());
        }
        brume_test::WriteFileBytes(Target(), c.content);

        std::unique_ptr<GameData> loaded = GameData::LoadFromJSON(folder, clock);
        EXPECT_EQ(loaded != nullptr, c.returnsRecord);
        if (loaded) {
            // The record may be returned, but its version must give it away: 3 for the other
            // version, 0 for the version written as text.
            EXPECT_NE(loaded->player.version, Player::kCurrentVersion);
        }
        const fs::path kept = folder / kKeptName;
        EXPECT_EQ(brume_test::ReadFileBytes(kept), c.content) << "kept byte for byte";
        EXPECT_FALSE(fs::exists(Target()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameData.LoadFromJSON > the save file '" +
                                                        Target().string() + "' " + c.why +
                                                        ": kept it as '" + kept.string() +
                                                        "'; the game starts fresh."))
            << (log.Texts(LogLevel::Warning).empty() ? "" : log.Texts(LogLevel::Warning).back());

        // The fresh game's save does not touch the kept file.
        SaveWriter writer(folder);
        // Loading has already moved the bad file away, so this write creates a new save file
        // instead of replacing the player's old one.
        ASSERT_EQ(writer.Save(Player{}), SaveWriter::Result::Written);
        EXPECT_EQ(brume_test::ReadFileBytes(kept), c.content);
    }
}

TEST_F(SaveFileTest, KeptFilesNeverReplaceEachOther) {
    // All three loads happen in the same second. The first takes the plain name, the next ones
    // count on with -1 and -2, and each content must still be found under its own name.
    for (int i = 0; i < 3; ++i) {
        brume_test::WriteFileBytes(Target(), "broken " + std::to_string(i));
        EXPECT_EQ(GameData::LoadFromJSON(folder, clock), nullptr);
    }
    EXPECT_EQ(brume_test::ReadFileBytes(folder / kKeptName), "broken 0");
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.unreadable-20260101T000000Z-1.json"),
              "broken 1");
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.unreadable-20260101T000000Z-2.json"),
              "broken 2");

    // 3725 s are 1 h, 2 min and 5 s, so the time in the name becomes 010205. In a new second the
    // plain name is free again and no counter is added.
    clock.AdvanceSeconds(3725.0);
    brume_test::WriteFileBytes(Target(), "broken later");
    EXPECT_EQ(GameData::LoadFromJSON(folder, clock), nullptr);
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.unreadable-20260101T010205Z.json"),
              "broken later");
}

TEST_F(SaveFileTest, ASaveThatCannotBeReadIsKeptAsideToo) {
    // A folder where the save file should be: reading fails, and so would every save.
    fs::create_directory(Target());
    // The file inside shows that the folder was moved as a whole, with its contents, and not
    // deleted or replaced by an empty one.
    brume_test::WriteFileBytes(Target() / "inside", "x");
    EXPECT_EQ(GameData::LoadFromJSON(folder, clock), nullptr);
    EXPECT_TRUE(fs::exists(folder / kKeptName / "inside"));
    // Not being able to read is logged as an error, unlike readable but unusable text, which gives
    // a warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    SaveWriter writer(folder);
    // With the folder out of the way its name is free, so saving works at the first attempt.
    EXPECT_EQ(writer.Save(Player{}), SaveWriter::Result::Written);
}

TEST_F(SaveFileTest, RepairedValuesAreLoggedWithTheirKeyPathAndTheFileIsKept) {
    // "yes" is text where true or false is expected, so enableMusic falls back to its default,
    // true, while the value next to it is taken from the file.
    brume_test::WriteFileBytes(Target(),
                               R"({"version": 4, "enableMusic": "yes", "lifeTimeSeconds": 9})");
    std::unique_ptr<GameData> loaded = GameData::LoadFromJSON(folder, clock);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->player.lifeTimeSeconds, 9);
    EXPECT_TRUE(loaded->player.enableMusic);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "GameData.LoadFromJSON > enableMusic: expected true or false"));
    EXPECT_TRUE(fs::exists(Target())) << "a repaired save is still this player's save";
}

// Writes that fail are logged once per streak with the system's error and retried after a
// growing delay, never every frame; the first success afterwards is logged once.
TEST_F(SaveFileTest, FailedWritesBackOffAndRecover) {
    struct Case {
        const char* name;
        // Each case brings its own way to break the folder and to undo that, and a part of the
        // system's message that must reach the log.
        std::function<void(const fs::path&)> breakFolder;
        std::function<void(const fs::path&)> repair;
        const char* systemError;
    } cases[] = {
        {"save file name taken by a folder",
         [](const fs::path& f) {
             // The new content can be written to the temporary file, but cannot take the place of
             // a folder. The file inside makes the folder non-empty, which is why the repair needs
             // remove_all.
             fs::create_directory(f / "brume_save.json");
             brume_test::WriteFileBytes(f / "brume_save.json" / "x", "x");
         },
         [](const fs::path& f) { fs::remove_all(f / "brume_save.json"); }, "Is a directory"},
        {"data folder removed", [](const fs::path& f) { fs::remove_all(f); },
         [](const fs::path& f) { fs::create_directory(f); }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.breakFolder(folder);
        // A new writer for each case, so that the streak and the delay start from the beginning.
        SaveWriter writer(folder);
        Player player;

        ASSERT_EQ(writer.Save(player), SaveWriter::Result::Failed);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string error = log.Texts(LogLevel::Error).front();
        EXPECT_EQ(
            error.rfind(
                "GameData.Save > could not save game state to '" + Target().string() + "': ", 0),
            0u)
            << error;
        EXPECT_NE(error.find(c.systemError), std::string::npos) << error;

        // Frame after frame the request stands; the writer waits 0.5, 1, 2, 4, then 5 s.
        const float frame = 1.0f / 60.0f;
        std::vector<float> waits;
        // Starts at 1 for the failed save above, because the recovery message counts the whole
        // streak.
        int attempts = 1;
        float waited = 0.0f;
        // 1800 frames are 30 s. Waits of 0.5, 1, 2 and 4 s and then four of 5 s end after about
        // 27.5 s, which gives 8 waits and 9 attempts; the next would come after the loop. Step
        // goes first, so that Save sees the time of this frame.
        for (int f = 0; f < 60 * 30; ++f) {
            writer.Step(frame);
            waited += frame;
            SaveWriter::Result result = writer.Save(player);
            if (result != SaveWriter::Result::Deferred) {
                EXPECT_EQ(result, SaveWriter::Result::Failed);
                waits.push_back(waited);
                waited = 0.0f;
                ++attempts;
            }
        }
        ASSERT_GE(waits.size(), 6u);
        const float expected[] = {0.5f, 1.0f, 2.0f, 4.0f, 5.0f, 5.0f};
        for (size_t i = 0; i < 6; ++i) {
            // Attempts happen only at frame ends, so a wait can run over by up to a frame; the
            // extra half frame leaves room for rounding in the summed floats.
            EXPECT_NEAR(waits[i], expected[i], 1.5f * frame) << i;
        }
        EXPECT_LT(attempts, 12) << "not retried every frame";
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line per streak";
        // A failed attempt must clean up after itself, or every streak would leave a temporary
        // file.
        EXPECT_FALSE(fs::exists(Temp()));

        c.repair(folder);
        writer.Step(SaveWriter::kMaxDelay);
        EXPECT_EQ(writer.Save(player), SaveWriter::Result::Written);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "GameData.Save > saving works again after " +
                                                     std::to_string(attempts) +
                                                     " failed attempts."));
        // After the recovery there is no wait left: a second save directly afterwards is written,
        // not deferred.
        EXPECT_EQ(writer.Save(player), SaveWriter::Result::Written);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);

        // A new streak is logged again.
        fs::remove(Target());
        // A folder in place of the good save makes the next attempt fail. It is made at once,
        // since the success above cleared the wait, and as the first failure of a new streak it
        // brings a second error line.
        fs::create_directory(Target());
        EXPECT_EQ(writer.Save(player), SaveWriter::Result::Failed);
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
        fs::remove_all(Target());
    }
}

// Files that are not a save, or that only load after repairs, must never be lost to the first
// save: what has no version is kept aside like a save of another version and not adopted; a
// save that needed repairs is adopted, and its original is kept beside it before any write.
TEST_F(SaveFileTest, HostileFilesAreNeverOverwrittenByTheFirstSave) {
    // KeptAside: the file is moved away and nothing is loaded. AdoptedWithCopy: the repaired
    // values are loaded and the original bytes are copied. Adopted: loaded as it is, with no copy.
    enum class Outcome { KeptAside, AdoptedWithCopy, Adopted };
    struct Case {
        const char* name;
        std::string content;
        Outcome outcome;
    } cases[] = {
        {"empty object", "{}", Outcome::KeptAside},
        {"a save without a version",
         R"({"playerId": "abc", "lifeTimeSeconds": 500,
             "currencies": {"gold": {"mantissa": 5, "exponent": 1, "fraction": 0}}})",
         Outcome::KeptAside},
        {"another program's settings", R"({"name": "settings", "volume": 3})", Outcome::KeptAside},
        {"every section of the wrong type",
         R"({"version": 4, "playerId": 5, "currencies": [], "progression": "x", "talents": {},
             "mergeGrid": 1, "battle": true, "zap": null, "statistic": [], "compoundBoosts": "a",
             "ads": 2, "quest": [], "unlockedFeatures": "all", "seenEnvironments": {}})",
         Outcome::AdoptedWithCopy},
        {"one repaired value", R"({"version": 4, "enableMusic": "yes", "lifeTimeSeconds": 9})",
         Outcome::AdoptedWithCopy},
        {"a clean save", SaveFormat::Write(testing::FullyPopulatedPlayer()), Outcome::Adopted},
    };
    // "repaired" in place of "unreadable" tells a copy of a save still in use from a file that was
    // given up.
    const fs::path copy = folder / "brume_save.repaired-20260101T000000Z.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        for (const auto& entry : fs::directory_iterator(folder)) {
            fs::remove_all(entry.path());
        }
        brume_test::WriteFileBytes(Target(), c.content);

        std::unique_ptr<GameData> loaded = GameData::LoadFromJSON(folder, clock);
        switch (c.outcome) {
            case Outcome::KeptAside:
                // Null here, unlike a file with version 3, which gives a record: without a version
                // nothing shows that the file is a save at all.
                EXPECT_EQ(loaded, nullptr);
                EXPECT_EQ(Files(), std::vector<std::string>{kKeptName});
                EXPECT_EQ(brume_test::ReadFileBytes(folder / kKeptName), c.content);
                EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                         "GameData.LoadFromJSON > the save file '" +
                                             Target().string() + "' has no version: kept it as '" +
                                             (folder / kKeptName).string() +
                                             "'; the game starts fresh."));
                break;
            case Outcome::AdoptedWithCopy:
                ASSERT_NE(loaded, nullptr);
                EXPECT_EQ(loaded->player.version, Player::kCurrentVersion);
                // Checked before a SaveWriter exists, so the copy was made by loading. Made any
                // later, it could already hold the repaired content.
                EXPECT_EQ(brume_test::ReadFileBytes(copy), c.content) << "kept byte for byte";
                EXPECT_TRUE(log.Contains(
                    LogLevel::Warning,
                    "GameData.LoadFromJSON > the save file '" + Target().string() +
                        "' needed repairs: kept the original as '" + copy.string() + "'."));
                break;
            case Outcome::Adopted:
                ASSERT_NE(loaded, nullptr);
                EXPECT_EQ(loaded->player, testing::FullyPopulatedPlayer());
                EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
                // A save without repairs gets no copy; otherwise each start of the game would add
                // one.
                EXPECT_EQ(Files(), std::vector<std::string>{"brume_save.json"});
                break;
        }

        // The game's first save, with whatever it adopted, never touches what was kept.
        SaveWriter writer(folder);
        // Saves what the game would have in each case: the adopted player, or a fresh one when
        // nothing was loaded.
        ASSERT_EQ(writer.Save(loaded ? loaded->player : Player{}), SaveWriter::Result::Written);
        if (c.outcome == Outcome::KeptAside) {
            EXPECT_EQ(brume_test::ReadFileBytes(folder / kKeptName), c.content);
        } else if (c.outcome == Outcome::AdoptedWithCopy) {
            EXPECT_EQ(brume_test::ReadFileBytes(copy), c.content);
        }
    }
}

// Copies of repaired saves do not pile up: the newest three stay, in the order they were made
// (also within one second, where the names count on).
TEST_F(SaveFileTest, OnlyTheNewestRepairedCopiesAreKept) {
    // A number is no valid enableMusic, so each load needs a repair and makes a copy, and the
    // number tells the copies apart. The clock moves after every fourth load: loads 0 to 3 fall in
    // second 00, 4 to 7 in 01 and 8 to 11 in 02, named without a counter and then with -1, -2 and
    // -3.
    for (int i = 0; i < 12; ++i) {
        brume_test::WriteFileBytes(Target(),
                                   R"({"version": 4, "enableMusic": )" + std::to_string(i) + "}");
        ASSERT_NE(GameData::LoadFromJSON(folder, clock), nullptr);
        if (i % 4 == 3) {
            clock.AdvanceSeconds(1.0);
        }
    }
    std::vector<std::string> copies;
    for (const std::string& name : Files()) {
        // The save file itself stays in the folder after a repair, so it has to be left out of the
        // count.
        if (name.rfind("brume_save.repaired-", 0) == 0) {
            copies.push_back(name);
        }
    }
    // The names alone do not sort by age: "-" comes before "." in ASCII, so the plain name of load
    // 8 sorts after "-3" of load 11. Keeping the last three names in text order would keep load 8
    // and lose load 9.
    ASSERT_EQ(copies.size(), SaveFile::kMaxRepairedCopies);
    // Loads 9, 10 and 11: the fourth second's second to fourth copy.
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.repaired-20260101T000002Z-1.json"),
              R"({"version": 4, "enableMusic": 9})");
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.repaired-20260101T000002Z-2.json"),
              R"({"version": 4, "enableMusic": 10})");
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.repaired-20260101T000002Z-3.json"),
              R"({"version": 4, "enableMusic": 11})");
}

}  // namespace
}  // namespace VorlApp
