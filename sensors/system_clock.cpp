#include "sensors/system_clock.h"

#include <cerrno>
#include <ctime>


namespace sensors {

time_t UnixSecondsOf(const ClockTime& utc) {
    tm t{};
    t.tm_year = utc.year - 1900;
    t.tm_mon = utc.month - 1;
    t.tm_mday = utc.day;
    t.tm_hour = utc.hour;
    t.tm_min = utc.minute;
    t.tm_sec = utc.second;
    return timegm(&t);
}

ClockTime ClockTimeOf(time_t seconds) {
    tm t{};
    gmtime_r(&seconds, &t);
    return ClockTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

ClockTime PosixSystemClock::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ClockTimeOf(ts.tv_sec);
}

bool PosixSystemClock::Set(const ClockTime& utc) {
    if (!allowed) {
        lastOutcome = 2;
        ++refusedCount;
        return false;
    }
    const time_t seconds = UnixSecondsOf(utc);
    if (seconds == static_cast<time_t>(-1)) {
        lastOutcome = 4;
        return false;
    }
    timespec ts{seconds, 0};
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        lastOutcome = errno == EPERM ? 3 : 4;
        ++refusedCount;
        return false;
    }
    lastOutcome = 1;
    return true;
}

namespace {
SystemClock* installedClock = nullptr;
}  // namespace

SystemClock& InputClock() {
    static PosixSystemClock* real = new PosixSystemClock();
    return installedClock ? *installedClock : *real;
}

void SetInputClock(SystemClock* clock) { installedClock = clock; }

}  // namespace sensors
