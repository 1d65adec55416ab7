#pragma once

// The search-and-rescue dialog: the pattern type, the start (own ship or
// chart centre), the first course, the leg length, the number of legs and
// the track spacing, the four search grids, and the buttons that store the
// pattern as a route or a line. It edits a SarPlanner; the chart shows the
// pattern while the dialog is up.

#include <QWidget>

#include <QColor>

#include <array>
#include <functional>

#include "routeplanning/search_pattern.h"
#include "shell/common/hook_slots.h"

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace routeplanning::ui {

class SarWindow : public QWidget, public shell::HookOwner {
public:
    explicit SarWindow(SarPlanner& planner, QWidget* parent = nullptr);

    // The controls from the planner (after it changed elsewhere).
    void ShowPlanner();

    // The pattern or the start changed: the chart's preview follows.
    PELVO_HOOK_SLOT(changed, void());
    // A grid's check box (1..4) clicked.
    PELVO_HOOK_SLOT(gridToggled, void(int set, bool on));
    // "Route" / "Line": the pattern stored as a route or a line.
    PELVO_HOOK_SLOT(makeRoute, void());
    PELVO_HOOK_SLOT(makeLine, void());
    // The dialog was closed (Cancel or the close box).
    PELVO_HOOK_SLOT(closed, void());

    QGroupBox* typeGroup() const { return rgType_; }
    QGroupBox* startGroup() const { return rgStart_; }
    QCheckBox* grid(int set) const { return set >= 1 && set <= 4 ? ckQrs_[set - 1] : nullptr; }

    // The six colour panels (pRed first) show the drawing colours 1..6 of
    // the scheme; the one pressed is the colour a stored line takes.
    void SetColours(const std::array<QColor, 6>& colours);
    QAbstractButton* colourPanel(int code) const { return code >= 1 && code <= 6 ? colourPanels_[code - 1] : nullptr; }

protected:
    void closeEvent(class QCloseEvent* event) override;
    void hideEvent(class QHideEvent* event) override;

private:
    void Read();

    SarPlanner& planner_;
    QGroupBox* rgType_;
    QGroupBox* rgStart_;
    QAbstractButton* types_[3];
    QAbstractButton* starts_[2];
    QDoubleSpinBox* course_;
    QDoubleSpinBox* distance_;
    QSpinBox* iterations_;
    QDoubleSpinBox* width_;
    QCheckBox* ckQrs_[4];
    QAbstractButton* colourPanels_[6];
    bool filling_ = false;
};

}  // namespace routeplanning::ui
