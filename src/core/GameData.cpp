/*
 * Holds the one shared GameData and turns the save file into a separate copy of it. The shared
 * instance sits in a function-local slot behind a mutex, is built on first access and takes its
 * balancing data from a replaceable source or the built-in loader. Loading works on a new object:
 * the text is read, parsed into that object's player and checked for a version. On each path that
 * drops or repairs an existing file, an attempt is made to keep the old content before the caller
 * can save again.
 */
#include "core/GameData.h"

#include <mutex>

#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "core/FieldTable.h"
#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace VorlApp {

namespace {

std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}

std::unique_ptr<GameData>& InstanceSlot() {
    static std::unique_ptr<GameData> instance;
    return instance;
}

GameData::BalancingSource& Source() {
    static GameData::BalancingSource source;
    return source;
}

std::unique_ptr<Balancing> LoadBuiltInBalancing() {
    BalancingLoadResult result = LoadBalancing(engine::ResourceFolder());
    for (const std::string& problem : result.problems) {
        engine::LogError("GameData > balancing data 'GrubbBalancing': " + problem);
    }
    return std::move(result.balancing);
}

// `why` continues the sentence "the save file '<path>' ...", so callers pass a verb phrase. A
// failed copy is only logged: the caller is not told and goes on either way.
void KeepAside(const std::filesystem::path& folder, const engine::WallClock& clock,
               std::string_view content, const std::string& why) {
    const std::string path = SaveFile::TargetPath(folder).string();
    std::string error;
    std::optional<std::filesystem::path> kept = SaveFile::KeepAside(folder, clock, content, error);
    if (kept) {
        engine::LogWarning("GameData.LoadFromJSON > the save file '" + path + "' " + why +
                           std::string(": kept it as '") + kept->string() +
                           "'; the game starts fresh.");
    } else {
        engine::LogError("GameData.LoadFromJSON > the save file '" + path + "' " + why +
                         " and could not be kept aside: " + error + ".");
    }
}

}  // namespace

GameData::GameData() = default;
GameData::~GameData() = default;

GameData& GameData::Instance() {
    std::unique_ptr<GameData>& slot = InstanceSlot();
    std::lock_guard<std::mutex> guard(InstanceLock());
    if (!slot) {
        // The slot is filled only once the balancing data is in place, so an exception from the
        // source leaves it empty and the next call tries again. The source runs with the lock held
        // and must not call Instance() itself: the mutex is not recursive.
        auto created = std::make_unique<GameData>();
        BalancingSource& source = Source();
        created->AdoptBalancing(source ? source() : LoadBuiltInBalancing());
        slot = std::move(created);
    }
    return *slot;
}

void GameData::ResetInstance() {
    std::lock_guard<std::mutex> guard(InstanceLock());
    InstanceSlot().reset();
}

void GameData::SetBalancingSource(BalancingSource source) {
    Source() = std::move(source);
}

// The assignment frees the old data, so the raw pointer has to be refreshed right after it, and
// pointers others took from the old data dangle. Passing null leaves `Balancing` null.
void GameData::AdoptBalancing(std::unique_ptr<::VorlApp::Balancing> balancing) {
    _ownedBalancing = std::move(balancing);
    Balancing = _ownedBalancing.get();
}

std::unique_ptr<GameData> GameData::LoadFromJSON(const std::filesystem::path& dataFolder,
                                                 const engine::WallClock& clock) {
    const std::string path = SaveFile::TargetPath(dataFolder).string();
    SaveFile::ReadResult file = SaveFile::Read(dataFolder);
    if (file.status == SaveFile::ReadStatus::Missing) {
        return nullptr;
    }
    if (file.status == SaveFile::ReadStatus::Failed) {
        engine::LogError("GameData.LoadFromJSON > could not read '" + path + "': " + file.error +
                         ".");
        KeepAside(dataFolder, clock, {}, "could not be read");
        return nullptr;
    }

    // Only `player` is filled from the file. This object gets no balancing data here, so its
    // `Balancing` stays null.
    auto loaded = std::make_unique<GameData>();
    SaveFormat::ReadResult read = SaveFormat::Read(file.content, loaded->player);
    if (read.status == SaveFormat::Status::Malformed) {
        engine::LogError("GameData.LoadFromJSON > could not read '" + path + "': " + read.error +
                         ".");
        KeepAside(dataFolder, clock, file.content, "is not valid JSON");
        return nullptr;
    }
    if (!read.versionPresent) {
        // `{}` or some other program's JSON: nothing says it is this game's save, so it is
        // treated like a save of another version and never adopted or overwritten.
        KeepAside(dataFolder, clock, file.content, "has no version");
        return nullptr;
    }
    for (const std::string& warning : read.warnings) {
        engine::LogWarning("GameData.LoadFromJSON > " + warning);
    }
    engine::LogInfo("GameData.LoadFromJSON > loaded game state from '" + path + "'.");

    // This case still returns the record, so the caller can see the differing version. It is
    // tested before the repairs because the file is already being kept aside here, whatever
    // warnings it gave.
    if (loaded->player.version != Player::kCurrentVersion) {
        // The caller drops this record; the file must survive the saves that follow.
        KeepAside(dataFolder, clock, file.content,
                  std::string("has version ") + std::to_string(loaded->player.version) +
                      std::string(", not ") + std::to_string(Player::kCurrentVersion));
    } else if (!read.warnings.empty()) {
        // The repaired record is adopted and its first save replaces the file: what was on
        // disk is kept beside it, so a repair that guessed wrong loses nothing.
        std::string error;
        std::optional<std::filesystem::path> copy =
            SaveFile::KeepRepairedCopy(dataFolder, clock, file.content, error);
        if (copy) {
            engine::LogWarning("GameData.LoadFromJSON > the save file '" + path +
                               "' needed repairs: kept the original as '" + copy->string() + "'.");
        } else {
            engine::LogError("GameData.LoadFromJSON > the save file '" + path +
                             "' needed repairs and the original could not be kept: " + error + ".");
        }
    }
    return loaded;
}

SaveWriter::Result GameData::Save(const GameData& instance, SaveWriter& writer,
                                  SaveWriter::Attempt attempt) {
    return writer.Save(instance.player, attempt);
}

// Both objects are static because the RecordType holds only a span over the array and callers keep
// a reference to the type. Bind fields have null write, read and emit functions, so this table
// serves lookups by name, not saving.
const RecordType& GameData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&GameData::state>("state"),
        MakeBindField<&GameData::ui>("ui"),
        MakeBindField<&GameData::player>("player"),
    };
    static constexpr RecordType type{"GameData", fields};
    return type;
}

}  // namespace VorlApp
