#include "programs/pelvo3/routes/program_monitor_window.h"

#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPalette>
#include <QWidget>

#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/monitor_types.h"
#include "routemonitor/monitor_hooks.h"
#include "routemonitor/route_activation.h"
#include "routemonitor/monitor_panel_view.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "programs/pelvo3/context/program_tide_information.h"
#include "shell/settings_block.h"
#include "routemonitor/ui/monitor_panel_window.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

QColor FromColorRef(uint32_t ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }

bool AskWithBox(const routemonitor::QuestionTexts& q) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(q.caption), QString::fromStdString(q.text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Ok;
}

}  // namespace

// Tells the owner each time the panel comes or goes, whoever shows or hides it.
class ProgramMonitorWindow::ShownWatch : public QObject {
public:
    explicit ShownWatch(ProgramMonitorWindow& owner) : owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
            owner_.panelShownChanged)
            owner_.panelShownChanged();
        return QObject::eventFilter(watched, event);
    }

private:
    ProgramMonitorWindow& owner_;
};

ProgramMonitorWindow::ProgramMonitorWindow(ProgramContext& context) : ask(AskWithBox), context_(context) {
    auxText = [this](int number) {
        const LanguageTexts* texts = context_.services.texts;
        return texts ? texts->AuxText(number) : std::string();
    };
    // The ETA row opens and closes route planning's ETA list.
    etaRowClicked = [this] {
        if (context_.routePlanning) context_.routePlanning->ToggleEtaList();
    };
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kMonitorWindow, "monitor window", [this] {
        Start(context_.mainWindow);
        // The route-monitoring panel shows the route: its highlights follow the panel.
        panelShownChanged = [this] {
            if (context_.display) context_.display->PushHighlightMasks();
        };
        if (context_.routeMonitor) context_.routeMonitor->SetPanelUpdated([this] { Tick(); });
    });
    steps_.Join(steps.tick, TickOrder::kMonitorWindow, "monitor window", [this] { Tick(); });
}

ProgramMonitorWindow::~ProgramMonitorWindow() { Stop(); }

void ProgramMonitorWindow::ClearForQuestion() {
    // The waypoint dialog and the route-check results would cover the question.
    if (context_.windows)
        for (const char* name : {kWaypointDialog, mainwindow::windowname::kDangerResults})
            if (context_.windows->IsRegistered(name)) context_.windows->Hide(name);
    // The mouse near the box's buttons: 25 pixels left of and 60 below the
    // window centre the panel layout keeps, where the box comes up.
    if (auto* main = dynamic_cast<mainwindow::MainWindow*>(mainWindow_))
        QCursor::setPos(main->Layout().MessageAnchor());
    else if (mainWindow_) QCursor::setPos(mainWindow_->mapToGlobal(mainWindow_->rect().center()) + QPoint(-25, 60));
}

void ProgramMonitorWindow::Start(QWidget* mainWindow) {
    if (started_) return;
    started_ = true;
    mainWindow_ = mainWindow;
    if (mainWindow && !panel_) {
        // At the foot of the side panel's column, below the mini map and
        // above the autopilot panel; in the window itself without one.
        QWidget* side = shell::NamedChild<QWidget*>(*mainWindow, "MainPanel");
        auto* column = side ? qobject_cast<QBoxLayout*>(side->layout()) : nullptr;
        auto* panel = new routemonitor::ui::MonitorPanelWindow(column ? side : mainWindow);
        panel->setWindowFlags(Qt::Widget);
        panel->setObjectName(kPanelName);
        panel->hide();
        if (column) column->addWidget(panel, 0, Qt::AlignHCenter);
        panel->rowClicked = [this](int row) {
            if (row == kEtaRow && etaRowClicked) etaRowClicked();
        };
        if (auto* speed = shell::NamedChild<QAbstractButton*>(*panel, "btnWpSpd"))
            QObject::connect(speed, &QAbstractButton::clicked, panel, [this] { SpeedSwitchClick(); });
        panel_ = panel;
    }
    ShowSpeedSwitch();
    if (panel_) {
        watch_ = std::make_unique<ShownWatch>(*this);
        panel_->installEventFilter(watch_.get());
    }
    monitoring_ = context_.routeMonitor && context_.routeMonitor->state().monitoring;
    if (context_.routeMonitor) {
        context_.routeMonitor->hooks().askOffTrack = [this] {
            ClearForQuestion();
            return ask && ask(routemonitor::OffTrackQuestion(auxText));
        };
        context_.routeMonitor->activationHooks().showMonitoringPanel = [this] { ShowPanel(); };
    }
}

void ProgramMonitorWindow::Stop() {
    if (!started_) return;
    started_ = false;
    if (context_.routeMonitor) {
        context_.routeMonitor->hooks().askOffTrack = nullptr;
        context_.routeMonitor->activationHooks().showMonitoringPanel = nullptr;
    }
    if (panel_) panel_->removeEventFilter(watch_.get());
    watch_.reset();
    monitoring_ = false;
}

routemonitor::ui::MonitorPanelWindow* ProgramMonitorWindow::Panel() const { return panel_.data(); }

void ProgramMonitorWindow::ShowPanel() {
    if (!started_ || !panel_) return;
    monitoring_ = true;
    panel_->show();
    if (context_.routeMonitor) panel_->Show(context_.routeMonitor->panelView());
}

void ProgramMonitorWindow::SpeedSwitchClick() {
    uint8_t& currentSpeed = context_.records.settings.wpEtaCurr;
    currentSpeed = currentSpeed ? 0 : 1;
    ShowSpeedSwitch();
    if (context_.routePlanning) context_.routePlanning->UpdateEtaList();
    if (context_.tides) context_.tides->UpdateWpTideWindow();
    if (context_.routeMonitor && panel_ && !panel_->isHidden()) panel_->Show(context_.routeMonitor->panelView());
}

void ProgramMonitorWindow::ShowSpeedSwitch() {
    auto* button = panel_ ? shell::NamedChild<QAbstractButton*>(*panel_, "btnWpSpd") : nullptr;
    if (!button) return;
    const bool currentSpeed = context_.records.settings.wpEtaCurr != 0;
    std::string caption = auxText ? auxText(currentSpeed ? 32 : 31) : std::string();
    if (caption.empty() || caption == "!") caption = currentSpeed ? "planned spd." : "actual spd.";
    button->setText(QString::fromLatin1(caption.c_str()));
    speedSwitchScheme_ = context_.records.settings.colourScheme;
    ColourSpeedSwitch(*button, currentSpeed, speedSwitchScheme_);
}

void ColourSpeedSwitch(QWidget& button, bool currentSpeed, int scheme) {
    const mainwindow::WindowColours colours = mainwindow::MakeWindowColours(scheme);
    const mainwindow::ColourPair pair =
        currentSpeed ? colours.highlight : mainwindow::ColourPair{colours.windowText, colours.buttonFace};
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, FromColorRef(pair.background));
    palette.setColor(QPalette::ButtonText, FromColorRef(pair.text));
    button.setPalette(palette);
    button.setAutoFillBackground(true);
}

void ProgramMonitorWindow::Tick() {
    if (!started_ || !panel_) return;
    if (speedSwitchScheme_ != context_.records.settings.colourScheme) ShowSpeedSwitch();
    const RouteMonitorControl* monitor = context_.routeMonitor;
    const bool monitoring = monitor && monitor->state().monitoring;
    // Monitoring ended: the panel goes. While monitoring runs it stays as
    // others left it (the end of track control hides it).
    if (!monitoring && monitoring_) panel_->hide();
    monitoring_ = monitoring;
    if (monitoring && !panel_->isHidden()) panel_->Show(monitor->panelView());
}

}  // namespace pelvo3
