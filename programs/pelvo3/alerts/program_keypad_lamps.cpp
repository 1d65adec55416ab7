#include "programs/pelvo3/alerts/program_keypad_lamps.h"

#include <QApplication>
#include <QWidget>

#include <cstring>

#include "alerts/alarm_manager.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/globals.h"

namespace pelvo3 {

namespace {

// Bit 0x400 of a keypad's status: it is busy and takes no lamps.
constexpr int kKeypadBusy = 0x400;

// The entry fields the keypads type into, by the dialog that holds them.
struct EntryField {
    const char* dialog;
    const char* field;
};
constexpr EntryField kEntryFields[] = {{"PositionDlg", "edLat"}, {"PositionDlg", "edLon"}, {"WpDlg", "Grid"},
                                       {"DlgFileEdit", "Memo"},  {"AisDbDlg", "edMmsi"},   {"AisDbDlg", "edImo"}};

// The dialog's name with or without the class letter in front.
bool NamedLike(const QWidget* w, const char* dialog) {
    const QString name = w->objectName();
    return name == QLatin1String(dialog) || (name.startsWith('T') && name.mid(1) == QLatin1String(dialog));
}

bool EntryFieldHasFocus() {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    for (const EntryField& f : kEntryFields) {
        if (focus->objectName() != QLatin1String(f.field)) continue;
        for (const QWidget* w = focus->parentWidget(); w; w = w->parentWidget())
            if (NamedLike(w, f.dialog)) return true;
    }
    return false;
}

}  // namespace

cycles::KeypadLampState ProgramKeypadLamps::StateNow(int32_t noticeState) const {
    mainwindow::Controls& c = window_.WindowControls();
    cycles::KeypadLampState s;
    // Lit while the mark's bearing runs, after the button's take-back time too.
    const EventMark* mark = context_.services.eventMark;
    s.eventMark = mark && mark->EventMarkActive();
    s.dayScheme = shell::colourScheme == 0;
    s.standardDisplay = c.IsChecked("StdBtn");
    const QWidget* objects = context_.windows ? context_.windows->Find(mainwindow::windowname::kRouteList) : nullptr;
    s.userObjectsShown = objects && objects->isVisible();
    s.queryDown = c.IsChecked("QueryBtn");
    s.entryFocus = EntryFieldHasFocus();
    s.targetsDown = c.IsChecked("AisBtn") || c.IsChecked("Arpa1Btn") || c.IsChecked("Arpa2Btn");
    s.bearingDown = c.IsChecked("BearingBtn");
    s.noticeState = noticeState;
    if (alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr) {
        int alarms = 0, warnings = 0, cautions = 0;
        manager->CountAlerts(&alarms, &warnings, &cautions);
        s.alarmCount = alarms;
    }
    return s;
}

std::array<cycles::KeypadPad, 2> ProgramKeypadLamps::Pads() const {
    const panels::PanelLibraries& panels = context_.sensors.panels;
    std::array<cycles::KeypadPad, 2> pads;
    for (int pad = 1; pad <= 2; ++pad) {
        cycles::KeypadPad& p = pads[static_cast<std::size_t>(pad - 1)];
        p.present = panels.hasKeypad(pad);
        p.busy = p.present && (panels.KeypadStatus(pad) & kKeypadBusy) != 0;
    }
    return pads;
}

void ProgramKeypadLamps::Send(int pad, uint32_t word) const {
    if (send) {
        send(pad, word);
        return;
    }
    context_.sensors.panels.KeypadPutLeds(pad, static_cast<int>(word));
}

void ProgramKeypadLamps::Tick(int32_t noticeState) {
    const auto pads = Pads();
    if (!pads[0].present && !pads[1].present) return;
    lamps_.Step(StateNow(noticeState), pads, [this](int pad, uint32_t word) { Send(pad, word); });
}

void ProgramKeypadLamps::SwitchOff() {
    lamps_.SwitchOff(Pads(), [this](int pad, uint32_t word) { Send(pad, word); });
}

}  // namespace pelvo3
