/*
 * Keeps scheduled reminders in a JSON file in the data folder; this code stores and lists them but
 * does not display them. The file is the only store: Schedule reads it back through Pending, adds
 * the new entry and replaces the whole file. Entries whose time has come are filtered out on
 * reading and leave the disk with the next successful Schedule.
 */
#include "platform/DesktopNotificationService.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace VorlApp {

namespace fs = std::filesystem;

DesktopNotificationService::DesktopNotificationService(fs::path dataFolder,
                                                       const engine::WallClock& clock,
                                                       AtomicFile::System system)
    : _folder(std::move(dataFolder)), _clock(clock), _system(std::move(system)) {}

void DesktopNotificationService::Initialize(const std::vector<NotificationChannel>& channels) {
    _channels = channels;
}

// Tolerates whatever the file holds: a missing file gives an empty list, text that is not a JSON
// array gives an empty list and a warning, and a bad entry is skipped without losing the others.
std::vector<GameNotification> DesktopNotificationService::ReadFile(const fs::path& dataFolder) {
    std::vector<GameNotification> result;
    fs::path path = dataFolder / kFileName;
    std::ifstream in(path);
    if (!in) {
        return result;
    }
    // The false turns parse exceptions off; broken text comes back as a discarded value, which the
    // next check catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        engine::LogWarning("notifications: " + path.string() + " is not a JSON list; ignored");
        return result;
    }
    for (const nlohmann::json& item : doc) {
        if (!item.is_object() || !item.contains("deliveryTimeTicks") ||
            !item["deliveryTimeTicks"].is_number_integer()) {
            engine::LogWarning("notifications: " + path.string() +
                               ": an entry without deliveryTimeTicks; skipped");
            continue;
        }
        GameNotification n;
        n.deliveryTimeTicks = item["deliveryTimeTicks"].get<int64_t>();
        // A text field that is missing or not a string becomes an empty string, so only the
        // delivery time is required of an entry.
        auto text = [&](const char* key) {
            auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        n.channelId = text("channelId");
        n.title = text("title");
        n.body = text("body");
        n.largeIcon = text("largeIcon");
        n.smallIcon = text("smallIcon");
        result.push_back(std::move(n));
    }
    return result;
}

std::vector<GameNotification> DesktopNotificationService::Pending() const {
    std::vector<GameNotification> all = ReadFile(_folder);
    int64_t now = _clock.NowTicks();
    // A reminder due exactly now counts as delivered and is no longer pending.
    std::erase_if(all, [now](const GameNotification& n) { return n.deliveryTimeTicks <= now; });
    return all;
}

void DesktopNotificationService::Schedule(const GameNotification& notification) {
    std::vector<GameNotification> pending = Pending();
    pending.push_back(notification);
    // Stable, so reminders with the same delivery time stay in the order in which they were
    // scheduled. The cut below relies on the sorting.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const GameNotification& a, const GameNotification& b) {
                         return a.deliveryTimeTicks < b.deliveryTimeTicks;
                     });
    if (pending.size() > kMaxPending) {
        // Keeps the last kMaxPending entries, those with the latest delivery times. With a limit
        // of 3 and five entries, the first two would go. The new reminder can be among those
        // removed if it is due soonest.
        pending.erase(pending.begin(), pending.end() - kMaxPending);
    }

    // The ordered variant writes the keys in the order given below; the plain json type would sort
    // them by name.
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const GameNotification& n : pending) {
        doc.push_back({{"channelId", n.channelId},
                       {"title", n.title},
                       {"body", n.body},
                       {"deliveryTimeTicks", n.deliveryTimeTicks},
                       {"largeIcon", n.largeIcon},
                       {"smallIcon", n.smallIcon}});
    }
    // The same atomic replace as the save: a full disk or a crash leaves the previous
    // reminders whole, never an empty or torn file.
    const std::string content = doc.dump(2) + '\n';
    std::optional<std::string> error =
        AtomicFile::Write(_folder, kFileName, kTempFileName, content, _system);
    // A failed save reaches the caller only through the log: the new reminder is not stored, and
    // Pending goes on returning the earlier ones.
    if (error) {
        engine::LogWarning("notifications: cannot save " + (_folder / kFileName).string() + ": " +
                           *error + "; the previous reminders are kept");
    }
}

// Gives one line per reminder, in the order of the list passed in, without filtering out past
// ones.
std::string DesktopNotificationService::Describe(
    const std::vector<GameNotification>& notifications) {
    if (notifications.empty()) {
        return "no notification scheduled\n";
    }
    std::ostringstream out;
    for (const GameNotification& n : notifications) {
        std::time_t unixTime =
            static_cast<std::time_t>(engine::UnixSecondsFromTicks(n.deliveryTimeTicks));
        std::tm local{};
        // Shows the time in the computer's own time zone, while the stored ticks stay untouched.
        // The variant with a caller's buffer avoids the static one that localtime shares between
        // threads.
        localtime_r(&unixTime, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        out << when << "  " << n.title << " - " << n.body << '\n';
    }
    return out.str();
}

}  // namespace VorlApp
