#pragma once

// The chart orientation of the running program: the orientation lists
// `DispMode` (top tool bar) and `DispMode2` (side tool bar), the command
// "DispModeChange" that every caller reaches (the lists, the function key,
// the defaults), and the head-up chart turned with the ship's heading at
// each own-ship update while the chart follows the ship. A course or head
// up chosen (or kept from the last run) before its heading or course has come
// is drawn north up with a notice on the chart, and turns as soon as the
// reference comes. Main thread only.

#include <QObject>
#include <QPointer>

#include <functional>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_chart_orientation.h"
#include "platform/geodesy/geodesy.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QComboBox;
namespace chart::view {
class MapView;
}

namespace pelvo3 {

struct ProgramContext;

// The rotation of the chart picture on screen, degrees: screen points
// (ToScreen) come from that picture, so whatever is drawn over it at such
// points turns by this, not by a rotation asked for and not yet drawn.
double DrawnRotation(const chart::view::MapView& view);

class ProgramOrientation : public QObject, public shell::HookOwner, public ChartOrientation {
public:
    explicit ProgramOrientation(ProgramContext& context);
    ~ProgramOrientation() override;
    ProgramOrientation(const ProgramOrientation&) = delete;
    ProgramOrientation& operator=(const ProgramOrientation&) = delete;

    // Puts the lists on the tool bars (where the window has none) and
    // registers the command; enters itself in the context.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    // The orientation command: both lists show `item`, the chart turns to it.
    void Change(int item) override;
    int Item() const override { return item_; }
    // The orientation the settings block kept from the last run (the initial state at start).
    void RestoreStored() override;
    // The list of the tool bar in use takes the focus and opens (the key '2').
    void OpenList() override;
    // The display keeps the heading up (the follow step places the ship ahead).
    bool HeadUp() const;
    // One own-ship update (heading: the heading, or the course without one),
    // before the chart follows the ship: a head-up chart turns with the
    // heading while Auto is down, once it is a step off.
    void OwnShipUpdate(float heading, bool autoDown) override;

    // Once a second: an item whose reference came or went is applied again.
    void Refresh();
    // The item chosen is drawn as it asks (north up otherwise).
    bool Served() const { return served_; }

    // Asks the main cycle to apply the zoom step again (the radar range).
    PELVO_HOOK_SLOT(requestAutoZoom, void());

private:
    QComboBox* MakeList(const char* name, QWidget* bar, const char* after);
    void ShowItem(int item);
    bool HeadingKnown() const;
    bool CourseKnown() const;
    void ShowNotServed(const std::string& text);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    QPointer<mainwindow::MainWindow> window_;
    QPointer<QComboBox> list_, list2_;
    int item_ = 0;
    float heading_ = 0;
    // The last own-ship update showed a heading or a course that had come
    // (not the placeholder of a ship without either).
    bool referenceShown_ = false;
    bool served_ = true;
};

}  // namespace pelvo3
