// The desktop game's --record, replayed by brume-sim --replay: the two programs run as child
// processes and end on the same save.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/DataFolder.h"
#include "support/DesktopProgram.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

using brume_test::BrumeProgram;
using brume_test::kDesktopEnvironment;
using brume_test::kVirtualDisplay;
using brume_test::Shell;

// The game plays first and its save is read, then the simulator replays the record and names its
// own final save on standard output, where the test picks up the path.
TEST(BrumeRecord, ThePlayTheDesktopGameRecordsReplaysToItsFinalSave) {
    const fs::path brume = BrumeProgram();
    const fs::path sim = BRUME_SIM_PROGRAM;
    if (!fs::exists(brume) || !fs::exists(sim)) {
        GTEST_SKIP() << "brume or brume-sim is not built in this build";
    }
    // Finding xvfb-run is not enough, as it can be installed and still fail, so the second command
    // runs the trivial program "true" under it.
    if (Shell("command -v xvfb-run") != 0 || Shell(std::string(kVirtualDisplay) + "true") != 0) {
        GTEST_SKIP() << "no X server can be started (xvfb-run missing or failing)";
    }
    const fs::path folder = engine::MakeTemporaryFolder("brume-record");
    fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                  folder / "brume_save.json");
    const fs::path record = folder / "play.rec";
    const std::string play = std::string(kDesktopEnvironment) + kVirtualDisplay + "\"" +
                             brume.string() + "\" --data-dir \"" + folder.string() +
                             "\" --screenshot \"" + (folder / "shot.png").string() +
                             "\" --frames 240 --record \"" + record.string() + "\"";
    ASSERT_EQ(Shell(play), 0) << play;
    ASSERT_TRUE(fs::exists(record));
    EXPECT_FALSE(fs::exists(folder / "play.rec.part"));
    // Read into memory before the replay starts, so the comparison uses the save exactly as the
    // game left it.
    const std::string played = brume_test::ReadFileBytes(folder / "brume_save.json");

    const fs::path said = folder / "replay.out";
    const std::string replay =
        "\"" + sim.string() + "\" --replay \"" + record.string() + "\" >\"" + said.string() + "\"";
    // Standard error is dropped and standard output goes to a file, which is searched for the path
    // below.
    ASSERT_EQ(std::system((replay + " 2>/dev/null").c_str()), 0) << replay;
    const std::string out = brume_test::ReadFileBytes(said);
    const std::string prefix = "final save: ";
    const size_t at = out.find(prefix);
    ASSERT_NE(at, std::string::npos) << out;
    // The path runs from behind the prefix to the end of its line: with the 12-character prefix at
    // 10 and the newline at 40, 18 characters are taken from position 22. Without a newline the
    // count becomes huge and substr stops at the end of the text.
    const fs::path finalSave =
        out.substr(at + prefix.size(), out.find('\n', at) - at - prefix.size());
    // The replay played in a folder of its own, never in the one the game played in.
    EXPECT_NE(finalSave.parent_path(), folder);
    // The saves are compared byte for byte, so even another key order or number format fails.
    EXPECT_EQ(brume_test::ReadFileBytes(finalSave), played);

    // With an error code remove_all does not throw on a file it cannot delete, so cleaning up
    // cannot fail a test whose checks are done.
    std::error_code ignored;
    fs::remove_all(finalSave.parent_path(), ignored);
    fs::remove_all(folder, ignored);
}

}  // namespace
