#pragma once

// The "Setup" settings page: the ship's draught (which may raise the safety
// contour), the chart sets in use ("World" and "Professional+" exclude each
// other), the alarm volume, the setup menu that opens the chart and report
// windows, the sensor status button, the scroll-wheel and hint switches and
// the three alert switches.
// The page wires its controls (named as the program names them) to the
// plain logic of ship_settings.h and hands each change to the program.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/commands/ship_settings.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

namespace mainwindow {

struct SetupPageValues {
    int draughtDm = 0;
    int safetyContour = 0;  // metres; raised by a deeper draught
    std::vector<std::string> chartSets;
    std::vector<bool> chartSetOn;
    int alarmPosition = 0;  // 0..4
    bool wheelZoom = false, hints = false;
    // Alerts: the special-conditions areas and the navigational hazards as
    // warnings (else cautions), and warnings repeated after 60 s.
    bool warnSpecialAreas = true, warnNavHazards = false, warnRepeat60s = true;
    bool operator==(const SetupPageValues&) const = default;
};

enum class SetupChoice { kDraught, kChartSets, kAlarmVolume, kSwitches, kAlertWarnings };

// The setup menu's entries after its title, in order.
enum class SetupMenuEntry { kChartCatalogue = 1, kLoadCharts, kManualUpdates, kChartUpdates, kEncStatus, kInt1, kRadar };
// The auxiliary menu's entries after its title, in order; the function keys
// are offered only in service mode with a hardware panel in use.
enum class AuxMenuEntry { kReloadMonitor = 1, kStatusBit0, kStatusBit1, kExportDbStatus, kFunctionKeys };

class SetupPage : public QWidget, public shell::HookOwner {
public:
    explicit SetupPage(QWidget* parent = nullptr);

    void Show(const SetupPageValues& values);
    const SetupPageValues& Values() const { return values_; }
    shipsettings::DraughtLimits limits;
    bool contourFollowsChart = false;
    PELVO_HOOK_SLOT(changed, void(const SetupPageValues&, SetupChoice));
    PELVO_HOOK_SLOT(setupMenu, void(SetupMenuEntry));
    PELVO_HOOK_SLOT(sensorStatus, void(bool down));  // "Nmea input status"
    PELVO_HOOK_SLOT(auxMenu, void(AuxMenuEntry));
    PELVO_HOOK_SLOT(positionOffset, void(bool down));  // "Nav. position offset"
    // The button follows the panel when something else shows or hides it.
    void SetPositionOffsetDown(bool down);
    void OfferFunctionKeys(bool offered);
    // The ship's zone in steps of 10 minutes (-71..71): the up-down asks
    // for a new zone, the read-only edit shows the zone in force.
    PELVO_HOOK_SLOT(timeZoneChanged, void(int steps));
    void ShowTimeZone(int steps, const std::string& text);

private:
    void DraughtEntered(int position);
    void ChartSetClicked(int row);
    void Edited(SetupChoice choice);

    SetupPageValues values_;
    bool showing_ = false;
    QSpinBox* draught_ = nullptr;
    QLineEdit* draughtText_ = nullptr;
    QSpinBox* zone_ = nullptr;
    QLineEdit* zoneText_ = nullptr;
    QListWidget* chartSets_ = nullptr;
    QSlider* volume_ = nullptr;
    QComboBox* menu_ = nullptr;
    QComboBox* aux_ = nullptr;
    QPushButton* nmea_ = nullptr;
    QPushButton* offset_ = nullptr;
    QCheckBox *wheel_ = nullptr, *hints_ = nullptr;
    QCheckBox *specialAreas_ = nullptr, *navHazards_ = nullptr, *repeat60s_ = nullptr;
};

}  // namespace mainwindow
