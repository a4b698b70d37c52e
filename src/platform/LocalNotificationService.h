#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VorlApp {

// A channel groups notifications; the game uses one.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

// One reminder for the player, delivered by the device at `deliveryTimeTicks`
// (UTC ticks of 100 ns since 0001-01-01).
struct GameNotification {
    std::string channelId;
    std::string title;
    std::string body;
    int64_t deliveryTimeTicks = 0;
    std::string largeIcon;
    std::string smallIcon;

    bool operator==(const GameNotification&) const = default;
};

// The device's local notifications. The desktop keeps them in the data
// folder; tests record them.
class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    virtual void Schedule(const GameNotification& notification) = 0;
    // Notifications scheduled and not yet delivered, in delivery order.
    virtual std::vector<GameNotification> Pending() const = 0;
};

// Keeps everything in memory: for tests and the simulator.
class RecordingNotificationService final : public LocalNotificationService {
public:
    void Initialize(const std::vector<NotificationChannel>& channels) override {
        this->channels = channels;
    }
    void Schedule(const GameNotification& notification) override {
        scheduled.push_back(notification);
    }
    std::vector<GameNotification> Pending() const override { return scheduled; }

    std::vector<NotificationChannel> channels;
    std::vector<GameNotification> scheduled;
};

}  // namespace VorlApp
