/*
 * Writes a recorded play as lines of text and reads such text back, checking every line. Text
 * joins the header, one line per entry, one per wall clock offset and a closing line of counts;
 * Read takes the header in that same order, then accepts entries and offsets in any mix until the
 * closing line. Writer and reader are two halves of one layout: a change to a code, a field order
 * or a bound on one side needs its match on the other. Failures come back as error text in the
 * result, never as a half-filled record.
 */
#include "game/PlayRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/CharConv.h"

namespace VorlApp {

namespace {

// The error text in Read spells this word out again, so both change together.
constexpr std::string_view kMagic = "brume-play";

std::string FloatText(float value) {
    // Nine significant digits read back to the same float.
    char text[32];
    // A float of 1/60 becomes "0.0166666675"; even with a sign and an exponent the text stays well
    // inside the 32 bytes.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The words of one line, split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    // The test is <= so that an empty line still gives one empty word: callers use w[0] without
    // checking. Two spaces in a row, or one at the end, also give an empty word, which the word
    // counts in the callers then refuse.
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Accepts a word only when the number uses all of it, so "12x" fails although it begins with
// digits.
template <typename T>
bool ReadNumber(std::string_view text, T& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The finite check turns away "nan" and "inf", which number parsing may accept. The bound holds
// for both signs and is itself allowed.
bool ReadFloat(std::string_view text, float& out, float bound) {
    return ReadNumber(text, out) && std::isfinite(out) && std::fabs(out) <= bound;
}

// Each code here needs its branch in ReadEntry. "w" and "end" cannot be used as codes, since Read
// handles lines starting with those words before it tries an entry.
const char* Code(PlayEntry::Kind kind) {
    switch (kind) {
        case PlayEntry::Kind::Steps:
            return "s";
        case PlayEntry::Kind::FrameTime:
            return "t";
        case PlayEntry::Kind::Dress:
            return "d";
        case PlayEntry::Kind::StepsDressed:
            return "sd";
        case PlayEntry::Kind::ScreenSize:
            return "v";
        case PlayEntry::Kind::PointerDown:
            return "pd";
        case PlayEntry::Kind::PointerMove:
            return "pm";
        case PlayEntry::Kind::PointerUp:
            return "pu";
        case PlayEntry::Kind::PointerLeave:
            return "pl";
        case PlayEntry::Kind::CancelPointers:
            return "pc";
        case PlayEntry::Kind::Scroll:
            return "pw";
        case PlayEntry::Kind::Back:
            return "back";
        case PlayEntry::Kind::ScreenDensity:
            return "dpi";
        case PlayEntry::Kind::Pause:
            return "pause";
        case PlayEntry::Kind::Resume:
            return "resume";
        case PlayEntry::Kind::Quit:
            return "quit";
    }
    // Reached only by a value outside the enum; ReadEntry refuses this code.
    return "?";
}

// Shared by the header's frame time and the "t" entries, so both keep the same range: 0 is
// refused, exactly 1 is allowed.
bool ValidFrameSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f && seconds <= 1.0f;
}

// Reads one entry line; false when it is not one.
bool ReadEntry(const std::vector<std::string_view>& w, PlayEntry& e) {
    using Kind = PlayEntry::Kind;
    const std::string_view code = w[0];
    // The word count is tested first, which keeps w[1] in range. A run of 0 frames is refused, as
    // is a single run above the limit; Read limits the sum of the runs as well.
    auto run = [&](Kind kind) {
        e.kind = kind;
        return w.size() == 2 && ReadNumber(w[1], e.count) && e.count >= 1 &&
               e.count <= PlayRecord::kMaxRun;
    };
    // Entries without values must be the code alone; "quit 1" is refused.
    auto bare = [&](Kind kind) {
        e.kind = kind;
        return w.size() == 1;
    };
    auto pointerAt = [&](Kind kind) {
        e.kind = kind;
        return w.size() == 4 && ReadNumber(w[1], e.pointer) &&
               ReadFloat(w[2], e.x, PlayRecord::kMaxCoordinate) &&
               ReadFloat(w[3], e.y, PlayRecord::kMaxCoordinate);
    };
    if (code == "sd") {
        return run(Kind::StepsDressed);
    }
    if (code == "s") {
        return run(Kind::Steps);
    }
    if (code == "d") {
        return bare(Kind::Dress);
    }
    if (code == "t") {
        e.kind = Kind::FrameTime;
        return w.size() == 2 && ReadNumber(w[1], e.seconds) && ValidFrameSeconds(e.seconds);
    }
    // A size must be above 0 in both directions, unlike pointer positions, which may be 0 or
    // negative.
    if (code == "v") {
        e.kind = Kind::ScreenSize;
        return w.size() == 3 && ReadFloat(w[1], e.x, PlayRecord::kMaxCoordinate) &&
               ReadFloat(w[2], e.y, PlayRecord::kMaxCoordinate) && e.x > 0.0f && e.y > 0.0f;
    }
    if (code == "pd") {
        return pointerAt(Kind::PointerDown);
    }
    if (code == "pm") {
        return pointerAt(Kind::PointerMove);
    }
    if (code == "pu") {
        return pointerAt(Kind::PointerUp);
    }
    if (code == "pl") {
        e.kind = Kind::PointerLeave;
        return w.size() == 2 && ReadNumber(w[1], e.pointer);
    }
    if (code == "pc") {
        return bare(Kind::CancelPointers);
    }
    if (code == "pw") {
        // A wheel turns a few notches at a time; anything beyond is damage.
        constexpr float kMaxNotches = 1000.0f;
        e.kind = Kind::Scroll;
        // Six words: the code, the pointer, the position, then the two turns, which may be
        // negative.
        return w.size() == 6 && ReadNumber(w[1], e.pointer) &&
               ReadFloat(w[2], e.x, PlayRecord::kMaxCoordinate) &&
               ReadFloat(w[3], e.y, PlayRecord::kMaxCoordinate) &&
               ReadFloat(w[4], e.dx, kMaxNotches) && ReadFloat(w[5], e.dy, kMaxNotches);
    }
    if (code == "back") {
        return bare(Kind::Back);
    }
    if (code == "dpi") {
        constexpr float kMaxDotsPerInch = 100000.0f;
        e.kind = Kind::ScreenDensity;
        return w.size() == 2 && ReadFloat(w[1], e.x, kMaxDotsPerInch) && e.x > 0.0f;
    }
    if (code == "pause") {
        return bare(Kind::Pause);
    }
    if (code == "resume") {
        return bare(Kind::Resume);
    }
    if (code == "quit") {
        return bare(Kind::Quit);
    }
    // Unknown codes end here, and so does an empty line, whose only word is empty.
    return false;
}

// Leaves the result's record unset, so callers can tell failure by that or by the error text.
PlayRecordReadResult Fail(std::string text) {
    PlayRecordReadResult result;
    result.error = std::move(text);
    return result;
}

}  // namespace

// Read expects these lines in exactly this order. The version and data values run to the end of
// their line, so they may hold spaces but no newline, and Read refuses empty ones.
std::string PlayRecord::HeaderText(const PlayRecordHeader& h) {
    std::string text = std::string(kMagic) + " " + std::to_string(kFormat) + "\n";
    text += "version " + h.version + "\n";
    text += "data " + h.data + "\n";
    text += "seed " + std::to_string(h.seed) + "\n";
    text += "frame " + FloatText(h.frameSeconds) + "\n";
    text += "start " + std::to_string(h.startTicks) + "\n";
    // JSON escaping turns a newline in the save into a backslash and an n, which keeps the save on
    // its one line. The strict handler throws on bytes that are not valid UTF-8 instead of
    // replacing them. An empty save is written as a pair of quotes, which stays distinct from
    // "nosave".
    if (h.startSave) {
        // One line: the save's bytes as a JSON string.
        text += "save " +
                nlohmann::json(*h.startSave)
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::strict) +
                "\n";
    } else {
        text += "nosave\n";
    }
    return text;
}

// The values follow the code in the order ReadEntry takes them. A scroll by pointer 0 at 10, 20
// that turns 0 and -1 notches gives "pw 0 10 20 0 -1".
std::string PlayRecord::EntryLine(const PlayEntry& e) {
    using Kind = PlayEntry::Kind;
    std::string line = Code(e.kind);
    switch (e.kind) {
        case Kind::Steps:
        case Kind::StepsDressed:
            line += " " + std::to_string(e.count);
            break;
        case Kind::FrameTime:
            line += " " + FloatText(e.seconds);
            break;
        case Kind::ScreenSize:
            line += " " + FloatText(e.x) + " " + FloatText(e.y);
            break;
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
            line += " " + std::to_string(e.pointer) + " " + FloatText(e.x) + " " + FloatText(e.y);
            break;
        case Kind::PointerLeave:
            line += " " + std::to_string(e.pointer);
            break;
        case Kind::Scroll:
            line += " " + std::to_string(e.pointer) + " " + FloatText(e.x) + " " + FloatText(e.y) +
                    " " + FloatText(e.dx) + " " + FloatText(e.dy);
            break;
        case Kind::ScreenDensity:
            line += " " + FloatText(e.x);
            break;
        case Kind::Back:
        case Kind::Dress:
        case Kind::CancelPointers:
        case Kind::Pause:
        case Kind::Resume:
        case Kind::Quit:
            break;
    }
    return line + "\n";
}

// A third reading (number 2) that was 50 ticks behind the frames' calendar gives "w 2 -50".
std::string PlayRecord::WallOffsetLine(uint64_t reading, int64_t offset) {
    return "w " + std::to_string(reading) + " " + std::to_string(offset) + "\n";
}

// The first count covers entry and offset lines together, without the header or this line itself;
// Read compares it with what it counted.
std::string PlayRecord::EndLine(uint64_t lines, uint64_t wallReadings) {
    return "end " + std::to_string(lines) + " " + std::to_string(wallReadings) + "\n";
}

// The offsets can stand after all the entries because each carries its own reading number, so
// their place among the frames does not matter.
std::string PlayRecord::Text() const {
    std::string text = HeaderText(header);
    for (const PlayEntry& e : entries) {
        text += EntryLine(e);
    }
    for (const auto& [reading, offset] : wallOffsets) {
        text += WallOffsetLine(reading, offset);
    }
    return text + EndLine(entries.size() + wallOffsets.size(), wallReadings);
}

PlayRecordReadResult PlayRecord::Read(std::string_view text) {
    PlayRecord record;
    size_t at = 0;
    int lineNumber = 0;
    // The next whole line; a last line without its newline was cut off.
    auto nextLine = [&](std::string_view& line) {
        if (at >= text.size()) {
            return false;
        }
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            return false;
        }
        line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        return true;
    };
    auto truncated = [&] {
        return Fail("the record is truncated after line " + std::to_string(lineNumber) +
                    " (it has no end line)");
    };
    auto damaged = [&](const std::string& what) {
        return Fail("the record is damaged at line " + std::to_string(lineNumber) + ": " + what);
    };

    std::string_view line;
    // Text that has no newline at all counts as truncated, even when its first words would be
    // right.
    if (!nextLine(line)) {
        return text.empty() ? Fail("the record is empty") : truncated();
    }
    std::vector<std::string_view> w = Words(line);
    if (w.size() != 2 || w[0] != kMagic) {
        return Fail("this is not a play record (it does not begin with 'brume-play')");
    }
    int format = 0;
    // Checked before any other line is read, because the rest can only be understood in this
    // layout.
    if (!ReadNumber(w[1], format) || format != kFormat) {
        return Fail("the record has the layout '" + std::string(w[1]) +
                    "'; this game reads layout " + std::to_string(kFormat) +
                    " (it was made by another version)");
    }

    PlayRecordHeader& h = record.header;
    // The header's lines, in their order.
    auto headerLine = [&](std::string_view key, std::string_view& value) {
        if (!nextLine(line)) {
            return false;
        }
        if (line.substr(0, key.size() + 1) != std::string(key) + " ") {
            value = {};
            return true;
        }
        value = line.substr(key.size() + 1);
        return true;
    };
    std::string_view value;
    if (!headerLine("version", value)) {
        return truncated();
    }
    if (value.empty()) {
        return damaged("expected 'version'");
    }
    h.version = value;
    if (!headerLine("data", value)) {
        return truncated();
    }
    if (value.empty()) {
        return damaged("expected 'data'");
    }
    h.data = value;
    if (!headerLine("seed", value)) {
        return truncated();
    }
    if (!ReadNumber(value, h.seed)) {
        return damaged("expected 'seed' and a whole number");
    }
    if (!headerLine("frame", value)) {
        return truncated();
    }
    if (!ReadNumber(value, h.frameSeconds) || !ValidFrameSeconds(h.frameSeconds)) {
        return damaged("expected 'frame' and a frame time above 0 and at most 1 second");
    }
    if (!headerLine("start", value)) {
        return truncated();
    }
    if (!ReadNumber(value, h.startTicks) || h.startTicks < 0) {
        return damaged("expected 'start' and a tick count");
    }
    if (!nextLine(line)) {
        return truncated();
    }
    if (line == "nosave") {
        h.startSave.reset();
    } else if (line.substr(0, 5) == "save ") {
        // Tested before parsing, so an oversized line costs no JSON work. It allows two bytes for
        // each byte of the largest save, plus the two quotes: 33,554,434 bytes after "save ".
        if (line.size() - 5 > 2 * kMaxSaveBytes + 2) {
            return damaged("the start save is larger than a save can be");
        }
        // With exceptions turned off, broken JSON comes back as a discarded value, which the next
        // test catches.
        nlohmann::json saved = nlohmann::json::parse(line.substr(5), nullptr, false);
        if (saved.is_discarded() || !saved.is_string()) {
            return damaged("the start save is not a quoted text");
        }
        h.startSave = saved.get<std::string>();
        // The decoded size needs its own test: an unescaped save of 20 MiB passes the bound on the
        // line but is over the 16 MiB limit.
        if (h.startSave->size() > kMaxSaveBytes) {
            return damaged("the start save is larger than a save can be");
        }
    } else {
        return damaged("expected 'save' or 'nosave'");
    }

    uint64_t lines = 0;
    int64_t frames = 0;
    while (true) {
        if (!nextLine(line)) {
            return truncated();
        }
        w = Words(line);
        if (w[0] == "end") {
            uint64_t counted = 0;
            if (w.size() != 3 || !ReadNumber(w[1], counted) ||
                !ReadNumber(w[2], record.wallReadings)) {
                return damaged("expected 'end', the line count and the wall clock readings");
            }
            // Lines lost or added in the middle show up here: with one entry removed, "end 12 40"
            // meets a count of 11.
            if (counted != lines) {
                return damaged("the end line counts " + std::to_string(counted) +
                               " lines but the record has " + std::to_string(lines));
            }
            // Readings are numbered from 0, so 40 readings allow numbers up to 39. The map is
            // sorted, so testing its last key covers the others.
            if (!record.wallOffsets.empty() &&
                record.wallOffsets.rbegin()->first >= record.wallReadings) {
                return damaged("a wall clock reading lies past the readings counted");
            }
            break;
        }
        if (w[0] == "w") {
            uint64_t reading = 0;
            int64_t offset = 0;
            if (w.size() != 3 || !ReadNumber(w[1], reading) || !ReadNumber(w[2], offset)) {
                return damaged("expected 'w', a reading number and an offset in ticks");
            }
            // emplace keeps the first value and reports false for a number already present, so a
            // repeated reading is an error rather than a silent overwrite.
            if (!record.wallOffsets.emplace(reading, offset).second) {
                return damaged("wall clock reading " + std::to_string(reading) + " twice");
            }
        } else {
            PlayEntry e;
            if (!ReadEntry(w, e)) {
                // Quotes at most 40 characters, so a very long damaged line does not fill the
                // message.
                return damaged("'" + std::string(line.substr(0, 40)) + "' is not a play entry");
            }
            if (e.kind == PlayEntry::Kind::Steps || e.kind == PlayEntry::Kind::StepsDressed) {
                // The sum is tested after each run, and a single run is already at most kMaxRun,
                // so it cannot pass twice that limit and stays far from overflowing.
                frames += e.count;
                if (frames > kMaxRun) {
                    return damaged("the play runs longer than a record may");
                }
            }
            record.entries.push_back(e);
        }
        // Counts entries and offsets alike, matching the total that Text passes to EndLine.
        ++lines;
    }
    if (at != text.size()) {
        // Moves on to the extra text's own line, so the message names that one and not the end
        // line.
        ++lineNumber;
        return damaged("text follows the end line");
    }
    PlayRecordReadResult result;
    result.record = std::move(record);
    return result;
}

// The size is tested before the buffer is allocated. The file is opened as binary so that the
// bytes, newlines included, reach Read unchanged. An empty file reads successfully here and gets
// Read's "the record is empty".
PlayRecordReadResult PlayRecord::ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return Fail("cannot read the record '" + file.string() + "': " + error.message());
    }
    if (size > static_cast<uintmax_t>(kMaxFileBytes)) {
        return Fail("the record '" + file.string() + "' is larger than a record may be");
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // Asks for the full size found above, so a file that has become shorter since then fails here.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        return Fail("cannot read the record '" + file.string() + "'");
    }
    return Read(text);
}

// Both values must match exactly, character for character. The version is compared first, so when
// both differ only the version is reported.
std::string PlayRecord::CheckReplayable(std::string_view version, std::string_view data) const {
    if (header.version != version) {
        return "the record was made by Brume " + header.version + "; this is Brume " +
               std::string(version);
    }
    if (header.data != data) {
        return "the record was made with other balancing data (" + header.data +
               "; the data here is " + std::string(data) + ")";
    }
    return {};
}

// Looks only at the folder itself, not at folders inside it. Without any ".json" file the result
// is the untouched starting value, "cbf29ce484222325".
std::string PlayRecord::DataFingerprint(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // The directory's order is unspecified and the hash depends on order, so the same files need
    // sorting to give the same fingerprint.
    std::sort(files.begin(), files.end());
    // FNV-1a over each file's name and bytes.
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&](std::string_view bytes) {
        // Taking the bytes as unsigned matters: a negative char would be sign-extended and flip
        // the hash's upper bits too.
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
    };
    for (const auto& file : files) {
        // Only the name goes in, not the path, so the same files in another folder give the same
        // fingerprint.
        mix(file.filename().string());
        // The zero byte marks where the name ends, so moving characters between a name and its
        // contents changes the hash. The length is given because a view made from the literal
        // alone would be empty.
        mix(std::string_view("\0", 1));
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        mix(bytes);
        mix(std::string_view("\0", 1));
    }
    // Sixteen hex digits and the terminator; the zero padding keeps the text the same length for
    // small values.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace VorlApp
