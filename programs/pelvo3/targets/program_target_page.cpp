#include "programs/pelvo3/targets/program_target_page.h"

#include <algorithm>
#include <vector>

#include "alerts/alarm_manager.h"
#include "mainwindow/commands/target_settings.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/target_types.h"

namespace pelvo3 {

namespace {

// The information alerts that tell targets are hidden by the filters.
constexpr int32_t kTargetNoticeKey = 1;
constexpr int32_t kSleepingTargetsHiddenCode = 1028;
constexpr int32_t kClassBHiddenCode = 1029;

void TargetNotice(ProgramContext& context, int32_t code, const std::optional<std::string>& text) {
    alerts::AlarmManager* manager = context.alerts ? context.alerts->manager() : nullptr;
    if (!manager) return;
    if (text)
        manager->RaiseAlert(kTargetNoticeKey, code, *text);
    else
        manager->ClearAlert(kTargetNoticeKey, code);
}

// The target table as the range rules see it, and back.
std::vector<mainwindow::targetsettings::TargetSlot> TargetTable(const ProgramContext& context) {
    const auto& own = context.records.ownShip.ownPosition;
    std::vector<mainwindow::targetsettings::TargetSlot> table(context.records.targets.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const shell::Arpa_typ& t = context.records.targets[i];
        mainwindow::targetsettings::TargetSlot& s = table[i];
        s.inUse = t.slotInUse != -1;
        s.kind = t.kind;
        s.heading = t.ais.heading;
        s.distance = t.range;
        s.active = t.active != 0;
        s.manuallyActivated = t.activeLocked != 0;
        s.reportAge = t.ageSeconds;
        if (s.inUse) {
            double distance = 0, bearing = 0;
            RL_InvPosComputation(GeoPoint{own.lon, own.lat}, GeoPoint{t.lon, t.lat}, &distance, &bearing);
            s.rhumbDistance = distance;
        }
    }
    return table;
}

void WriteTargetTable(ProgramContext& context, const std::vector<mainwindow::targetsettings::TargetSlot>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        shell::Arpa_typ& t = context.records.targets[i];
        t.active = table[i].active ? 1 : 0;
        t.ageSeconds = table[i].reportAge;
    }
}

}  // namespace

mainwindow::TargetPageValues TargetPageFromSettings(const ProgramContext& context) {
    const shell::SettingsRecord& b = context.records.settings;
    const settingsfile::SettingsFileValues& f = context.records.settingsFile;
    mainwindow::TargetPageValues v;
    v.aisRange = b.aisRange;
    v.aisActive = b.aisActive;
    v.aisTrack = b.aisTrack;
    v.aisLost = b.aisLost;
    v.cpaPos = b.aisShowCpa == 0 ? 0 : f.targets.targets_cpa_pos_all ? 2 : 1;
    v.hideClassB = b.aisHideB != 0;
    v.showAtoN = f.targets.targets_show_aton;
    v.showSart = f.targets.targets_show_sart;
    v.showSarAir = f.targets.targets_show_sarair;
    v.targetNames = f.targets.targets_show_name;
    v.relativeCog = f.targets.targets_show_relcrs;
    v.associatedAsAis = f.sensors.show_ass_tgt_as_ais;
    v.shipsign = b.shipsign != 0;
    v.shipOutline = b.shipoutline != 0;
    v.curvedVector = b.curvedVector != 0;
    v.boatOff = b.boatOff;
    v.boatSens = b.boatSens;
    return v;
}

void ApplyTargetPage(ProgramContext& context, const mainwindow::TargetPageValues& v, mainwindow::TargetChoice choice) {
    shell::SettingsRecord& b = context.records.settings;
    settingsfile::SettingsFileValues& f = context.records.settingsFile;
    b.aisRange = static_cast<int16_t>(v.aisRange);
    b.aisRangeNm = static_cast<int16_t>(mainwindow::targetsettings::AisRangeAt(v.aisRange));
    b.aisActive = static_cast<int16_t>(v.aisActive);
    f.targets.activeAisRangeNm = mainwindow::targetsettings::ActiveRangeAt(v.aisActive);
    // Sleeping class B targets are hidden beyond the active range.
    shell::classBRange = static_cast<float>(f.targets.activeAisRangeNm);
    const mainwindow::targetsettings::PastTrack track = mainwindow::targetsettings::PastTrackAt(v.aisTrack);
    b.aisTrack = static_cast<int16_t>(v.aisTrack);
    b.aisTrackDel = static_cast<int16_t>(track.skip);
    b.aisLost = static_cast<int16_t>(v.aisLost);
    b.aisLostTime = static_cast<int16_t>(mainwindow::targetsettings::LostRangeAt(v.aisLost));
    const mainwindow::targetsettings::CpaMarks marks = mainwindow::targetsettings::CpaMarksAt(v.cpaPos);
    b.aisShowCpa = marks.show ? 1 : 0;
    f.targets.targets_cpa_pos_all = marks.allActive;
    b.aisHideB = v.hideClassB ? 1 : 0;
    f.targets.targets_show_aton = v.showAtoN;
    f.targets.targets_show_sart = v.showSart;
    f.targets.targets_show_sarair = v.showSarAir;
    f.targets.targets_show_name = v.targetNames;
    f.targets.targets_show_relcrs = v.relativeCog;
    f.sensors.show_ass_tgt_as_ais = v.associatedAsAis;
    b.shipsign = v.shipsign ? 1 : 0;
    b.shipoutline = v.shipOutline ? 1 : 0;
    b.curvedVector = v.curvedVector ? 1 : 0;
    b.boatOff = v.boatOff;
    b.boatSens = v.boatSens;

    const double aisRange = b.aisRangeNm;
    const double activeRange = f.targets.activeAisRangeNm;
    const auto classB = mainwindow::targetsettings::ClassBHiddenNotice(v.hideClassB, shell::classBRange);
    switch (choice) {
        case mainwindow::TargetChoice::kAisRange:
        case mainwindow::TargetChoice::kActiveRange: {
            std::vector<mainwindow::targetsettings::TargetSlot> table = TargetTable(context);
            if (choice == mainwindow::TargetChoice::kAisRange) {
                TargetNotice(context, kSleepingTargetsHiddenCode,
                             mainwindow::targetsettings::SleepingTargetsNotice(static_cast<int>(aisRange)));
            } else {
                mainwindow::targetsettings::ApplyActiveRange(table, activeRange);
                if (v.hideClassB) TargetNotice(context, kClassBHiddenCode, classB);
            }
            mainwindow::targetsettings::HideSleepingBeyondRanges(table, aisRange, activeRange);
            WriteTargetTable(context, table);
            break;
        }
        case mainwindow::TargetChoice::kClassB: TargetNotice(context, kClassBHiddenCode, classB); break;
        default:
            break;
    }
}

void ApplyRestoredTargetSettings(ProgramContext& context) {
    shell::SettingsRecord& b = context.records.settings;
    settingsfile::SettingsFileValues& f = context.records.settingsFile;
    // A damaged or hand-edited index shows as the nearest list item, and
    // every value that follows from an item is the one that item shows.
    const auto item = [](int stored, std::size_t items) {
        return static_cast<int16_t>(std::clamp(stored, 0, static_cast<int>(items) - 1));
    };
    b.aisRange = item(b.aisRange, mainwindow::targetsettings::kAisRangeNm.size());
    b.aisRangeNm = static_cast<int16_t>(mainwindow::targetsettings::AisRangeAt(b.aisRange));
    b.aisActive = item(b.aisActive, mainwindow::targetsettings::kActiveRangeNm.size());
    f.targets.activeAisRangeNm = mainwindow::targetsettings::ActiveRangeAt(b.aisActive);
    shell::classBRange = static_cast<float>(f.targets.activeAisRangeNm);
    b.aisLost = item(b.aisLost, mainwindow::targetsettings::kLostRangeNm.size());
    b.aisLostTime = static_cast<int16_t>(mainwindow::targetsettings::LostRangeAt(b.aisLost));
    b.aisTrack = item(b.aisTrack, mainwindow::targetsettings::kPastTrackItems);
    b.aisTrackDel = static_cast<int16_t>(mainwindow::targetsettings::PastTrackAt(b.aisTrack).skip);

    // The notices of hidden targets stand from the start, as after a choice.
    const double aisRange = b.aisRangeNm;
    const double activeRange = f.targets.activeAisRangeNm;
    TargetNotice(context, kSleepingTargetsHiddenCode, mainwindow::targetsettings::SleepingTargetsNotice(b.aisRangeNm));
    TargetNotice(context, kClassBHiddenCode,
                 mainwindow::targetsettings::ClassBHiddenNotice(b.aisHideB != 0, shell::classBRange));
    std::vector<mainwindow::targetsettings::TargetSlot> table = TargetTable(context);
    if (mainwindow::targetsettings::HideSleepingBeyondRanges(table, aisRange, activeRange) > 0)
        WriteTargetTable(context, table);
}

}  // namespace pelvo3
