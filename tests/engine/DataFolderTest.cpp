#include "engine/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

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

namespace {

// A run that died left "brume-sim-<pid>-XXXXXX" behind; the next run clears exactly those of
// ended processes, and nothing it merely finds by a similar name or through a link.
TEST(TemporaryFolderTest, FoldersOfEndedRunsAreRemovedAndNothingElse) {
    const fs::path parent = engine::MakeTemporaryFolder("brume-stale-test");
    ASSERT_FALSE(parent.empty());
    const fs::path outside = engine::MakeTemporaryFolder("brume-stale-outside");
    std::ofstream(outside / "precious.json") << "{}";
    auto folder = [&](const std::string& name) {
        fs::create_directory(parent / name);
        std::ofstream(parent / name / "brume_save.json") << "{}";
        return parent / name;
    };
    const fs::path dead = folder("brume-sim-4000001-a1B2c3");
    const fs::path running = folder("brume-sim-4000002-x9y8z7");
    const fs::path ours = folder("brume-sim-" + std::to_string(::getpid()) + "-Qw3rty");
    const fs::path otherPrefix = folder("brume-simulator-4000001-a1B2c3");
    const fs::path oddTail = folder("brume-sim-4000001-a1B2c3d");
    const fs::path noPid = folder("brume-sim-abc-a1B2c3");
    // A dead run's folder that links out: the link goes, what it points to stays.
    fs::create_directory_symlink(outside, dead / "link");
    // A link named like a dead run's folder: not a folder of ours, left alone.
    const fs::path planted = parent / "brume-sim-4000003-p1ant3";
    fs::create_directory_symlink(outside, planted);
    // A file named like one.
    const fs::path file = parent / "brume-sim-4000004-f1l3s0";
    std::ofstream(file) << "x";

    std::vector<long> asked;
    const int removed = engine::RemoveStaleProcessFolders(parent, "brume-sim", [&](long pid) {
        asked.push_back(pid);
        return pid == 4000002;
    });
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(fs::exists(dead));
    for (const fs::path& kept : {running, ours, otherPrefix, oddTail, noPid, file}) {
        EXPECT_TRUE(fs::exists(kept)) << kept;
    }
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_TRUE(fs::exists(outside / "precious.json"));
    // Our own process is never asked about, let alone removed.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), static_cast<long>(::getpid())), 0);

    // The real test of a process: this one runs, a reaped child does not.
    EXPECT_TRUE(engine::IsProcessRunning(::getpid()));
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(engine::IsProcessRunning(child));

    fs::remove_all(parent);
    fs::remove_all(outside);
}

TEST(TemporaryFolderTest, AProcessFolderCarriesThePid) {
    const fs::path folder = engine::MakeProcessTemporaryFolder("brume-pid-test");
    ASSERT_FALSE(folder.empty());
    const std::string name = folder.filename().string();
    const std::string start = "brume-pid-test-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(name.rfind(start, 0), 0u) << name;
    EXPECT_EQ(name.size(), start.size() + 6);
    // While this process runs, a sweep leaves its folder alone.
    EXPECT_EQ(engine::RemoveStaleProcessFolders(folder.parent_path(), "brume-pid-test"), 0);
    EXPECT_TRUE(fs::exists(folder));
    fs::remove_all(folder);
}

}  // namespace
