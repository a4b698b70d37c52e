/*
 * Converts records to and from JSON by walking their field tables and letting each field's own
 * functions handle its value. Saving either builds a JSON tree or appends text directly, and both
 * skip unsaved fields and follow table order. Loading also follows the table, not the input, so
 * unknown keys are ignored and absent ones leave the record as it was. A ReadContext carries the
 * current path through nested reads, and the number helpers report refused or clamped input to it.
 */
#include "core/FieldTable.h"

#include <algorithm>
#include <charconv>

#include "engine/CharConv.h"

namespace VorlApp {

// Linear search for an exact match. Null means no such field, which ResolveDataPath relies on to
// end its walk.
const Field* RecordType::Find(std::string_view key) const {
    for (const Field& field : fields) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

void RecordType::Write(const void* record, Json& out) const {
    // Makes a record without saved fields an empty object instead of null.
    out = Json::object();
    for (const Field& field : fields) {
        if (!field.saved) {
            continue;
        }
        Json value;
        field.write(field, record, value);
        out.emplace(std::string(field.key), std::move(value));
    }
}

void RecordType::WriteText(const void* record, TextOut& out) const {
    out.BeginObject();
    for (const Field& field : fields) {
        if (!field.saved) {
            continue;
        }
        out.Key(field.key);
        field.emit(field, record, out);
    }
    out.EndObject();
}

void TextOut::Integer(int64_t value) {
    // The longest int64_t text has 20 characters including the sign, so it fits.
    char text[24];
    auto [end, error] = engine::ToChars(text, text + sizeof(text), value);
    _out.append(text, static_cast<size_t>(end - text));
}

void TextOut::Double(double value) {
    if (!std::isfinite(value)) {
        _out.append("null");  // as the JSON library dumps it; the field writers never pass one
        return;
    }
    // The JSON library's own formatting, so the text is the one its dump would give.
    char text[64];
    // Takes finite values only, hence the check above, and adds no terminator, so the length comes
    // from the returned end.
    char* end = nlohmann::detail::to_chars(text, text + sizeof(text), value);
    _out.append(text, static_cast<size_t>(end - text));
}

void TextOut::String(std::string_view value) {
    // Bytes from 0x80 up fail this test whether char is signed (negative, below 0x20) or unsigned
    // (above 0x7F), so non-ASCII text goes to the library.
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (plain) {
        _out.push_back('"');
        _out.append(value);
        _out.push_back('"');
        return;
    }
    // Escapes and text that is not valid UTF-8: exactly as the library writes them.
    _out.append(Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace));
}

void RecordType::Read(const ReadJson& in, void* record, ReadContext& context) const {
    for (const Field& field : fields) {
        if (!field.saved) {
            continue;
        }
        auto found = in.find(field.key);
        if (found == in.end()) {
            continue;
        }
        // The key stays on the path while the field is read, so warnings from nested values name
        // their full location. Each Push needs its Pop.
        context.Push(field.key);
        field.read(field, *found, record, context);
        context.Pop();
    }
}

// The separator is stored within the segment, so Pop removes both together. Pushing "items", index
// 2 and "count" gives "items[2].count".
void ReadContext::Push(std::string_view key) {
    std::string segment;
    if (!_path.empty()) {
        segment = ".";
    }
    segment += key;
    _path.push_back(std::move(segment));
}

void ReadContext::PushIndex(size_t index) {
    std::string segment = "[";
    segment += std::to_string(index);
    segment += ']';
    _path.push_back(std::move(segment));
}

void ReadContext::Pop() {
    if (!_path.empty()) {
        _path.pop_back();
    }
}

std::string ReadContext::Path() const {
    std::string path;
    for (const std::string& segment : _path) {
        path += segment;
    }
    return path;
}

void ReadContext::Warn(std::string_view problem) {
    // A hostile file could repeat one mistake a million times; the first ones tell the story.
    constexpr size_t kMaxWarnings = 64;
    // Later warnings are dropped, but reading goes on unchanged.
    if (_warnings.size() < kMaxWarnings) {
        _warnings.push_back(Path() + ": " + std::string(problem));
    }
}

namespace field_detail {

// Goes through decimal text to avoid showing float rounding as extra digits: where 0.1f prints as
// "0.1", the result is 0.1, while a direct cast gives about 0.10000000149. The cast remains the
// fallback if either conversion fails.
double WidenFloat(float value) {
    char text[32];
    auto [end, error] = engine::ToChars(text, text + sizeof(text), value);
    if (error != std::errc()) {
        return static_cast<double>(value);
    }
    double widened = 0.0;
    if (engine::FromChars(text, end, widened).ec != std::errc()) {
        widened = static_cast<double>(value);
    }
    return widened;
}

void WriteFloat(float value, Json& out) {
    out = WidenFloat(value);
}

void WriteDouble(double value, Json& out) {
    out = value;
}

// Returns false and leaves `out` untouched if the input is not a whole number; a value out of
// range is clamped, reported and still accepted. With limits 0 and 100, 250 stores 100, 2.0 stores
// 2 and 2.5 is refused.
bool ReadInteger(const ReadJson& in, int64_t min, int64_t max, int64_t& out, ReadContext& context) {
    int64_t value = 0;
    bool clamped = false;
    // The library counts unsigned numbers as integers too, so they are excluded here and get their
    // own overflow check below.
    if (in.is_number_integer() && !in.is_number_unsigned()) {
        value = in.get<int64_t>();
    } else if (in.is_number_unsigned()) {
        uint64_t raw = in.get<uint64_t>();
        if (raw > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            value = std::numeric_limits<int64_t>::max();
            clamped = true;
        } else {
            value = static_cast<int64_t>(raw);
        }
    } else if (in.is_number_float()) {
        double raw = in.get<double>();
        if (!std::isfinite(raw) || std::trunc(raw) != raw) {
            context.Warn("expected an integer");
            return false;
        }
        // Casting a double beyond the int64_t range is undefined, so the cutoff sits a little
        // inside the limit of about 9.223e18.
        if (raw >= 9.2e18 || raw <= -9.2e18) {
            value =
                raw > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
            clamped = true;
        } else {
            value = static_cast<int64_t>(raw);
        }
    } else {
        context.Warn("expected an integer");
        return false;
    }
    // Values already cut to the int64_t limits pass through here as well, so the single warning
    // below names the number finally stored.
    if (value < min) {
        value = min;
        clamped = true;
    } else if (value > max) {
        value = max;
        clamped = true;
    }
    if (clamped) {
        context.Warn(std::string("out of range, clamped to ") + std::to_string(value));
    }
    out = value;
    return true;
}

// Accepts integers as well as fractions and applies no range; on failure `out` keeps its old
// value.
bool ReadFloating(const ReadJson& in, double& out, ReadContext& context) {
    if (!in.is_number()) {
        context.Warn("expected a number");
        return false;
    }
    double value = in.get<double>();
    if (!std::isfinite(value)) {
        context.Warn("not a finite number");
        return false;
    }
    out = value;
    return true;
}

}  // namespace field_detail

}  // namespace VorlApp
