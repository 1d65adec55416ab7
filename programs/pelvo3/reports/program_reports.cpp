#include "programs/pelvo3/reports/program_reports.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

#include <cstdio>

#include "alerts/alarm_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/view_properties.h"
#include "mainwindow/clock_labels.h"
#include "mainwindow/commands/log_views.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/reports/program_report_windows.h"
#include "reports/enc_usage_log.h"
#include "reports/replay_record.h"
#include "reports/ui/log_page.h"
#include "reports/ui/report_window.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_sentence_router.h"
#include "sensors/ui/replay_dialog.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {
constexpr char kReplayCommand[] = "btnReplayClick";
}  // namespace

ProgramReports::ProgramReports(ProgramContext& context, mainwindow::MainWindow& window)
    : context_(context), window_(window) {
    reports::ReplayStateHooks hooks;
    hooks.showTime = [this](int minute) { ShowReplayTime(minute); };
    hooks.centreOnTarget = [this](const GeoPoint& position) { return CentreOn(position); };
    hooks.runMainCycle = [this] {
        if (runMainCycle) runMainCycle();
    };
    sink_ = std::make_unique<reports::ReplayStateSink>(context.records.ownShip, context.records.inputFlags,
                                                       context.sensors.targetRouter.in, std::move(hooks));
    // The replay drives the program's cycles and posts its messages through
    // the services the context publishes.
    runMainCycle = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->RunMainCycle();
    };
    showClock = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->ShowClock();
    };
    overlayRedraw = [this] {
        if (OverlayRepaint* repaint = context_.services.repaint) repaint->RequestOverlayRepaint();
    };
    message = [this](const std::string& caption, const std::string& text) {
        if (PostedMessages* messages = context_.services.messages) messages->PostText(caption, text, 0);
    };
    // The replay record, logs and reports.
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kReports, "reports", [this] {
        Start(win::ProgramFolder(), QCoreApplication::applicationDirPath().toStdString());
    });
    steps_.Join(steps.second, SecondOrder::kReports, "reports", [this] { SecondTick(); });
    steps_.Join(steps.stop, StopOrder::kReports, "reports", [this] { Stop(); });
}

ProgramReports::~ProgramReports() { Stop(); }

void ProgramReports::Start(const std::filesystem::path& programFolder, const std::filesystem::path& generatorFolder) {
    if (started_) return;
    started_ = true;
    folder_ = programFolder;
    writer_ = std::make_unique<reports::ReplayWriter>(folder_);
    context_.reports = this;
    context_.services.reportLogs = this;
    RegisterReportWindow(context_, window_, folder_, generatorFolder);
    LinkRoutePdfToReport(context_);
    BuildLogPage();
    if (!window_.Commands().Has("RtPrintExecute")) RegisterReportCommands(window_);
    if (!window_.Commands().Has(kReplayCommand)) {
        window_.Commands().Register(kReplayCommand, [](ProgramContext& context, mainwindow::Controls& controls) {
            if (context.reports) context.reports->SetReplay(controls.IsChecked("btnReplay"));
        });
        window_.BindClick("btnReplay", kReplayCommand);
        // The screenshot window is the bridge tools' (down while it shows).
        window_.BindClick("btnScreenshots", "btnScreenshotsClick");
        // The AIS database window shows while its button is down. Replay and
        // the window exclude each other: pressed, it ends a replay as the
        // replay button's release does.
        window_.Commands().Register("btnAisDbClick", [](ProgramContext& context, mainwindow::Controls& controls) {
            if (!context.windows) return;
            if (controls.IsChecked("btnAisDb")) {
                if (context.reports && context.reports->Replaying()) context.reports->SetReplay(false);
                context.windows->Show(mainwindow::windowname::kAisDatabase);
            } else {
                context.windows->Hide(mainwindow::windowname::kAisDatabase);
            }
            const QWidget* w = context.windows->Find(mainwindow::windowname::kAisDatabase);
            controls.SetChecked("btnAisDb", w && w->isVisible());
        });
        window_.BindClick("btnAisDb", "btnAisDbClick");
    }
    RefreshLogButtons();
}

void ProgramReports::Stop() {
    if (!started_) return;
    started_ = false;
    player_.Stop();
    if (logPage_) logPage_->dayChanged = nullptr;
    UnregisterReportWindow(context_);
    if (context_.reports == this) context_.reports = nullptr;
    if (context_.services.reportLogs == this) context_.services.reportLogs = nullptr;
}

void ProgramReports::SecondTick() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SecondTickAt(local);
}

void ProgramReports::SecondTickAt(const std::tm& local) {
    if (!started_) return;
    // In each new minute, not on the first pass.
    if (local.tm_min != lastMinute_) {
        if (lastMinute_ != -1) RecordEncUsage(local);
        lastMinute_ = local.tm_min;
        RefreshLogButtons();
    }
    reports::ui::ReportWindow* viewer = FindReportWindow(context_);
    if (viewer) viewer->PollReports();
    // The route report button stays down only while a report shows.
    mainwindow::Controls& controls = window_.WindowControls();
    if (controls.IsChecked("btnPrintRt") && !(viewer && viewer->isVisible())) controls.SetChecked("btnPrintRt", false);
    const sensors::InputFlags& flags = context_.records.inputFlags;
    if (!flags.replayMode) {
        if (flags.positionValid) WriteReplay(local);
        return;
    }
    // The replay's only pacing: nothing else ticks the dialog, or it would play faster.
    if (context_.windows)
        if (auto* dialog = context_.windows->Find<sensors::ui::ReplayDialog>(mainwindow::windowname::kReplay))
            dialog->SecondTick();
}

void ProgramReports::WriteReplay(const std::tm& local) {
    const sensors::OwnShipState& ship = context_.records.ownShip;
    if (!writer_->Due(local.tm_min, ship.ownPosition.lat)) return;
    reports::ReplayClock clock{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    reports::ReplayOwnShip own{{ship.ownPosition.lon, ship.ownPosition.lat}, ship.sog, ship.cog, ship.heading};
    reports::ReplayChartView view;
    mainwindow::Controls& controls = window_.WindowControls();
    view.zoomIndex = window_.State().zoomIndex;
    view.autoFollow = controls.IsChecked("AutoBtn");
    // No manual position offset panel on this window yet: never shown.
    view.offsetShown = controls.IsVisible("OffsetPanel");
    if (chart::view::MapView* map = context_.mainView) {
        view.centre = map->Centre();
        view.encAtCentre = map->HasEncAt(nullptr);
        chartkernel::Variant s52;
        int32_t on = 0;
        view.s52Symbols =
            map->GetKernelProperty(chart::view::viewprop::kS52Presentation, &s52) >= 0 && s52.ToInt32(&on) && on;
    }
    view.sensorPosition = ship.ownPositionValid && ship.primaryPositionSource != 2;
    view.primarySource = context_.records.primarySource == 0;
    writer_->Write(clock, own, view, context_.records.targets.first(2000));
}

// The dataset at the main view's centre is the one in use.
void ProgramReports::RecordEncUsage(const std::tm& local) {
    std::vector<reports::EncUsageRow> rows;
    if (chart::view::MapView* map = context_.mainView) {
        std::vector<chart::view::TMapLegendData> legend;
        if (map->GetLegendData(&legend, nullptr, true, true)) {
            for (const chart::view::TMapLegendData& row : legend)
                rows.push_back({row.cellName, row.enc != 0, row.edition, row.issueDate, row.updateNumber,
                                row.updateIssueDate, row.agency, row.atPoint != 0});
        }
    }
    reports::RecordEncUsage(folder_, local.tm_hour, local.tm_min, rows);
}

reports::ui::LogPage* ProgramReports::logPage() { return logPage_.data(); }

// Into the right-hand panel, above its free space; once per main window.
void ProgramReports::BuildLogPage() {
    logPage_ = window_.findChild<reports::ui::LogPage*>();
    if (!logPage_) {
        QWidget* panel = shell::NamedChild<QWidget*>(window_, "MainPanel");
        auto* column = panel ? qobject_cast<QVBoxLayout*>(panel->layout()) : nullptr;
        if (!column) return;
        logPage_ = new reports::ui::LogPage(panel);
        // On a column too short for all, the page yields all but two rows
        // (they scroll within it) rather than push the route-monitoring and
        // autopilot panels below the screen.
        column->insertWidget(std::max(0, column->count() - 1), logPage_);
    }
    logPage_->dayChanged = [this](const QDate&) { RefreshLogButtons(); };
}

void ProgramReports::RefreshLogButtons() {
    if (!logPage_ || folder_.empty()) return;
    const QDate day = logPage_->Day();
    const mainwindow::logviews::Buttons buttons = mainwindow::logviews::EnabledFor(
        folder_, {day.year(), day.month(), day.day()}, [](const std::filesystem::path& file) {
            std::error_code error;
            return std::filesystem::exists(file, error);
        });
    logPage_->EnableVoyageLogs(buttons.voyageLogs);
    logPage_->EnableDeadReckoningFix(buttons.deadReckoningFix);
}

sensors::ui::ReplayHooks ProgramReports::ReplayDialogHooks() {
    sensors::ui::ReplayHooks hooks;
    hooks.clearTargets = [this] { ClearTargets(); };
    hooks.seek = [this](int year, int month, int day, int minuteOfDay) {
        return player_.Seek(reports::ReplayDayFile(folder_, year, month, day), static_cast<uint16_t>(minuteOfDay));
    };
    hooks.playMinute = [this] { return player_.PlayMinute(*sink_); };
    hooks.stop = [this] { StopReplay(); };
    return hooks;
}

cycles::ReplayDeadReckoning ProgramReports::ReplayDeadReckoningState() {
    cycles::ReplayDeadReckoning state;
    auto* dialog =
        context_.windows ? context_.windows->Find<sensors::ui::ReplayDialog>(mainwindow::windowname::kReplay) : nullptr;
    if (!dialog) return state;
    const sensors::ui::ReplayController& c = dialog->controller();
    state.playing = c.running();
    state.useDr = c.useDr();
    state.moreRecords = player_.HasMore();
    state.speedSeconds = c.speedMultiplier();
    return state;
}

void ProgramReports::SetReplay(bool on) {
    ClearTargets();
    if (context_.windows) {
        if (on) {
            context_.windows->Show(mainwindow::windowname::kReplay);
            // One button group with the AIS database's: its window goes (its button with it).
            context_.windows->Hide(mainwindow::windowname::kAisDatabase);
            window_.WindowControls().SetChecked("btnAisDb", false);
        } else {
            context_.windows->Hide(mainwindow::windowname::kReplay);
        }
    }
    if (!on) StopReplay();
    SetReplayMode(on);
    if (!on) {
        // The ship goes on in the computer's time, not the replayed one.
        replayMinute_ = -1;
        replayDay_ = {};
        if (showClock) showClock();
    }
    window_.WindowControls().SetChecked("btnReplay", on);
    if (overlayRedraw) overlayRedraw();
}

bool ProgramReports::Replaying() const { return context_.records.inputFlags.replayMode; }

void ProgramReports::SetReplayMode(bool on) {
    if (alerts::AlarmManager* manager = context_.alarmManager) manager->SetReplayMode(on);
    if (on && window_.WindowControls().IsVisible("pnDR")) {
        window_.WindowControls().SetVisible("pnDR", false);
        window_.Layout().LayoutPanels();
    }
    context_.records.inputFlags.replayMode = on;
}

void ProgramReports::StopReplay() {
    player_.Stop();
    if (overlayRedraw) overlayRedraw();
    context_.records.inputFlags.deadReckoningMode = 0;
}

void ProgramReports::ClearTargets() {
    reports::ClearReplayTargets(context_.sensors.targetRouter.in);
    context_.records.inputFlags.targetsChanged = true;
    sink_->displayHeading = 0;
}

int64_t ProgramReports::ReplayClockSeconds() const {
    if (replayMinute_ < 0 || replayDay_.year <= 0) return -1;
    std::tm tm{};
    tm.tm_year = replayDay_.year - 1900;
    tm.tm_mon = replayDay_.month - 1;
    tm.tm_mday = replayDay_.day;
    return static_cast<int64_t>(timegm(&tm)) + replayMinute_ * 60;
}

void ProgramReports::ShowReplayTime(int minuteOfDay) {
    replayMinute_ = minuteOfDay;
    const int hour = minuteOfDay / 60 % 24;
    const int minute = minuteOfDay % 60;
    mainwindow::Controls& controls = window_.WindowControls();
    if (auto* dialog = context_.windows
                           ? context_.windows->Find<sensors::ui::ReplayDialog>(mainwindow::windowname::kReplay)
                           : nullptr) {
        const sensors::ui::ReplayController& c = dialog->controller();
        if (c.replayYear() > 0) replayDay_ = {c.replayYear(), c.replayMonth(), c.replayDay()};
        dialog->SetReplayTime(QDate(c.replayYear(), c.replayMonth(), c.replayDay()), QTime(hour, minute));
        controls.SetText("TimeDateLabel", c.DayText());
    }
    mainwindow::ShowClockTime(controls, hour, minute);
}

bool ProgramReports::CentreOn(const GeoPoint& position) {
    mainwindow::Controls& controls = window_.WindowControls();
    controls.SetChecked("AutoBtn", false);
    controls.SetChecked("AutoBtn2", false);
    return context_.mainView && context_.mainView->SetCentre(position);
}

}  // namespace pelvo3
