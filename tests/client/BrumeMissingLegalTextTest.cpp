/*
 * Starts the desktop game on a copy of its data from which one legal text was removed, then judges
 * the run by its exit code, its screenshot and its log. The game is pointed at that copy through
 * BRUME_RESOURCES, while the player's folder starts empty, so no earlier save decides which screen
 * comes first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/DataFolder.h"
#include "support/DesktopProgram.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

// Hits do not overlap, since the search goes on behind each one: "aa" is counted once in "aaa".
// The part must not be empty, or the search would stay in place forever.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A build whose data lacks the privacy policy still starts on its first-start screen, says
// once which text is missing, and the terms of service stay there to read.
TEST(BrumeMissingLegalText, AFreshGameStartsAndSaysOnceThatThePolicyIsMissing) {
    if (const std::string why = brume_test::WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const fs::path root = engine::MakeTemporaryFolder("brume-missing-legal");
    const fs::path resources = root / "data";
    // The text is taken out of a copy, so the source data stays whole for other tests.
    fs::copy(BRUME_SOURCE_DATA_DIR, resources, fs::copy_options::recursive);
    // remove returns false if no such file was there, so a renamed text stops the test here
    // instead of letting it run on complete data.
    ASSERT_TRUE(fs::remove(resources / "PrivacyPolicy.txt"));
    const fs::path folder = root / "player";
    fs::create_directories(folder);
    const std::string command =
        std::string(brume_test::kDesktopEnvironment) + "BRUME_RESOURCES=\"" + resources.string() +
        "\" " + brume_test::kVirtualDisplay + "\"" + brume_test::BrumeProgram().string() +
        "\" --data-dir \"" + folder.string() + "\" --seed 2 --screenshot \"" +
        (folder / "shot.png").string() + "\" --frames 60";
    ASSERT_EQ(brume_test::Shell(command), 0) << command;
    EXPECT_TRUE(fs::exists(folder / "shot.png"));
    const std::string log = brume_test::ReadFileBytes(folder / "brume.log");
    EXPECT_EQ(Occurrences(log, "PrivacyPolicy.txt' is missing"), 1) << log;
    EXPECT_EQ(Occurrences(log, "TermsOfService.txt' is missing"), 0) << log;
    fs::remove_all(root);
}

}  // namespace
