#include "engine/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = engine::MakeTemporaryFolder("brume-datafolder");
        ASSERT_FALSE(_root.empty());
        SaveEnv("XDG_DATA_HOME", _savedXdg);
        SaveEnv("HOME", _savedHome);
    }
    void TearDown() override {
        RestoreEnv("XDG_DATA_HOME", _savedXdg);
        RestoreEnv("HOME", _savedHome);
        fs::remove_all(_root);
    }
    static void SaveEnv(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) {
            slot = v;
        }
    }
    static void RestoreEnv(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            setenv(name, slot->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    fs::path _root;
    std::optional<std::string> _savedXdg, _savedHome;
};

TEST_F(DataFolderTest, OverrideThenXdgThenHome) {
    setenv("XDG_DATA_HOME", (_root / "xdg").c_str(), 1);
    setenv("HOME", (_root / "home").c_str(), 1);

    auto overridden = engine::ResolveDataFolder(_root / "given");
    ASSERT_TRUE(overridden.ok()) << overridden.error;
    EXPECT_EQ(overridden.path, _root / "given");
    EXPECT_TRUE(fs::is_directory(_root / "given"));

    auto xdg = engine::ResolveDataFolder(std::nullopt);
    ASSERT_TRUE(xdg.ok()) << xdg.error;
    EXPECT_EQ(xdg.path, _root / "xdg" / "brume");

    setenv("XDG_DATA_HOME", "relative/path", 1);  // invalid: ignored
    auto home = engine::ResolveDataFolder(std::nullopt);
    ASSERT_TRUE(home.ok()) << home.error;
    EXPECT_EQ(home.path, _root / "home" / ".local" / "share" / "brume");
}

TEST_F(DataFolderTest, AFileInTheWayIsAnErrorNamingThePath) {
    std::ofstream(_root / "taken") << "x";
    auto result = engine::ResolveDataFolder(_root / "taken");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find((_root / "taken").string()), std::string::npos);
}

}  // namespace

namespace {

// Both kinds of throwaway folder: fresh, empty, writable, never the same twice.
TEST(TemporaryFolderTest, EachCallGivesAFreshEmptyWritableFolder) {
    for (auto make : {&engine::MakeTemporaryFolder, &engine::MakeTemporaryFolderInMemory}) {
        const fs::path a = make("brume-temporary");
        const fs::path b = make("brume-temporary");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_NE(a, b);
        EXPECT_TRUE(fs::is_empty(a));
        std::ofstream(a / "probe.json") << "{}";
        EXPECT_TRUE(fs::exists(a / "probe.json"));
        fs::remove_all(a);
        fs::remove_all(b);
    }
}

}  // namespace
