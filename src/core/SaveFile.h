#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/WallClock.h"

namespace VorlApp {

// The save file on disk: where it lives, how a new one replaces the old one without ever
// leaving a torn file, and how a save that cannot be used is kept aside instead of being
// overwritten by the next save.
struct SaveFile {
    static constexpr std::string_view kSaveFileName = "brume_save.json";
    static constexpr std::string_view kTempFileName = "brume_tmp.json";
    // Copies of saves that needed repairs to load, newest kept: the original as it was on disk
    // before the first save of the repaired record replaced it.
    static constexpr std::string_view kRepairedPrefix = "brume_save.repaired-";
    static constexpr std::string_view kRepairedTempFileName = "brume_repaired_tmp.json";
    static constexpr size_t kMaxRepairedCopies = 3;
    // Larger files are not read (no save comes near it); they are kept aside like any other
    // unreadable save.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    static std::filesystem::path TargetPath(const std::filesystem::path& folder);
    static std::filesystem::path TempPath(const std::filesystem::path& folder);

    // Writes `content` to the temporary file, flushes it to the device, renames it over the
    // save file and flushes the folder, also for the very first save: after a crash at any point
    // the save file is either the old one or the new one, whole. On failure returns the reason
    // with the system's error text and leaves any previous save file untouched.
    static std::optional<std::string> WriteAtomically(const std::filesystem::path& folder,
                                                      std::string_view content);

    enum class ReadStatus { Read, Missing, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string content;
        std::string error;  // for Failed
    };
    // The whole save file. Only the save file is ever read, never the temporary file.
    static ReadResult Read(const std::filesystem::path& folder);

    // The reading as it came from the disk, kept beside the save as
    // "brume_save.repaired-<stamp>.json" (with "-1", "-2" ... when taken); older copies beyond
    // kMaxRepairedCopies are removed. Returns the copy's path, or nullopt with `error` set.
    static std::optional<std::filesystem::path> KeepRepairedCopy(
        const std::filesystem::path& folder, const engine::WallClock& clock,
        std::string_view content, std::string& error);

    // "brume_save.unreadable-20261223T012345Z.json", or with "-1", "-2" ... before ".json"
    // when that name is taken: the file name a save is kept aside under.
    static std::string KeptFileName(const std::filesystem::path& folder,
                                    const engine::WallClock& clock);

    // Moves the save file aside under KeptFileName, never replacing an earlier kept file.
    // `content` (what was read, possibly empty) is written to the kept name when the file cannot
    // be moved. Returns the kept file's path, or nullopt with `error` set.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& folder,
                                                          const engine::WallClock& clock,
                                                          std::string_view content,
                                                          std::string& error);
};

}  // namespace VorlApp
