#include "core/AtomicFile.h"
#include "support/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/SaveFile.h"
#include "engine/DataFolder.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;

// The real calls, with one of them failing the way a full or failing device does.
AtomicFile::System Failing(const char* step, int error) {
    AtomicFile::System system = AtomicFile::RealSystem();
    const std::string which = step;
    if (which == "write") {
        system.write = [error](int, const void*, size_t) -> ssize_t {
            errno = error;
            return -1;
        };
    } else if (which == "short write") {
        // The first bytes go out, then the device is full.
        auto calls = std::make_shared<int>(0);
        system.write = [error, calls](int fd, const void* data, size_t size) -> ssize_t {
            if ((*calls)++ == 0) {
                return ::write(fd, data, size / 2);
            }
            errno = error;
            return -1;
        };
    } else if (which == "fsync") {
        system.fsync = [error](int) {
            errno = error;
            return -1;
        };
    } else if (which == "rename") {
        system.rename = [error](int, const char*, const char*) {
            errno = error;
            return -1;
        };
    }
    return system;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = engine::MakeTemporaryFolder("brume-atomic");
        outside = engine::MakeTemporaryFolder("brume-outside");
        ASSERT_FALSE(folder.empty());
        ASSERT_FALSE(outside.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove_all(outside, ec);
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    fs::path outside;
};

// Whatever step fails, the file keeps its old content whole, the reason names the step and the
// system's error, and no temporary file is left.
TEST_F(AtomicFileTest, AFailingStepKeepsTheOldFileWhole) {
    struct Case {
        const char* step;
        int error;
        const char* reason;
    } cases[] = {
        {"write", ENOSPC, "cannot write"},
        {"short write", ENOSPC, "cannot write"},
        {"fsync", EIO, "cannot flush"},
        {"rename", EIO, "cannot replace"},
    };
    const std::string old = "{\n    \"version\": 4\n}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        brume_test::WriteFileBytes(folder / "data.json", old);
        std::optional<std::string> error = AtomicFile::Write(
            folder, "data.json", "data.tmp", std::string(4096, 'x'), Failing(c.step, c.error));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->rfind(c.reason, 0), 0u) << *error;
        EXPECT_NE(error->find(std::strerror(c.error)), std::string::npos) << *error;
        EXPECT_EQ(brume_test::ReadFileBytes(folder / "data.json"), old);
        EXPECT_EQ(Files(), std::vector<std::string>{"data.json"});
    }
    EXPECT_FALSE(AtomicFile::Write(folder, "data.json", "data.tmp", "new"));
    EXPECT_EQ(brume_test::ReadFileBytes(folder / "data.json"), "new");
    EXPECT_EQ(Files(), std::vector<std::string>{"data.json"});
}

// A link planted at the temporary name (to a file elsewhere, or to a name that does not exist
// yet) is removed, never written through: the file outside stays as it was, nothing is made
// outside, and the file itself is written.
TEST_F(AtomicFileTest, ALinkAtTheTemporaryNameIsNeverFollowed) {
    struct Case {
        const char* name;
        bool outsideExists;
    } cases[] = {{"link to a file", true}, {"dangling link", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path victim = outside / "victim.txt";
        fs::remove(victim);
        if (c.outsideExists) {
            brume_test::WriteFileBytes(victim, "precious");
        }
        fs::create_symlink(victim, SaveFile::TempPath(folder));

        EXPECT_FALSE(SaveFile::WriteAtomically(folder, "the save"));
        EXPECT_EQ(brume_test::ReadFileBytes(SaveFile::TargetPath(folder)), "the save");
        EXPECT_FALSE(fs::is_symlink(SaveFile::TargetPath(folder)));
        EXPECT_EQ(fs::exists(victim), c.outsideExists);
        if (c.outsideExists) {
            EXPECT_EQ(brume_test::ReadFileBytes(victim), "precious");
        }
        EXPECT_EQ(Files(), std::vector<std::string>{"brume_save.json"});
    }
}

TEST_F(AtomicFileTest, AFolderThatIsNotOneIsAFailureNotAWriteElsewhere) {
    const fs::path plain = folder / "plain";
    brume_test::WriteFileBytes(plain, "x");
    std::optional<std::string> error = AtomicFile::Write(plain, "data.json", "data.tmp", "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(std::strerror(ENOTDIR)), std::string::npos) << *error;
    EXPECT_EQ(brume_test::ReadFileBytes(plain), "x");
}

}  // namespace
}  // namespace VorlApp
