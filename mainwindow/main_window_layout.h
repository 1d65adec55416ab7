#pragma once

// The main window's panel layout on its controls: reads each control the
// layout knows (the window's own panels, the panels over the chart and the
// program's dialogs) by name, runs the layout and moves what it placed. A
// dialog or panel that shows or hides, and a resize of the window, ask for
// a new layout, run once when the events are done. The anchors other parts
// read from it: the window centre for message boxes, where the conning
// display and the calculator go, and the chart area. Main thread only.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <map>
#include <string>
#include <functional>
#include <string_view>

#include "mainwindow/panel_layout.h"
#include "shell/common/hook_slots.h"

class QMainWindow;

namespace mainwindow {

class WindowRegistry;

class MainWindowLayout : public QObject, public shell::HookOwner {
public:
    MainWindowLayout(QMainWindow& window, WindowRegistry& windows);
    ~MainWindowLayout() override;

    // What the controls do not say. Without it the layout does nothing (the
    // main timers do not run).
    PELVO_HOOK_SLOT(input, panellayout::LayoutInput());
    // After every layout that ran: the centre and the chart area for the companions.
    PELVO_HOOK_SLOT(laidOut, void(const panellayout::LayoutResult&));

    // Lays the panels out now; false when the main timers do not run yet.
    bool LayoutPanels();
    // Lays them out once the events now waiting are done.
    void Request();

    const panellayout::LayoutResult& Last() const { return last_; }
    // Where a message box's pointer goes: 25 pixels left of and 60 below the
    // window centre of the last layout (the window's middle before one ran).
    QPoint MessageAnchor() const;
    // The chart area of the last layout, in screen coordinates.
    QRect ChartAreaOnScreen() const;

    // The control a layout name stands for: a dialog of the registry, a
    // control of the window or a top-level window, by the name or the
    // name the program gives it; null when there is none.
    QWidget* Control(std::string_view name) const;

private:
    using ControlMap = std::map<std::string, QPointer<QWidget>, std::less<>>;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Measure(panellayout::PanelLayout& layout, ControlMap& controls) const;
    void Apply(const panellayout::PanelLayout& layout, const panellayout::LayoutResult& result,
               const ControlMap& controls);

    QMainWindow& window_;
    WindowRegistry& windows_;
    panellayout::LayoutResult last_;
    bool pending_ = false;
    bool applying_ = false;
};

}  // namespace mainwindow
