#pragma once

// The cursor readout beside the chart: the cursor's latitude and longitude,
// its bearing and range from the own ship with the ETA and the CPA of the
// own ship against it, and, while the bearing tool is on, the EBL bearing and
// VRM range from the tool's origin. A group of labels in the main window's
// right-hand panel, refreshed on every mouse move over the chart and every
// main cycle (the own ship moves). The texts are routemonitor's.

#include <QPoint>
#include <QPointer>

#include <functional>

#include "platform/geodesy/geodesy.h"

#include "routemonitor/readouts.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QLabel;
class QToolButton;
class QWidget;
namespace mainwindow::eblvrm {
struct ReadoutUnits;
}  // namespace mainwindow::eblvrm

namespace pelvo3 {

struct ProgramContext;

class OverlayReadouts : public shell::HookOwner {
public:
    explicit OverlayReadouts(ProgramContext& context) : context_(context) {}

    // Builds the group into the right-hand panel. Once.
    void Attach(mainwindow::MainWindow& window);
    // The mouse moved over the chart to (x, y): also the route readout
    // (course and distance from the last point placed) while it shows.
    void CursorAt(int x, int y);
    // The own ship or the bearing tool changed: the last cursor point again.
    void Refresh();
    const routemonitor::ReadoutTexts& Texts() const { return texts_; }
    // Where the own ship is drawn; without it the fix itself.
    PELVO_HOOK_SLOT(ownShipAt, bool(GeoPoint*));

private:
    ProgramContext& context_;
    QWidget* group_ = nullptr;
    QWidget* eblRow_ = nullptr;
    QLabel *lat_ = nullptr, *lon_ = nullptr, *bearing_ = nullptr, *range_ = nullptr;
    QToolButton* unit_ = nullptr;
    QLabel *eta_ = nullptr, *cpa_ = nullptr, *tcpa_ = nullptr;
    QLabel *ebl_ = nullptr, *vrm_ = nullptr;
    QToolButton *vrmUnit_ = nullptr, *routeUnit_ = nullptr;
    QWidget *cpaRow_ = nullptr, *routeRow_ = nullptr;
    QLabel *routeCourse_ = nullptr, *routeRange_ = nullptr;
    // The window's readout units (its unit and true/relative buttons).
    const mainwindow::eblvrm::ReadoutUnits* units_ = nullptr;
    routemonitor::CursorLongitudeShift lonShift_;
    QPoint cursor_{-1, -1};
    routemonitor::ReadoutTexts texts_;
    // The bearing read-out's other forms (the glance, the typed EBL and VRM).
    QPointer<QWidget> glanceForm_, typedForm_;
};

}  // namespace pelvo3
