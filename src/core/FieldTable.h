#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BigInt.h"

namespace VorlApp {

using Json = nlohmann::ordered_json;
// Reading needs no key order; the plain form parses faster.
using ReadJson = nlohmann::json;

// What a field holds, as far as readers of the shared records care: the save format, and the
// data accessors that bind a display to a field by its dotted path.
enum class FieldKind { Int, Long, Float, Double, Bool, String, BigInt, Enum, Record, List, Other };

struct RecordType;
class ReadContext;
class TextOut;

// Bounds applied when a value comes from outside (the save file). Integers are clamped into
// [min, max]; a list keeps at most `maxItems` entries; for an enumeration `max` is its last value,
// and for a flag set `mask` holds every known bit.
struct Limits {
    int64_t min = std::numeric_limits<int32_t>::min();
    int64_t max = std::numeric_limits<int32_t>::max();
    size_t maxItems = 4096;
    int64_t mask = 0;
    double minFloat = -std::numeric_limits<double>::max();
    double maxFloat = std::numeric_limits<double>::max();
};

// Floating values that only make sense from zero up (timers, multipliers, energy).
inline constexpr Limits kNonNegative{.minFloat = 0.0};

// The largest exponent a saved big number keeps: the last index of the suffix table.
inline constexpr int kMaxSavedExponent = 680;

// Counts that the game only ever grows from zero.
inline constexpr Limits kCount{.min = 0};

// One field of a record, in declaration order. `saved` fields are written to and read from the
// save file; the others exist only so that scenes can bind to them by name.
struct Field {
    std::string_view key;
    FieldKind kind;
    bool saved;
    Limits limits;
    // The nested record's table, for kind Record.
    const RecordType& (*record)();
    // The field inside an owner record (type-erased; the owner's type is the table's).
    void* (*address)(void* owner);
    void (*write)(const Field& self, const void* owner, Json& out);
    void (*read)(const Field& self, const ReadJson& in, void* owner, ReadContext& context);
    // The same value as `write`, appended as text without building a JSON tree.
    void (*emit)(const Field& self, const void* owner, TextOut& out);
};

// The field table of one record type.
struct RecordType {
    std::string_view name;
    std::span<const Field> fields;

    const Field* Find(std::string_view key) const;
    // The saved fields as a JSON object, in declaration order.
    void Write(const void* record, Json& out) const;
    // The same object as text: byte for byte what `Write` gives, dumped with an indent of 4.
    void WriteText(const void* record, TextOut& out) const;
    // Overwrites each saved field whose key is present; other keys are ignored.
    void Read(const ReadJson& in, void* record, ReadContext& context) const;
};

// Collects what a reader had to repair, each line naming the key path ("mergeGrid.spawnSlots[3]
// .level"), so one bad value never costs the rest of the file.
class ReadContext {
public:
    void Push(std::string_view key);
    void PushIndex(size_t index);
    void Pop();
    // The current key path.
    std::string Path() const;
    void Warn(std::string_view problem);
    const std::vector<std::string>& Warnings() const { return _warnings; }

private:
    std::vector<std::string> _path;
    std::vector<std::string> _warnings;
};

// Appends JSON text in the layout of a tree dumped with an indent of 4 (nested values on their
// own lines, ", " never used): the save is written straight from the records, which costs the
// saving frame a fraction of building the tree first.
class TextOut {
public:
    explicit TextOut(std::string& out) : _out(out) {}

    void BeginObject() { Begin('{'); }
    // The next member's key (plain ASCII, as the field tables' keys are).
    void Key(std::string_view key) {
        Next();
        _out.push_back('"');
        _out.append(key);
        _out.append("\": ");
    }
    void EndObject() { End('}'); }
    void BeginArray() { Begin('['); }
    // Before each element of an array.
    void Element() { Next(); }
    void EndArray() { End(']'); }

    void Bool(bool value) { _out.append(value ? "true" : "false"); }
    void Integer(int64_t value);
    // In the JSON library's own shortest form ("1.0", "0.25", "1e+20"); never NaN or infinity.
    void Double(double value);
    void String(std::string_view value);

private:
    void Begin(char open) {
        _out.push_back(open);
        _indent += 4;
        _first = true;
    }
    void Next() {
        _out.append(_first ? "\n" : ",\n");
        _first = false;
        _out.append(static_cast<size_t>(_indent), ' ');
    }
    void End(char close) {
        _indent -= 4;
        if (!_first) {
            _out.push_back('\n');
            _out.append(static_cast<size_t>(_indent), ' ');
        }
        _out.push_back(close);
        // The enclosing object or array has at least this value.
        _first = false;
    }

    std::string& _out;
    int _indent = 0;
    bool _first = false;
};

namespace field_detail {

template <class>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsVector<std::deque<T, A>> : std::true_type {};

template <class T>
concept HasFieldTable = requires {
    { T::Fields() } -> std::same_as<const RecordType&>;
};

template <class>
struct MemberTraits;
template <class R, class T>
struct MemberTraits<T R::*> {
    using Owner = R;
    using Value = T;
};

template <class T>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return FieldKind::Bool;
    } else if constexpr (std::is_enum_v<T>) {
        return FieldKind::Enum;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return FieldKind::Int;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return FieldKind::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return FieldKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return FieldKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return FieldKind::String;
    } else if constexpr (std::is_same_v<T, VorlLib::BigInt>) {
        return FieldKind::BigInt;
    } else if constexpr (HasFieldTable<T>) {
        return FieldKind::Record;
    } else if constexpr (IsVector<T>::value) {
        return FieldKind::List;
    } else {
        return FieldKind::Other;
    }
}

// Writes a float through its shortest decimal form, so 0.1f is saved as 0.1.
void WriteFloat(float value, Json& out);
// The double a float is saved as: the value of its shortest decimal form.
double WidenFloat(float value);
void WriteDouble(double value, Json& out);

// Reads an integer clamped into [min, max]; false (with a warning) when `in` is not one.
bool ReadInteger(const ReadJson& in, int64_t min, int64_t max, int64_t& out, ReadContext& context);
bool ReadFloating(const ReadJson& in, double& out, ReadContext& context);

template <class T>
const T& Defaults() {
    static const T defaults{};
    return defaults;
}

template <class T>
void WriteValue(const Field& self, const T& value, const T& fallback, Json& out);
template <class T>
void ReadValue(const Field& self, const ReadJson& in, T& value, ReadContext& context);

template <class T>
void WriteValue(const Field& self, const T& value, const T& fallback, Json& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                  std::is_same_v<T, int64_t> || std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<int64_t>(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        // A non-finite value would reach the file as null and cost the field on the next start:
        // the record's default goes out instead.
        T safe = std::isfinite(value) ? value : (std::isfinite(fallback) ? fallback : T{});
        if constexpr (std::is_same_v<T, float>) {
            WriteFloat(safe, out);
        } else {
            WriteDouble(safe, out);
        }
    } else if constexpr (std::is_same_v<T, VorlLib::BigInt>) {
        to_json(out, value);
    } else if constexpr (HasFieldTable<T>) {
        T::Fields().Write(&value, out);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        out = Json::array();
        for (const auto& item : value) {
            Json element;
            WriteValue<E>(self, item, Defaults<E>(), element);
            out.push_back(std::move(element));
        }
    } else if constexpr (requires {
                             value.data();
                             value.size();
                         }) {
        // Fixed-size arrays.
        using E = std::remove_cvref_t<decltype(value[0])>;
        out = Json::array();
        for (const auto& item : value) {
            Json element;
            WriteValue<E>(self, item, Defaults<E>(), element);
            out.push_back(std::move(element));
        }
    } else {
        static_assert(sizeof(T) == 0, "no save form for this field type");
    }
}

template <class T>
void EmitValue(const T& value, const T& fallback, TextOut& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        out.Integer(value);
    } else if constexpr (std::is_enum_v<T>) {
        out.Integer(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        // As WriteValue: a non-finite value goes out as the record's default.
        T safe = std::isfinite(value) ? value : (std::isfinite(fallback) ? fallback : T{});
        if constexpr (std::is_same_v<T, float>) {
            out.Double(WidenFloat(safe));
        } else {
            out.Double(safe);
        }
    } else if constexpr (std::is_same_v<T, VorlLib::BigInt>) {
        out.BeginObject();
        out.Key("mantissa");
        out.Integer(value.mantissa);
        out.Key("exponent");
        out.Integer(value.exponent);
        out.Key("fraction");
        out.Integer(value.fraction);
        out.EndObject();
    } else if constexpr (HasFieldTable<T>) {
        T::Fields().WriteText(&value, out);
    } else if constexpr (IsVector<T>::value || requires {
                             value.data();
                             value.size();
                         }) {
        using E = std::remove_cvref_t<decltype(*value.begin())>;
        out.BeginArray();
        for (const auto& item : value) {
            out.Element();
            EmitValue<E>(item, Defaults<E>(), out);
        }
        out.EndArray();
    } else {
        static_assert(sizeof(T) == 0, "no save form for this field type");
    }
}

template <class T>
void ReadValue(const Field& self, const ReadJson& in, T& value, ReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) {
            context.Warn("expected true or false");
            return;
        }
        value = in.get<bool>();
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        int64_t read = 0;
        if (ReadInteger(in, self.limits.min, self.limits.max, read, context)) {
            value = static_cast<T>(read);
        }
    } else if constexpr (std::is_enum_v<T>) {
        int64_t read = 0;
        constexpr int64_t wide = std::numeric_limits<int64_t>::max();
        if (!ReadInteger(in, -wide, wide, read, context)) {
            return;
        }
        if (self.limits.mask != 0) {
            if ((read & ~self.limits.mask) != 0) {
                context.Warn("unknown flags dropped");
            }
            read &= self.limits.mask;
        } else if (read < self.limits.min || read > self.limits.max) {
            // Clamping would turn an unknown value into a different, valid one.
            context.Warn(std::string("unknown value ") + std::to_string(read) +
                         ", kept the default");
            return;
        }
        value = static_cast<T>(read);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        double read = 0.0;
        if (!ReadFloating(in, read, context)) {
            return;
        }
        if constexpr (std::is_same_v<T, float>) {
            if (std::fabs(read) > static_cast<double>(std::numeric_limits<float>::max())) {
                context.Warn("number too large, kept the default");
                return;
            }
        }
        if (read < self.limits.minFloat || read > self.limits.maxFloat) {
            read = read < self.limits.minFloat ? self.limits.minFloat : self.limits.maxFloat;
            context.Warn(std::string("out of range, clamped to ") + std::to_string(read));
        }
        value = static_cast<T>(read);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // The writer saves a missing string as ""; null means the same.
        if (in.is_null()) {
            value.clear();
        } else if (in.is_string()) {
            value = in.get<std::string>();
        } else {
            context.Warn("expected a string");
        }
    } else if constexpr (std::is_same_v<T, VorlLib::BigInt>) {
        std::string problem;
        VorlLib::BigInt read;
        bool negative = false;
        if (!VorlLib::ReadBigInt(in, read, problem, negative)) {
            context.Warn(problem);
            return;
        }
        if (negative) {
            // Prices, health and currencies never go below zero; a free buy button made from a
            // damaged price must at least be told about.
            context.Warn("below zero, read as 0");
        }
        if (read.exponent > kMaxSavedExponent) {
            // Far beyond any value a run reaches, and past the end of the suffix table.
            read = VorlLib::BigInt::FromParts(999, kMaxSavedExponent, 999'999'999);
            context.Warn(std::string("exponent beyond ") + std::to_string(kMaxSavedExponent) +
                         ", clamped");
        }
        value = read;
    } else if constexpr (HasFieldTable<T>) {
        if (!in.is_object()) {
            context.Warn("expected an object");
            return;
        }
        T::Fields().Read(in, &value, context);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if (!in.is_array()) {
            context.Warn("expected a list");
            return;
        }
        size_t count = in.size();
        if (count > self.limits.maxItems) {
            context.Warn(std::string("list longer than ") + std::to_string(self.limits.maxItems) +
                         " entries, the rest was dropped");
            count = self.limits.maxItems;
        }
        T list;
        if constexpr (requires { list.reserve(count); }) {
            list.reserve(count);
        }
        for (size_t i = 0; i < count; ++i) {
            context.PushIndex(i);
            E item{};
            ReadValue<E>(self, in[i], item, context);
            list.push_back(std::move(item));
            context.Pop();
        }
        value = std::move(list);
    } else if constexpr (requires {
                             value.data();
                             value.size();
                         }) {
        // Fixed-size arrays: as many entries as fit, the rest keep their defaults.
        using E = std::remove_cvref_t<decltype(value[0])>;
        if (!in.is_array()) {
            context.Warn("expected a list");
            return;
        }
        T array{};
        for (size_t i = 0; i < array.size() && i < in.size(); ++i) {
            context.PushIndex(i);
            ReadValue<E>(self, in[i], array[i], context);
            context.Pop();
        }
        value = array;
    } else {
        static_assert(sizeof(T) == 0, "no save form for this field type");
    }
}

}  // namespace field_detail

// A saved field: `MakeField<&Record::member>("member")`.
template <auto Member>
constexpr Field MakeField(std::string_view key, Limits limits = {}) {
    using Traits = field_detail::MemberTraits<decltype(Member)>;
    using R = typename Traits::Owner;
    using T = typename Traits::Value;
    const RecordType& (*record)() = nullptr;
    if constexpr (field_detail::HasFieldTable<T>) {
        record = &T::Fields;
    }
    return Field{key,
                 field_detail::KindOf<T>(),
                 true,
                 limits,
                 record,
                 [](void* owner) -> void* { return &(static_cast<R*>(owner)->*Member); },
                 [](const Field& self, const void* owner, Json& out) {
                     field_detail::WriteValue<T>(self, static_cast<const R*>(owner)->*Member,
                                                 field_detail::Defaults<R>().*Member, out);
                 },
                 [](const Field& self, const ReadJson& in, void* owner, ReadContext& context) {
                     field_detail::ReadValue<T>(self, in, static_cast<R*>(owner)->*Member, context);
                 },
                 [](const Field&, const void* owner, TextOut& out) {
                     field_detail::EmitValue<T>(static_cast<const R*>(owner)->*Member,
                                                field_detail::Defaults<R>().*Member, out);
                 }};
}

// A field that scenes may bind to but that is never saved (runtime records, derived values).
template <auto Member>
constexpr Field MakeBindField(std::string_view key) {
    using Traits = field_detail::MemberTraits<decltype(Member)>;
    using R = typename Traits::Owner;
    using T = typename Traits::Value;
    const RecordType& (*record)() = nullptr;
    if constexpr (field_detail::HasFieldTable<T>) {
        record = &T::Fields;
    }
    return Field{key,     field_detail::KindOf<T>(),
                 false,   Limits{},
                 record,  [](void* owner) -> void* { return &(static_cast<R*>(owner)->*Member); },
                 nullptr, nullptr,
                 nullptr};
}

// Whether a field of this kind holds a T (the data accessors read fields only as their own type).
template <class T>
constexpr bool FieldHolds(FieldKind kind) {
    return field_detail::KindOf<T>() == kind && kind != FieldKind::Record &&
           kind != FieldKind::List && kind != FieldKind::Other && kind != FieldKind::Enum;
}

}  // namespace VorlApp
