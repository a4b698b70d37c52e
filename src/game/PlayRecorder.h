#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Geometry.h"
#include "game/PlayRecord.h"

namespace VorlApp {

// Writes a play as it happens, in the layout PlayRecord reads: the game and its screens tell
// it every frame, input event, notice and wall clock reading they are given. The lines go to
// "<file>.part" as they come, so a play that crashes leaves a record the replay calls
// truncated; Finish completes it and puts it in place under its own name.
class PlayRecorder {
public:
    // Null with `error` set when the file cannot be written.
    static std::unique_ptr<PlayRecorder> Open(const std::filesystem::path& file,
                                              std::string& error);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    const std::filesystem::path& File() const { return _file; }

    // What the play starts from; before anything else.
    void Begin(const PlayRecordHeader& header);

    // One frame of `seconds`.
    void Step(float seconds);
    // `frames` frames of `seconds` that ran in one go.
    void Steps(int64_t frames, float seconds);
    void Dress();
    // Told at every draw; written when the size changed.
    void ScreenSize(engine::ui::Vec2 pixels);
    void PointerDown(int pointer, engine::ui::Vec2 at);
    void PointerMove(int pointer, engine::ui::Vec2 at);
    void PointerUp(int pointer, engine::ui::Vec2 at);
    void PointerLeave(int pointer);
    void CancelPointers();
    void Scroll(int pointer, engine::ui::Vec2 at, engine::ui::Vec2 notches);
    void Back();
    void ScreenDensity(float dotsPerInch);
    void Pause();
    void Resume();
    void Quit();
    // The game read the wall clock: `reading` is its number (from 0), `frameTicks` the frames'
    // calendar at that moment, `ticks` what the game was given.
    void WallReading(uint64_t reading, int64_t frameTicks, int64_t ticks);

    // Writes the end line and moves the record to its name. False with `error` set when the
    // file could not be completed.
    bool Finish(std::string& error);
    bool IsFinished() const { return _finished; }

private:
    PlayRecorder(std::filesystem::path file, std::filesystem::path part, std::FILE* out);
    void Write(const PlayEntry& entry);
    void WriteLine(const std::string& line);
    // Writes the runs of frames held back to merge.
    void FlushRuns();

    std::filesystem::path _file;
    std::filesystem::path _part;
    std::FILE* _out = nullptr;
    bool _begun = false;
    bool _finished = false;
    bool _failed = false;
    float _frameSeconds = 0.0f;
    // Held back: `_dressedRun` frames each followed by Dress, then `_stepRun` bare frames.
    int64_t _dressedRun = 0;
    int64_t _stepRun = 0;
    bool _sizeKnown = false;
    engine::ui::Vec2 _size;
    uint64_t _lines = 0;
    uint64_t _readings = 0;
};

}  // namespace VorlApp
