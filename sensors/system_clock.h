#pragma once

// The computer's clock as GNSS time may set it. Setting acts only when the
// setting allows it and the process holds the privilege; every attempt is
// recorded so that it can be shown and tested.

#include <cstdint>
#include <ctime>

namespace sensors {

struct ClockTime {
    int year = 0;   // with century
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Conversions to and from seconds since 1970 (UTC); -1 for an impossible time.
time_t UnixSecondsOf(const ClockTime& utc);
ClockTime ClockTimeOf(time_t seconds);

class SystemClock {
public:
    virtual ~SystemClock() = default;
    virtual ClockTime Now() const = 0;
    // True when the clock was set.
    virtual bool Set(const ClockTime& utc) = 0;
};

// The real clock: reads with clock_gettime; sets with clock_settime only
// while it is allowed and the process may (CAP_SYS_TIME).
class PosixSystemClock : public SystemClock {
public:
    ClockTime Now() const override;
    bool Set(const ClockTime& utc) override;
    // No setting lets GNSS time set the computer's clock: it stays off.
    bool allowed = false;
    // Outcome of the last attempt: 0 none, 1 set, 2 not allowed by the
    // setting, 3 refused for lack of privilege, 4 other error.
    int lastOutcome = 0;
    uint32_t refusedCount = 0;
};

// The clock the position input uses; tests install their own.
SystemClock& InputClock();
void SetInputClock(SystemClock* clock);  // null: back to the real clock

}  // namespace sensors
