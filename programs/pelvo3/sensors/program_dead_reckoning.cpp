#include "programs/pelvo3/sensors/program_dead_reckoning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bridge/ui/dr_panel.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/autopilot_input.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "shell/sensor_slots.h"

namespace pelvo3 {

namespace {

// Degrees and thousandths of a minute, rounded as the text shows them (a
// minute that rounds to 60.000 carries into the degrees), kept within 0..limit.
struct DegreesMinutes {
    unsigned degrees = 0;
    unsigned milliMinutes = 0;  // 0..59999
};

DegreesMinutes SplitDegrees(double absDegrees, unsigned limit) {
    const long long most = static_cast<long long>(limit) * 60000;
    long long total = std::isfinite(absDegrees) ? std::llround(absDegrees * 60000.0) : 0;
    total = std::clamp(total, 0LL, most);
    return {static_cast<unsigned>(total / 60000), static_cast<unsigned>(total % 60000)};
}

// The own NMEA position text, "%02d%06.3f,%1s,%03d%06.3f,%1s", as the
// position inputs write it for a fix: whole numbers in a buffer wide
// enough for any of them, then copied into the record's field (the 22
// characters always fit).
void FormatNmeaPosition(const shell::ChartPoint& p, char* out, std::size_t size) {
    const double lat = nrm2deg(p.lat), lon = nrm2deg(p.lon);
    const DegreesMinutes la = SplitDegrees(std::fabs(lat), 90), lo = SplitDegrees(std::fabs(lon), 180);
    char text[96];
    std::snprintf(text, sizeof text, "%02u%02u.%03u,%s,%03u%02u.%03u,%s", la.degrees, la.milliMinutes / 1000,
                  la.milliMinutes % 1000, lat < 0 ? "S" : "N", lo.degrees, lo.milliMinutes / 1000,
                  lo.milliMinutes % 1000, lon < 0 ? "W" : "E");
    if (size == 0) return;
    const std::size_t n = std::min(std::strlen(text), size - 1);  // 22 characters: always fits the record's field
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The input flags' dead-reckoning mode: a sensor fix ends a run below 2.
constexpr int32_t kKeyboardMode = 1;
constexpr int32_t kAutomaticMode = 2;

}  // namespace

ProgramDeadReckoning::ProgramDeadReckoning(ProgramContext& context) : context_(context) {}

void ProgramDeadReckoning::SetPanel(bridge::ui::DrPanel* panel) {
    panel_ = panel;
    if (panel_) panel_->correctionsChanged = [this](float course, float speed) { engine_.SetCorrections(course, speed); };
}

int32_t ProgramDeadReckoning::Step() {
    sensors::OwnShipState& ship = context_.records.ownShip;
    const auto timeouts = context_.records.sensorTimeouts;
    const auto timeout = [&timeouts](int slot) {
        return slot < static_cast<int>(timeouts.size()) ? timeouts[static_cast<std::size_t>(slot)] : -1;
    };
    routemonitor::OwnShipSourcesInput in;
    in.preference = context_.records.primarySource;
    in.timeouts = {timeout(shell::kTimeoutPosition1), timeout(shell::kTimeoutPosition2), timeout(shell::kTimeoutCogSog1),
                   timeout(shell::kTimeoutCogSog2)};
    in.replay = context_.records.inputFlags.replayMode;
    in.emergency = emergencyInUse && emergencyInUse();
    in.emergencyPosition = shell::ChartPoint{ship.integrityMonitor.position.lon, ship.integrityMonitor.position.lat};
    for (int k = 0; k < 2; ++k) {
        const sensors::PositionSource& s = ship.positionSource[k];
        in.sensors[static_cast<std::size_t>(k)] =
            routemonitor::SensorFix{shell::ChartPoint{s.position.lon, s.position.lat}, s.quality, s.cog, s.sog};
    }
    in.heading = ship.heading;
    in.headingValid = timeout(shell::kTimeoutHeading1) > 0 || timeout(shell::kTimeoutHeading2) > 0;
    in.waterSpeed = ship.waterSpeed;
    in.waterSpeedValid = timeout(shell::kTimeoutSpeedLog) > 0;
    in.hours = hours();
    const routemonitor::OwnShipSourcesResult r = engine_.Step(in);
    if (!in.replay) WriteOwnShip(r);
    if (panel_ && panel_->isVisible()) panel_->ShowRun(r.cog, r.sog);
    return engine_.own().drOriginSource;
}

// While a sensor is primary its fixes write the own position themselves
// (the inputs take a fix for the own ship only from the source in use);
// when dead reckoning takes over, or a sensor takes over from it, the
// position is handed over here at once.
void ProgramDeadReckoning::WriteOwnShip(const routemonitor::OwnShipSourcesResult& r) {
    sensors::OwnShipState& ship = context_.records.ownShip;
    const bool wasReckoned = ship.primaryPositionSource == routemonitor::kDeadReckoningSource;
    ship.primaryPositionSource = r.primary == routemonitor::kIntegrityMonitorSource ? routemonitor::kDeadReckoningSource
                                 : r.primary < 0                                  ? 0
                                                                                  : r.primary;
    ship.cog = r.cog;
    ship.sog = r.sog;
    if (r.deadReckoned) {
        ship.ownPosition = sensors::ChartPosition{r.position.lon, r.position.lat};
        ship.ownPositionValid = true;
        ship.fixQuality = 0;
        FormatNmeaPosition(r.position, ship.positionText, sizeof ship.positionText);
    } else if (r.primary >= 0 && r.primary <= 1) {
        if (wasReckoned) {
            const sensors::PositionSource& s = ship.positionSource[r.primary];
            ship.ownPosition = s.position;
            ship.fixQuality = s.quality;
        }
        // Between fixes the outputs send the sensor's position advanced by
        // course and speed, not the last fix again.
        FormatNmeaPosition(r.position, ship.positionText, sizeof ship.positionText);
    }
}

void ProgramDeadReckoning::StartAt(const GeoPoint& origin, bool fromKeyboard) {
    const shell::ChartPoint at{origin.lon, origin.lat};
    sensors::OwnShipState& ship = context_.records.ownShip;
    engine_.TakeCourseSpeed(ship.cog, ship.sog, ship.heading, ship.waterSpeed);
    engine_.SetOrigin(at, -1);
    context_.records.primarySource = routemonitor::kDeadReckoningSource;
    keyboardStarted_ = fromKeyboard;
    context_.records.inputFlags.deadReckoningMode = fromKeyboard ? kKeyboardMode : kAutomaticMode;
    const int32_t autopilotType = context_.records.settings.tcApType;
    const routemonitor::DeadReckoningPanel panel =
        engine_.Start(autopilotType != 3, autopilotType, sensors::routeMonitorLink.trackFlag);
    if (panel.resendRouteSentences && resendRouteSentences) resendRouteSentences();
    ship.primaryPositionSource = routemonitor::kDeadReckoningSource;
    ship.ownPosition = sensors::ChartPosition{at.lon, at.lat};
    ship.ownPositionValid = true;
    // The own ship is drawn from here on: in the calculator's mode no fix sets this.
    context_.records.inputFlags.positionValid = true;
    ship.fixQuality = 0;
    FormatNmeaPosition(at, ship.positionText, sizeof ship.positionText);
    if (panel_) panel_->Start(panel.courseLabel, panel.speedLabel, panel.courseEdit, panel.speedEdit);
}

void ProgramDeadReckoning::Stop() {
    keyboardStarted_ = false;
    context_.records.inputFlags.deadReckoningMode = 0;
    context_.records.primarySource = 0;
    engine_.SetCorrections(0, 0);
    if (panel_) panel_->hide();
}

void ProgramDeadReckoning::SensorFixCame() {
    // A mode left behind by a replay's stop does not end the calculator's run.
    if (keyboardStarted_ && Running()) Stop();
}

bool ProgramDeadReckoning::Running() const {
    return context_.records.primarySource == routemonitor::kDeadReckoningSource;
}

ProgramDeadReckoning::KeyResult ProgramDeadReckoning::ToggleFromKeyboard(const GeoPoint& centre) {
    sensors::OwnShipState& ship = context_.records.ownShip;
    if (Running()) {
        Stop();
        // Not where the reckoning left it: the own ship waits for a sensor.
        ship.ownPositionValid = false;
        return KeyResult::kStopped;
    }
    if (context_.records.inputFlags.replayDataSeen) return KeyResult::kRefused;
    StartAt(centre, true);
    return KeyResult::kStarted;
}

}  // namespace pelvo3
