#pragma once

#include <cstdint>
#include <string>

#include "app/ApplicationRequests.h"

namespace Pyxoworks {

// The text of one analytics record: a JSON object on one line,
//   {"time":"2026-01-01T00:00:00Z","event":"session_start","payload":{...}}
// with the payload's keys in the order they were added. Numbers are written in the invariant
// notation, shortest form that reads back to the same value; a value that is not a number
// (NaN, infinite) or missing is written as null, so that the line always stays valid JSON.
struct AnalyticsLine {
    // The payload alone, as one JSON object.
    static std::string PayloadText(const VorlApp::TrackingData& payload);
    // The whole line without its line end; `ticks` is the wall-clock time of the call.
    static std::string Text(int64_t ticks, const std::string& eventName,
                            const VorlApp::TrackingData& payload);
    // "2026-01-01T00:00:00Z" for a wall-clock time.
    static std::string TimeText(int64_t ticks);
};

}  // namespace Pyxoworks
