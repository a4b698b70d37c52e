#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Severity of a log line. The game's fixed failure texts are logged as
// Warning or Error; Info is for start-up and save notices.
enum class LogLevel { Debug, Info, Warning, Error };

// Short upper-case name of a level ("WARNING"), used by the console sink.
std::string_view LogLevelName(LogLevel level);

struct LogRecord {
    LogLevel level;
    std::string text;
};

// Process-wide log. Lines go to every attached sink; with no sink attached
// they go to stderr. Thread-safe, though the game logs from the main thread.
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Write(LogLevel level, std::string_view text);

    // Attaches a sink and returns its id for Detach.
    static int Attach(Sink sink);
    // Attaches a sink that prints the lines from `minimum` on to `out` in the form used when no
    // sink is attached ("[WARNING] text"): the terminal of a program whose full log goes
    // elsewhere shows only what needs the player's eye.
    static int AttachConsole(LogLevel minimum, std::FILE* out = stderr);
    static void Detach(int id);

    // Lines below this level are dropped (default: Info).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

private:
    struct Entry {
        int id;
        Sink sink;
    };
    static std::mutex& Mutex();
    static std::vector<Entry>& Sinks();
};

void LogDebug(std::string_view text);
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

// Collects every line logged while it lives; tests assert on the exact texts.
// While a capture is attached, lines do not reach stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    // Texts of the lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    // Whether a line of this level and exactly this text was logged.
    bool Contains(LogLevel level, std::string_view text) const;
    // How many lines of this level were logged.
    size_t Count(LogLevel level) const;
    void Clear();

private:
    int _id;
    mutable std::mutex _mutex;
    std::vector<LogRecord> _records;
};

}  // namespace engine
