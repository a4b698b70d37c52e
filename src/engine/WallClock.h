#pragma once

#include <cstdint>

namespace engine {

// Ticks of 100 ns since 0001-01-01 00:00 UTC: the calendar the save file's
// time stamps are written in.
constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to the Unix epoch 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

constexpr int64_t TicksFromUnixSeconds(int64_t unixSeconds) {
    return kUnixEpochTicks + unixSeconds * kTicksPerSecond;
}
constexpr int64_t UnixSecondsFromTicks(int64_t ticks) {
    return (ticks - kUnixEpochTicks) / kTicksPerSecond;
}
// Whole seconds since 0001-01-01 00:00 UTC.
constexpr int64_t SecondsFromTicks(int64_t ticks) {
    return ticks / kTicksPerSecond;
}

// "2026-12-23T01:02:03Z" for a tick count (UTC).
struct CalendarTime {
    int year, month, day, hour, minute, second;
};
CalendarTime CalendarFromTicks(int64_t ticks);

// Source of the current date and time. The game never reads the system clock
// directly, so tests and the simulator can run on a virtual calendar.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t NowTicks() const = 0;
    int64_t NowSeconds() const { return SecondsFromTicks(NowTicks()); }
};

// The real UTC time of the machine.
class SystemWallClock final : public WallClock {
public:
    int64_t NowTicks() const override;
};

// A clock that only moves when told: tests and the simulator advance it with
// game time.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(int64_t startTicks = TicksFromUnixSeconds(1'767'225'600))
        : _ticks(startTicks) {}
    int64_t NowTicks() const override { return _ticks; }
    void SetTicks(int64_t ticks) { _ticks = ticks; }
    void AdvanceSeconds(double seconds);

private:
    int64_t _ticks;
    double _carry = 0.0;
};

}  // namespace engine
