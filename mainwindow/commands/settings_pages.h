#pragma once

// Two of the main window's settings pages as one tab window: "Data" (copy
// the mariner's objects out, in, to a peer station, or delete them) and
// "Safety" (safety contour and depth, look-ahead, sector, vector, wheel-over,
// standby). The pages only wire their controls (named as the program names
// them) to the plain logic of data_transfer.h and safety_settings.h and hand
// what the mariner chose to the program through the callbacks.

#include <QDate>
#include <QTabWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "mainwindow/commands/data_transfer.h"
#include "mainwindow/commands/safety_settings.h"
#include "mainwindow/commands/typed_number.h"
#include "shell/common/hook_slots.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace mainwindow {

// What Execute asks of the program.
struct DataRequest {
    int function = datatransfer::kCopyIn;
    int station = 0;  // for a transfer: 0 the second station, 1 the third
    std::array<bool, 4> kinds{};  // routes, tracks, symbols, lines
    int selectionMask = 1;
    int64_t copyFromDays = 0;  // days since 1970 of the "from" date
    bool oldFormat = false;
};

// The safety values the page shows and the program keeps.
struct SafetyValues {
    int safetyContour = 10;
    int safetyDepth = 10;
    int lookAheadIndex = 8;
    int sectorIndex = 5;
    int boatVectorIndex = 5;
    int wheelOver = -1;  // hundredths of a NM, -1 off
    int wheelOverMaximum = 100;  // what a fitted track control allows
    bool checkNonEnc = false, autoDangers = false, waypointAlarm = false, autoActivate = false;
    bool standby = false;
    int harbourContour = 5;
};

class SettingsPages : public QTabWidget, public shell::HookOwner {
public:
    explicit SettingsPages(QWidget* parent = nullptr);

    // Data page.
    void SetStations(const datatransfer::StationNames& stations);
    // The tools that open the kinds of object for "Display selection".
    PELVO_HOOK_SLOT(tools, datatransfer::PanelInput());
    PELVO_HOOK_SLOT(execute, void(const DataRequest&));
    int Function() const { return function_; }
    // The date from which objects are copied; a date the mariner picks is
    // reported, one set here is not.
    void ShowCopyFrom(const QDate& date);
    QDate CopyFrom() const;
    PELVO_HOOK_SLOT(copyFromChanged, void(const QDate&));
    // The kinds and selections offered again: after a click on the page, or
    // when a tool that opens a kind was switched.
    void RefreshDataOptions();

    // Safety page.
    void ShowSafety(const SafetyValues& values);
    const SafetyValues& Safety() const { return safety_; }
    int draughtDm = 0;
    int minimumSafetyDepth = 0;
    PELVO_HOOK_SLOT(safetyChanged, void(const SafetyValues&));
    // While the autopilot steers the track and takes its own wheel-over, the
    // mariner's wheel-over is greyed and nothing typed there is taken.
    void LockWheelOver(bool locked);
    bool WheelOverLocked() const { return wheelOverLocked_; }

private:
    QWidget* BuildDataPage();
    QWidget* BuildSafetyPage();
    void FunctionClicked(int index);
    void ExecuteClicked();
    void ContourEntered(int value);
    void SafetyEdited();

    int function_ = datatransfer::kCopyIn;
    QGroupBox* functions_ = nullptr;
    QVBoxLayout* functionRows_ = nullptr;
    QButtonGroup* functionGroup_ = nullptr;
    QListWidget* kinds_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* shown_ = nullptr;
    QCheckBox* area_ = nullptr;
    QDateEdit* copyFrom_ = nullptr;
    QCheckBox* oldFormat_ = nullptr;

    SafetyValues safety_;
    bool showing_ = false;
    commands::EditHoldOff holdOff_;
    QLineEdit* typing_ = nullptr;  // the numeric edit last typed into
    QTimer* refreshEdits_ = nullptr;
    QSpinBox* contour_ = nullptr;
    QSpinBox* depth_ = nullptr;
    QLineEdit* contourText_ = nullptr;
    QLineEdit* depthText_ = nullptr;
    QComboBox* lookAhead_ = nullptr;
    QComboBox* sector_ = nullptr;
    QComboBox* vector_ = nullptr;
    QSpinBox* wheelOver_ = nullptr;
    QLineEdit* wheelOverText_ = nullptr;
    bool wheelOverLocked_ = false;
    QLabel* wheelOverLimit_ = nullptr;  // "at most ..." after a distance above the maximum
    QCheckBox* standby_ = nullptr;
    std::array<QCheckBox*, 4> checks_{};
};

}  // namespace mainwindow
