#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "support/DesktopProgram.h"

namespace {

namespace fs = std::filesystem;

using brume_test::BrumeProgram;
using brume_test::kDesktopEnvironment;
using brume_test::kVirtualDisplay;
using brume_test::Shell;
using brume_test::WhyTheWindowCannotRun;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the game for `frames` fixed frames with SDL's audio driver `driver`, the written sound
// going to `rawFile`; returns the exit code and keeps the terminal's text in `err`.
int RunWithAudioDriver(const fs::path& folder, const std::string& driver, const fs::path& rawFile,
                       int frames, std::string& err) {
    const fs::path errFile = folder.parent_path() / (folder.filename().string() + ".err");
    const std::string command =
        std::string(kDesktopEnvironment) + "SDL_AUDIODRIVER=" + driver + " SDL_DISKAUDIOFILE=\"" +
        rawFile.string() + "\" " + kVirtualDisplay + "\"" + BrumeProgram().string() +
        "\" --data-dir \"" + folder.string() + "\" --seed 5 --screenshot \"" +
        (folder / "shot.png").string() + "\" --frames " + std::to_string(frames) +
        " --verbose >/dev/null 2>\"" + errFile.string() + "\"";
    const int status = std::system(command.c_str());
    err = ReadBytes(errFile);
    fs::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game run by frame count under SDL's disk driver: what reached the "sound card" is the
// game's float stereo, finite, within full scale and not silence (the battle's start, the
// Jellies entering the fight, the chapter's music).
TEST(BrumeAudio, TheDesktopGameWritesSoundThroughTheDiskDriver) {
    if (const std::string why = WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const fs::path folder = engine::MakeTemporaryFolder("brume-audio");
    fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                  folder / "brume_save.json");
    const fs::path raw = folder / "sound.raw";
    std::string err;
    ASSERT_EQ(RunWithAudioDriver(folder, "disk", raw, 180, err), 0) << err;
    EXPECT_NE(err.find("through the \"disk\" driver"), std::string::npos) << err;
    const std::string bytes = ReadBytes(raw);
    ASSERT_GE(bytes.size(), 8u) << "nothing was written";
    const size_t count = bytes.size() / sizeof(float);
    std::vector<float> samples(count);
    std::memcpy(samples.data(), bytes.data(), count * sizeof(float));
    float peak = 0.0f;
    double energy = 0.0;
    size_t bad = 0;
    for (float s : samples) {
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) {
            ++bad;
            continue;
        }
        peak = std::max(peak, std::fabs(s));
        energy += static_cast<double>(s) * s;
    }
    EXPECT_EQ(bad, 0u);
    EXPECT_GT(peak, 0.05f) << count << " samples, all (nearly) silent";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(count)), 1e-3);
    fs::remove_all(folder);
}

// A machine whose sound cannot be opened plays silent: the run succeeds and says so once.
TEST(BrumeAudio, WithoutASoundDeviceTheGamePlaysSilentAndSaysSoOnce) {
    if (const std::string why = WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const fs::path folder = engine::MakeTemporaryFolder("brume-no-audio");
    std::string err;
    ASSERT_EQ(RunWithAudioDriver(folder, "no_such_driver", folder / "none.raw", 30, err), 0) << err;
    size_t lines = 0;
    for (size_t at = err.find("the game plays without sound"); at != std::string::npos;
         at = err.find("the game plays without sound", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_EQ(err.find("[ERROR]"), std::string::npos) << err;
    fs::remove_all(folder);
}

// brume --render-audio DIR: every clip as a WAV a person can listen to, none of them silent.
TEST(BrumeAudio, RenderAudioWritesEveryClipAsAWavFile) {
    if (!fs::exists(BrumeProgram())) {
        GTEST_SKIP() << "brume is not built in this build";
    }
    const fs::path folder = engine::MakeTemporaryFolder("brume-render-audio");
    ASSERT_EQ(Shell("\"" + BrumeProgram().string() + "\" --render-audio \"" +
                    (folder / "wav").string() + "\""),
              0);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder / "wav")) {
        ++files;
        const std::string bytes = ReadBytes(entry.path());
        ASSERT_GT(bytes.size(), 44u) << entry.path();
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << entry.path();
        EXPECT_EQ(bytes.substr(8, 4), "WAVE") << entry.path();
        int peak = 0;
        for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
            int16_t s = 0;
            std::memcpy(&s, bytes.data() + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(peak, 1000) << entry.path() << " is silent";
        EXPECT_LT(peak, 32767) << entry.path() << " clips";
    }
    // The sounds of every event and the music and ambience of four environments.
    EXPECT_GE(files, 40u);
    fs::remove_all(folder);
}

}  // namespace
