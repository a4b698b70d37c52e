#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "balancing/AssetTable.h"
#include "core/BigInt.h"

namespace VorlApp {

// Every problem found while reading the balancing data, in the order found. Reading never
// stops at the first problem, so one run of the data check lists everything to fix.
class LoadProblems {
public:
    // "<file>: <path>: <what>", the path in JSON pointer form ("/" for the document itself).
    void Add(std::string_view file, std::string_view path, std::string_view what);
    void AddText(std::string text) { _texts.push_back(std::move(text)); }

    const std::vector<std::string>& Texts() const { return _texts; }
    bool Empty() const { return _texts.empty(); }
    size_t Count() const { return _texts.size(); }

private:
    std::vector<std::string> _texts;
};

// One name of an enumeration as the data writes it.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// A read position in one JSON document: an object, with the file and the JSON path it sits
// at, so every problem can say where it is. Getters report a missing or wrong field to the
// problem list and return a neutral value; the caller carries on, and the whole load is
// refused at the end when any problem was found. Tuning values have no defaults: a missing
// field is a problem. Only references the game treats as optional may be left out.
class JsonReader {
public:
    JsonReader(LoadProblems& problems, std::string file, const nlohmann::json& node,
               std::string path = {});

    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }
    const nlohmann::json& Node() const { return *_node; }
    // False for the stand-in reader of a missing object (it reports nothing more).
    bool IsValid() const { return _valid; }

    // Reports a problem at this object, or at one of its fields.
    void Report(std::string_view what) const;
    void ReportAt(std::string_view key, std::string_view what) const;
    LoadProblems& Problems() const { return *_problems; }

    // Present and not null.
    bool Has(std::string_view key) const;

    // A finite number.
    double Double(std::string_view key);
    // A finite number within the range of a float.
    float Float(std::string_view key);
    // A finite number of at least `min`.
    double DoubleAtLeast(std::string_view key, double min);
    float FloatAtLeast(std::string_view key, float min);
    // A whole number in [min, max].
    int Int(std::string_view key, int min = INT_MIN, int max = INT_MAX);
    // A whole number >= 0.
    int Count(std::string_view key) { return Int(key, 0); }
    // A number in [0, 1].
    float Chance(std::string_view key);
    bool Bool(std::string_view key);
    std::string String(std::string_view key);
    // A string, or "" when left out.
    std::string OptionalString(std::string_view key);
    // A number >= 0, or a {"mantissa", "exponent", "fraction"} object.
    VorlLib::BigInt Big(std::string_view key);

    template <class E, size_t N>
    E Enum(std::string_view key, const std::array<EnumName<E>, N>& names);
    // A list of names of bit flags; the result is their union.
    template <class E, size_t N>
    int Flags(std::string_view key, const std::array<EnumName<E>, N>& names);

    // A list of whole numbers in [min, max]; `ascending` requires each to be above the last.
    std::vector<int> IntList(std::string_view key, int min = INT_MIN, int max = INT_MAX,
                             bool ascending = false);
    // A list of texts.
    std::vector<std::string> StringList(std::string_view key);
    // A list of finite numbers of exactly `size` entries (0: any size).
    std::vector<double> DoubleList(std::string_view key, size_t size = 0);

    // A nested object. When it is missing or no object, that is reported and the returned
    // reader reports nothing more.
    JsonReader Object(std::string_view key);
    // A nested object that may be left out or null: calls `read` when it is there.
    bool OptionalObject(std::string_view key, const std::function<void(JsonReader&)>& read);
    // A list of objects, of at most `maxItems` (a longer list is reported and not read);
    // `read` gets each element and its index. Unknown fields of each element are reported
    // after `read`.
    void Objects(std::string_view key, const std::function<void(JsonReader&, size_t)>& read,
                 bool nonEmpty = false, size_t maxItems = SIZE_MAX);

    // A reference by name to an asset of `table`. Required unless `optional`, in which case
    // it may be left out or null.
    template <class T>
    T* Ref(std::string_view key, const AssetTable<T>& table, bool optional = false);

    // Reports every field of the object that no getter asked for: a misspelt optional field
    // would otherwise be silently ignored.
    void Finish();

private:
    // The field's value, or null after reporting it missing (with `expected`).
    const nlohmann::json* Get(std::string_view key, std::string_view expected);
    std::string ChildPath(std::string_view key) const;
    // A finite number of at least `min` and at most `limit` in size, or 0 after reporting it.
    double BoundedNumber(std::string_view key, double min, double limit);
    void ReportWrong(std::string_view key, const nlohmann::json& value,
                     std::string_view expected) const;
    void ReportWrongAtPath(const std::string& path, const nlohmann::json& value,
                           std::string_view expected) const;

    LoadProblems* _problems;
    std::string _file;
    const nlohmann::json* _node;
    std::string _path;
    bool _valid;
    std::set<std::string, std::less<>> _read;
};

// Why a text is no JSON document, and where.
struct JsonParseFailure {
    // A number literal beyond the range of a double (1e400): the text is well formed, but
    // the value cannot be held. `path` says which value it is.
    bool overflow = false;
    // JSON pointer of the value being read when the parse stopped.
    std::string path;
    // The literal at fault, for an overflow.
    std::string token;
    // Byte offset of the fault, and the parser's own account of it.
    size_t byte = 0;
    std::string detail;
};

// Parses `text` into `out`, or says why and where it cannot be parsed.
std::optional<JsonParseFailure> ParseJson(std::string_view text, nlohmann::json& out);

// "a string", "an object", "3.5": what a value is, for "found ..." messages.
std::string DescribeJson(const nlohmann::json& value);
// "an EncounterBalancing", "a StageBalancing".
std::string WithArticle(std::string_view noun);
// Escapes '~' and '/' of a key for a JSON pointer.
std::string EscapePointerToken(std::string_view key);

template <class E, size_t N>
E JsonReader::Enum(std::string_view key, const std::array<EnumName<E>, N>& names) {
    std::string expected = "one of";
    for (size_t i = 0; i < N; ++i) {
        expected += (i == 0 ? " \"" : ", \"");
        expected += names[i].name;
        expected += '"';
    }
    const nlohmann::json* value = Get(key, expected);
    if (value == nullptr) {
        return names[0].value;
    }
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        for (const auto& entry : names) {
            if (entry.name == text) {
                return entry.value;
            }
        }
    }
    ReportWrong(key, *value, expected);
    return names[0].value;
}

template <class E, size_t N>
int JsonReader::Flags(std::string_view key, const std::array<EnumName<E>, N>& names) {
    std::string expected = "a list of names out of";
    for (size_t i = 0; i < N; ++i) {
        expected += (i == 0 ? " \"" : ", \"");
        expected += names[i].name;
        expected += '"';
    }
    const nlohmann::json* value = Get(key, expected);
    if (value == nullptr) {
        return 0;
    }
    if (!value->is_array()) {
        ReportWrong(key, *value, expected);
        return 0;
    }
    int flags = 0;
    for (size_t i = 0; i < value->size(); ++i) {
        const nlohmann::json& element = (*value)[i];
        bool known = false;
        if (element.is_string()) {
            for (const auto& entry : names) {
                if (entry.name == element.get_ref<const std::string&>()) {
                    flags |= static_cast<int>(entry.value);
                    known = true;
                }
            }
        }
        if (!known) {
            ReportWrongAtPath(ChildPath(key) + "/" + std::to_string(i), element, expected);
        }
    }
    return flags;
}

template <class T>
T* JsonReader::Ref(std::string_view key, const AssetTable<T>& table, bool optional) {
    std::string expected = "the name of " + WithArticle(table.TypeName());
    if (optional && !Has(key)) {
        _read.emplace(key);
        return nullptr;
    }
    const nlohmann::json* value = Get(key, expected);
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->is_string()) {
        ReportWrong(key, *value, expected);
        return nullptr;
    }
    const auto& name = value->get_ref<const std::string&>();
    T* found = table.Find(name);
    if (found == nullptr && _valid && !table.IsBroken(name)) {
        ReportAt(key, "no " + std::string(table.TypeName()) + " named \"" + name + "\" (expected " +
                          expected + ")");
    }
    return found;
}

}  // namespace VorlApp
