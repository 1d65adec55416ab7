#include "programs/pelvo3/reports/program_report_windows.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMessageBox>
#include <QPrinterInfo>

#include <ctime>
#include <cstring>

#include "chart/manager/map_manager.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/commands/log_views.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "reports/charts_report_data.h"
#include "reports/enc_usage_log.h"
#include "reports/route_report_data.h"
#include "reports/ui/report_window.h"
#include "reports/voyage_logs.h"
#include "shell/settings_block.h"
#include "userobjects/route_export.h"
#include "userobjects/ui/text_viewer_window.h"

namespace pelvo3 {

namespace {

constexpr char kTextViewer[] = "TDlgFileEdit";

const shell::R_typ& ActiveRoute(ProgramContext& context) {
    return context.records.editedRoute ? *context.records.editedRoute : context.records.primaryRoute;
}

std::string ShipName(const ProgramContext& context) {
    const shell::SettingsRecord& s = context.records.settings;
    return std::string(s.name, strnlen(s.name, sizeof s.name));
}

// The day of the main window's log date picker, today without one.
QDate LogDate(mainwindow::Controls& controls) {
    const QString text = QString::fromStdString(controls.Text("dtLogDate"));
    QDate picked = QLocale::c().toDate(text, "dd. MMM. yyyy");
    if (!picked.isValid()) picked = QDate::fromString(text, "dd.MM.yyyy");
    return picked.isValid() ? picked : QDate::currentDate();
}

reports::VoyageLogSource LogSource(ProgramContext& context, mainwindow::Controls& controls) {
    reports::VoyageLogSource source;
    source.programFolder = context.services.reportLogs->folder();
    const QDate day = LogDate(controls);
    source.year = day.year();
    source.month = day.month();
    source.day = day.day();
    source.shipName = ShipName(context);
    source.mmsi = context.records.settings.mmsi;
    source.hour = controls.Value("cbLogHr");
    return source;
}

userobjects::ui::TextViewerWindow* TextViewer(ProgramContext& context) {
    return context.windows ? context.windows->Get<userobjects::ui::TextViewerWindow>(kTextViewer) : nullptr;
}

// A log button shows its text, or hides the text viewer when it is shown.
template <bool (*Build)(const reports::VoyageLogSource&, const std::filesystem::path&), mainwindow::logviews::Log log,
          int heading>
void ShowLog(ProgramContext& context, mainwindow::Controls& controls) {
    if (!context.services.reportLogs) return;
    auto* viewer = TextViewer(context);
    if (viewer && viewer->isVisible()) {
        viewer->hide();
        return;
    }
    const std::filesystem::path path = mainwindow::logviews::LogFile(context.services.reportLogs->folder(), log, {});
    Build(LogSource(context, controls), path);
    if (viewer) viewer->ShowFile(QString::fromStdString(path.string()), heading);
}

void ShowEncLog(ProgramContext& context, mainwindow::Controls& controls) {
    if (!context.services.reportLogs) return;
    auto* viewer = TextViewer(context);
    if (viewer && viewer->isVisible()) {
        viewer->hide();
        return;
    }
    const std::filesystem::path folder = context.services.reportLogs->folder();
    const std::filesystem::path path = mainwindow::logviews::LogFile(folder, mainwindow::logviews::Log::kEncUsage, {});
    const QDate day = LogDate(controls);
    reports::FormatEncLog(folder, {ShipName(context), context.records.settings.mmsi, day.year(), day.month(), day.day()},
                          path);
    if (!viewer) return;
    // Printing or saving the text seals an archive copy of the ring; one
    // that cannot be made is told, not taken for done.
    viewer->archiveEncUsageLog = [folder, viewer] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const reports::EncArchiveOutcome outcome =
            reports::ArchiveEncUsageLog(folder, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour);
        if (outcome.result != reports::EncArchiveResult::Written)
            QMessageBox::warning(viewer, "ENC 12 hr.log", QString::fromStdString(outcome.text));
    };
    viewer->ShowFile(QString::fromStdString(path.string()), 3, false, true);
}

// The picked day's dead-reckoning log as the bridge's DR log wrote it.
void ShowDeadReckoningFix(ProgramContext& context, mainwindow::Controls& controls) {
    if (!context.services.reportLogs) return;
    auto* viewer = TextViewer(context);
    if (!viewer) return;
    if (viewer->isVisible()) {
        viewer->hide();
        return;
    }
    const QDate day = LogDate(controls);
    const mainwindow::logviews::Log log = mainwindow::logviews::Log::kDeadReckoningFix;
    const std::filesystem::path path =
        mainwindow::logviews::LogFile(context.services.reportLogs->folder(), log, {day.year(), day.month(), day.day()});
    const mainwindow::logviews::ViewerSetup setup = mainwindow::logviews::ViewerFor(log);
    viewer->resize(setup.width, setup.height);
    viewer->ShowFile(QString::fromStdString(path.string()), setup.headingLines, false, setup.setEncFlag);
}

}  // namespace

reports::ui::ReportScreenColours ReportColoursOfScheme(const ProgramContext& context) {
    using mainwindow::SysColour;
    const mainwindow::WindowColours colours = mainwindow::MakeWindowColours(context.records.settings.colourScheme);
    return {colours.Sys(SysColour::WindowText), colours.Sys(SysColour::Window), colours.Sys(SysColour::BtnFace)};
}

void SetReportColours(ProgramContext& context, reports::ReportViewer& viewer) {
    const reports::ui::ReportScreenColours c = ReportColoursOfScheme(context);
    viewer.ColoursChanged(c.text, c.background, c.face);
}

namespace {

void OpenReport(ProgramContext& context, int kind, bool alongRoute) {
    reports::ui::ReportWindow* window = FindReportWindow(context);
    if (!window && context.windows)
        window = context.windows->Get<reports::ui::ReportWindow>(mainwindow::windowname::kReport);
    if (!window) return;
    reports::ReportViewer& viewer = window->viewer();
    if (kind == reports::kChartsReport) {
        window->hide();
        viewer.SetChartsAlongRoute(alongRoute);
    }
    viewer.SetReportKind(kind);
    SetReportColours(context, viewer);
    // The report takes the text viewer's place.
    if (auto* text = context.windows ? context.windows->Find(kTextViewer) : nullptr) text->hide();
    window->show();
    window->raise();
}

// The route print button: the printout text, and the route report in the viewer.
void PrintRoute(ProgramContext& context, mainwindow::Controls& controls) {
    if (!context.services.reportLogs) return;
    // The button released: the report goes away.
    if (controls.Has("btnPrintRt") && !controls.IsChecked("btnPrintRt")) {
        if (reports::ui::ReportWindow* window = FindReportWindow(context)) window->hide();
        return;
    }
    const shell::R_typ& route = ActiveRoute(context);
    // The report lists a stored route only: after monitoring ended (the slot
    // let go of its route) or while a route is drawn or changed it would come
    // up empty under the route's name, as if that route had no waypoints.
    if (route.routeId == 0 || route.mode != 1 || route.count < 1) {
        if (controls.Has("btnPrintRt")) controls.SetChecked("btnPrintRt", false);
        context.services.reportLogs->ReportMessage(
            "Route report", route.mode >= 2 && route.count > 0
                                ? "The route is being drawn or changed: its report is made once it is stored."
                                : "No route to report: select or draw a route first.");
        return;
    }
    const std::filesystem::path text = context.services.reportLogs->folder() / "Log" / "route.txt";
    reports::FormatRouteListReport(route, reports::ReportNowText(), text);
    // The printout waits in the text viewer, unseen, for the report's Save.
    if (auto* viewer = TextViewer(context)) {
        viewer->ShowFile(QString::fromStdString(text.string()), 5, true);
        viewer->hide();
    }
    reports::ui::ReportWindow* window =
        context.windows ? context.windows->Get<reports::ui::ReportWindow>(mainwindow::windowname::kReport) : nullptr;
    if (!window) return;
    const std::string name(route.name, strnlen(route.name, sizeof route.name));
    const std::string second(route.comment, strnlen(route.comment, sizeof route.comment));
    std::string caption = "Waypoint list";
    if (!name.empty() && !second.empty())
        caption = name + " /--/ " + second;
    else if (!name.empty())
        caption = name;
    window->viewer().SetCaption(caption);
    OpenReport(context, reports::kRouteReport, false);
}

// The full ENC update status report; not while the charts are off.
void ChartsReport(ProgramContext& context, mainwindow::Controls&) {
    if (!context.chartManager) return;
    OpenReport(context, reports::kChartsReport, false);
}

struct ReportCommand {
    const char* button;
    const char* handler;
    mainwindow::CommandHandler run;
};

const ReportCommand kReportCommands[] = {
    {"btnPrintRt", "RtPrintExecute", PrintRoute},
    {"btnLogLog", "btnLogLogClick", ShowLog<reports::Format20MinLog, mainwindow::logviews::Log::kTwentyMinutes, 3>},
    {"btnLogNoon", "btnLogNoonClick", ShowLog<reports::FormatNoonReport, mainwindow::logviews::Log::kNoon, 3>},
    {"btnLogDetail", "btnLogDetailClick", ShowLog<reports::FormatDetailLog, mainwindow::logviews::Log::kDetails, 5>},
    {"btn12hENC", "btn12hENCClick", ShowEncLog},
    {"btnDRfix", "btnDRfixClick", ShowDeadReckoningFix},
    {"btnEncUpdateStatus", "EncUpdateStatusExecute", ChartsReport},
};

}  // namespace

void RegisterReportWindow(ProgramContext& context, mainwindow::MainWindow& window,
                          const std::filesystem::path& programFolder, const std::filesystem::path& generatorFolder) {
    if (!context.windows) return;
    context.windows->Register(mainwindow::windowname::kReport, [&context, &window, programFolder, generatorFolder] {
        reports::ui::ReportWindowLinks links;
        links.route.kind = reports::ReportKind::Route;
        links.route.programFolder = programFolder;
        links.route.generatorFolder = generatorFolder;
        links.route.writeData = [&context](const std::filesystem::path& folder, const reports::ChartsReportPreferences&,
                                           std::string& error) {
            reports::TReportRouteData data;
            reports::FillRouteReportData(data, ActiveRoute(context), reports::ReportNowText());
            const std::filesystem::path file = folder / "route.rpd";
            if (reports::WriteRouteReportData(data, file)) return true;
            error = "Failed to save route data file '" + file.string() + "'";
            return false;
        };
        links.charts = links.route;
        links.charts.kind = reports::ReportKind::Charts;
        links.charts.writeData = [&context, programFolder](const std::filesystem::path& folder,
                                                           const reports::ChartsReportPreferences& preferences,
                                                           std::string& error) {
            return reports::WriteChartsReportFiles(folder, programFolder, ShipName(context),
                                                   context.records.settings.mmsi, ActiveRoute(context), preferences,
                                                   error);
        };
        links.printerAvailable = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
        links.schemeColours = [&context] { return ReportColoursOfScheme(context); };
        links.databases = [&context] {
            std::vector<std::pair<std::string, bool>> list;
            if (chart::manager::MapManager* manager = context.chartManager) {
                const int32_t count = manager->GetInstalledBaseCount();
                for (int32_t i = 0; i < count; ++i) {
                    std::string name, label;
                    manager->GetInstalledBaseName(i, &name, &label);
                    list.emplace_back(name, manager->HasBase(name));
                }
            }
            return list;
        };
        // The charts report waits while the chart installer is open.
        links.chartInstallerVisible = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (dynamic_cast<chartinstall::ChartLoaderWindow*>(top) && top->isVisible()) return true;
            return false;
        };
        // Leaving the route report releases the route print button at once.
        links.routeReportClosed = [&window] {
            mainwindow::Controls& controls = window.WindowControls();
            if (controls.Has("btnPrintRt")) controls.SetChecked("btnPrintRt", false);
        };
        links.message = [&context](const std::string& caption, const std::string& text) {
            if (ReportLogs* logs = context.services.reportLogs) logs->ReportMessage(caption, text);
        };
        links.saveRoute = [&context] {
            if (auto* viewer = TextViewer(context)) viewer->SaveClicked();
        };
        auto made = std::make_unique<reports::ui::ReportWindow>(std::move(links), &window);
        made->setAttribute(Qt::WA_QuitOnClose, false);
        return std::unique_ptr<QWidget>(std::move(made));
    });
}

void LinkRoutePdfToReport(ProgramContext& context) {
    userobjects::RouteExporter* exporter = context.routeExporter;
    if (!exporter) return;
    // A route saved as PDF is the route report of the generator, as shown.
    exporter->reportPdf = [&context](const std::filesystem::path& file, std::string* error) {
        reports::ui::ReportWindow* window =
            context.windows ? context.windows->Get<reports::ui::ReportWindow>(mainwindow::windowname::kReport)
                            : nullptr;
        if (!window) {
            if (error) *error = "The report viewer is not available.";
            return false;
        }
        window->viewer().SetReportKind(reports::kRouteReport);
        std::string reason;
        const bool asked = window->viewer().SaveToPdf(file.string(), reason);
        if (!asked && error) *error = reason;
        return asked;
    };
}

void UnregisterReportWindow(ProgramContext& context) {
    if (userobjects::RouteExporter* exporter = context.routeExporter) exporter->reportPdf = nullptr;
    if (context.windows) context.windows->Unregister(mainwindow::windowname::kReport);
}

reports::ui::ReportWindow* FindReportWindow(ProgramContext& context) {
    return context.windows ? context.windows->Find<reports::ui::ReportWindow>(mainwindow::windowname::kReport)
                           : nullptr;
}

void RegisterReportCommands(mainwindow::MainWindow& window) {
    for (const ReportCommand& c : kReportCommands) {
        window.Commands().Register(c.handler, c.run);
        window.BindClick(c.button, c.handler);
    }
}

}  // namespace pelvo3
