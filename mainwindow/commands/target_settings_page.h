#pragma once

// The "Boat/TGT" settings page: the AIS range, active range, past track,
// lost-target range and CPA marks, the target filters and labels, and the
// own-ship symbol options. The page wires its controls (named as the
// program names them) to the tables of target_settings.h and hands each
// change to the program, which stores it and acts on the target table.

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace mainwindow {

// What the page shows: list indexes, switches and track-bar positions.
struct TargetPageValues {
    int aisRange = 8;   // index into the AIS range table
    int aisActive = 8;  // index into the active range table
    int aisTrack = 0;   // index into the past-track table
    int aisLost = 0;    // index into the lost-target range table
    int cpaPos = 0;     // "Manual", "Dangers", "All active"
    bool hideClassB = false, showAtoN = true, showSart = true, showSarAir = true, targetNames = true;
    bool relativeCog = false, associatedAsAis = false;
    bool shipsign = false, shipOutline = false, curvedVector = false;
    int boatOff = 0, boatSens = 0;  // 0..10
    bool operator==(const TargetPageValues&) const = default;
};

// Which choice the mariner changed, so that the program does what that
// choice does beyond storing it.
enum class TargetChoice { kAisRange, kActiveRange, kPastTrack, kLostRange, kCpaMarks, kClassB, kRelativeCog, kOther };

class TargetSettingsPage : public QWidget, public shell::HookOwner {
public:
    explicit TargetSettingsPage(QWidget* parent = nullptr);

    void Show(const TargetPageValues& values);
    const TargetPageValues& Values() const { return values_; }
    PELVO_HOOK_SLOT(changed, void(const TargetPageValues&, TargetChoice));

private:
    void Edited(TargetChoice choice);

    TargetPageValues values_;
    bool showing_ = false;
    QComboBox *range_ = nullptr, *active_ = nullptr, *track_ = nullptr, *lost_ = nullptr, *cpa_ = nullptr;
    std::array<QCheckBox*, 10> checks_{};
    QLabel* classBMore_ = nullptr;
    QSlider *boatOff_ = nullptr, *boatSens_ = nullptr;
};

}  // namespace mainwindow
