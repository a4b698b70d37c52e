#pragma once

#include <filesystem>

#include "core/AtomicFile.h"
#include "engine/WallClock.h"
#include "platform/LocalNotificationService.h"

namespace VorlApp {

// Desktop stand-in for the device's notifications: scheduled reminders are
// kept in "notifications.json" in the data folder, where `--notifications`
// lists them. Reminders whose time has passed count as delivered and are
// dropped at the next schedule, so the file stays small however often the
// game is paused.
class DesktopNotificationService final : public LocalNotificationService {
public:
    // `system`: the calls of the file write (tests make them fail as a full disk would).
    DesktopNotificationService(std::filesystem::path dataFolder, const engine::WallClock& clock,
                               AtomicFile::System system = AtomicFile::RealSystem());

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    void Schedule(const GameNotification& notification) override;
    std::vector<GameNotification> Pending() const override;

    // Reads the file of a data folder; a missing file is no notification, a
    // broken one gives a warning and no notification.
    static std::vector<GameNotification> ReadFile(const std::filesystem::path& dataFolder);
    // One line per notification: local delivery time, title, body.
    static std::string Describe(const std::vector<GameNotification>& notifications);

    static constexpr const char* kFileName = "notifications.json";
    static constexpr const char* kTempFileName = "notifications.tmp";
    // More pending reminders than this are never useful; the oldest go first.
    static constexpr size_t kMaxPending = 32;

private:
    std::filesystem::path _folder;
    const engine::WallClock& _clock;
    std::vector<NotificationChannel> _channels;
    AtomicFile::System _system;
};

}  // namespace VorlApp
