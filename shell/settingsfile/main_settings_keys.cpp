// The key tables of "DIDidazo.ini", section by section, in the order the
// keys are read. Rules that a row cannot express follow each table.

#include "platform/geodesy/geodesy.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/settingsfile/section_io.h"

namespace settingsfile {

namespace {

// Field accessors for the table rows.
// Block fields are addressed by offset: the record is packed, so a reference
// to a multi-byte member would be misaligned.
#define BLOCK(f)       +[](SettingsTargets& t, int) { return SETTINGS_FIELD(t.block, f); }
#define BLOCK_N(f)     +[](SettingsTargets& t, int n) { return SETTINGS_FIELD_ELEMENT(t.block, f, n - 1); }
#define BLOCK_FLAGS(f) +[](SettingsTargets& t, int) { return FieldRef::Flags(t.block.f); }
#define VALUE(f)       +[](SettingsTargets& t, int) { return FieldRef(t.values.f); }
#define VALUE_N(f)     +[](SettingsTargets& t, int n) { return FieldRef(t.values.f[n - 1]); }
#define VALUE_FLAGS(f) +[](SettingsTargets& t, int) { return FieldRef::Flags(t.values.f); }
#define GLOBAL(g)      +[](SettingsTargets&, int) { return FieldRef(g); }

constexpr KeyType I = KeyType::Int;
constexpr KeyType B = KeyType::Bool;
constexpr KeyType F = KeyType::Float;
constexpr KeyType D = KeyType::DateTime;
constexpr KeyType S = KeyType::String;
constexpr KeyType FL = KeyType::Flags;
constexpr KeyType HX = KeyType::HexMask;

constexpr int kNetworkSource = 19;  // sensor source: the IEC 61162-450 network

// ---------------------------------------------------------------- [NmeaPort]

void SensorPortRule(ReadContext& ctx, int n, bool) {
    // 17 is an old spelling of the network source.
    if (ctx.t.block.sensorPort[n - 1] == 17) ctx.t.block.sensorPort[n - 1] = kNetworkSource;
}

const KeyRow kNmeaPortKeys[] = {
    Keys("sensor_port_%d", kSensorFunctions, I, kRead, BLOCK_N(sensorPort)).Valid(0, 19).Rule(SensorPortRule),
    Keys("sensor_id_%d", kSensorFunctions, I, kRead, BLOCK_N(sensorId)),
    Keys("sensor_txt_%d", kSensorFunctions, S, kRead, BLOCK_N(sensorTxt)),
    Keys("sensor_iec_port_%d", kSensorFunctions, I, kRead, VALUE_N(sensors.sensor_iec_port)).Fixed(0),
    // Taken only at exactly six characters; any other text leaves the value.
    Keys("sensor_iec_sfi_%d", kSensorFunctions, S, kRead, VALUE_N(sensors.sensor_iec_sfi)).FixedText("").Valid(6, 6),
    // Kernel buffer of the 450 input's capture, so that bursts are not lost.
    Key("capture_buffer_mb", I, kRead, VALUE(sensors.capture_buffer_mb)).Fixed(0).Valid(2, 1024),
    Keys("port_active_%d", 16, B, kRead, BLOCK_N(portActive)),
    Keys("port_baud_%d", shell::kSerialPorts, I, kRead, BLOCK_N(portBaud)),
    Keys("port_xmit_%d", shell::kSerialPorts, I, kRead, BLOCK_N(portXmit)),
    Keys("tcp_adr_%d", shell::kTcpInputs, S, kRead, BLOCK_N(tcpAdr)),
    Keys("tcp_port_%d", shell::kTcpInputs, I, kRead, BLOCK_N(tcpPort)),
    Key("export_id", S, kRead, GLOBAL(shell::exportId)).FixedText(""),
    Key("export_id2", S, kRead, GLOBAL(shell::exportId2)).FixedText(""),
    Key("conning_ip", B, kRead, BLOCK(conningIp)),
    Key("port_alarm", I, kRead, BLOCK(portAlarm)),
};

void AfterNmeaPort(ReadContext& ctx) {
    shell::SettingsRecord& b = ctx.t.block;
    SensorFileValues& s = ctx.t.values.sensors;
    for (int i = 0; i < kSensorFunctions; ++i) {
        if (b.sensorPort[i] != kNetworkSource) {
            s.sensor_iec_port[i] = 0;
            s.sensor_iec_sfi[i].clear();
        }
    }
    s.radarTargets1AsTtd = b.sensorId[7] == '2';
}

// ---------------------------------------------------------------- [ShipData]

constexpr int32_t kAisRangesNm[] = {0, 1, 2, 3, 6, 10, 15, 20, 9999};

void AlarmComTypeRule(ReadContext& ctx, int, bool) {
    if (ctx.t.block.alarmComType == -1) ctx.t.block.alarmComType = ctx.t.block.alrAckAlarm ? 1 : 0;
}

void AisActiveRule(ReadContext& ctx, int, bool) {
    ctx.t.values.targets.activeAisRangeNm = ActiveAisRangeNm(ctx.t.block.aisActive);
}

const KeyRow kShipDataKeys[] = {
    Key("boat_length", I, kRead, BLOCK(boatLength)),
    Key("boat_width", I, kRead, BLOCK(boatWidth)),
    Key("boat_transducer", I, kRead, BLOCK(boatTransducer)),
    Key("boat_height", I, kRead, BLOCK(boatHeight)),
    Key("conn_bow", I, kRead, BLOCK(connBow)),
    Key("conn_stbd", I, kRead, BLOCK(connStbd)),
    Key("conn_height", I, kRead, BLOCK(connHeight)),
    Key("gps_bow1", I, kRead, BLOCK(gpsBow1)),
    Key("gps_stbd1", I, kRead, BLOCK(gpsStbd1)),
    Key("gps_bow2", I, kRead, BLOCK(gpsBow2)),
    Key("gps_stbd2", I, kRead, BLOCK(gpsStbd2)),
    Key("dpt_bow", I, kRead, BLOCK(dptBow)),
    Key("radar_bow1", I, kRead, BLOCK(radarBow1)),
    Key("radar_stbd1", I, kRead, BLOCK(radarStbd1)),
    Key("radar_bow2", I, kRead, BLOCK(radarBow2)),
    Key("radar_stbd2", I, kRead, BLOCK(radarStbd2)),
    Key("anchor_bow", I, kRead, VALUE(mainWindow.anchor_bow)),
    Key("anchor_stbd", I, kRead, VALUE(mainWindow.anchor_stbd)),
    Key("screen_size", I, kRead, BLOCK(screenSize)),
    Key("menu_toolbar", I, kRead, BLOCK(menuToolbar)).Fixed(2),
    Key("alarm_com_type", I, kRead, BLOCK(alarmComType)).Fixed(-1).Rule(AlarmComTypeRule),
    Key("ais_active", I, kReadWrite, BLOCK(aisActive)).Fixed(8).Valid(0, 8).Rule(AisActiveRule),
    Key("name", S, kRead, BLOCK(name)),
    Key("mmsi", I, kRead, BLOCK(mmsi)),
    Key("language", I, kReadWrite, BLOCK(language)),
    Key("ais_persons", I, kReadWrite, BLOCK(aisPersons)),
    Key("distance_odometer", F, kReadWrite, VALUE(mainWindow.distance_odometer)).Fixed(0.0),
    Key("sounder_set_to_desi", B, kRead, VALUE(program.sounder_set_to_desi)).Fixed(0),
};

void AfterShipData(ReadContext& ctx) {
    // The transducer depth is kept in the scaled unit, so only a value just
    // read from the file is scaled: a value from the block was scaled when it
    // was read and must not grow tenfold at every start.
    if (ctx.t.values.program.sounder_set_to_desi && ctx.taken("ShipData", "boat_transducer")) {
        const FieldRef f = SETTINGS_FIELD(ctx.t.block, boatTransducer);
        if (!f.setNumber(f.number() * 10.0))
            ctx.issue("boat_transducer", "too large to scale by 10; the value is kept");
    }
}

// ---------------------------------------------------------------- [MenuSetup]

double SafetyDepthDefault(SettingsTargets& t, int) { return t.block.safety; }

FieldRef WheelOverSource(SettingsTargets& t, int) {
    if (t.values.mainWindow.wheelOverDistance != kWheelOverControlUnset)
        return FieldRef(t.values.mainWindow.wheelOverDistance);
    return SETTINGS_FIELD(t.block, wolDist);
}

const KeyRow kMenuSetupKeys[] = {
    Keys("chartset_%d", 20, B, kReadWrite, BLOCK_N(chartset)),
    Key("hints", B, kReadWrite, BLOCK(hints)),
    Key("user_res", I, kReadWrite, BLOCK(userRes)),
    Key("user_chart", I, kReadWrite, BLOCK(userChart)),
    Key("show_1", FL, kReadWrite, BLOCK_FLAGS(show1)),
    Key("show_2", FL, kReadWrite, BLOCK_FLAGS(show2)),
    Key("show_3", FL, kReadWrite, BLOCK_FLAGS(show3)),
    Key("show_4", FL, kReadWrite, BLOCK_FLAGS(show4)),
    Key("show_std", FL, kReadWrite, BLOCK_FLAGS(showStd)),
    Key("boat_off", I, kReadWrite, BLOCK(boatOff)),
    Key("boat_sens", I, kReadWrite, BLOCK(boatSens)),
    Key("boat_vector", I, kReadWrite, BLOCK(boatVector)),
    Key("shipsign", B, kReadWrite, BLOCK(shipsign)),
    Key("shipoutline", B, kReadWrite, BLOCK(shipoutline)),
    Key("curved_vector", B, kReadWrite, BLOCK(curvedVector)),
    Key("long_heading_line", B, kReadWrite, VALUE(mainWindow.long_heading_line)).Fixed(0),
    Key("adp_panel", B, kReadWrite, VALUE(mainWindow.adp_panel)).Fixed(0),
    Key("ais_range", I, kReadWrite, BLOCK(aisRange)),
    Key("ais_track", I, kReadWrite, BLOCK(aisTrack)),
    Key("ais_lost", I, kReadWrite, BLOCK(aisLost)),
    Key("ais_track_del", I, kReadWrite, BLOCK(aisTrackDel)),
    Key("ais_hideB", B, kReadWrite, BLOCK(aisHideB)),
    Key("targets_show_aton", B, kReadWrite, VALUE(targets.targets_show_aton)).Fixed(1),
    Key("targets_show_sart", B, kReadWrite, VALUE(targets.targets_show_sart)).Fixed(1),
    Key("targets_show_sarair", B, kReadWrite, VALUE(targets.targets_show_sarair)).Fixed(1),
    Key("targets_show_name", B, kReadWrite, VALUE(targets.targets_show_name)).Fixed(1),
    Key("targets_show_relcrs", B, kReadWrite, VALUE(targets.targets_show_relcrs)).Fixed(0),
    Key("targets_cpa_pos_all", B, kReadWrite, VALUE(targets.targets_cpa_pos_all)).Fixed(0),
    Key("rt_activate", B, kReadWrite, BLOCK(rtActivate)).Fixed(0),
    Key("safe_fwd", I, kReadWrite, BLOCK(safeFwd)),
    Key("safe_sector", I, kReadWrite, BLOCK(safeSector)),
    Key("auto_safe_haz", I, kReadWrite, BLOCK(autoSafeHaz)),
    Key("cpa_time", I, kReadWrite, BLOCK(cpaTime)),
    Key("time_zone", I, kReadWrite, BLOCK(timeZone)),
    Key("cpa_dist", I, kReadWrite, BLOCK(cpaDist)),
    Key("alarm_lane", B, kRead, BLOCK(alarmLane)).Fixed(1),
    Key("user_safe", I, kReadWrite, BLOCK(userSafe)),
    Key("wol_dist", I, kReadWrite, BLOCK(wolDist)).WriteFrom(WheelOverSource),
    Key("safety", I, kReadWrite, BLOCK(safety)),
    // The default is the safety contour just read, not the stored depth.
    Key("safety_depth", I, kReadWrite, BLOCK(safetyDepth)).Default(SafetyDepthDefault),
    Key("agnd_highlight", I, kReadWrite, VALUE(mainWindow.agnd_highlight)).Fixed(-1),
    Key("route_highlight", I, kReadWrite, VALUE(mainWindow.route_highlight)).Fixed(-1),
    Key("ais_alarm_cpa", B, kReadWrite, BLOCK(aisAlarmCpa)),
    Key("radar_multicol", B, kReadWrite, BLOCK(radarMulticol)),
    Key("alarm_gps", B, kReadWrite, BLOCK(alarmGps)),
    Key("alarm_wp", B, kReadWrite, BLOCK(alarmWp)),
    Key("ag_world", B, kWrite, BLOCK(agWorld)),
    Key("alarm_resare", B, kReadWrite, BLOCK(alarmResare)),
    Key("alarm_caution", B, kReadWrite, BLOCK(alarmCaution)),
    Key("ais_lost_alarm", B, kWrite, BLOCK(aisLostAlarm)),
    Key("ais_show_cpa", B, kReadWrite, BLOCK(aisShowCpa)),
    Key("alarm_posdanger", B, kReadWrite, BLOCK(alarmPosdanger)),
    Key("wheel_zoom", B, kReadWrite, BLOCK(wheelZoom)),
    Key("warning_special", B, kReadWrite, VALUE(mainWindow.warning_special)).Fixed(1),
    Key("warning_navhazards", B, kReadWrite, VALUE(mainWindow.warning_navhazards)).Fixed(0),
    Key("warning_repeat_60s", B, kReadWrite, VALUE(mainWindow.warning_repeat_60s)).Fixed(1),
    Key("nt_sel_area", HX, kReadWrite, VALUE_FLAGS(navtex.areaFlags)).FixedText("0FFFFFFF"),
    Key("nt_sel_type", HX, kReadWrite, VALUE_FLAGS(navtex.typeFlags)).FixedText("0FFFFFFF"),
    Key("nt_send_zda_rmc", B, kRead, VALUE(sensors.nt_send_zda_rmc)).Fixed(0),
};

void AfterMenuSetup(ReadContext& ctx) {
    shell::SettingsRecord& b = ctx.t.block;
    if (!b.alarmResare && !b.alarmCaution && !b.alarmPosdanger) return;
    // These audible alarms were withdrawn; the next save writes them as off,
    // so the note is shown once.
    b.alarmResare = b.alarmCaution = b.alarmPosdanger = 0;
    if (ctx.host.showMessage) ctx.host.showMessage(AlarmBehaviourChangeMessage());
}

// ---------------------------------------------------------------- [Dialogs]

void SymbolImageRule(ReadContext& ctx, int n, bool) {
    if (ctx.t.block.symbImage[n - 1] > 49) ctx.t.block.symbImage[n - 1] = 40;
}

const KeyRow kDialogsKeys[] = {
    Key("copy_after", D, kReadWrite, BLOCK(copyAfter)),
    Key("obj_sel_from", D, kReadWrite, BLOCK(objSelFrom)),
    Key("obj_sel_to", D, kReadWrite, BLOCK(objSelTo)),
    Key("obj_sel_after", D, kReadWrite, BLOCK(objSelAfter)),
    Key("obj_sel_fixed", B, kReadWrite, BLOCK(objSelFixed)),
    Key("obj_show_date", B, kReadWrite, BLOCK(objShowDate)),
    Key("symb_show", B, kReadWrite, BLOCK(symbShow)),
    Key("line_show", B, kReadWrite, BLOCK(lineShow)),
    Key("obj_sel_color", I, kReadWrite, BLOCK(objSelColor)),
    Key("symb_btn", I, kReadWrite, BLOCK(symbBtn)),
    Keys("symb_imsge_%d", 17, I, kReadWrite, BLOCK_N(symbImage)).Rule(SymbolImageRule),
    Key("trk_sel_from", D, kReadWrite, BLOCK(trkSelFrom)),
    Key("trk_sel_to", D, kReadWrite, BLOCK(trkSelTo)),
    Key("trk_sel_after", D, kReadWrite, BLOCK(trkSelAfter)),
    Key("ship_pos2_show", B, kReadWrite, BLOCK(shipPos2Show)),
    Key("ship_pos_swap", B, kReadWrite, BLOCK(shipPosSwap)),
    Key("wp_t_eta", I, kReadWrite, BLOCK(wpTEta)),
    Key("wp_eta_curr", B, kReadWrite, BLOCK(wpEtaCurr)),
    Key("true_radar", B, kRead, BLOCK(trueRadar)),
    Key("pres_mode", I, kReadWrite, BLOCK(presMode)),
    Key("value_descriptions", B, kReadWrite, VALUE(mainWindow.value_descriptions)).Fixed(0),
};

// ---------------------------------------------------------------- [Setup]

double TrackSelectDefault(SettingsTargets& t, int) { return TrackSelectPeriodDays(t.block.trackSelectPeriod); }

const KeyRow kSetupKeys[] = {
    Key("draught", I, kReadWrite, BLOCK(draught)),
    Key("alarm_volume", I, kReadWrite, BLOCK(alarmVolume)),
    Key("alarm_ag", B, kReadWrite, BLOCK(alarmAg)),
    Key("info_lane", B, kReadWrite, BLOCK(infoLane)),
    Key("radar_hicol", B, kReadWrite, BLOCK(radarHicol)),
    Key("radar_head", I, kReadWrite, BLOCK(radarHead)),
    Key("radar_head2", I, kReadWrite, BLOCK(radarHead2)),
    Key("radar_range", I, kReadWrite, BLOCK(radarRange)),
    Key("radar_range2", I, kReadWrite, BLOCK(radarRange2)),
    Key("radar_transp", I, kReadWrite, BLOCK(radarTransp)),
    Key("radar_select", I, kReadWrite, BLOCK(radarSelect)),
    Key("radar_select2", I, kReadWrite, BLOCK(radarSelect2)),
    Key("wp_spd_std", I, kReadWrite, BLOCK(wpSpdStd)).Limit(5, 500),
    Key("wp_index_std", I, kReadWrite, BLOCK(wpIndexStd)).Limit(0, 100),
    Key("wp_turn_std", I, kReadWrite, BLOCK(wpTurnStd)).Limit(0, 100),
    Key("conning", I, kReadWrite, BLOCK(conning)),
    Key("radar_cursor2", I, kReadWrite, BLOCK(radarCursor2)),
    Key("navtex_stations", FL, kReadWrite, BLOCK_FLAGS(navtexStations)),
    Key("ttd_corr_is_target_num", B, kReadWrite, VALUE(sensors.ttd_corr_is_target_num)),
    Key("show_ass_tgt_as_ais", B, kReadWrite, VALUE(sensors.show_ass_tgt_as_ais)),
    Key("track_select_last_num_days", F, kReadWrite, VALUE(program.trackSelectDays)).Default(TrackSelectDefault),
    Key("draught_min", I, kRead, BLOCK(draughtMin)),
    Key("draught_max", I, kRead, BLOCK(draughtMax)),
    Key("safe_depth", I, kRead, BLOCK(safeDepth)),
    Key("conning_radar", B, kRead, BLOCK(conningRadar)),
    Key("backward", B, kRead, BLOCK(backward)),
    Key("HDTalarm", B, kRead, BLOCK(hdtAlarm)),
    Key("remote_silence", B, kRead, BLOCK(remoteSilence)),
    Key("alr_ack_alarm", B, kRead, BLOCK(alrAckAlarm)),
    Key("show_navtex", B, kRead, BLOCK(showNavtex)),
    Key("tc_ap_type", I, kRead, BLOCK(tcApType)),
    Key("tc_crs_delta", I, kRead, BLOCK(tcCrsDelta)).Limit(5, 60),
    Key("tc_lane_delta", I, kRead, BLOCK(tcLaneDelta)).Limit(0, 5),
    Key("tc_speed_min", I, kRead, BLOCK(tcSpeedMin)).Limit(0, 5),
    Key("tc_spd_std", I, kRead, BLOCK(tcSpdStd)).Limit(5, 60),
    Key("tc_index_std", I, kRead, BLOCK(tcIndexStd)).Limit(5, 100),
    Key("tc_turn_std", I, kRead, BLOCK(tcTurnStd)).Limit(1, 10),
    Key("tc_radius_min", I, kRead, BLOCK(tcRadiusMin)).Limit(1, 100),
    Key("tc_max_wol", I, kRead, BLOCK(tcMaxWol)).Limit(10, 100),
    Key("tc_rot_max", I, kRead, BLOCK(tcRotMax)).Limit(2, 35),
    Key("tc_warning", I, kRead, BLOCK(tcWarning)),  // range by autopilot type: ApplySettingsLimits
    Key("tc_heading_diff", I, kRead, BLOCK(tcHeadingDiff)).Limit(1, 30),
    Key("tc_position_diff", I, kRead, BLOCK(tcPositionDiff)).Limit(1, 100),
    Key("draught_set_to_desi", B, kRead, VALUE(program.draught_set_to_desi)).Fixed(0),
    Key("vdr_port", I, kRead, VALUE(sensors.vdr_port)).Fixed(0),
    Key("ins_port", I, kRead, VALUE(sensors.ins_port)).Fixed(0),
    Key("monitor_forward_port", I, kRead, VALUE(sensors.monitor_forward_port)).Fixed(0),
    Key("fitness_alarm_port", I, kRead, BLOCK(fitnessAlarmPort)).Fixed(0),
    Key("fitness_alarm_mode", I, kRead, VALUE(sensors.fitness_alarm_mode)).Fixed(0),
    Key("tc_np5000_update_state", I, kRead, VALUE(trackControl.tc_np5000_update_state)).Fixed(0),
    Key("tc_ap_authorisation", S, kRead, VALUE(trackControl.tc_ap_authorisation)).FixedText("1EC61162").Valid(8, 8),
    Key("tc_class_AW", B, kRead, BLOCK(tcClassAW)).Fixed(1),
    Key("select_wp_access", B, kRead, BLOCK(selectWpAccess)).Fixed(0),
    Key("unit_3", B, kRead, VALUE(program.unit_3)).Fixed(0),
    Key("monitor_alarm", B, kRead, VALUE(alerts.monitor_alarm)).Fixed(1),
    Key("alarm_send_remove_alr", B, kRead, VALUE(alerts.alarm_send_remove_alr)).Fixed(0),
    Key("alarm_send_added_active_alr", B, kRead, VALUE(alerts.alarm_send_added_active_alr)).Fixed(0),
    Key("alarm_set_number_to_type", B, kRead, VALUE(alerts.alarm_set_number_to_type)).Fixed(1),
    Key("alarm_send_warnings", B, kRead, VALUE(alerts.alarm_send_warnings)).Fixed(0),
    Key("alarm_send_cautions", B, kRead, VALUE(alerts.alarm_send_cautions)).Fixed(0),
    Key("alarm_legacy_mode", B, kRead, VALUE(alerts.alarm_legacy_mode)).Fixed(1),
    Key("alarm_std_alf_ids", B, kRead, VALUE(alerts.alarm_std_alf_ids)).Fixed(0),
    Key("alarm_ignore_alf_mnemonic", B, kRead, VALUE(alerts.alarm_ignore_alf_mnemonic)).Fixed(0),
    Key("alarm_receive_ack_silence", B, kRead, VALUE(alerts.alarm_receive_ack_silence)).Fixed(0),
    Key("alarm_receive_ack_cat_a_silence", B, kRead, VALUE(alerts.alarm_receive_ack_cat_a_silence)).Fixed(0),
    Key("bnwas_tag_in_eve", B, kRead, VALUE(alerts.bnwas_tag_in_eve)).Fixed(0),
    Key("off_course_alarm_enabled", B, kRead, VALUE(trackControl.off_course_alarm_enabled)).Fixed(0),
    // Tenths of a degree in the file.
    Key("off_course_alarm_limit", I, kRead, VALUE(trackControl.offCourseLimitDeg)).Fixed(900).Stored(0.1, 0),
    Key("route_to_radar_port", I, kRead, VALUE(mainWindow.route_to_radar_port)).Fixed(15003),
    Key("route_to_radar_local_ip", S, kRead, GLOBAL(shell::routeToRadarLocalIp)).FixedText("0.0.0.0"),
    Key("udp_from_radar_port", I, kRead, VALUE(mainWindow.udp_from_radar_port)).Fixed(10028),
    Key("force_rsd_relative_cursor", B, kRead, VALUE(sensors.force_rsd_relative_cursor)).Fixed(0),
    Key("track_course_as_cts", B, kRead, VALUE(sensors.track_course_as_cts)).Fixed(1),
    // Hundredths in the file.
    Key("emri_cts_smooth_distance", I, kRead, VALUE(sensors.emriCtsSmoothDistance)).Fixed(0).Stored(0.01, 0),
    Key("emri_send_pessd_sog", B, kRead, VALUE(sensors.emri_send_pessd_sog)).Fixed(0),
    Key("radar_net_own_ip", S, kRead, VALUE(mainWindow.radar_net_own_ip)).FixedText("0.0.0.0"),
};

void AfterSetup(ReadContext& ctx) {
    shell::SettingsRecord& b = ctx.t.block;
    SettingsFileValues& v = ctx.t.values;
    if (v.program.draught_set_to_desi) {
        // Only values just read are in the unscaled unit (see boat_transducer).
        const struct {
            const char* key;
            FieldRef field;
        } scaled[] = {{"draught_min", FieldRef(b.draughtMin)}, {"draught_max", FieldRef(b.draughtMax)}};
        for (const auto& d : scaled)
            if (ctx.taken("Setup", d.key) && !d.field.setNumber(d.field.number() * 10.0))
                ctx.issue(d.key, "too large to scale by 10; the value is kept");
        // Tenths rounded up, in integers so that 750 gives exactly 75.
        const int max = b.draughtMax;
        b.safeDepth = static_cast<int16_t>(max >= 0 ? (max + 9) / 10 : -(-max / 10));
    }
    v.sensors.insOutputPort = v.sensors.ins_port > 0 ? v.sensors.ins_port : b.sensorPort[0];
    if (v.sensors.insOutputPort >= 1 && v.sensors.insOutputPort <= shell::kSerialPorts)
        b.portActive[v.sensors.insOutputPort - 1] = 1;
    v.trackControl.trackControlOff = b.tcApType == 3;
    if (b.tcApType == 2) b.alarmWp = 0;
}

// ---------------------------------------------------------------- [AnchorGuard]

// The block keeps the anchor in chart units; the file in degrees, converted
// through a single-precision value.
double AnchorLatDefault(SettingsTargets& t, int) { return nrm2deg(t.block.anchorLat); }
double AnchorLonDefault(SettingsTargets& t, int) { return nrm2deg(t.block.anchorLon); }
// An absent key leaves the block's chart units as they are.
void AnchorLatRule(ReadContext& ctx, int, bool taken) {
    if (taken) ctx.t.block.anchorLat = deg2nrm(static_cast<float>(ctx.t.values.anchor.anchor_N));
}
void AnchorLonRule(ReadContext& ctx, int, bool taken) {
    if (taken) ctx.t.block.anchorLon = deg2nrm(static_cast<float>(ctx.t.values.anchor.anchor_E));
}
FieldRef AnchorLatSource(SettingsTargets& t, int) {
    t.values.anchor.anchor_N = nrm2deg(t.block.anchorLat);
    return FieldRef(t.values.anchor.anchor_N);
}
FieldRef AnchorLonSource(SettingsTargets& t, int) {
    t.values.anchor.anchor_E = nrm2deg(t.block.anchorLon);
    return FieldRef(t.values.anchor.anchor_E);
}

const KeyRow kAnchorGuardKeys[] = {
    Key("anchor_mode", I, kReadWrite, BLOCK(anchorMode)),
    Key("anchor_range", I, kReadWrite, BLOCK(anchorRange)),
    Key("anchor_N", F, kReadWrite, VALUE(anchor.anchor_N))
        .Default(AnchorLatDefault)
        .Valid(-90, 90)
        .Rule(AnchorLatRule)
        .WriteFrom(AnchorLatSource),
    Key("anchor_E", F, kReadWrite, VALUE(anchor.anchor_E))
        .Default(AnchorLonDefault)
        .Valid(-180, 180)
        .Rule(AnchorLonRule)
        .WriteFrom(AnchorLonSource),
    Key("anchor_up", B, kReadWrite, BLOCK(anchorUp)),
};

// ---------------------------------------------------------------- [Options]

void ZuderidSyncRule(ReadContext& ctx, int, bool) { ctx.t.values.program.enable_zuderidsync_pos = false; }

void AntennaOffsetRule(ReadContext& ctx, int, bool) {
    if (ctx.host.antennaOffsetChanged) ctx.host.antennaOffsetChanged();
}

void SerialPodnRule(ReadContext& ctx, int, bool) {
    const int port = ctx.t.values.sensors.serialPodnPort;
    if (port >= 0 && port < 16) ctx.t.block.portActive[port] = 1;
}

void HarbourContourRule(ReadContext& ctx, int, bool) {
    int32_t& c = ctx.t.values.program.harbour_mode_safety_contour;
    c = c < 0 ? 0 : c > 1000 ? 1000 : c;
}

bool CoastalMode(const SettingsTargets& t) { return t.values.program.coastal_ecdis_mode; }

void CoastalHintRule(ReadContext& ctx, int, bool) {
    ctx.t.values.mainWindow.hintFontSize = ctx.t.values.program.coastal_hint_size;
}

void EcdisIdRule(ReadContext&, int, bool) {
    if (shell::ecdisId.size() > 1) shell::ecdisId.resize(1);
}

std::string NcsEcdisIdDefault(SettingsTargets&, int) { return shell::ecdisId; }

void NcsEcdisIdRule(ReadContext& ctx, int, bool) {
    std::string& ncs = ctx.t.values.program.ncs_ecdis_id;
    if (ncs.size() > 1) ncs.resize(1);
    if (shell::ecdisId == "0" && ncs != "0") shell::ecdisId = ncs;
}

const KeyRow kOptionsKeys[] = {
    Key("ais_multiport_input", B, kReadWrite, VALUE(sensors.ais_multiport_input)).Fixed(0),
    Key("ais_alarm_watch", B, kReadWrite, VALUE(targets.ais_alarm_watch)).Fixed(1),
    Key("ais_vessel_watch", I, kReadWrite, VALUE(targets.ais_vessel_watch)).Fixed(0),
    Key("always_show_safe_hazards", B, kReadWrite, BLOCK(alwaysShowSafeHazards)).Fixed(0),
    Key("alarm_sound_pc", B, kReadWrite, BLOCK(alarmSoundPc)).Fixed(1),
    Key("alarm_sound_monitor", B, kReadWrite, BLOCK(alarmSoundMonitor)).Fixed(1),
    Key("alarm_sound_keyboard", B, kReadWrite, BLOCK(alarmSoundKeyboard)).Fixed(1),
    Key("ais_track_line", B, kReadWrite, BLOCK(aisTrackLine)).Fixed(1),
    Key("route_check_remove_duplicates", B, kReadWrite, VALUE(program.route_check_remove_duplicates)).Fixed(0),
    Key("show_bearing_cpa", B, kReadWrite, VALUE(targets.show_bearing_cpa)).Fixed(0),
    Key("latest_chart_load_path", S, kReadWrite, GLOBAL(shell::latestChartLoadPath)).FixedText(""),
    Key("latest_aio_load_path", S, kReadWrite, GLOBAL(shell::latestAioLoadPath)).FixedText(""),
    Key("disable_chart_update_monitor", B, kReadWrite, VALUE(program.disable_chart_update_monitor)).Fixed(0),
    Key("block_load_path_updates", B, kReadWrite, VALUE(program.block_load_path_updates)),
    Key("chart_copy_path", S, kReadWrite, GLOBAL(shell::chartCopyPath)),
    Key("show_all_routes_edit", B, kReadWrite, VALUE(mainWindow.show_all_routes_edit)),
    Key("show_all_routes_select", B, kReadWrite, VALUE(mainWindow.show_all_routes_select)),
    Key("coastal_ecdis_mode", B, kReadWrite, VALUE(program.coastal_ecdis_mode)),
    Key("ordpip_enabled", B, kReadWrite, VALUE(program.ordpip_enabled)),
    Key("increase_track_precision", B, kReadWrite, VALUE(program.increase_track_precision)),
    Key("enable_keypad", B, kReadWrite, VALUE(program.enable_keypad)),
    Key("enable_zuderidsync", B, kReadWrite, VALUE(program.enable_zuderidsync)).Rule(ZuderidSyncRule),
    Key("new_dezeza_format", B, kReadWrite, VALUE(program.new_dezeza_format)),
    Key("radar_xte_fix", B, kReadWrite, VALUE(program.radar_xte_fix)),
    Key("zuderidsync_m_from_bow", I, kReadWrite, VALUE(program.zuderidsync_m_from_bow)),
    Key("zuderidsync_m_to_stbd", I, kReadWrite, VALUE(program.zuderidsync_m_to_stbd)).Rule(AntennaOffsetRule),
    Key("export_track_soundings", B, kRead, VALUE(program.export_track_soundings)).Fixed(0),
    // Counted from 1 in the file (0 none), from 0 in the program (-1 none).
    Key("serial_PODN_port", I, kReadWrite, VALUE(sensors.serialPodnPort))
        .Fixed(0)
        .Valid(0, 16)
        .Stored(1, -1)
        .Rule(SerialPodnRule),
    Key("serial_PODN_all", B, kReadWrite, VALUE(sensors.serial_PODN_all)),
    Key("thick_night_sightlines", B, kRead, VALUE(program.thick_night_sightlines)),
    Key("ecdis_video_source", I, kRead, VALUE(mainWindow.ecdis_video_source)).Fixed(4),
    Key("other_video_source", I, kRead, VALUE(mainWindow.other_video_source[0])).Fixed(-1),
    Key("other_video_source_2", I, kRead, VALUE(mainWindow.other_video_source[1])).Fixed(-1),
    Key("other_video_source_3", I, kRead, VALUE(mainWindow.other_video_source[2])).Fixed(-1),
    Key("other_video_source_4", I, kRead, VALUE(mainWindow.other_video_source[3])).Fixed(-1),
    Key("other_video_source_name", S, kRead, VALUE(mainWindow.other_video_source_name[0])),
    Key("other_video_source_name_2", S, kRead, VALUE(mainWindow.other_video_source_name[1])),
    Key("other_video_source_name_3", S, kRead, VALUE(mainWindow.other_video_source_name[2])),
    Key("other_video_source_name_4", S, kRead, VALUE(mainWindow.other_video_source_name[3])),
    Key("video_source_alt_protocol", B, kRead, VALUE(mainWindow.video_source_alt_protocol)).Fixed(0),
    Key("tracks_hours_option_value", F, kRead, VALUE(mainWindow.tracks_hours_option_value)).Fixed(1.0),
    Key("duravizaro_route_folder", S, kRead, VALUE(program.duravizaro_route_folder)),
    // The older standby names come first; the harbour names default to them.
    Key("standby_mode_max_time", I, kRead, VALUE(program.harbourModeMaxTime)),
    Key("standby_mode_max_speed", I, kRead, VALUE(program.harbourModeMaxSpeed)).Fixed(0),
    Key("harbour_mode_max_time", I, kRead, VALUE(program.harbourModeMaxTime)),
    Key("harbour_mode_max_speed", I, kRead, VALUE(program.harbourModeMaxSpeed)),
    Key("harbour_mode_safety_contour", I, kRead, VALUE(program.harbour_mode_safety_contour)).Rule(HarbourContourRule),
    Key("ecs_mode", B, kRead, VALUE(program.ecs_mode)),
    Key("coastal_hint_size", I, kRead, VALUE(program.coastal_hint_size)).ReadIf(CoastalMode).Rule(CoastalHintRule),
    Key("ecdis_id", S, kRead, GLOBAL(shell::ecdisId)).Rule(EcdisIdRule),
    Key("ncs_ecdis_id", S, kRead, VALUE(program.ncs_ecdis_id)).Default(NcsEcdisIdDefault).Rule(NcsEcdisIdRule),
    Key("ais_symbol_lights", B, kRead, VALUE(targets.ais_symbol_lights)),
    Key("disable_f11_f12_symbol_filter_change", B, kRead, VALUE(targets.disable_f11_f12_symbol_filter_change)),
    Key("enable_zuderidsync_pos", B, kWrite, VALUE(program.enable_zuderidsync_pos)),
    Key("win95_look_enabled", B, kWrite, GLOBAL(shell::frameLookSwitch)),
};

// ---------------------------------------------------------------- [CEBL], [Interface], [Info], [Reports]

const KeyRow kCeblKeys[] = {
    Key("show_cebl", B, kReadWrite, VALUE(cebl.show_cebl)),
    Key("cebl_mode", I, kReadWrite, VALUE(cebl.cebl_mode)),
    Key("straight_tolerance", F, kReadWrite, VALUE(cebl.straight_tolerance)),
    Key("cebl_crs", F, kReadWrite, VALUE(cebl.cebl_crs)),
    Key("cebl_turn", F, kReadWrite, VALUE(cebl.cebl_turn)),
    Key("cebl_dist", F, kReadWrite, VALUE(cebl.cebl_dist)),
};

const KeyRow kInterfaceKeys[] = {
    Key("route_draw_recenter_enabled", B, kRead, VALUE(mainWindow.route_draw_recenter_enabled)).Fixed(0),
};

const KeyRow kInfoKeys[] = {
    Key("last_sel_r1_route", I, kReadWrite, VALUE(mainWindow.last_sel_r1_route)),
    Key("last_sel_r1_wptour", B, kReadWrite, VALUE(mainWindow.last_sel_r1_wptour)),
    Key("Kestra", S, kWrite, nullptr).FixedText(kProgramVersionText),
    Key("Z-Ivi SDK", S, kWrite, VALUE(versions.chartKernelVersionText)),
    Key("Razava SDK", S, kWrite, VALUE(versions.chartSdkVersionText)),
};

const KeyRow kReportsKeys[] = {
    Key("charts_report_last_db_name", S, kReadWrite, VALUE(chartReport.charts_report_last_db_name)),
    Key("charts_report_official_only", B, kReadWrite, VALUE(chartReport.charts_report_official_only)),
    Key("charts_report_all_scales", B, kReadWrite, VALUE(chartReport.charts_report_all_scales)),
};

bool ChartReportWindowExists(const SettingsTargets& t) { return t.values.chartReport.windowExists; }

#undef BLOCK
#undef BLOCK_N
#undef BLOCK_FLAGS
#undef VALUE
#undef VALUE_N
#undef VALUE_FLAGS
#undef GLOBAL

const SectionTable kMainSections[] = {
    {"NmeaPort", kNmeaPortKeys, AfterNmeaPort, nullptr},
    {"ShipData", kShipDataKeys, AfterShipData, nullptr},
    {"MenuSetup", kMenuSetupKeys, AfterMenuSetup, nullptr},
    {"Dialogs", kDialogsKeys, nullptr, nullptr},
    {"Setup", kSetupKeys, AfterSetup, nullptr},
    {"AnchorGuard", kAnchorGuardKeys, nullptr, nullptr},
    {"Options", kOptionsKeys, nullptr, nullptr},
    {"CEBL", kCeblKeys, nullptr, nullptr},
    {"Interface", kInterfaceKeys, nullptr, nullptr},
    {"Info", kInfoKeys, nullptr, nullptr},
    {"Reports", kReportsKeys, nullptr, ChartReportWindowExists},
};

}  // namespace

std::span<const SectionTable> MainSettingsSections() { return kMainSections; }

int32_t ActiveAisRangeNm(int index) { return index >= 0 && index < 9 ? kAisRangesNm[index] : kAisRangesNm[8]; }

double TrackSelectPeriodDays(int index) {
    static const double kDays[] = {0, 1, 2, 3, 7, 14, 30, 90, 1000, 2000, 3000};
    return kDays[index < 0 ? 0 : index > 10 ? 10 : index];
}

}  // namespace settingsfile
