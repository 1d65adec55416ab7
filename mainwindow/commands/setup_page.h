#pragma once

// The "Setup" settings page: the ship's draught (which may raise the safety
// contour), the chart sets in use ("World" and "Professional+" exclude each
// other), the alarm volume, the setup menu that opens the chart and report
// windows, the sensor status button and the scroll-wheel and hint switches.
// The page wires its controls (named as the program names them) to the
// plain logic of ship_settings.h and hands each change to the program.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/commands/ship_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

struct SetupPageValues {
    int draughtDm = 0;
    int safetyContour = 0;  // metres; raised by a deeper draught
    std::vector<std::string> chartSets;
    std::vector<bool> chartSetOn;
    int alarmPosition = 0;  // 0..4
    bool wheelZoom = false, hints = false;
    bool operator==(const SetupPageValues&) const = default;
};

enum class SetupChoice { kDraught, kChartSets, kAlarmVolume, kSwitches };

// The setup menu's entries after its title, in order.
enum class SetupMenuEntry { kChartCatalogue = 1, kLoadCharts, kManualUpdates, kChartUpdates, kEncStatus, kInt1, kRadar };

class SetupPage : public QWidget {
public:
    explicit SetupPage(QWidget* parent = nullptr);

    void Show(const SetupPageValues& values);
    const SetupPageValues& Values() const { return values_; }
    shipsettings::DraughtLimits limits;
    bool contourFollowsChart = false;
    std::function<void(const SetupPageValues&, SetupChoice)> changed;
    std::function<void(SetupMenuEntry)> setupMenu;
    std::function<void(bool down)> sensorStatus;  // "Nmea input status"

private:
    void DraughtEntered(int position);
    void ChartSetClicked(int row);
    void Edited(SetupChoice choice);

    SetupPageValues values_;
    bool showing_ = false;
    QSpinBox* draught_ = nullptr;
    QLineEdit* draughtText_ = nullptr;
    QListWidget* chartSets_ = nullptr;
    QSlider* volume_ = nullptr;
    QComboBox* menu_ = nullptr;
    QPushButton* nmea_ = nullptr;
    QCheckBox *wheel_ = nullptr, *hints_ = nullptr;
};
