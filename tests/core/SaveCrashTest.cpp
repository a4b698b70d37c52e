#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/PlayerSamples.h"
#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "engine/Random.h"
#include "support/FileText.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 150;
// Contents of one cycle are told apart by lifeTimeSeconds = cycle * kStride + save number.
constexpr int kStride = 1'000'000;

constexpr std::string_view kLifeTimeKey = "\"lifeTimeSeconds\": 0,";

// A large save (a full grid of slots, so a kill can land inside the write) whose
// lifeTimeSeconds is `value`: made by text replacement, so the saving loop spends its time
// writing, not formatting.
std::string CrashText(const std::string& base, int value) {
    std::string text = base;
    size_t at = text.find(kLifeTimeKey);
    text.replace(at, kLifeTimeKey.size(), "\"lifeTimeSeconds\": " + std::to_string(value) + ",");
    return text;
}

std::string CrashBase() {
    Player player = testing::FullyPopulatedPlayer();
    for (int i = 0; i < 40; ++i) {
        Player::MergeGrid::SlotSaveData slot = player.mergeGrid.regularSlots.front();
        slot.id = 100 + i;
        player.mergeGrid.regularSlots.push_back(slot);
    }
    player.lifeTimeSeconds = 0;
    return SaveFormat::Write(player);
}

[[noreturn]] void SaveForever(const fs::path& folder, const std::string& base, int cycle,
                              int reportFd) {
    for (int i = 0;; ++i) {
        if (SaveFile::WriteAtomically(folder, CrashText(base, cycle * kStride + i))) {
            _exit(2);
        }
        char done = 'x';
        if (write(reportFd, &done, 1) != 1) {
            _exit(3);
        }
    }
}

// A process saving in a loop is killed at random moments; after every kill the save file is
// whole and one of the contents written, never a torn mix.
TEST(SaveCrash, KilledWhileSavingLeavesAWholeSave) {
    const fs::path folder = engine::MakeTemporaryFolder("brume-crash");
    ASSERT_FALSE(folder.empty());
    engine::Random random(20261223);
    const std::string base = CrashBase();
    ASSERT_NE(base.find(kLifeTimeKey), std::string::npos);
    int lastSeen = -1;
    int killedMidWrite = 0;

    for (int cycle = 0; cycle < kKills; ++cycle) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(folder, base, cycle, fds[1]);
        }
        close(fds[1]);
        // Wait for a few whole saves, then let a random amount of work pass and kill.
        int saves = random.Range(1, 3);
        int reported = 0;
        char byte;
        while (reported < saves && read(fds[0], &byte, 1) == 1) {
            ++reported;
        }
        volatile uint64_t spin = 0;
        const int spins = random.Range(0, 200'000);
        for (int i = 0; i < spins; ++i) {
            spin = spin + 1;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        ASSERT_EQ(reported, saves);

        if (fs::exists(folder / SaveFile::kTempFileName)) {
            ++killedMidWrite;
        }
        const std::string text = brume_test::ReadFileBytes(SaveFile::TargetPath(folder));
        // Equal to one of the texts written (each a valid save, checked below once) means whole
        // and untorn.
        const size_t at = text.find("\"lifeTimeSeconds\": ");
        ASSERT_NE(at, std::string::npos) << "cycle " << cycle;
        const int value = std::atoi(text.c_str() + at + 19);
        if (cycle == 0 || cycle == kKills - 1) {
            Player loaded;
            SaveFormat::ReadResult result = SaveFormat::Read(text, loaded);
            ASSERT_EQ(result.status, SaveFormat::Status::Loaded) << "cycle " << cycle;
            ASSERT_TRUE(result.warnings.empty()) << result.warnings.front();
            ASSERT_EQ(loaded.lifeTimeSeconds, value);
        }
        // Every reported save of this cycle reached the file, perhaps some more after them.
        ASSERT_EQ(value / kStride, cycle);
        ASSERT_GE(value % kStride, saves - 1);
        ASSERT_EQ(text, CrashText(base, value)) << "cycle " << cycle;
        ASSERT_GT(value, lastSeen);
        lastSeen = value;
    }
    RecordProperty("KilledMidWrite", killedMidWrite);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace VorlApp
