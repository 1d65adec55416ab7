// The dispatcher's handlers: source selection, time-outs and routing of
// target, alert, route, NAVTEX and object-transfer sentences.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "sensors/targets/target_sentence_router.h"
#include "target_fixture.h"

using namespace targettest;
using namespace targets;

struct RecordingAlerts : AlertSink {
    std::vector<std::string> calls;
    void OnAlf(const AlfFields& a) override {
        calls.push_back("ALF " + std::string(a.manufacturer) + " " + std::to_string(a.alertId) + " " +
                        std::to_string(a.instance) + " " + std::string(a.text));
    }
    void ParseAlc(std::string_view s) override { calls.push_back("ALC " + std::string(s)); }
    void OnArc(std::string_view, std::string_view m, int id, int inst, char c) override {
        calls.push_back("ARC " + std::string(m) + " " + std::to_string(id) + " " + std::to_string(inst) + " " + c);
    }
    void OnAcn(std::string_view talker, std::string_view m, int id, int inst, char c, char s) override {
        calls.push_back("ACN " + std::string(talker) + " " + std::string(m) + " " + std::to_string(id) + " " +
                        std::to_string(inst) + " " + c + s);
    }
    void OnAck(int n) override { calls.push_back("ACK " + std::to_string(n)); }
    void OnHbt(double p, char s, int q) override {
        calls.push_back("HBT " + std::to_string(static_cast<int>(p)) + s + std::to_string(q));
    }
    void ClearAlert(int key, int code) override {
        calls.push_back("CLEAR " + std::to_string(key) + "/" + std::to_string(code));
    }
};

struct Routing : TargetTableFixture {
    TargetSentenceRouter router{in};
    RecordingAlerts alerts;
    std::map<int, int> config;    // function -> slot
    std::map<int, int> kinds;     // function -> kind
    std::map<int, int> timeouts;  // id -> seconds
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    shell::NavtexMaskMap masks;
    std::vector<shell::navtexmsgtyp> ring = std::vector<shell::navtexmsgtyp>(301);
    int32_t newest = 299;

    Routing() {
        router.sources.accepted = [this](int f, int slot, int queue) {
            auto it = config.find(f);
            return it != config.end() && it->second == slot && queue == -1;
        };
        router.sources.kind = [this](int f) { return kinds.count(f) ? kinds[f] : 0; };
        router.sources.setSensorTimeout = [this](int id, int s) { timeouts[id] = s; };
        router.alerts = &alerts;
        router.route = route.get();
        router.navtexMasks = &masks;
        router.navtexRing = ring;
        router.navtexNewest = &newest;
        router.hooks.now = [] { return 37069.7; };
    }
    unsigned Feed(int code, int slot, const std::string& body) {
        return router.Handle(code, slot, -1, WithChecksum(body));
    }
};

const char* kTtm = "$RATTM,07,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,TUG,T,,,A";

TEST_F(Routing, RadarSelectionAndKeyBases) {
    // Unconfigured TCP input 5 is radar 1 with keys from 2000.
    EXPECT_EQ(Feed(kCodeTTM, 16, kTtm), 2u);
    EXPECT_GE(SlotOf(2007), 0);
    EXPECT_EQ(Feed(kCodeTTM, 17, kTtm), 2u);
    EXPECT_GE(SlotOf(4007), 0);
    // A serial port without radar configuration takes nothing.
    EXPECT_EQ(Feed(kCodeTTM, 3, kTtm), 0u);
    // Radar 2 on its port with TTM kind restarts its time-out.
    config[kFunctionRadarTargets2] = 3;
    kinds[kFunctionRadarTargets2] = kRadarKindTtm;
    EXPECT_EQ(Feed(kCodeTTM, 3, kTtm), 2u);
    EXPECT_GE(SlotOf(3007), 0);
    EXPECT_EQ(timeouts[8], 10);
}

TEST_F(Routing, TtdNeedsTtdKindAndAnOwnPosition) {
    config[kFunctionRadarTargets1] = 1;
    kinds[kFunctionRadarTargets1] = kRadarKindTtd;
    in.settings.ttdTargetMode = true;
    in.own.positionValid = false;
    BitWriter w;
    w.Put(0, 2).Put(5, 10).Put(900, 12).Put(100, 12).Put(900, 12).Put(4095, 12).Put(4, 3).Put(0, 1).Put(300, 14);
    w.Put(0, 2).Put(0, 8).Put(0, 2);
    int fill = 0;
    const std::string ttd = "!RATTD,01,01,," + w.Armour(fill) + ",0";
    EXPECT_EQ(Feed(kCodeTTD, 1, ttd), 0u);
    EXPECT_EQ(timeouts[7], 10);
    EXPECT_EQ(Occupied(), 0);
    in.own.positionValid = true;
    EXPECT_EQ(Feed(kCodeTTD, 1, ttd), 2u);
    EXPECT_GE(SlotOf(1005), 0);
}

TEST_F(Routing, AisFragmentsOfDifferentMessagesNeverMix) {
    config[kFunctionAis] = 2;
    BitWriter a = ClassAPosition(230000100, 11.6, 57.6);
    while (a.Size() < 420) a.Put(0, 1);  // long enough for two sentences
    const auto first = VdmSentences(a, 1, 'A');
    const auto second = VdmSentences(ClassAPosition(230000200, 11.6, 57.61), 2, 'B');
    ASSERT_EQ(first.size(), 2u);
    // Another message (other id, other channel) arrives between the parts.
    Feed(kCodeVDM, 2, first[0].substr(0, first[0].find('*')));
    EXPECT_EQ(Feed(kCodeVDM, 2, second[0].substr(0, second[0].find('*'))), 2u);
    EXPECT_EQ(Feed(kCodeVDM, 2, first[1].substr(0, first[1].find('*'))), 2u);
    EXPECT_GE(SlotOf(230000100), 0);
    EXPECT_GE(SlotOf(230000200), 0);
    // A part 2 without its part 1 is dropped, never decoded.
    for (shell::Arpa_typ& t : table) t.slotInUse = -1;
    for (shell::Arpa_typ& t : table) t.ais.mmsi = 0;
    RebuildTargetIndex(in);
    EXPECT_EQ(Feed(kCodeVDM, 2, first[1].substr(0, first[1].find('*'))), 0u);
    EXPECT_EQ(Occupied(), 0);
    EXPECT_GE(in.counters.aisPartsDropped, 1u);
    // Multi-port input takes AIS from any port.
    EXPECT_EQ(Feed(kCodeVDM, 5, second[0].substr(0, second[0].find('*'))), 0u);
    router.settings.aisMultiportInput = true;
    EXPECT_EQ(Feed(kCodeVDM, 5, second[0].substr(0, second[0].find('*'))), 2u);
}

TEST_F(Routing, AlertSentencesFromTheirInputs) {
    config[kFunctionTrackControl] = 4;
    router.settings.alertSystemSlot = 6;
    router.settings.insSlot = 7;
    Feed(kCodeALF, 4, "$VRALF,1,1,0,124304.50,B,W,A,,192,1,1,0,LOST TARGET");
    Feed(kCodeALF, 5, "$VRALF,1,1,0,124304.50,B,W,A,,192,1,1,0,WRONG INPUT");
    Feed(kCodeARC, 4, "$VRARC,124304.50,,192,1,A");
    Feed(kCodeALC, 4, "$VRALC,01,01,00,0");
    Feed(kCodeACN, 6, "$BNACN,124305.00,,3015,2,A,C");
    Feed(kCodeACN, 4, "$BNACN,124305.00,,3015,2,A,C");
    Feed(kCodeACK, 6, "$BNACK,3015");
    Feed(kCodeACK, 6, "$BNACK,");
    Feed(kCodeHBT, 6, "$BNHBT,30,A,4");
    // A null instance is the alert's single instance; a non-number is refused.
    Feed(kCodeACN, 6, "$BNACN,124306.00,,3016,,A,C");
    Feed(kCodeARC, 4, "$VRARC,124306.00,,193,,A");
    Feed(kCodeALF, 4, "$VRALF,1,1,0,124306.50,B,W,A,,194,,1,0,NO FIX");
    const auto rejected = in.counters.rejectedSentences;
    Feed(kCodeACN, 6, "$BNACN,124307.00,,3017,X,A,C");
    EXPECT_EQ(in.counters.rejectedSentences, rejected + 1);
    EXPECT_EQ(alerts.calls, (std::vector<std::string>{"ALF  192 1 LOST TARGET", "ARC  192 1 A", "ALC $VRALC,01,01,00,0",
                                                      "ACN BN  3015 2 AC", "ACK 3015", "HBT 30A4", "ACN BN  3016 0 AC",
                                                      "ARC  193 0 A", "ALF  194 0 NO FIX"}));
    EXPECT_EQ(timeouts[23], 35);
    EXPECT_EQ(timeouts[21], 59);

    // NSR makes the INS report current; the heartbeat then clears the
    // integrity alert once.
    alerts.calls.clear();
    Feed(kCodeNSR, 7, "$INNSR,P,A,P,A,P,A,P,A,P,A,N,P,A");
    Feed(kCodeHBT, 7, "$INHBT,5,A,1");
    Feed(kCodeHBT, 7, "$INHBT,5,A,2");
    EXPECT_EQ(alerts.calls, (std::vector<std::string>{"CLEAR 2038/1038", "CLEAR 2038/1038"}));
    EXPECT_EQ(router.heartbeatCountdown, 15);
}

TEST_F(Routing, AisAlarmAndFailedMessages) {
    config[kFunctionAis] = 2;
    std::vector<int> shown, failed;
    router.hooks.showAisAlarm = [&](int n, std::string_view) { shown.push_back(n); };
    router.hooks.aisMessageFailed = [&](int mmsi) { failed.push_back(mmsi); };
    Feed(kCodeALR, 2, "$AIALR,124500.00,002,A,V,AIS: Antenna VSWR exceeds limit");
    Feed(kCodeALR, 2, "$AIALR,124501.00,003,A,V,AIS: second");  // one shown at a time
    Feed(kCodeABK, 2, "$AIABK,230000001,A,12,1,1");
    Feed(kCodeABK, 2, "$AIABK,230000002,A,12,1,3");
    EXPECT_EQ(shown, std::vector<int>{2});
    EXPECT_EQ(failed, std::vector<int>{230000001});
}

TEST_F(Routing, RouteAndNavtexInputs) {
    config[kFunctionRouteInput] = 8;
    config[kFunctionNavtex] = 9;
    Feed(kCodeWPL, 8, "$GPWPL,5730.000,N,01130.000,E,3");
    Feed(kCodeWPL, 2, "$GPWPL,5731.000,N,01130.000,E,4");  // not the route input
    Feed(kCodeRTE, 8, "$GPRTE,1,1,c,0,3");
    EXPECT_NE(route->wp[3].lat, 0);
    EXPECT_EQ(route->wp[4].lat, 0);
    EXPECT_EQ(router.receivedRoute.delay, 5);
    EXPECT_EQ(timeouts[14], 10);
    router.settings.routeInputLocked = true;
    Feed(kCodeWPL, 8, "$GPWPL,5731.000,N,01130.000,E,4");
    EXPECT_EQ(route->wp[4].lat, 0);

    Feed(kCodeNRM, 9, "$CRNRM,1,1,FFFFFFFF,FFFFFFFF,R");
    EXPECT_EQ(masks.size(), 1u);
    EXPECT_EQ(router.navtexSlot, 9);
    Feed(kCodeNRX, 9, "$CRNRX,001,001,01,AA11,1,120000,27,06,2001,10,0,A,ZCZC_AA11_NNNN");
    EXPECT_EQ(newest, 0);
    EXPECT_STREQ(ring[0].code, "AA11");
    router.settings.showNavtex = false;
    Feed(kCodeNRX, 9, "$CRNRX,001,001,02,AA12,1,120000,27,06,2001,10,0,A,ZCZC_AA12_NNNN");
    EXPECT_EQ(newest, 0);
}

TEST_F(Routing, ObjectTransferOnlyFromItsInput) {
    std::vector<std::string> taken;
    std::vector<bool> fromInput;
    router.hooks.objectTransfer = [&](std::string_view s, bool fromObjectInput) {
        taken.emplace_back(s);
        fromInput.push_back(fromObjectInput);
    };
    const std::string podn = "$PODNP,1,ROUTE,5730.000,N,01130.000,E";
    EXPECT_EQ(Feed(kCodeObjectTransfer, 3, podn), 0u);
    EXPECT_TRUE(taken.empty());
    router.settings.objectTransferSlot = 3;
    Feed(kCodeObjectTransfer, 4, podn);
    Feed(kCodeObjectTransfer, 3, podn);
    EXPECT_EQ(taken, std::vector<std::string>{podn});
    EXPECT_EQ(in.counters.wrongSource, 2u);
    // Any input may send objects, but only the named one is told so.
    router.settings.objectTransferAnyInput = true;
    Feed(kCodeObjectTransfer, 4, podn);
    EXPECT_EQ(fromInput, (std::vector<bool>{true, false}));
}

TEST_F(Routing, RadarCursorFromRsd) {
    std::vector<std::pair<float, float>> cursors;
    router.hooks.radarCursor = [&](int radar, float range, float bearing, double scale, char rotation) {
        EXPECT_EQ(radar, 0);
        EXPECT_EQ(scale, 6.0);
        EXPECT_EQ(rotation, 'N');
        cursors.push_back({range, bearing});
    };
    config[kFunctionRadarCursor1] = 2;
    Feed(kCodeRSD, 2, "$RARSD,,,1.5,045.0,,,,,2.345,120.0,6.0,N,N");
    Feed(kCodeRSD, 2, "$RARSD,,,1.5,045.0,,,,,,,6.0,N,N");            // no cursor: VRM and EBL
    Feed(kCodeRSD, 3, "$RARSD,,,1.5,045.0,,,,,2.345,120.0,6.0,N,N");  // not a cursor input
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_FLOAT_EQ(cursors[0].first, 234.0f);
    EXPECT_FLOAT_EQ(cursors[0].second, 120.0f);
    EXPECT_FLOAT_EQ(cursors[1].first, 150.0f);
    EXPECT_FLOAT_EQ(cursors[1].second, 45.0f);
    EXPECT_EQ(timeouts[9], 10);
    // Head-up display on a relative-motion radar: the bearing is relative.
    in.own.compassHeading = 300.0f;
    router.hooks.radarCursor = [&](int, float, float bearing, double, char) { cursors.push_back({0, bearing}); };
    Feed(kCodeRSD, 2, "$RARSD,,,1.5,045.0,,,,,2.0,120.0,6.0,N,H");
    EXPECT_NEAR(cursors.back().second, 60.0001f, 1e-3);
}

TEST_F(Routing, BearingLines) {
    std::vector<BearingLine> lines;
    router.hooks.bearingLine = [&](const BearingLine& l) { lines.push_back(l); };
    in.own.compassHeading = 100.0f;
    Feed(kCodeBearingLine, 2, "$POLOP,4,x,A,LIGHTHOUSE,0,0,0,x,290.0,R,0,120000.0,T");
    Feed(kCodeBearingLine, 2, "$POLOP,5,x,?,MARK,0,0,0,x,10.0,T,0,120000.0,T");  // remembered only
    Feed(kCodeBearingLine, 2, "$POLOP,6,x,A,MARK,0,0,0,x,10.0,M,0,120000.0,T");  // unknown reference
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 4);
    EXPECT_NEAR(lines[0].bearing, 30.0, 1e-9);
    EXPECT_NEAR(lines[0].time, 0.5, 1e-9);
    EXPECT_EQ(router.bearingFlagSlot, 2);
}

TEST_F(Routing, NetworkQueuesKeepTheirOwnParts) {
    router.settings.aisMultiportInput = true;
    BitWriter a = ClassAPosition(230000301, 11.6, 57.6);
    BitWriter b = ClassAPosition(230000302, 11.6, 57.61);
    while (a.Size() < 420) {
        a.Put(0, 1);
        b.Put(0, 1);
    }
    // Same sequence id and channel from two receiver queues, interleaved.
    const auto pa = VdmSentences(a, 4, 'A');
    const auto pb = VdmSentences(b, 4, 'A');
    router.Handle(kCodeVDM, 18, 0, pa[0]);
    router.Handle(kCodeVDM, 18, 1, pb[0]);
    router.Handle(kCodeVDM, 18, 0, pa[1]);
    router.Handle(kCodeVDM, 18, 1, pb[1]);
    EXPECT_GE(SlotOf(230000301), 0);
    EXPECT_GE(SlotOf(230000302), 0);
    EXPECT_EQ(in.counters.aisPartsDropped, 0u);
}
