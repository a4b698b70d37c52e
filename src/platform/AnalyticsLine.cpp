/*
 * Builds one analytics record as JSON text by hand, which keeps the keys in the order the payload
 * gives them. Text joins the time, the event name and the payload; strings go through Quoted for
 * escaping, and payload values through ValueText, which picks the notation by type.
 */
#include "platform/AnalyticsLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/CharConv.h"
#include "engine/WallClock.h"

namespace Pyxoworks {

namespace {

std::string Quoted(const std::string& text) {
    // Invalid UTF-8 is replaced rather than refused: a line is always written whole.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A template so that a float is not widened first: 0.1f gives 0.1, where the same value as a
// double would need 0.10000000149011612.
template <typename Number>
std::string NumberText(Number value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[64];
    const auto result = engine::ToChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Needs one overload for each type the payload's variant can hold, or std::visit will not compile.
struct ValueText {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(int32_t value) const { return std::to_string(value); }
    std::string operator()(float value) const { return NumberText(value); }
    std::string operator()(double value) const { return NumberText(value); }
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(const std::string& value) const { return Quoted(value); }
};

}  // namespace

std::string AnalyticsLine::PayloadText(const VorlApp::TrackingData& payload) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : payload) {
        if (!first) {
            text += ',';
        }
        first = false;
        text += Quoted(key);
        text += ':';
        text += std::visit(ValueText{}, value);
    }
    text += '}';
    return text;
}

// Fields are zero-padded to a fixed width, as in 2026-03-05T07:04:09Z, so the texts of four-digit
// years sort by time.
std::string AnalyticsLine::TimeText(int64_t ticks) {
    const engine::CalendarTime t = engine::CalendarFromTicks(ticks);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string AnalyticsLine::Text(int64_t ticks, const std::string& eventName,
                                const VorlApp::TrackingData& payload) {
    return "{\"time\":" + Quoted(TimeText(ticks)) + ",\"event\":" + Quoted(eventName) +
           ",\"payload\":" + PayloadText(payload) + "}";
}

}  // namespace Pyxoworks
