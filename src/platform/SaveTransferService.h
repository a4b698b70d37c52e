#pragma once

namespace VorlApp {

// Moving the save file between this game and another copy of it (the browser build and the
// desktop): the platform offers the player's file as a download and takes one the player picks.
// Platforms without it (the desktop, which keeps the file in a folder the player can reach)
// give none, and the settings page shows no buttons for it.
class SaveTransferService {
public:
    virtual ~SaveTransferService() = default;
    // Hands the last written save to the player.
    virtual void ExportSave() = 0;
    // Asks the player for a save file and, when it is one, plays on from it.
    virtual void ImportSave() = 0;
};

}  // namespace VorlApp
