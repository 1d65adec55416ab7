#include "bridge/acr_manager.h"

#include <cmath>
#include <cstring>

#include "bridge/sprintf.h"
#include "platform/win/ole_date.h"

namespace bridge {
namespace {

std::string Fixed(const char* format, double v, bool when) { return when ? Sprintf(format, v) : std::string(); }

}  // namespace

int ACRManager::ModeForOutputType(char type) {
    switch (type) {
    case '3': return 1;
    case '4': return 2;
    case '5': return 3;
    default: return 0;
    }
}

void ACRManager::SetMode(bool active, int mode) {
    std::lock_guard<std::mutex> g(lock_);
    active_ = active;
    mode_ = mode;
}

void ACRManager::SetRouteData(const AcrRouteData& route) {
    std::lock_guard<std::mutex> g(lock_);
    route_ = route;
}

void ACRManager::SetSensorValues(const AcrSensorValues& values) {
    std::lock_guard<std::mutex> g(lock_);
    sensors_ = values;
}

bool ACRManager::Active() const {
    std::lock_guard<std::mutex> g(lock_);
    return active_;
}

bool ACRManager::BuildSentence(std::string& out) {
    bool active;
    int mode;
    AcrRouteData r;
    AcrSensorValues s;
    {
        std::lock_guard<std::mutex> g(lock_);
        active = active_;
        mode = mode_;
        r = route_;
        s = sensors_;
    }
    if (!active || mode <= 1 || mode >= 4) return false;
    const bool onRoute = r.valid && r.engaged;
    if (mode == 2) {
        const char* letters = "CEHMORTVX";
        const char letter = s.steeringMode && std::strchr(letters, s.steeringMode) ? s.steeringMode : 'V';
        std::string clock, days;
        if (onRoute && r.timeToGo < 1000) {
            // A fraction that rounds up to a whole day reads 24:00:00 rather than 00:00:00.
            const long seconds = std::lround((r.timeToGo - std::floor(r.timeToGo)) * 86400.0);
            clock = Sprintf("%02ld%02ld%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
            days = Sprintf("%03d", static_cast<int>(std::floor(r.timeToGo)));
        }
        out = Sprintf("$PNAX,%c,%c,%c,%s,%s,%s,%s,%s,%s", s.ncsId ? s.ncsId : ' ', letter, onRoute ? 'A' : 'V',
                      Fixed("%.3f", r.length, onRoute).c_str(), Fixed("%.3f", r.distanceToGo, onRoute).c_str(),
                      clock.c_str(), days.c_str(), Fixed("%.1f", s.relativeWindAngle, s.relativeWindValid).c_str(),
                      Fixed("%.1f", s.relativeWindSpeed, s.relativeWindValid).c_str());
        return true;
    }
    win::SystemTime st;
    if (!utcNow || !win::DecodeDateTime(utcNow(), &st)) return false;
    const bool minutes = onRoute && r.timeToGo < 100;
    out = Sprintf("$PKME,%02d%02d%02d,%02d,%02d,%04d,%s,%s,%s,%s,%s,%s,", st.hour, st.minute, st.second, st.day,
                  st.month, st.year, Fixed("%.1f", s.sog, s.sogValid).c_str(),
                  Fixed("%.1f", s.waterSpeed, s.waterSpeedValid).c_str(),
                  Fixed("%.3f", r.distanceToGo, onRoute).c_str(), Fixed("%.3f", r.length, onRoute).c_str(),
                  Fixed("%.2f", std::floor(r.timeToGo * 144000.0) * 0.01, minutes).c_str(),
                  Fixed("%.1f", s.heading, s.headingValid).c_str());
    return true;
}

}  // namespace bridge
