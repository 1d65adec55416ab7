#pragma once

// The values that the main settings file and the monitor file fill outside
// the settings block: program-wide switches and values kept by other
// subsystems (sensor inputs, alerts, targets, NAVTEX, the curved EBL, the
// chart report, the main window). Each group is named after its owner; the
// owners take their group over as they come into being. Fields are named
// after the key that fills them and start with the value the program starts
// with.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace settingsfile {

constexpr int kSensorFunctions = 30;
// The wheel-over control before the start has given it its position.
constexpr int32_t kWheelOverControlUnset = std::numeric_limits<int32_t>::min();
constexpr int kNavtexSelectionFlags = 32;

// Sensor interfaces: IEC 61162-450 inputs and outputs chosen in the file.
struct SensorFileValues {
    int32_t sensor_iec_port[kSensorFunctions] = {};
    std::string sensor_iec_sfi[kSensorFunctions];
    int32_t capture_buffer_mb = 0;    // 450 input's capture buffer, MB; 0 the capture's default
    bool radarTargets1AsTtd = false;  // [NmeaPort] sensor_id_8 is '2'
    int32_t vdr_port = 0;
    int32_t ins_port = 0;       // as read
    int32_t insOutputPort = 0;  // in use: ins_port, else the source of position 1
    int32_t monitor_forward_port = 0;
    int32_t fitness_alarm_mode = 0;
    int32_t serialPodnPort = -1;  // counted from 0, -1 none ([Options] serial_PODN_port)
    bool serial_PODN_all = false;
    bool ttd_corr_is_target_num = false;
    bool show_ass_tgt_as_ais = false;
    bool force_rsd_relative_cursor = false;
    bool track_course_as_cts = true;
    double emriCtsSmoothDistance = 0.0;  // emri_cts_smooth_distance x 0.01
    bool emri_send_pessd_sog = false;
    bool ais_multiport_input = false;
    bool nt_send_zda_rmc = false;
};

// Track control and autopilot.
struct TrackControlFileValues {
    bool trackControlOff = false;  // [Setup] tc_ap_type 3
    int32_t tc_np5000_update_state = 0;
    bool off_course_alarm_enabled = false;
    float offCourseLimitDeg = 90.0f;  // off_course_alarm_limit x 0.1
    // The eight hexadecimal characters a type 2 autopilot reports as its
    // authorisation, and the NP5000's answer carries: the installation's.
    char tc_ap_authorisation[9] = "1EC61162";
};

// Alert-sentence options of the alert manager.
struct AlertFileValues {
    bool monitor_alarm = true;
    bool alarm_send_remove_alr = false;
    bool alarm_send_added_active_alr = false;
    bool alarm_set_number_to_type = true;
    bool alarm_send_warnings = false;
    bool alarm_send_cautions = false;
    bool alarm_legacy_mode = true;
    bool alarm_std_alf_ids = false;
    bool alarm_ignore_alf_mnemonic = false;
    bool alarm_receive_ack_silence = false;
    bool alarm_receive_ack_cat_a_silence = false;
    bool bnwas_tag_in_eve = false;
};

// Target display switches and AIS options.
struct TargetFileValues {
    int32_t activeAisRangeNm = 9999;  // entry ais_active of the range table
    bool targets_show_aton = true;
    bool targets_show_sart = true;
    bool targets_show_sarair = true;
    bool targets_show_name = true;
    bool targets_show_relcrs = false;
    bool targets_cpa_pos_all = false;
    bool ais_alarm_watch = true;
    int32_t ais_vessel_watch = 0;
    bool show_bearing_cpa = false;
    bool ais_symbol_lights = false;
    bool disable_f11_f12_symbol_filter_change = false;
};

// NAVTEX station-area and message-type selections ([MenuSetup] nt_sel_area,
// nt_sel_type).
struct NavtexFileValues {
    bool areaFlags[kNavtexSelectionFlags] = {};
    bool typeFlags[kNavtexSelectionFlags] = {};
};

// Curved EBL ([CEBL]); the curved-EBL manager keeps these.
struct CeblFileValues {
    bool show_cebl = false;
    int32_t cebl_mode = 0;  // 0 off, 1 autopilot, 2 manual
    double straight_tolerance = 0.0;
    double cebl_crs = 0.0;
    double cebl_turn = 0.0;
    double cebl_dist = 0.0;
};

// The chart-report window's choices ([Reports]); read and written only while
// the window exists.
struct ChartReportFileValues {
    bool windowExists = false;
    std::string charts_report_last_db_name;
    bool charts_report_official_only = false;
    bool charts_report_all_scales = false;
};

// One entry of the main window's chart-database check list.
struct ChartDbEntry {
    std::string text;
    bool checked = false;
};

// Values held by the main window and its panels.
struct MainWindowFileValues {
    int32_t anchor_bow = 0;
    int32_t anchor_stbd = 0;
    double distance_odometer = 0.0;
    bool long_heading_line = false;
    bool adp_panel = false;
    int32_t agnd_highlight = -1;
    int32_t route_highlight = -1;
    bool warning_special = true;
    bool warning_navhazards = false;
    bool warning_repeat_60s = true;
    // The wheel-over distance control (0.01 NM, -1 off), written as
    // wol_dist: the mariner's value, which a track-control autopilot never
    // overwrites. kWheelOverControlUnset until the start sets it up (the
    // block's value is written then).
    int32_t wheelOverDistance = kWheelOverControlUnset;
    std::vector<ChartDbEntry> chartDbList;
    std::string radar_net_own_ip = "0.0.0.0";
    int32_t route_to_radar_port = 15003;
    int32_t udp_from_radar_port = 10028;
    bool show_all_routes_edit = false;
    bool show_all_routes_select = false;
    int32_t ecdis_video_source = 4;
    int32_t other_video_source[4] = {-1, -1, -1, -1};
    std::string other_video_source_name[4];
    bool video_source_alt_protocol = false;
    double tracks_hours_option_value = 1.0;
    bool route_draw_recenter_enabled = false;
    int32_t last_sel_r1_route = 0;
    bool last_sel_r1_wptour = false;
    int32_t hintFontSize = 0;  // 0: the application's own; else coastal_hint_size
    // The chart object inspector's "Value descriptions", as the mariner left it.
    bool value_descriptions = false;
};

// The wheel-over distance the mariner set on its control (0.01 NM, -1 off);
// the block's value while the control is not set up.
inline int32_t WheelOverControl(const MainWindowFileValues& v, int32_t blockValue) {
    return v.wheelOverDistance != kWheelOverControlUnset ? v.wheelOverDistance : blockValue;
}

// Program-wide switches of [Setup] and [Options].
struct ProgramFileValues {
    bool draught_set_to_desi = false;
    bool sounder_set_to_desi = false;
    bool unit_3 = false;
    double trackSelectDays = 1.0;  // track_select_last_num_days
    bool route_check_remove_duplicates = false;
    bool disable_chart_update_monitor = false;
    bool block_load_path_updates = false;
    bool coastal_ecdis_mode = false;
    bool ordpip_enabled = false;
    bool increase_track_precision = false;
    bool enable_keypad = false;
    bool enable_zuderidsync = false;
    bool enable_zuderidsync_pos = false;
    bool new_dezeza_format = false;
    bool radar_xte_fix = false;
    int32_t zuderidsync_m_from_bow = 0;
    int32_t zuderidsync_m_to_stbd = 0;
    bool export_track_soundings = false;
    bool thick_night_sightlines = false;
    std::string duravizaro_route_folder;  // the DurAvizaro link's route folder
    int32_t harbourModeMaxTime = 0;       // harbour_mode_max_time (older name standby_mode_max_time)
    double harbourModeMaxSpeed = 0.0;     // harbour_mode_max_speed (older name standby_mode_max_speed)
    int32_t harbour_mode_safety_contour = 1000;
    bool ecs_mode = false;
    int32_t coastal_hint_size = 18;
    std::string ncs_ecdis_id;  // as read; ecdis_id may take it over
};

// The anchor position in degrees as last read or written ([AnchorGuard]);
// the block keeps it in chart units.
struct AnchorFileValues {
    double anchor_N = 0.0;
    double anchor_E = 0.0;
};

// The monitor file's values that are not kept in the block as read.
struct MonitorFileValues {
    int32_t BackMin = 0;  // program-wide minimum backlight
    std::string Type;
    float AspectX = 4.0f;
    float AspectY = 3.0f;
    bool landscape = true;  // the screen is at least as wide as high
};

// Version texts written to [Info].
struct VersionFileValues {
    std::string chartKernelVersionText;
    std::string chartSdkVersionText;
};

struct SettingsFileValues {
    SensorFileValues sensors;
    TrackControlFileValues trackControl;
    AlertFileValues alerts;
    TargetFileValues targets;
    NavtexFileValues navtex;
    CeblFileValues cebl;
    ChartReportFileValues chartReport;
    MainWindowFileValues mainWindow;
    ProgramFileValues program;
    AnchorFileValues anchor;
    MonitorFileValues monitor;
    VersionFileValues versions;
    // The main settings file exists but could not be read: it is not
    // rewritten this run, so nothing in it is lost.
    bool mainFileHeld = false;
};

// The program-wide instance, written on the main thread only.
extern SettingsFileValues settingsFileValues;

}  // namespace settingsfile
