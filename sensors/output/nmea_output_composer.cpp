#include "sensors/output/nmea_output_composer.h"
#include "sensors/output/sentence_framing.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace sensors::output {

namespace {
constexpr int kTrackPilotFunction = 20;
constexpr int kAcrFunction = 25;
constexpr int kNavtexFunction = 26;
}  // namespace

int DraughtFigure(int draughtDm) {
    if (draughtDm < 0) return -((-draughtDm) / 10 + ((-draughtDm) % 10 > 1 ? 1 : 0));
    return draughtDm / 10 + (draughtDm % 10 > 1 ? 1 : 0);
}

void NmeaOutputComposer::ComposeNmeaOutput() {
    store_.Read(state_);
    ComposeFrom(state_);
}

void NmeaOutputComposer::ComposeFrom(const OutputState& s) {
    ++stats_.runs;
    WatchAlarm(s);
    if (s.replayRunning) return;
    TrackPilotData(s);
    AcrOutput(s);

    BuildRmc(s, false);
    if (rmcLength_ > 0) {
        for (int index = 0; index < kSerialPortCount; ++index) {
            if ((s.settings.portXmit[index] & kXmitRmc) == 0) continue;
            if (OutputPort* port = links_.ports ? links_.ports->OpenPortByIndex(index) : nullptr) {
                ++stats_.portWrites;
                if (port->WriteLocked(rmc_, rmcLength_) != static_cast<long>(rmcLength_)) ++stats_.portWriteFailures;
            }
        }
    }
    StatusSentences(s);

    // The route-output countdown as this run found it.
    const bool routeOutputDue = requests_.routeOutputCountdown.load() == 0;
    RouteMonitoring(s);
    RouteTransfer(s, routeOutputDue);
    RouteSummary(s, routeOutputDue);
    RouteCleared(s);
    NavtexReceiver(s);
    CameraTracking(s);
}

void NmeaOutputComposer::WriteBatch(OutputPort* port) {
    if (port == nullptr || batch_.empty()) return;
    ++stats_.portWrites;
    if (port->WriteLocked(batch_.data(), batch_.size()) != static_cast<long>(batch_.size())) ++stats_.portWriteFailures;
}

void NmeaOutputComposer::WriteToXmitPorts(const OutputState& s, int bit) {
    if (links_.ports == nullptr || batch_.empty()) return;
    for (int index = 0; index < kSerialPortCount; ++index) {
        if ((s.settings.portXmit[index] & bit) == 0) continue;
        WriteBatch(links_.ports->OpenPortByIndex(index));
    }
}

void NmeaOutputComposer::SendToClients() {
    if (links_.tcp && links_.tcp->HasClient() && !batch_.empty())
        links_.tcp->SendToClients(batch_.data(), batch_.size());
}

void NmeaOutputComposer::SendToRadar(const OutputState& s) {
    RadarRouteLink* radar = links_.radar;
    if (radar == nullptr || batch_.empty() || !radar->Connected()) return;
    bool ok;
    if (s.settings.routeToRadarPort == 15003) {
        ok = radar->SendAndFlush(batch_.data(), batch_.size());
    } else {
        // Other radars take a block behind eight zero bytes.
        char block[8 + SentenceBatch::kCapacity] = {};
        std::memcpy(block + 8, batch_.data(), batch_.size());
        ok = radar->SendAndFlush(block, batch_.size() + 8);
        // Such radars take one block at a time.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ok) ++stats_.radarSendFailures;
}

void NmeaOutputComposer::RouteSentenceOut(const OutputState& s) {
    WriteToXmitPorts(s, kXmitRoute);
    SendToRadar(s);
}

// ---- 1: watch alarm ----

void NmeaOutputComposer::WatchAlarm(const OutputState& s) {
    if (!requests_.watchAlarmEvent.exchange(false)) return;
    const OutputSettings& cfg = s.settings;
    if (cfg.fitnessAlarmPort < 1 || cfg.fitnessAlarmPort > kSerialPortCount || links_.ports == nullptr) return;
    OutputPort* port = links_.ports->Port(cfg.fitnessAlarmPort - 1);
    if (port == nullptr || !port->HasDevice()) return;

    if (cfg.fitnessAlarmMode == 1) {
        batch_.Clear();
        if (s.operatorIdleCounter >= 0 && s.operatorIdleCounter <= 9)
            batch_.AddText(cfg.bnwasTagInEve ? "$EIEVE,,BNWAS,Operator activity" : "$EIEVE,,,Operator activity");
        if (links_.backupNavigator) {
            const bool reported = links_.backupNavigator->Reported();
            const bool now = links_.backupNavigator->Latch();
            if (reported != now)
                batch_.AddText(now ? "$TCALR,,260,A,V,Emergency Call" : "$TCALR,,260,A,A,Emergency Call");
        }
        WriteBatch(port);
    } else if (cfg.fitnessAlarmMode == 0 && links_.backupNavigator) {
        const bool reported = links_.backupNavigator->Reported();
        const bool now = links_.backupNavigator->Latch();
        if (reported != now) port->SetDtr(now);
    }
}

// ---- 3: track-pilot data ----

void NmeaOutputComposer::TrackPilotData(const OutputState& s) {
    const OutputSettings& cfg = s.settings;
    if (links_.ports == nullptr || !cfg.trackControlAvailable || cfg.tcApType != 2) return;
    OutputPort* port = links_.ports->OpenPortByNumber(cfg.SensorPort(kTrackPilotFunction));
    if (port == nullptr) return;
    const OwnShipOutput& own = s.ownShip;
    const ClockOutput& t = s.clock;
    batch_.Clear();
    int quality = own.fixQuality;
    if (own.simulation)
        quality = 8;
    else if (own.positionMode == 11)
        quality = 6;
    if (quality >= 1 && quality <= 3 && (own.position1Countdown > 2 || own.position2Countdown > 2)) {
        batch_.Add("$EIGGA,%02d%02d%02d,%s,%d,,,,,,,,", t.shipHours, t.shipMinutes, t.shipSeconds, own.positionText,
                   quality);
        if (own.cogSog1Countdown > 8 || own.cogSog2Countdown > 8) {
            const char mode = quality == 3 ? 'P' : quality == 2 ? 'D' : 'A';
            batch_.Add("$IIVTG,%.1f,T,,,%.1f,N,,,%c", own.cog, own.sog, mode);
        }
    }
    batch_.Add("$EIZDA,%02d%02d%02d.%03d,%02d,%02d,%d,,", t.shipHours, t.shipMinutes, t.shipSeconds, t.shipMillis,
               t.shipDay, t.shipMonth, t.shipYear);
    WriteBatch(port);
}

// ---- 4: ACR ----

void NmeaOutputComposer::AcrOutput(const OutputState& s) {
    if (links_.acr == nullptr || links_.ports == nullptr || !links_.acr->Active()) return;
    std::string text;
    if (!links_.acr->BuildSentence(text) || text.empty()) return;
    batch_.Clear();
    if (!batch_.AddText(text.c_str())) return;
    WriteBatch(links_.ports->OpenPortByNumber(s.settings.SensorPort(kAcrFunction)));
}

// ---- 5: RMC ----

void NmeaOutputComposer::BuildRmc(const OutputState& s, bool localDate) {
    const OwnShipOutput& own = s.ownShip;
    status_[0] = own.fixQuality != 0 ? 'A' : 'V';
    int day, month, year2;
    if (!localDate && own.sensorDateCountdown > 0 && own.sensorYear >= 2000 && own.sensorMonth != 0 &&
        own.sensorDay != 0) {
        day = own.sensorDay;
        month = own.sensorMonth;
        year2 = own.sensorYear % 100;
    } else {
        day = s.clock.localDay;
        month = s.clock.localMonth0 + 1;
        year2 = s.clock.localYear2 % 100;
    }
    const int n =
        std::snprintf(rmc_, sizeof rmc_, "$EIRMC,%02d%02d%02d,%1s,%s,%.1f,%.1f,%02d%02d%02d,,,A", own.utcHours,
                      own.utcMinutes, own.utcSeconds, status_, own.positionText, own.sog, own.cog, day, month, year2);
    rmcLength_ = 0;
    if (n > 0 && static_cast<std::size_t>(n) < sizeof rmc_) {
        const int framed = FrameSentence(rmc_, static_cast<std::size_t>(n), sizeof rmc_);
        if (framed > 0) rmcLength_ = static_cast<std::size_t>(framed);
    }
}

// ---- 6: TCP clients and the proprietary port ----

void NmeaOutputComposer::StatusSentences(const OutputState& s) {
    const OutputSettings& cfg = s.settings;
    const bool hasClient = links_.tcp && links_.tcp->HasClient();
    OutputPort* podnPort =
        links_.ports && cfg.proprietaryPort >= 0 ? links_.ports->OpenPortByIndex(cfg.proprietaryPort) : nullptr;
    if (!hasClient && cfg.proprietaryPort < 0) return;
    ordan::util::cLock guard(links_.outputLock);
    const OwnShipOutput& own = s.ownShip;
    const RouteMonitorOutput& mon = s.monitor;

    if (hasClient && rmcLength_ > 0) links_.tcp->SendToClients(rmc_, rmcLength_);
    if (podnPort && cfg.serialPodnAll) {
        batch_.Clear();
        if (rmcLength_ > 0) batch_.AppendFramed(rmc_, rmcLength_);
        if (own.headingCountdown > 0) batch_.Add("$EIHDT,%05.1f,T", own.heading);
        WriteBatch(podnPort);
    }

    const int figure = DraughtFigure(cfg.draught);
    batch_.Clear();
    batch_.Add("$PODNC,%d,%d,%.1f,%.1f,%ld,%.1f,%.1f,%.1f,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%s", own.displayMode,
               own.statusBits, own.waterSpeed, own.depth - (cfg.draught * 0.1 - figure),
               static_cast<long>(cfg.installationNumber), own.trueWindDirection, own.trueWindSpeed, own.rateOfTurn,
               figure, own.relativeWindAngle, own.relativeWindSpeed, own.groundSpeedBow, own.groundSpeedStern,
               own.groundSpeedLong, own.rudderAngle, cfg.ecdisId);
    SendToClients();
    WriteBatch(podnPort);

    const RouteOutput& route = s.route;
    const int to = mon.toWaypoint;
    if (mon.monitoring) {
        double nextLeg;
        if (mon.turnFlag)
            nextLeg = route.Has(to - 1) ? route.wp[to - 1].legLength : -1.0;
        else
            nextLeg = to >= route.count - 1 ? -1.0 : (route.Has(to) ? route.wp[to].legLength : -1.0);
        batch_.Clear();
        batch_.Add("$PODNW,%.1f,%.1f,%.2f,%.6f,%.3f,N,%.2f,%.1f,%.1f,%.1f,%d,%s", mon.courseToSteer, mon.nextCourse,
                   mon.distanceToGo, mon.timeToGo, mon.crossTrackError, route.LaneNm(to - 1), mon.courseDeviation,
                   nextLeg, mon.distanceToFinal, mon.turnFlag ? to : to + 1, cfg.ecdisId);
        SendToClients();
        WriteBatch(podnPort);
    }

    const bool apReporting = cfg.SensorKind(24) == '.' && s.autopilot.statusCountdown > 0;
    if (cfg.trackControlAvailable || apReporting) {
        const double speed = mon.monitoring ? route.SpeedKn(to - 1) : -1.0;
        const double radius = mon.monitoring ? route.TurnRadiusNm(mon.turnFlag ? to - 1 : to) : -1.0;
        const AutopilotOutput& ap = s.autopilot;
        batch_.Clear();
        if (cfg.trackControlAvailable) {
            batch_.Add("$ZEROV,1,%.1f,%.1f,%.1f,%.2f,%c,%d,%d,%s,%s", ap.setValues[0], ap.setValues[1], speed, radius,
                       ap.modeLetter, s.alert.indicationLevel, s.alert.displayedNumber,
                       s.alert.displayedNumber ? s.alert.displayedText : "", cfg.ecdisId);
        } else {
            batch_.Add("$ZEROV,1,%.1f,%.1f,%.1f,%.2f,%c,%d,%d,%s,%s", ap.statusValues[0], ap.statusValues[1], speed,
                       ap.statusValues[3], ap.statusModeLetter, s.alert.indicationLevel, s.alert.displayedNumber,
                       s.alert.displayedNumber ? s.alert.displayedText : "", cfg.ecdisId);
        }
        SendToClients();
        WriteBatch(podnPort);
    }
}

}  // namespace sensors::output
