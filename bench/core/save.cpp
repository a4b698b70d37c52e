// Saving and loading a late-game record: a full grid, every talent, long statistics.
// Goals: the game thread's cost per save (serialise + hand-off to the writer thread) at most
// 1 ms, against today's whole synchronous write in the same run; serialise at most 0.3 ms,
// against the serialiser that builds the JSON tree first; read + parse under 1 ms.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "core/GameData.h"
#include "core/Player.h"
#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "core/SaveWriter.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace {

using VorlApp::Player;
using VorlLib::BigInt;

Player LateGamePlayer() {
    Player p;
    p.playerId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    p.hasAcceptedPrivacyPolicy = true;
    p.lifeTimeSeconds = 3'600 * 400;
    p.timeStampOfLastSaveInSeconds = 63'912'345'678;
    p.currencies = {BigInt(123, 40, 456000000), BigInt(45, 12, 0), BigInt(7, 3, 0), true};
    p.progression.xp = 2'000'000;
    for (int i = 0; i < 40; ++i) {
        p.talents.push_back({"Talent_" + std::to_string(i), 50 + i});
    }
    int id = 1;
    auto jelly = [&id](int level) {
        Player::MergeGrid::SlotSaveData slot;
        slot.id = id++;
        slot.content = Player::MergeGrid::ContentType::Jelly;
        slot.level = level;
        slot.maxHp = BigInt(512, 20, 123456789);
        slot.currentHp = BigInt(300, 20, 987654321);
        slot.goldCost = BigInt(17, 18, 5);
        slot.countdownTime = 1.25f;
        slot.countdownDuration = 3.5f;
        return slot;
    };
    for (int i = 0; i < 12; ++i) {
        p.mergeGrid.spawnSlots.push_back(jelly(60 + i));
    }
    for (int i = 0; i < 48; ++i) {
        p.mergeGrid.regularSlots.push_back(jelly(40 + i));
    }
    p.battle.stage.stageIndex = 900;
    p.battle.stage.stageVictories.assign(1'800, 3);
    // Set ids are name hashes, about half of them negative.
    p.battle.stage.playedSets = {-1'394'271'421, 220'119'617, -5'012'377,
                                 1'702'443'905,  -77'120'003, 9'415};
    for (int i = 0; i < 12; ++i) {
        p.battle.playerUnits.push_back(
            {i + 1, VorlApp::UnitType::Jelly, 60 + i, i, BigInt(300, 20, 1), nullptr, false});
        p.battle.enemyUnits.push_back(
            {i + 100, VorlApp::UnitType::Robot_Heavy, 900, i, BigInt(800, 21, 2), nullptr, false});
    }
    p.statistic.totalNumberOfCardLevelsReached.assign(120, 12345);
    p.statistic.totalGoldEarned = BigInt(999, 41, 1);
    p.seenEnvironments = {0, 1, 2, 3, 4, 5, 6, 7};
    p.quest.activeQuestID = "Quest_Merge_10";
    return p;
}

struct Folder {
    Folder() : path(engine::MakeTemporaryFolder("brume-bench")) {}
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_Serialise(benchmark::State& state) {
    const Player player = LateGamePlayer();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = VorlApp::SaveFormat::Write(player);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);

// Baseline of BM_Serialise: the same text through a JSON tree, as the game saved before.
void BM_SerialiseThroughTree(benchmark::State& state) {
    const Player player = LateGamePlayer();
    for (auto _ : state) {
        std::string text = VorlApp::SaveFormat::WriteThroughTree(player);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SerialiseThroughTree)->Unit(benchmark::kMicrosecond);

// Baseline of BM_SaveOnTheGameThread: what a save cost the frame before the writer thread:
// serialise through the tree, write the temporary file, flush it to the device, rename it over
// the save and flush the folder, all on the game thread.
void BM_SaveSynchronouslyAsBefore(benchmark::State& state) {
    const Player player = LateGamePlayer();
    Folder folder;
    for (auto _ : state) {
        auto error = VorlApp::SaveFile::WriteAtomically(
            folder.path, VorlApp::SaveFormat::WriteThroughTree(player));
        if (error) {
            state.SkipWithError(error->c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveSynchronouslyAsBefore)->Unit(benchmark::kMicrosecond);

// The synchronous writer of today (the simulator's): direct serialiser, then the same write.
void BM_SaveSynchronously(benchmark::State& state) {
    const Player player = LateGamePlayer();
    Folder folder;
    engine::LogCapture quiet;  // one line per save
    VorlApp::SaveWriter writer(folder.path);
    for (auto _ : state) {
        if (writer.SaveNow(player) != VorlApp::SaveWriter::Result::Written) {
            state.SkipWithError("save failed");
            break;
        }
        state.PauseTiming();
        quiet.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveSynchronously)->Unit(benchmark::kMicrosecond);

// The desktop game's save as the frame pays for it: serialise and hand the text to the writer
// thread. Between saves (seconds apart in play) the writer finishes, outside the timing.
void BM_SaveOnTheGameThread(benchmark::State& state) {
    const Player player = LateGamePlayer();
    Folder folder;
    engine::LogCapture quiet;
    VorlApp::SaveWriter::Options options;
    options.mode = VorlApp::SaveWriter::Mode::Background;
    VorlApp::SaveWriter writer(folder.path, options);
    for (auto _ : state) {
        if (writer.SaveNow(player) != VorlApp::SaveWriter::Result::Queued) {
            state.SkipWithError("save not handed over");
            break;
        }
        state.PauseTiming();
        if (writer.Flush() != VorlApp::SaveWriter::Result::Written) {
            state.SkipWithError("save failed");
            break;
        }
        quiet.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveOnTheGameThread)->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
    const std::string text = VorlApp::SaveFormat::Write(LateGamePlayer());
    for (auto _ : state) {
        Player player;
        auto result = VorlApp::SaveFormat::Read(text, player);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

// What start-up costs: read the file and parse it into a new GameData.
void BM_ReadAndParse(benchmark::State& state) {
    Folder folder;
    VorlApp::SaveFile::WriteAtomically(folder.path, VorlApp::SaveFormat::Write(LateGamePlayer()));
    engine::ManualWallClock clock;
    engine::LogCapture quiet;  // the load logs one line per call
    for (auto _ : state) {
        auto loaded = VorlApp::GameData::LoadFromJSON(folder.path, clock);
        if (!loaded) {
            state.SkipWithError("save did not load");
            break;
        }
        benchmark::DoNotOptimize(loaded);
        quiet.Clear();
    }
}
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
