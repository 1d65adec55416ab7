// The 100 ms main cycle at full load: 2000 targets in the table and two
// routes of 500 waypoints, a chart drawing reported on every tick (so the
// screen points of every target and waypoint are recomputed), a sensor
// stream through the TCP input into the own ship, the alarm indication and
// the depth panel; every tenth tick also ages all targets, and the own-ship
// update carries every target on from its report when its gate opens.
// Goal: < 5 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "sensors/input_readers.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/ports/tcp_input.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/cycles/alarm_indication.h"
#include "shell/cycles/main_cycle.h"
#include "shell/cycles/own_ship_handover.h"
#include "shell/cycles/own_ship_motion.h"
#include "shell/cycles/sensor_panel_texts.h"
#include "shell/cycles/target_ageing.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace {

struct NoOutputs : cycles::IndicationOutputs {
    void SetNotice(const std::string&, int32_t) override {}
    void SetNoticeColours(cycles::NoticeColours) override {}
    void SetCounts(int32_t, int32_t, int32_t) override {}
    void SetAlarmContact(bool) override {}
    void PulseDtr(bool) override {}
    bool AlertListVisible() const override { return false; }
    void HideAlertList() override {}
    void FillAlertList() override {}
    void SetAlertListBlink(int) override {}
    void ShowMainPanel() override {}
    void PostPictureInPictureAlarm(bool) override {}
    void SetPublicationsAllowed(bool) override {}
    bool AllDangers() const override { return false; }
    void SetAllDangers(bool) override {}
    void RequestDisplaySettings() override {}
    void SetHarbourPanelColours() override {}
};

// A plain Mercator screen mapping around the own ship, as the view's.
struct Screen {
    double centreLon, centreLat, pixelsPerDegree;
    void Place(int32_t lon, int32_t lat, int32_t& x, int32_t& y) const {
        x = static_cast<int32_t>((nrm2deg(lon) - centreLon) * pixelsPerDegree + 640);
        const double merc = std::log(std::tan(M_PI / 4 + deg2rad(nrm2deg(lat)) / 2));
        const double centre = std::log(std::tan(M_PI / 4 + deg2rad(centreLat) / 2));
        y = static_cast<int32_t>(512 - rad2deg(merc - centre) * pixelsPerDegree);
    }
};

void FillTables() {
    for (int i = 0; i < shell::kAgedTargetSlots; ++i) {
        shell::Arpa_typ& t = shell::targetTable[i];
        t.slotInUse = 200000000 + i;
        t.kind = i % 5 == 0 ? 1 : 4;
        t.lon = deg2nrm(10.0 + (i % 50) * 0.01);
        t.lat = deg2nrm(58.0 + (i / 50) * 0.01);
        t.range = 3.0f;
        t.speed = 10.0f;
        t.refLon = t.lon;
        t.refLat = t.lat;
    }
    for (shell::R_typ* route : {&shell::primaryRoute, &shell::secondaryRoute}) {
        route->count = 500;
        for (int i = 0; i < 500; ++i) {
            route->wp[i].lon = deg2nrm(10.0 + i * 0.002);
            route->wp[i].lat = deg2nrm(58.0 + i * 0.001);
        }
    }
}

void ConfigureOwnShipInput() {
    using namespace sensors;
    ResetSensorSources();
    shell::SettingsBlock.tcApType = 3;
    auto src = [](int f, int kind) {
        sensorSources[f].port = static_cast<uint8_t>(kFirstTcpSlot + 1);
        sensorSources[f].kind = static_cast<uint8_t>(kind);
    };
    src(kFnPosition1, 1);
    src(kFnCogSog1, 10);
    src(kFnHeading1, 20);
    src(kFnDepth, 30);
    InstallOwnShipHandlers();
}

std::string TickStream() {
    std::string out;
    for (const char* body : {"$GPGGA,123519,5807.038,N,01031.000,E,1,08,0.9,545.4,M,46.9,M,,",
                             "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A", "$HEHDT,274.07,T", "$SDDPT,25.4,0.5"}) {
        std::string s = body;
        sensors::AppendNmeaChecksum(s);
        out += s;
    }
    return out;
}

void BM_MainCycleTick(benchmark::State& state) {
    FillTables();
    ConfigureOwnShipInput();
    const std::string stream = TickStream();
    const Screen screen{10.25, 58.2, 4000};
    cycles::CycleRequests requests;
    NoOutputs outputs;
    cycles::ScrollBlinker blinker({[] { return false; }, [] { return true; }});
    cycles::AlarmIndication indication(outputs, blinker);
    cycles::AlertSnapshot alerts;
    alerts.managerPresent = alerts.toShow = alerts.alarmShown = alerts.unacknowledged = true;
    alerts.text = "Crossing safety contour";
    alerts.alarms = 1;
    std::string depthText;
    int64_t tick = 0;

    cycles::MainCycleSteps steps;
    steps.alarmIndication = [&] { indication.Cycle(alerts, {}); };
    steps.chartFollowUp = [&] {
        for (int i = 0; i < shell::kAgedTargetSlots; ++i) {
            shell::Arpa_typ& t = shell::targetTable[i];
            if (t.slotInUse != -1) screen.Place(t.lon, t.lat, t.screenX, t.screenY);
        }
        for (shell::R_typ* route : {&shell::primaryRoute, &shell::secondaryRoute})
            for (int i = 0; i < route->count; ++i) {
                shell::WP_typ& wp = route->wp[i];
                screen.Place(wp.lon, wp.lat, wp.screenX, wp.screenY);
            }
    };
    steps.readInputs = [&] {
        sensors::TcpInputAt(0)->Append(stream.data(), stream.size());
        sensors::RunInputStep();
    };
    cycles::OwnShipGate ownShipGate;
    steps.ownShipUpdate = [&] {
        if (!ownShipGate.Tick(true, true)) return;
        cycles::ExtrapolateTargets(std::span<shell::Arpa_typ>(shell::targetTable, shell::kAgedTargetSlots), false, 0);
        for (int i = 0; i < shell::kAgedTargetSlots; ++i) {
            shell::Arpa_typ& t = shell::targetTable[i];
            if (t.slotInUse != -1) screen.Place(t.lon, t.lat, t.screenX, t.screenY);
        }
    };
    steps.depthPanel = [&] { depthText = cycles::DepthText(true, sensors::ownShip.depth); };
    steps.alarmContact = [&] { indication.MainCycleTick(); };
    steps.afterTick = [&] {
        if (++tick % 10 == 0) {
            cycles::AgeingContext ageing;
            ageing.clockSeconds = tick / 10;
            cycles::AgeTargets(std::span<shell::Arpa_typ>(shell::targetTable, shell::kAgedTargetSlots), ageing);
            // Reports keep coming, the last a second ago.
            for (int i = 0; i < shell::kAgedTargetSlots; ++i) shell::targetTable[i].ageSeconds = 1;
        }
    };
    bool gate = true;
    cycles::MainCycle cycle(requests, std::move(steps), gate);
    cycle.chartSideReady = true;
    for (auto _ : state) {
        requests.mainViewDrawn.Set();
        requests.alarmIndication.Set();
        cycle.Tick();
    }
    state.counters["heading"] = sensors::ownShip.heading;
}
BENCHMARK(BM_MainCycleTick)->Unit(benchmark::kMicrosecond);

}  // namespace
