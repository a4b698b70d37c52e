/*
 * Turns the calls that drive a play into lines of text, written to a ".part" file that Finish
 * renames once it is complete. Frames are not written one by one: Steps and Dress gather them in
 * two counters, and an entry that must keep its place among the frames calls FlushRuns first.
 * Write formats an entry and counts it, while WriteLine puts raw text out and remembers a failure
 * for Finish to report. Begin has to come first, since it writes the header and sets the frame
 * time that later steps are compared with.
 */
#include "game/PlayRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace VorlApp {

std::unique_ptr<PlayRecorder> PlayRecorder::Open(const std::filesystem::path& file,
                                                 std::string& error) {
    std::filesystem::path part = file;
    part += ".part";
    // Opening with "wb" empties a ".part" left by an earlier play; a record already under the
    // final name stays until Finish renames over it.
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr) {
        error = "cannot write the record '" + part.string() + "': " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<PlayRecorder>(new PlayRecorder(file, std::move(part), out));
}

PlayRecorder::PlayRecorder(std::filesystem::path file, std::filesystem::path part, std::FILE* out)
    : _file(std::move(file)), _part(std::move(part)), _out(out) {}

PlayRecorder::~PlayRecorder() {
    // Finish clears _out, so this runs only for a play that was not finished; no end line is
    // written, which is how such a record can be told apart.
    if (_out != nullptr) {
        // An unfinished play keeps what it had under "<file>.part".
        FlushRuns();
        std::fclose(_out);
    }
}

void PlayRecorder::WriteLine(const std::string& line) {
    if (_out == nullptr || _finished) {
        return;
    }
    if (std::fputs(line.c_str(), _out) < 0) {
        // A failed write does not interrupt the play; the flag stays set and makes Finish report
        // the record as incomplete.
        _failed = true;
    }
}

void PlayRecorder::Write(const PlayEntry& entry) {
    WriteLine(PlayRecord::EntryLine(entry));
    // The header and the end line go straight to WriteLine, so this count leaves them out;
    // WallReading counts its own lines.
    ++_lines;
}

void PlayRecorder::Begin(const PlayRecordHeader& header) {
    if (_begun) {
        return;
    }
    _begun = true;
    _frameSeconds = header.frameSeconds;
    WriteLine(PlayRecord::HeaderText(header));
}

void PlayRecorder::FlushRuns() {
    auto runs = [&](PlayEntry::Kind kind, int64_t& count) {
        while (count > 0) {
            PlayEntry e;
            e.kind = kind;
            // A run longer than kMaxRun is split: kMaxRun + 5 frames become one entry of kMaxRun
            // and one of 5. The counter ends at zero, so a second flush writes nothing.
            e.count = std::min(count, PlayRecord::kMaxRun);
            count -= e.count;
            Write(e);
        }
    };
    // Dressed frames go out first because the bare ones were counted after them; swapping these
    // two calls would reorder the play.
    runs(PlayEntry::Kind::StepsDressed, _dressedRun);
    runs(PlayEntry::Kind::Steps, _stepRun);
}

void PlayRecorder::Step(float seconds) {
    Steps(1, seconds);
}

void PlayRecorder::Steps(int64_t frames, float seconds) {
    if (frames <= 0) {
        return;
    }
    // The held frames ran at the old frame time, so they must be written before the change. Ten
    // frames at 0.02 and then one at 0.03 give a run of ten, a FrameTime entry, and a new run of
    // one.
    if (seconds != _frameSeconds) {
        FlushRuns();
        PlayEntry e;
        e.kind = PlayEntry::Kind::FrameTime;
        e.seconds = seconds;
        Write(e);
        _frameSeconds = seconds;
    }
    _stepRun += frames;
}

void PlayRecorder::Dress() {
    // A single bare frame followed by Dress extends the dressed run: with 5 dressed and 1 bare
    // held, this leaves 6 dressed and 0 bare.
    if (_stepRun == 1) {
        ++_dressedRun;
        _stepRun = 0;
        return;
    }
    // With 2 dressed and 4 bare frames held, this writes runs of 2 dressed and 3 bare, then holds
    // 1 dressed frame.
    if (_stepRun > 1) {
        // The frames before the last one ran bare; the last one joins a new dressed run.
        --_stepRun;
        FlushRuns();
        _dressedRun = 1;
        return;
    }
    // No bare frame is waiting, so this Dress belongs to no frame and gets an entry of its own
    // after the held runs.
    FlushRuns();
    Write({PlayEntry::Kind::Dress});
}

void PlayRecorder::ScreenSize(engine::ui::Vec2 pixels) {
    // _sizeKnown makes the first size count as a change whatever _size started as.
    if (_sizeKnown && pixels.x == _size.x && pixels.y == _size.y) {
        return;
    }
    _sizeKnown = true;
    _size = pixels;
    FlushRuns();
    PlayEntry e;
    e.kind = PlayEntry::Kind::ScreenSize;
    e.x = pixels.x;
    e.y = pixels.y;
    Write(e);
}

namespace {

PlayEntry PointerEntry(PlayEntry::Kind kind, int pointer, engine::ui::Vec2 at) {
    PlayEntry e;
    e.kind = kind;
    e.pointer = pointer;
    e.x = at.x;
    e.y = at.y;
    return e;
}

}  // namespace

void PlayRecorder::PointerDown(int pointer, engine::ui::Vec2 at) {
    FlushRuns();
    Write(PointerEntry(PlayEntry::Kind::PointerDown, pointer, at));
}

void PlayRecorder::PointerMove(int pointer, engine::ui::Vec2 at) {
    FlushRuns();
    Write(PointerEntry(PlayEntry::Kind::PointerMove, pointer, at));
}

void PlayRecorder::PointerUp(int pointer, engine::ui::Vec2 at) {
    FlushRuns();
    Write(PointerEntry(PlayEntry::Kind::PointerUp, pointer, at));
}

void PlayRecorder::PointerLeave(int pointer) {
    FlushRuns();
    PlayEntry e;
    e.kind = PlayEntry::Kind::PointerLeave;
    e.pointer = pointer;
    Write(e);
}

void PlayRecorder::CancelPointers() {
    FlushRuns();
    Write({PlayEntry::Kind::CancelPointers});
}

void PlayRecorder::Scroll(int pointer, engine::ui::Vec2 at, engine::ui::Vec2 notches) {
    FlushRuns();
    PlayEntry e = PointerEntry(PlayEntry::Kind::Scroll, pointer, at);
    e.dx = notches.x;
    e.dy = notches.y;
    Write(e);
}

void PlayRecorder::Back() {
    FlushRuns();
    Write({PlayEntry::Kind::Back});
}

void PlayRecorder::ScreenDensity(float dotsPerInch) {
    FlushRuns();
    PlayEntry e;
    e.kind = PlayEntry::Kind::ScreenDensity;
    // The density travels in the entry's x field.
    e.x = dotsPerInch;
    Write(e);
}

void PlayRecorder::Pause() {
    FlushRuns();
    Write({PlayEntry::Kind::Pause});
    // Losing focus is where a play most often ends for good: keep what is there on disk.
    if (_out != nullptr) {
        std::fflush(_out);
    }
}

void PlayRecorder::Resume() {
    FlushRuns();
    Write({PlayEntry::Kind::Resume});
}

void PlayRecorder::Quit() {
    FlushRuns();
    Write({PlayEntry::Kind::Quit});
}

void PlayRecorder::WallReading(uint64_t reading, int64_t frameTicks, int64_t ticks) {
    if (_finished) {
        return;
    }
    // Readings are numbered from 0, so reading 4 means at least 5 were made. The count includes
    // readings that get no line because they match the frames' calendar.
    _readings = std::max(_readings, reading + 1);
    if (ticks != frameTicks) {
        // Readings carry their number, so they need not break the runs of frames.
        WriteLine(PlayRecord::WallOffsetLine(reading, ticks - frameTicks));
        ++_lines;
    }
}

bool PlayRecorder::Finish(std::string& error) {
    if (_finished) {
        return true;
    }
    if (_out == nullptr) {
        error = "the record '" + _file.string() + "' was never opened";
        return false;
    }
    // The held runs must be out before the end line, which carries the final line count.
    FlushRuns();
    WriteLine(PlayRecord::EndLine(_lines, _readings));
    _finished = true;
    // The data is forced to disk before the rename, so the final name does not appear ahead of the
    // contents.
    bool ok = !_failed && std::fflush(_out) == 0 && ::fsync(::fileno(_out)) == 0;
    // fclose stands first in the condition so that the file is closed even when an earlier step
    // failed.
    ok = (std::fclose(_out) == 0) && ok;
    // Keeps the destructor from flushing and closing the same file again.
    _out = nullptr;
    if (!ok) {
        error = "could not write the record '" + _part.string() + "'";
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(_part, _file, renameError);
    if (renameError) {
        error = "could not move the record to '" + _file.string() + "': " + renameError.message();
        return false;
    }
    return true;
}

}  // namespace VorlApp
