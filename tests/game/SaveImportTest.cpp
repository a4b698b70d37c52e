/*
 * Imports save texts into temporary folders and compares the files there byte for byte afterwards.
 * A refused text has to leave the folder untouched, while an accepted one becomes the current save
 * and moves the previous one into a numbered file beside it. The saves are told apart by their
 * player id, which is enough to see which text ended up under which name.
 */
#include "game/SaveImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Player.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;
using VorlApp::SaveImport;

// Writes through the game's own save format, so the text has the shape the game itself produces;
// passing a version gives a well-formed save that can be refused for its number alone.
std::string SaveOf(const std::string& playerId, int version = VorlApp::Player::kCurrentVersion) {
    VorlApp::Player player;
    player.playerId = playerId;
    player.version = version;
    return VorlApp::SaveFormat::Write(player);
}

struct RefusedCase {
    const char* what;
    std::string content;
};

TEST(SaveImport, AFileThatIsNotASaveOfThisVersionLeavesTheFolderAsItWas) {
    const RefusedCase cases[] = {
        {"not JSON", "this is not a save"},
        {"an array", "[1, 2, 3]"},
        {"no version", R"({"playerId": "someone"})"},
        {"another version", SaveOf("other", 3)},
        {"empty", ""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = engine::MakeTemporaryFolder("brume-import");
        const std::string current = SaveOf("current");
        brume_test::WriteFileBytes(folder / "brume_save.json", current);
        const SaveImport::Result result = SaveImport::Import(folder, c.content);
        EXPECT_FALSE(result.imported);
        EXPECT_FALSE(result.message.empty());
        EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.json"), current);
        // A refusal must come before the current save is set aside, so not even the first kept
        // copy may appear.
        EXPECT_FALSE(fs::exists(folder / "brume_save_before_import_1.json"));
        fs::remove_all(folder);
    }
}

TEST(SaveImport, ASaveReplacesTheCurrentOneWhichIsKeptBesideItWhole) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-import");
    const std::string first = SaveOf("first");
    const std::string second = SaveOf("second");
    const std::string third = SaveOf("third");
    brume_test::WriteFileBytes(folder / "brume_save.json", first);

    // After this import the save is second and copy 1 is first; after the next one the save is
    // third, copy 2 is second and copy 1 is still first.
    SaveImport::Result result = SaveImport::Import(folder, second);
    ASSERT_TRUE(result.imported) << result.message;
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.json"), second);
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save_before_import_1.json"), first);
    EXPECT_NE(result.message.find("brume_save_before_import_1.json"), std::string::npos);

    // A second import keeps the save it replaces under the next name; no kept file is replaced.
    result = SaveImport::Import(folder, third);
    ASSERT_TRUE(result.imported) << result.message;
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.json"), third);
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save_before_import_1.json"), first);
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save_before_import_2.json"), second);
    // Neither working file may stay behind once the imports have succeeded.
    EXPECT_FALSE(fs::exists(folder / "brume_tmp.json"));
    EXPECT_FALSE(fs::exists(folder / "brume_save_before_import.tmp"));
    fs::remove_all(folder);
}

TEST(SaveImport, AFirstSaveIsImportedIntoAnEmptyFolder) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-import");
    const std::string save = SaveOf("newcomer");
    const SaveImport::Result result = SaveImport::Import(folder, save);
    ASSERT_TRUE(result.imported) << result.message;
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "brume_save.json"), save);
    // With no save to replace there is nothing to keep, so no numbered copy is made.
    EXPECT_FALSE(fs::exists(folder / "brume_save_before_import_1.json"));
    fs::remove_all(folder);
}

}  // namespace
