#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "core/Player.h"
#include "core/SaveWriter.h"
#include "core/State.h"
#include "core/UI.h"
#include "engine/WallClock.h"

namespace VorlApp {

struct Balancing;
struct RecordType;

// The root of all shared data: the runtime records, the saved player and the balancing data.
// Every component reaches them through `GameData::Instance()`. Also the entry to the save file.
class GameData {
public:
    // Where the balancing data of a new instance comes from; may give null (data that did not
    // load: the application then refuses to start the game).
    using BalancingSource = std::function<std::unique_ptr<::VorlApp::Balancing>()>;

    GameData();
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    State state;
    UI ui;
    Player player;
    // Read-only; owned by this object. Null when the data could not be loaded.
    const ::VorlApp::Balancing* Balancing = nullptr;

    // The shared instance, made on first access with fresh records and the balancing data from
    // the source (by default the built-in resource "GrubbBalancing").
    static GameData& Instance();
    // `given` when a component was handed its records (tests, several games in one process),
    // else the shared instance.
    static GameData& Or(GameData* given) { return given != nullptr ? *given : Instance(); }
    // Drops the shared instance so that the next access makes a fresh one (tests, progress
    // tools). References taken from the old instance dangle afterwards.
    static void ResetInstance();
    static void SetBalancingSource(BalancingSource source);
    // Gives the instance its balancing data (replacing any it had).
    void AdoptBalancing(std::unique_ptr<::VorlApp::Balancing> balancing);

    // Reads the save file of `dataFolder` into a separate, new GameData whose player the caller
    // may adopt after comparing its version. A missing file gives null silently. A file that
    // cannot be read or parsed, that has no version or another version, is first kept aside
    // under "brume_save.unreadable-<stamp>.json" (stamp from `clock`), so no later save
    // overwrites it; the unreadable and version-less cases give null, the other version gives
    // the record it read. A save of this version that needed repairs to load is copied to
    // "brume_save.repaired-<stamp>.json" (the newest few are kept) before it is returned.
    static std::unique_ptr<GameData> LoadFromJSON(const std::filesystem::path& dataFolder,
                                                  const engine::WallClock& clock);

    // Writes the instance's player through `writer` (atomic replace, retry policy; `Now` also
    // during the wait after a failure).
    static SaveWriter::Result Save(const GameData& instance, SaveWriter& writer,
                                   SaveWriter::Attempt attempt = SaveWriter::Attempt::WhenReady);

    // Bindable fields for the data accessors: "state", "ui", "player".
    static const RecordType& Fields();

private:
    std::unique_ptr<::VorlApp::Balancing> _ownedBalancing;
};

}  // namespace VorlApp
