#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VorlApp {

// One thing a play passed into the game, in the order it happened.
struct PlayEntry {
    enum class Kind {
        // `count` frames, each `seconds` long (the last FrameTime, else the record's frame time).
        Steps,
        // The frames from here on last `seconds`.
        FrameTime,
        // The screens were put into the scenes that had loaded (then drawn).
        Dress,
        // `count` times: one frame, then Dress. What a window frame of one step looks like.
        StepsDressed,
        // The window's drawable size became `x` by `y` pixels.
        ScreenSize,
        // Pointer `pointer` went down, moved, went up at `x`, `y` (window pixels).
        PointerDown,
        PointerMove,
        PointerUp,
        // Pointer `pointer` left the window.
        PointerLeave,
        // Every pointer left (focus lost).
        CancelPointers,
        // The wheel turned by `dx`, `dy` notches with pointer `pointer` at `x`, `y`.
        Scroll,
        // The back key (Escape) was pressed.
        Back,
        // The display packs `x` dots per inch (written once, before the first Dress, when known).
        ScreenDensity,
        Pause,
        Resume,
        Quit,
    };

    Kind kind = Kind::Steps;
    int64_t count = 0;
    int pointer = 0;
    float x = 0.0f;
    float y = 0.0f;
    float seconds = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;

    bool operator==(const PlayEntry&) const = default;
};

// What a replay starts from: the game that recorded, the data it ran on, its seed, frame time
// and calendar, and the save file as it was when the play began.
struct PlayRecordHeader {
    std::string version;
    // DataFingerprint of the balancing data the play ran on.
    std::string data;
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
    int64_t startTicks = 0;
    // The bytes of "brume_save.json" before the game read it; none when there was no save.
    std::optional<std::string> startSave;

    bool operator==(const PlayRecordHeader&) const = default;
};

struct PlayRecordReadResult;

// A recorded play: what it started from, each thing passed into the game, and the wall clock
// readings that were not the frames' own calendar.
struct PlayRecord {
    // The layout of the file; a record of another layout is refused, not guessed at.
    static constexpr int kFormat = 1;
    // Bounds of what a record may hold, so a damaged one cannot make the reader run away.
    static constexpr int64_t kMaxFileBytes = 512ll << 20;
    static constexpr size_t kMaxSaveBytes = 16u << 20;
    static constexpr int64_t kMaxRun = 1'000'000'000;
    static constexpr float kMaxCoordinate = 1.0e6f;

    PlayRecordHeader header;
    std::vector<PlayEntry> entries;
    // Reading number (from 0) -> ticks the reading was past the frames' calendar. Readings
    // not listed were the calendar itself.
    std::map<uint64_t, int64_t> wallOffsets;
    // Readings of the wall clock the whole play made.
    uint64_t wallReadings = 0;

    bool operator==(const PlayRecord&) const = default;

    // The text of the record's parts; a file is the header, the lines, then the end.
    static std::string HeaderText(const PlayRecordHeader& header);
    static std::string EntryLine(const PlayEntry& entry);
    static std::string WallOffsetLine(uint64_t reading, int64_t offset);
    static std::string EndLine(uint64_t lines, uint64_t wallReadings);
    std::string Text() const;

    // Reads a whole record; a truncated, damaged or foreign one gives an error naming the line.
    static PlayRecordReadResult Read(std::string_view text);
    static PlayRecordReadResult ReadFile(const std::filesystem::path& file);

    // Empty when this game can replay the record; else why not (another game version, other
    // balancing data).
    std::string CheckReplayable(std::string_view version, std::string_view data) const;

    // A short fingerprint of the balancing data in `folder`: every ".json" file's name and bytes.
    static std::string DataFingerprint(const std::filesystem::path& folder);
};

// A record read from text, or what is wrong with it.
struct PlayRecordReadResult {
    std::optional<PlayRecord> record;
    // Says what is wrong with the record; empty when it was read.
    std::string error;
};

}  // namespace VorlApp
