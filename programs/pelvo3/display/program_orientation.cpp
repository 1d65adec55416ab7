#include "programs/pelvo3/display/program_orientation.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QToolBar>

#include "chart/view/map_view.h"
#include "display/notice_manager.h"
#include "display/zoom_control.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/commands/chart_orientation.h"
#include "mainwindow/controls.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "shell/sensor_slots.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace orientation = mainwindow::orientation;

namespace {

// No radar reports its own orientation to this program: its items keep the
// angle they were chosen at.
constexpr char kRadarLetter = ' ';

void DispModeChangeCommand(ProgramContext& context, mainwindow::Controls& controls) {
    if (context.orientation) context.orientation->Change(controls.Has("DispMode") ? controls.Value("DispMode") : 0);
}

// The key '2': the list of the tool bar in use takes the focus and opens.
void FocusDispModeCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.orientation) context.orientation->OpenList();
}

}  // namespace

ProgramOrientation::ProgramOrientation(ProgramContext& context) : context_(context) {
    requestAutoZoom = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->RequestAutoZoom();
    };
    // North up, course up or head up; a head-up chart turns before it follows.
    steps_.Join(context_.steps.start, StartOrder::kOrientation, "orientation", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(context_.steps.stop, StopOrder::kOrientation, "orientation", [this] { Stop(); });
    steps_.Join(context_.steps.second, SecondOrder::kOrientation, "orientation", [this] { Refresh(); });
}

ProgramOrientation::~ProgramOrientation() { Stop(); }

QComboBox* ProgramOrientation::MakeList(const char* name, QWidget* bar, const char* after) {
    // Made here the first time.
    auto* list = shell::OptionalNamedChild<QComboBox*>(*window_, name);
    if (list) return list;
    auto* toolBar = qobject_cast<QToolBar*>(bar);
    if (!toolBar) return nullptr;
    list = new QComboBox(toolBar);
    list->setObjectName(name);
    list->setToolTip(QStringLiteral("Chart orientation"));
    for (const char* text : orientation::kItemTexts) list->addItem(QString::fromLatin1(text));
    // Beside the palette list; without one, before the bar's own "Hide"
    // switch, which stays last.
    QAction* before = nullptr;
    bool next = false;
    for (QAction* action : toolBar->actions()) {
        const QWidget* w = toolBar->widgetForAction(action);
        if (next) {
            before = action;
            break;
        }
        if (w && w->objectName() == QLatin1String(after)) next = true;
    }
    if (!next)
        for (QAction* action : toolBar->actions())
            if (const QWidget* w = toolBar->widgetForAction(action); w && w->objectName() == QLatin1String("ckHide2"))
                before = action;
    toolBar->insertWidget(before, list);
    return list;
}

void ProgramOrientation::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    context_.orientation = this;
    list_ = MakeList("DispMode", shell::NamedChild<QToolBar*>(window, "ToolBar1"), "Daylight");
    list2_ = MakeList("DispMode2", shell::NamedChild<QToolBar*>(window, "ToolBar2"), "Daylight2");
    // A choice on either list: the other follows, and the command runs.
    for (QComboBox* list : {list_.data(), list2_.data()}) {
        if (!list) continue;
        connect(list, &QComboBox::activated, this, [this](int index) {
            if (list_) {
                const QSignalBlocker block(list_);
                list_->setCurrentIndex(index);
            }
            if (window_) window_->RunCommand("DispModeChange");
        });
    }
    mainwindow::CommandRegistry& commands = window.Commands();
    if (!commands.Has("DispModeChange")) commands.Register("DispModeChange", DispModeChangeCommand);
    if (!commands.Has("FocusDispMode")) commands.Register("FocusDispMode", FocusDispModeCommand);
    ShowItem(item_);
}

void ProgramOrientation::Stop() {
    if (context_.orientation == this) context_.orientation = nullptr;
    for (QComboBox* list : {list_.data(), list2_.data()})
        if (list) list->disconnect(this);
    window_ = nullptr;
}

void ProgramOrientation::ShowItem(int item) {
    for (QComboBox* list : {list_.data(), list2_.data()}) {
        if (!list || list->currentIndex() == item) continue;
        const QSignalBlocker block(list);
        list->setCurrentIndex(item);
    }
}

bool ProgramOrientation::HeadingKnown() const {
    const auto& t = context_.records.sensorTimeouts;
    return t.size() > shell::kTimeoutHeading2 && (t[shell::kTimeoutHeading1] > 0 || t[shell::kTimeoutHeading2] > 0);
}

bool ProgramOrientation::CourseKnown() const {
    const auto& t = context_.records.sensorTimeouts;
    const bool fromSensor = t.size() > shell::kTimeoutCogSog2 && (t[shell::kTimeoutCogSog1] > 0 || t[shell::kTimeoutCogSog2] > 0);
    // A replay gives the ship its recorded course with its positions.
    return fromSensor || (context_.records.inputFlags.replayMode && context_.records.ownShip.ownPositionValid);
}

void ProgramOrientation::ShowNotServed(const std::string& text) {
    if (!context_.display) return;
    std::string& shown = context_.display->NoticeStates().orientationNotServed;
    if (shown == text) return;
    shown = text;
    if (window_) window_->Overlay().update();
}

void ProgramOrientation::Refresh() {
    if (orientation::Served(item_, HeadingKnown(), CourseKnown()) != served_) Change(item_);
}

void ProgramOrientation::Change(int item) {
    const sensors::OwnShipState& own = context_.records.ownShip;
    const bool heading = HeadingKnown(), course = CourseKnown();
    // The heading the last own-ship update showed (its course without a
    // heading) once it showed one that had come; before, what came itself:
    // an update before the course came showed a placeholder, not a course.
    const double reference = referenceShown_ ? heading_ : heading ? own.heading : own.cog;
    orientation::Change c = orientation::ChangeTo(item, reference, kRadarLetter, own.cog);
    item_ = c.item;
    // Without its reference the chart is north up, and says so, until it comes.
    served_ = orientation::Served(c.item, heading, course);
    if (!served_) c.rotation = 0;
    ShowNotServed(orientation::NotServedText(c.item, heading, course));
    ShowItem(item_);
    // Kept in the settings block: the next start turns the chart alike.
    pelvo3::StoreOrientation(context_.records.settings, item_);
    // A radar's item selects that radar: the next own-ship update takes its
    // antenna for the radar's own-ship point.
    if (item_ == orientation::kRadar1 || item_ == orientation::kRadar2) {
        shell::radar1Selected = item_ == orientation::kRadar1;
        if (window_) pelvo3::ShowActiveRadar(*window_, shell::radar1Selected);
    }
    if (window_) {
        mainwindow::MainWindowState& state = window_->State();
        state.radarOrientation = c.radarOrientation;
        state.reapplyZoom = c.reapplyZoom;
        state.orientationOffset = static_cast<float>(c.rotation);
        state.orientationChanged = true;
    }
    if (context_.display) {
        display::ZoomControl& zoom = context_.display->Zoom();
        zoom.RadarOrientation = c.radarOrientation;
        // The radar's range sets the zoom only once a radar has reported one.
        zoom.RadarRangePending = c.radarOrientation && zoom.RadarRangeScale > 0;
    }
    // A view not ready yet takes no rotation: the next second tries again.
    if (context_.mainView && !context_.mainView->SetRotation(c.rotation)) served_ = false;
    if (c.reapplyZoom && requestAutoZoom) requestAutoZoom();
}

void ProgramOrientation::OpenList() {
    QComboBox* list = list2_ && list2_->isVisible() ? list2_.data() : list_.data();
    if (!list || !list->isVisible()) return;
    list->setFocus();
    list->showPopup();
}

void ProgramOrientation::RestoreStored() { Change(pelvo3::StoredOrientation(context_.records.settings)); }

bool ProgramOrientation::HeadUp() const { return orientation::HeadUp(item_, kRadarLetter); }

void ProgramOrientation::OwnShipUpdate(float heading, bool autoDown) {
    heading_ = heading;
    referenceShown_ = HeadingKnown() || CourseKnown();
    Refresh();
    chart::view::MapView* view = context_.mainView;
    if (!served_ || !autoDown || !view) return;
    const std::optional<double> wanted = orientation::FollowedRotation(item_, kRadarLetter, heading);
    if (!wanted || !orientation::WorthTurning(view->Rotation(), *wanted)) return;
    view->SetRotation(*wanted);
    if (window_) window_->State().orientationOffset = static_cast<float>(*wanted);
}

double DrawnRotation(const chart::view::MapView& view) {
    double degrees = 0;
    if (auto* viewport = view.CanvasViewport(); viewport && viewport->GetRotation(&degrees) == 0) return degrees;
    return view.Rotation();
}

}  // namespace pelvo3
