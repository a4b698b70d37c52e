/*
 * Passes each log line through one process-wide level filter and then to the attached sinks, or to
 * stderr when there are none. The sink list is shared by the whole process and is touched only
 * under its mutex, while the level is a separate atomic that needs no lock. LogCapture is itself a
 * sink: it attaches on construction, detaches on destruction and guards its records with a mutex
 * of its own.
 */
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

namespace {
// Atomic because Attach takes its id before it locks the sink list.
std::atomic<int> g_nextSinkId{1};
std::atomic<LogLevel> g_minimumLevel{LogLevel::Info};
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

// A local static is built on first use, so code that logs during static initialisation finds the
// mutex ready; Sinks() works the same way.
std::mutex& Log::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Log::Entry>& Log::Sinks() {
    static std::vector<Entry> sinks;
    return sinks;
}

namespace {
// The level name is a string_view, so its length is passed along rather than relying on a
// terminating zero.
void Print(std::FILE* out, const LogRecord& record) {
    std::fprintf(out, "[%.*s] %s\n", static_cast<int>(LogLevelName(record.level).size()),
                 LogLevelName(record.level).data(), record.text.c_str());
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Relies on the enumerators being declared in rising severity.
    if (level < g_minimumLevel.load()) {
        return;
    }
    LogRecord record{level, std::string(text)};
    std::vector<Entry> sinks;
    {
        std::lock_guard lock(Mutex());
        // The list is copied so the sinks run without the lock; a sink that logs, attaches or
        // detaches would otherwise block on a mutex its own thread holds.
        sinks = Sinks();
    }
    if (sinks.empty()) {
        Print(stderr, record);
        return;
    }
    for (const Entry& entry : sinks) {
        entry.sink(record);
    }
}

int Log::Attach(Sink sink) {
    int id = g_nextSinkId++;
    std::lock_guard lock(Mutex());
    Sinks().push_back({id, std::move(sink)});
    return id;
}

int Log::AttachConsole(LogLevel minimum, std::FILE* out) {
    // This limit comes on top of the process-wide one: asking for Debug here shows no debug lines
    // while that one is at Info.
    return Attach([minimum, out](const LogRecord& record) {
        if (record.level >= minimum) {
            Print(out, record);
        }
    });
}

void Log::Detach(int id) {
    std::lock_guard lock(Mutex());
    auto& sinks = Sinks();
    // An id that is not in the list removes nothing, so detaching twice does no harm.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                               [id](const Entry& entry) { return entry.id == id; }),
                sinks.end());
}

void Log::SetMinimumLevel(LogLevel level) {
    g_minimumLevel = level;
}

LogLevel Log::MinimumLevel() {
    return g_minimumLevel.load();
}

void LogDebug(std::string_view text) {
    Log::Write(LogLevel::Debug, text);
}
void LogInfo(std::string_view text) {
    Log::Write(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
    Log::Write(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
    Log::Write(LogLevel::Error, text);
}

LogCapture::LogCapture() {
    // Write filters before it calls the sinks, so a capture sees debug lines only after the
    // minimum level is lowered.
    _id = Log::Attach([this](const LogRecord& record) {
        std::lock_guard lock(_mutex);
        _records.push_back(record);
    });
}

LogCapture::~LogCapture() {
    Log::Detach(_id);
}

std::vector<LogRecord> LogCapture::Records() const {
    std::lock_guard lock(_mutex);
    return _records;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const LogRecord& record : _records) {
        if (record.level == level) {
            texts.push_back(record.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_records.begin(), _records.end(), [&](const LogRecord& record) {
        return record.level == level && record.text == text;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_records.begin(), _records.end(),
                                             [&](const LogRecord& r) { return r.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _records.clear();
}

}  // namespace engine
