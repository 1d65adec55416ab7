// The display's defaults and the user settings file.
#include "programs/pelvo3/display/program_display.h"

#include <QAbstractButton>

#include <algorithm>
#include <cstring>
#include <cmath>

#include "chart/view/map_view.h"
#include "display/defaults_reset.h"
#include "display/highlight_notices.h"
#include "display/ui/danger_highlight_dlg.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/language/message_box.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "mainwindow/chart_overlay.h"
#include "programs/pelvo3/display/program_orientation.h"

namespace pelvo3 {

void ProgramDisplay::RestoreDefaults() {
    chart::view::MapView* view = context_.mainView;
    if (!view || !context_.chartManager) return;
    view->BeginUpdate();
    // The standard display category in the mode's tree; the mode itself stays.
    display::ResetChartDisplayDefaults(configs_.Current(), viewGroups_.Tables().Tree(configs_.CurrentMode()));
    view->SetDisplayCategory(1);
    shell::SettingsRecord& b = context_.records.settings;
    b.presMode = 0;  // S-52 symbols
    // North up, before the scale is measured across the chart.
    if (context_.orientation) context_.orientation->Change(0);
    // At least six miles across the shorter side of the chart.
    const chart::view::ClientRect area = view->ScreenArea();
    const int w = area.right - area.left, h = area.bottom - area.top;
    GeoPoint p1{}, p2{};
    double extent = 0;
    const bool wide = w > h;
    if (view->ToGeo(wide ? w / 2 : 0, wide ? 0 : h / 2, &p1) && view->ToGeo(wide ? w / 2 : w, wide ? h : h / 2, &p2))
        InvPosComputation(p1, p2, &extent, nullptr);
    view->SetScale(display::DefaultsScale(view->Scale(), extent), 0);
    b.boatOff = 5;
    b.boatSens = 5;
    b.safeFwd = 9;
    b.boatVector = 5;
    b.aisActive = 4;
    b.aisRange = 2;
    b.shipoutline = 0;
    settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    f.mainWindow.agnd_highlight = -1;
    f.mainWindow.route_highlight = -1;
    f.mainWindow.warning_navhazards = false;
    f.mainWindow.warning_repeat_60s = true;
    f.targets.targets_show_relcrs = false;
    f.targets.targets_show_aton = true;
    f.targets.targets_show_sart = true;
    f.sensors.show_ass_tgt_as_ais = true;
    noticeStates_.highlightsOff = false;
    noticeStates_.routeHighlightsOff = false;
    noticeStates_.relativeVectors = false;
    view->Dangers().SetHighlightMasks(-1, -1);
    view->EndUpdate(false);
    if (context_.windows)
        if (auto* dialog =
                context_.windows->Find<display::ui::TDngHighlightDlg>(mainwindow::windowname::kDangerHighlights))
            dialog->SetMasks({-1, -1});
    configs_.changed = true;
    configs_.applyCountdown = 1;
    if (window_) window_->Overlay().update();
}

std::vector<display::UserSettingKey> ProgramDisplay::UserSettingKeys() {
    using display::UserSettingType;
    shell::SettingsRecord& b = context_.records.settings;
    settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    std::vector<display::UserSettingKey> keys;
    // The settings record is packed, so a field may sit off its alignment: it
    // is reached through its address and copied bytewise, never bound to a
    // reference.
    auto add = [&keys](const char* section, const char* key, UserSettingType type, auto* field) {
        using Field = std::remove_pointer_t<decltype(field)>;
        keys.push_back({section, key, type,
                        [field] {
                            Field value;
                            std::memcpy(&value, field, sizeof value);
                            return static_cast<double>(value);
                        },
                        [field](double v) {
                            const Field value = static_cast<Field>(v);
                            std::memcpy(field, &value, sizeof value);
                        }});
    };
    const auto B = UserSettingType::Bool, I = UserSettingType::Int, D = UserSettingType::Double;
    // A tool button's down state, kept in its setting: saved as the button
    // shows it, and a loaded state sets the button (its twin follows). A target
    // button that changes runs its command (the targets follow); Track and
    // Symbol are only set, since their clicks open their windows.
    auto button = [this, &keys](const char* key, const char* name, uint8_t* field, bool runsCommand) {
        keys.push_back({"DtaExtras", key, UserSettingType::Bool,
                        [this, name, field] {
                            if (window_)
                                if (auto* b = shell::NamedChild<QAbstractButton*>(*window_, name))
                                    *field = b->isChecked();
                            return static_cast<double>(*field);
                        },
                        [this, name, field, runsCommand](double v) {
                            const bool down = v != 0;
                            *field = down;
                            if (!window_) return;
                            auto* b = shell::NamedChild<QAbstractButton*>(*window_, name);
                            if (!b || !b->isCheckable() || b->isChecked() == down) return;
                            if (runsCommand)
                                b->click();
                            else
                                b->setChecked(down);  // the twin follows
                        }});
    };
    // In the order of the file's table.
    add("ShipData", "ais_active", I, &b.aisActive);
    add("ShipData", "language", I, &b.language);
    add("MenuSetup", "hints", B, &b.hints);
    add("MenuSetup", "user_res", I, &b.userRes);
    add("MenuSetup", "boat_off", I, &b.boatOff);
    add("MenuSetup", "boat_sens", I, &b.boatSens);
    add("MenuSetup", "boat_vector", I, &b.boatVector);
    add("MenuSetup", "shipsign", B, &b.shipsign);
    add("MenuSetup", "shipoutline", B, &b.shipoutline);
    add("MenuSetup", "curved_vector", B, &b.curvedVector);
    add("MenuSetup", "ais_range", I, &b.aisRange);
    add("MenuSetup", "ais_track", I, &b.aisTrack);
    add("MenuSetup", "ais_lost", I, &b.aisLost);
    add("MenuSetup", "ais_hideB", B, &b.aisHideB);
    add("MenuSetup", "targets_show_aton", B, &f.targets.targets_show_aton);
    add("MenuSetup", "targets_show_sart", B, &f.targets.targets_show_sart);
    add("MenuSetup", "targets_show_sarair", B, &f.targets.targets_show_sarair);
    add("MenuSetup", "targets_show_name", B, &f.targets.targets_show_name);
    add("MenuSetup", "targets_show_relcrs", B, &f.targets.targets_show_relcrs);
    add("MenuSetup", "targets_cpa_pos_all", B, &f.targets.targets_cpa_pos_all);
    add("MenuSetup", "ais_show_cpa", B, &b.aisShowCpa);
    add("MenuSetup", "rt_activate", B, &b.rtActivate);
    add("MenuSetup", "safe_fwd", I, &b.safeFwd);
    add("MenuSetup", "safe_sector", I, &b.safeSector);
    add("MenuSetup", "auto_safe_haz", I, &b.autoSafeHaz);
    add("MenuSetup", "agnd_highlight", I, &f.mainWindow.agnd_highlight);
    add("MenuSetup", "route_highlight", I, &f.mainWindow.route_highlight);
    add("MenuSetup", "route_highlight_always", B, &routeHighlightAlways_);
    add("MenuSetup", "alarm_wp", B, &b.alarmWp);
    add("MenuSetup", "ag_world", B, &b.agWorld);
    add("MenuSetup", "wheel_zoom", B, &b.wheelZoom);
    add("MenuSetup", "warning_special", B, &f.mainWindow.warning_special);
    add("MenuSetup", "warning_navhazards", B, &f.mainWindow.warning_navhazards);
    add("MenuSetup", "warning_repeat_60s", B, &f.mainWindow.warning_repeat_60s);
    add("Dialogs", "obj_sel_fixed", B, &b.objSelFixed);
    add("Dialogs", "obj_show_date", B, &b.objShowDate);
    add("Dialogs", "symb_show", B, &b.symbShow);
    add("Dialogs", "line_show", B, &b.lineShow);
    add("Dialogs", "obj_sel_color", I, &b.objSelColor);
    add("Dialogs", "ship_pos2_show", B, &b.shipPos2Show);
    add("Dialogs", "wp_eta_curr", B, &b.wpEtaCurr);
    add("Dialogs", "pres_mode", I, &b.presMode);
    add("Setup", "info_lane", B, &b.infoLane);
    add("Setup", "track_select_last_num_days", D, &f.program.trackSelectDays);
    add("Setup", "show_ass_tgt_as_ais", B, &f.sensors.show_ass_tgt_as_ais);
    add("Options", "show_all_routes_edit", B, &f.mainWindow.show_all_routes_edit);
    add("Options", "show_all_routes_select", B, &f.mainWindow.show_all_routes_select);
    add("DtaExtras", "trk_sel_fixed", B, &b.trkSelFixed);
    add("DtaExtras", "trk_show_namedate", B, &b.trkShowNamedate);
    add("DtaExtras", "trk_show_mark", B, &b.trkShowMark);
    add("DtaExtras", "trk_show_visible2", B, &b.trkShowVisible2);
    add("DtaExtras", "trk_show_long2", B, &b.trkShowLong2);
    add("DtaExtras", "trk_show_mark2", B, &b.trkShowMark2);
    add("DtaExtras", "track2route", B, &b.track2route);
    add("DtaExtras", "trk_show_timestep", I, &b.trkShowTimestep);
    add("DtaExtras", "trk_show_timestep2", I, &b.trkShowTimestep2);
    add("DtaExtras", "t2r_ud", I, &b.t2rUd);
    add("DtaExtras", "nt_all", B, &b.ntAll);
    add("DtaExtras", "nt_66", B, &b.nt66);
    add("DtaExtras", "nt_sel_type", I, &b.ntSelType);
    button("track_btn_down", "TrackBtn", &b.trackBtnDown, false);
    button("symb_btn_down", "SymbolBtn", &b.symbBtnDown, false);
    button("ais_btn_down", "AisBtn", &b.aisBtnDown, true);
    button("arpa1_btn_down", "Arpa1Btn", &b.arpa1BtnDown, true);
    button("arpa2_btn_down", "Arpa2Btn", &b.arpa2BtnDown, true);
    add("DtaExtras", "F1_sel", I, &b.f1Sel);
    add("DtaExtras", "F2_sel", I, &b.f2Sel);
    // "dispmode": the chart orientation as the lists show it (the block's
    // field of that name); a loaded one turns the chart.
    keys.push_back({"DtaExtras", "dispmode", I,
                    [this] { return static_cast<double>(context_.orientation ? context_.orientation->Item() : 0); },
                    [this](double v) {
                        const int item = std::isfinite(v) && std::fabs(v) < 100 ? static_cast<int>(v) : 0;
                        if (context_.orientation) context_.orientation->Change(item);
                    }});
    return keys;
}

bool ProgramDisplay::SaveUserSettings(const std::filesystem::path& file, std::string* error) {
    return display::SaveUserSettings(file, configs_.Current(), viewGroups_.Tables().Tree(configs_.CurrentMode()),
                                     UserSettingKeys(), error);
}

bool ProgramDisplay::LoadUserSettings(const std::filesystem::path& file, std::string* error) {
    if (!display::LoadUserSettings(file, configs_.Current(), viewGroups_.Tables().Tree(configs_.CurrentMode()),
                                   UserSettingKeys(), error))
        return false;
    UpdateHighlightNotices();
    if (context_.windows)
        if (auto* dialog =
                context_.windows->Find<display::ui::TDngHighlightDlg>(mainwindow::windowname::kDangerHighlights)) {
            const settingsfile::SettingsFileValues& f = context_.records.settingsFile;
            dialog->SetMasks({f.mainWindow.route_highlight, f.mainWindow.agnd_highlight});
        }
    configs_.changed = true;
    configs_.applyCountdown = 1;
    return true;
}

}  // namespace pelvo3
