#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace VorlApp {

// A save file the player brings in from another copy of the game. It replaces the save in the
// data folder only when it is a save this build loads (a JSON object of the current version),
// and the save it replaces is kept beside it first, so that no progress is thrown away by a
// wrong pick.
struct SaveImport {
    struct Result {
        bool imported = false;
        // For the player: why the file was refused, or where the replaced save was kept.
        std::string message;
    };

    // "brume_save_before_import_<n>.json", the first free n from 1.
    static std::filesystem::path KeptPath(const std::filesystem::path& folder);

    // Whether `content` is a save this build loads; `message` says why not.
    static Result Check(std::string_view content);
    // Checks `content` and writes it atomically as the save of `folder`.
    static Result Import(const std::filesystem::path& folder, std::string_view content);
};

}  // namespace VorlApp
