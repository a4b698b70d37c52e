/*
 * Replaces the game's save with one supplied from outside, after checking that this game can read
 * it. Import runs the check first, then copies the current save to a free name, and only then
 * writes the new content; a failure at any step returns before the next. Each outcome carries a
 * message for the player.
 */
#include "game/SaveImport.h"

#include <system_error>

#include "core/Player.h"
#include "core/SaveFile.h"
#include "core/SaveFormat.h"

namespace VorlApp {

namespace fs = std::filesystem;

fs::path SaveImport::KeptPath(const fs::path& folder) {
    // Bounded like every count the game keeps: after this many the last name is reused.
    constexpr int kMostKept = 1000;
    fs::path path;
    for (int n = 1; n <= kMostKept; ++n) {
        // With copies 1 and 2 already in the folder, the next one becomes 3.
        path = folder / ("brume_save_before_import_" + std::to_string(n) + ".json");
        std::error_code ec;
        // A name whose existence cannot be determined counts as taken, so the search moves on. If
        // no name is free, the loop ends on number 1000, and the rename in Import replaces that
        // copy.
        if (!fs::exists(path, ec) && !ec) {
            break;
        }
    }
    return path;
}

// Here a true result means only that the content may be imported; nothing has been written yet.
SaveImport::Result SaveImport::Check(std::string_view content) {
    if (content.size() > SaveFile::kMaxFileBytes) {
        return {false, "The file is too large to be a save of this game."};
    }
    Player player;
    // The parsed player serves the check alone and is then dropped; Import writes the content as
    // it was given.
    const SaveFormat::ReadResult read = SaveFormat::Read(content, player);
    if (read.status != SaveFormat::Status::Loaded || !read.versionPresent) {
        return {false, "The file is not a save of this game."};
    }
    // Older saves are refused as well as newer ones, since no conversion is done here.
    if (player.version != Player::kCurrentVersion) {
        return {false, "The save is of version " + std::to_string(player.version) +
                           "; this game reads version " + std::to_string(Player::kCurrentVersion) +
                           "."};
    }
    return {true, ""};
}

SaveImport::Result SaveImport::Import(const fs::path& folder, std::string_view content) {
    if (Result checked = Check(content); !checked.imported) {
        return checked;
    }
    std::string kept;
    const SaveFile::ReadResult current = SaveFile::Read(folder);
    // A status other than Read or Failed goes on to the write with nothing kept aside.
    if (current.status == SaveFile::ReadStatus::Read) {
        const fs::path keptPath = KeptPath(folder);
        // The replaced save is written whole under its new name before anything replaces it.
        const fs::path keptTemp = folder / "brume_save_before_import.tmp";
        std::error_code ec;
        // The current save is copied, not moved, so it stays in place if a later step fails.
        fs::copy_file(SaveFile::TargetPath(folder), keptTemp, fs::copy_options::overwrite_existing,
                      ec);
        if (!ec) {
            // A copy cut short leaves only the temporary file, which the next import overwrites.
            fs::rename(keptTemp, keptPath, ec);
        }
        if (ec) {
            fs::remove(keptTemp, ec);
            return {false, "The current save could not be kept aside: " + ec.message()};
        }
        kept = keptPath.filename().string();
    } else if (current.status == SaveFile::ReadStatus::Failed) {
        // A save that exists but cannot be read may still be worth rescuing, so the import stops
        // here.
        return {false,
                "The current save could not be read, so it is not replaced: " + current.error};
    }
    // By now the kept copy is complete, so a failed write still leaves the player with it.
    if (std::optional<std::string> error = SaveFile::WriteAtomically(folder, content); error) {
        return {false, "The save could not be written: " + *error};
    }
    return {true, kept.empty()
                      ? "The save is imported."
                      : "The save is imported; the one it replaced is kept as " + kept + "."};
}

}  // namespace VorlApp
