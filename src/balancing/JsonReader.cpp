/*
 * Parses JSON text into a document and reads typed, range-checked fields from its objects. A bad
 * field does not stop the load: it adds a line with file and path to the shared problem list, and
 * the caller gets a fallback value. Each reader notes the keys it was asked for, so Finish, called
 * after the last read, can report the fields nobody read. Child readers share the problem list but
 * keep their own path and key notes, and a reader over something that is not an object stays
 * silent.
 */
#include "balancing/JsonReader.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "balancing/BalancingFunction.h"

namespace VorlApp {

using nlohmann::json;

// Builds "file: path: what". The root has an empty path, which is shown as "/" so the middle part
// is never blank. The 4 reserved characters are the two separators.
void LoadProblems::Add(std::string_view file, std::string_view path, std::string_view what) {
    std::string text;
    text.reserve(file.size() + path.size() + what.size() + 4);
    text += file;
    text += ": ";
    text += path.empty() ? std::string_view("/") : path;
    text += ": ";
    text += what;
    _texts.push_back(std::move(text));
}

std::string DescribeJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            // Only short texts are quoted, which keeps a problem readable when a long text stands
            // in the wrong place. The limit counts bytes, not letters.
            if (text.size() > 40) {
                return "a string";
            }
            return "\"" + text + "\"";
        }
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::number_float: {
            double number = value.get<double>();
            // dump() writes NaN and the infinities as null, which would mislead the reader of the
            // message, so they are named before it is used.
            if (std::isnan(number)) {
                return "NaN";
            }
            if (std::isinf(number)) {
                return number > 0 ? "infinity" : "minus infinity";
            }
            return value.dump();
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return value.dump();
        default:
            return "an unreadable value";
    }
}

// Goes by the first letter alone, in either case; an empty noun gets "a ".
std::string WithArticle(std::string_view noun) {
    bool vowel =
        !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// JSON pointers use "/" as separator and "~" as escape sign. Working in one pass keeps an escape
// just written from being escaped again: "a/b~c" becomes "a~1b~0c".
std::string EscapePointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

namespace {

// "0", "1.5", "-1": the shortest readable form of a bound.
std::string FormatNumber(double value) {
    std::ostringstream out;
    // Ten significant digits keep a bound such as 0.1 from showing its binary rounding.
    out << std::setprecision(10) << value;
    return out.str();
}

const json& NullJson() {
    // Static because readers keep a pointer to their node; a temporary would be gone before the
    // reader is used.
    static const json null;
    return null;
}

// The number of a JSON value when it is one; nlohmann keeps an overflowing literal such as
// 1e999 as infinity, which the callers refuse.
std::optional<double> NumberOf(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    // Integers beyond 2^53 may be rounded here. Int bounds are far below that, so the range checks
    // on them stay exact.
    return value.get<double>();
}

// Builds the document like the library's own parser, and keeps track of the JSON pointer of
// the value being read, so a fault the parser finds in a value can be named by its path.
class PathTrackingBuilder {
public:
    explicit PathTrackingBuilder(json& root) : _root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(json::number_integer_t value) { return Put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(value); }
    bool string(json::string_t& value) { return Put(std::move(value)); }
    bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(json::string_t& key) {
        // The key is kept until the next one replaces it, so Place knows where the coming value
        // goes and CurrentPath can name it if that value fails.
        _open.back().key = key;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const json::exception& error) {
        JsonParseFailure& failure = _failure.emplace();
        // 406: a number literal out of the range of a double.
        failure.overflow = error.id == 406;
        // Taken while the containers are still open, since the path is made from the open frames.
        failure.path = CurrentPath();
        failure.token = token;
        failure.byte = position;
        failure.detail = error.what();
        // False ends the parse; the other handlers return true to continue.
        return false;
    }

    std::optional<JsonParseFailure>& Failure() { return _failure; }

private:
    // A node pointer stays good while its frame is open: the parent receives no further element
    // until this container is closed, so its storage does not move.
    struct Frame {
        json* node;
        std::string key;
    };

    bool Put(json value) {
        Place(std::move(value));
        return true;
    }
    json* Place(json value) {
        // No open container means this value is the document itself, and it replaces whatever the
        // root held.
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& parent = _open.back();
        if (parent.node->is_object()) {
            // A repeated key finds its existing slot and overwrites it, so the last value wins.
            json& slot = (*parent.node)[parent.key];
            slot = std::move(value);
            return &slot;
        }
        parent.node->push_back(std::move(value));
        return &parent.node->back();
    }
    bool Open(json container) {
        // The container is placed in its parent first and filled there, so the frame must point at
        // the placed node, not at the argument.
        json* node = Place(std::move(container));
        _open.push_back({node, {}});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }
    // The containers being built, and in the innermost one the value being read: a list's
    // next element, an object's last key.
    std::string CurrentPath() const {
        std::string path;
        for (size_t i = 0; i < _open.size(); ++i) {
            const Frame& open = _open[i];
            path += '/';
            if (open.node->is_object()) {
                path += EscapePointerToken(open.key);
            } else {
                // A failing element has not been appended yet, so the innermost size is its index.
                // Outer lists already hold the container being read, so theirs is size - 1. A
                // fault at the first element of the second inner list in [[1],[ gives "/1/0".
                bool innermost = i + 1 == _open.size();
                path += std::to_string(open.node->size() - (innermost ? 0 : 1));
            }
        }
        return path;
    }

    json& _root;
    std::vector<Frame> _open;
    std::optional<JsonParseFailure> _failure;
};

}  // namespace

std::optional<JsonParseFailure> ParseJson(std::string_view text, json& out) {
    PathTrackingBuilder builder(out);
    bool parsed = json::sax_parse(text.begin(), text.end(), &builder);
    // Covers a parse that stops without calling parse_error; otherwise the empty result would read
    // as success. After a failure, out may hold the part built so far.
    if (!parsed && !builder.Failure()) {
        builder.Failure().emplace().detail = "the document ends early";
    }
    return builder.Failure();
}

// Keeps pointers to the problem list and the node, so both must outlive the reader. A node that is
// not an object makes the reader invalid: its reads return fallbacks and it reports nothing, so
// one wrong parent does not cause a problem for each field below it.
JsonReader::JsonReader(LoadProblems& problems, std::string file, const json& node, std::string path)
    : _problems(&problems),
      _file(std::move(file)),
      _node(&node),
      _path(std::move(path)),
      _valid(node.is_object()) {}

void JsonReader::Report(std::string_view what) const {
    if (_valid) {
        _problems->Add(_file, _path, what);
    }
}

void JsonReader::ReportAt(std::string_view key, std::string_view what) const {
    if (_valid) {
        _problems->Add(_file, ChildPath(key), what);
    }
}

std::string JsonReader::ChildPath(std::string_view key) const {
    return _path + "/" + EscapePointerToken(key);
}

void JsonReader::ReportWrong(std::string_view key, const json& value,
                             std::string_view expected) const {
    ReportWrongAtPath(ChildPath(key), value, expected);
}

// Takes a full path rather than a key, so list methods can point at a single element such as
// "/Counts/2".
void JsonReader::ReportWrongAtPath(const std::string& path, const json& value,
                                   std::string_view expected) const {
    if (_valid) {
        _problems->Add(
            _file, path,
            "found " + DescribeJson(value) + " (expected " + std::string(expected) + ")");
    }
}

bool JsonReader::Has(std::string_view key) const {
    if (!_valid) {
        return false;
    }
    auto found = _node->find(key);
    // An explicit null counts as absent. The key is not noted as read here, so a caller that stops
    // after this test has to note it itself.
    return found != _node->end() && !found->is_null();
}

const json* JsonReader::Get(std::string_view key, std::string_view expected) {
    if (!_valid) {
        return nullptr;
    }
    // Noted before the lookup, whatever the outcome, so a field found with a wrong type is not
    // also reported as unknown by Finish.
    _read.emplace(key);
    auto found = _node->find(key);
    if (found == _node->end()) {
        ReportAt(key, "missing field (expected " + std::string(expected) + ")");
        return nullptr;
    }
    // A null value is returned like any other, and the typed readers then report it as "found
    // null". Only a missing key or an invalid reader gives nullptr.
    return &*found;
}

double JsonReader::Double(std::string_view key) {
    // Minus infinity stands for no lower bound, and BoundedNumber then leaves the bound out of its
    // message.
    return DoubleAtLeast(key, -std::numeric_limits<double>::infinity());
}

double JsonReader::DoubleAtLeast(std::string_view key, double min) {
    return BoundedNumber(key, min, std::numeric_limits<double>::max());
}

float JsonReader::Float(std::string_view key) {
    return FloatAtLeast(key, -std::numeric_limits<float>::infinity());
}

float JsonReader::FloatAtLeast(std::string_view key, float min) {
    // The limit is the largest float, so a value such as 1e39 is reported instead of becoming
    // infinity in the cast.
    return static_cast<float>(BoundedNumber(key, min, std::numeric_limits<float>::max()));
}

double JsonReader::BoundedNumber(std::string_view key, double min, double limit) {
    std::string expected = std::isinf(min) ? std::string("a finite number")
                                           : "a finite number of at least " + FormatNumber(min);
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return 0.0;
    }
    auto number = NumberOf(*value);
    // NaN would pass the comparisons with limit and min, so the finite test is needed. The
    // fallback is 0.0 even when min is higher, unlike in Int.
    if (!number || !std::isfinite(*number) || std::fabs(*number) > limit || *number < min) {
        ReportWrong(key, *value, expected);
        return 0.0;
    }
    return *number;
}

int JsonReader::Int(std::string_view key, int min, int max) {
    std::string expected = "a whole number";
    // The extreme int values mean "unbounded" and are left out of the message, but the check below
    // still applies them, which keeps the final cast in range.
    if (min != INT_MIN && max != INT_MAX) {
        expected += " from " + std::to_string(min) + " to " + std::to_string(max);
    } else if (min != INT_MIN) {
        expected += " of at least " + std::to_string(min);
    } else if (max != INT_MAX) {
        expected += " of at most " + std::to_string(max);
    }
    const json* value = Get(key, expected);
    if (value == nullptr) {
        // The fallback is the allowed value nearest to 0, so callers get a number in range even
        // after a problem: min 1 gives 1, max -5 gives -5, and -3 to 3 gives 0.
        return min > 0 ? min : (max < 0 ? max : 0);
    }
    auto number = NumberOf(*value);
    // Wholeness is judged by value, not by notation: 3.0 is accepted, 3.5 is not.
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || *number < min ||
        *number > max) {
        ReportWrong(key, *value, expected);
        return min > 0 ? min : (max < 0 ? max : 0);
    }
    return static_cast<int>(*number);
}

float JsonReader::Chance(std::string_view key) {
    constexpr std::string_view expected = "a chance from 0 to 1";
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return 0.0f;
    }
    auto number = NumberOf(*value);
    // Written as a negated range test so that NaN is refused too.
    if (!number || !(*number >= 0.0 && *number <= 1.0)) {
        ReportWrong(key, *value, expected);
        return 0.0f;
    }
    return static_cast<float>(*number);
}

bool JsonReader::Bool(std::string_view key) {
    constexpr std::string_view expected = "true or false";
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        ReportWrong(key, *value, expected);
        return false;
    }
    return value->get<bool>();
}

std::string JsonReader::String(std::string_view key) {
    constexpr std::string_view expected = "a text";
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        ReportWrong(key, *value, expected);
        return {};
    }
    return value->get<std::string>();
}

std::string JsonReader::OptionalString(std::string_view key) {
    if (!Has(key)) {
        // An absent or null field is still noted as read; without this, Finish would report an
        // explicit null as an unknown field. A present value of the wrong type is still a problem,
        // through String.
        _read.emplace(key);
        return {};
    }
    return String(key);
}

VorlLib::BigInt JsonReader::Big(std::string_view key) {
    constexpr std::string_view expected =
        "a number of at least 0, or an object with \"mantissa\", \"exponent\" and \"fraction\"";
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return VorlLib::BigInt::zero;
    }
    // A plain number is tried first; anything else, whether an object or a wrong type, goes on to
    // ReadBigInt, which decides if it is usable.
    if (auto number = NumberOf(*value)) {
        if (!std::isfinite(*number) || *number < 0.0) {
            ReportWrong(key, *value, expected);
            return VorlLib::BigInt::zero;
        }
        // A whole amount stays whole: 1416 must not load as 1415.999999999.
        return ExactBigInt(*number);
    }
    VorlLib::BigInt result;
    std::string problem;
    if (!VorlLib::ReadBigInt(*value, result, problem)) {
        // The detail in problem is dropped in favour of the common "found ... (expected ...)"
        // wording.
        ReportWrong(key, *value, expected);
        return VorlLib::BigInt::zero;
    }
    return result;
}

std::vector<int> JsonReader::IntList(std::string_view key, int min, int max, bool ascending) {
    std::string expected = "a list of whole numbers";
    if (min != INT_MIN) {
        expected += " of at least " + std::to_string(min);
    }
    if (max != INT_MAX) {
        expected += (min != INT_MIN ? " and at most " : " of at most ") + std::to_string(max);
    }
    if (ascending) {
        expected += ", each above the one before";
    }
    std::vector<int> result;
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return result;
    }
    if (!value->is_array()) {
        ReportWrong(key, *value, expected);
        return result;
    }
    for (size_t i = 0; i < value->size(); ++i) {
        const json& element = (*value)[i];
        auto number = NumberOf(element);
        bool ok = number && std::isfinite(*number) && std::trunc(*number) == *number &&
                  *number >= min && *number <= max;
        // Compared with the last accepted number, not with the previous element: 1, 5, 3, 6
        // reports the 3 and returns 1, 5, 6.
        if (ok && ascending && !result.empty() && *number <= result.back()) {
            ok = false;
        }
        if (!ok) {
            ReportWrongAtPath(ChildPath(key) + "/" + std::to_string(i), element, expected);
            // A refused element is left out, so later numbers move up and an index in the result
            // may differ from the one in the data.
            continue;
        }
        result.push_back(static_cast<int>(*number));
    }
    return result;
}

std::vector<std::string> JsonReader::StringList(std::string_view key) {
    constexpr std::string_view expected = "a list of texts";
    std::vector<std::string> result;
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return result;
    }
    if (!value->is_array()) {
        ReportWrong(key, *value, expected);
        return result;
    }
    for (size_t i = 0; i < value->size(); ++i) {
        const json& element = (*value)[i];
        if (!element.is_string()) {
            ReportWrongAtPath(ChildPath(key) + "/" + std::to_string(i), element, "a text");
            // Bad elements are skipped, and the rest of the list is still checked, so one load
            // shows all of them.
            continue;
        }
        result.push_back(element.get<std::string>());
    }
    return result;
}

// A size of 0 accepts any length. A missing field or a list of the wrong length gives an empty
// result, not one padded to size, so callers must not index it unchecked.
std::vector<double> JsonReader::DoubleList(std::string_view key, size_t size) {
    std::string expected = size == 0 ? std::string("a list of finite numbers")
                                     : "a list of " + std::to_string(size) + " finite numbers";
    std::vector<double> result;
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return result;
    }
    if (!value->is_array() || (size != 0 && value->size() != size)) {
        ReportWrong(key, *value, expected);
        return result;
    }
    for (size_t i = 0; i < value->size(); ++i) {
        auto number = NumberOf((*value)[i]);
        if (!number || !std::isfinite(*number)) {
            ReportWrongAtPath(ChildPath(key) + "/" + std::to_string(i), (*value)[i], expected);
            // A placeholder keeps the later numbers at their positions, which matters when a
            // position has a meaning; IntList drops the element instead.
            result.push_back(0.0);
            continue;
        }
        result.push_back(*number);
    }
    return result;
}

// Always returns a reader. When the field is missing or is not an object, that reader is invalid
// and silent, so callers can read on without a test. The caller has to call Finish on it.
JsonReader JsonReader::Object(std::string_view key) {
    constexpr std::string_view expected = "an object";
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return JsonReader(*_problems, _file, NullJson(), ChildPath(key));
    }
    if (!value->is_object()) {
        ReportWrong(key, *value, expected);
    }
    return JsonReader(*_problems, _file, *value, ChildPath(key));
}

bool JsonReader::OptionalObject(std::string_view key,
                                const std::function<void(JsonReader&)>& read) {
    if (!Has(key)) {
        _read.emplace(key);
        return false;
    }
    JsonReader child = Object(key);
    // Object has already reported the wrong type. False therefore means either absent or unusable,
    // and read has not run.
    if (!child.IsValid()) {
        return false;
    }
    read(child);
    // Has to follow read, which is what notes the child's keys; before it, every field would count
    // as unknown.
    child.Finish();
    return true;
}

void JsonReader::Objects(std::string_view key, const std::function<void(JsonReader&, size_t)>& read,
                         bool nonEmpty, size_t maxItems) {
    std::string expected = nonEmpty ? "a list of at least one object" : "a list of objects";
    const json* value = Get(key, expected);
    if (value == nullptr) {
        return;
    }
    if (!value->is_array() || (nonEmpty && value->empty())) {
        ReportWrong(key, *value, expected);
        return;
    }
    // A list that is too long is refused whole, not cut, so none of its objects reach the
    // callback.
    if (value->size() > maxItems) {
        ReportAt(key, "found a list of " + std::to_string(value->size()) +
                          " objects (expected a list of at most " + std::to_string(maxItems) +
                          " objects)");
        return;
    }
    std::string path = ChildPath(key);
    for (size_t i = 0; i < value->size(); ++i) {
        const json& element = (*value)[i];
        std::string elementPath = path + "/" + std::to_string(i);
        if (!element.is_object()) {
            ReportWrongAtPath(elementPath, element, "an object");
            continue;
        }
        JsonReader child(*_problems, _file, element, elementPath);
        // The index is the position in the data. Elements that are not objects are skipped above,
        // so the callback may see 0, 2 and must not take i as the count of its earlier calls.
        read(child, i);
        child.Finish();
    }
}

void JsonReader::Finish() {
    if (!_valid) {
        return;
    }
    for (const auto& [key, value] : _node->items()) {
        // Catches misspelled optional fields, which would otherwise pass as absent. A key asked
        // for after this call has already been reported, so all reads must come first.
        if (_read.find(key) == _read.end()) {
            ReportAt(key, "unknown field (expected no such field here: check its spelling)");
        }
    }
}

}  // namespace VorlApp
