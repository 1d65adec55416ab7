#pragma once

// The report viewer window and the main window's report and log commands:
// the route print button, the log buttons ("20 min.", "Noon", "Details",
// "12 hr ENC") and the ENC update status report. The texts go to the
// program folder's Log folder and open in the text viewer; the reports open
// in the viewer, whose generators run beside this program.

#include <filesystem>

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace reports {
class ReportViewer;
}
namespace reports::ui {
class ReportWindow;
struct ReportScreenColours;
}

namespace pelvo3 {

struct ProgramContext;

// The viewer as "TFormReport" in the window registry.
void RegisterReportWindow(ProgramContext& context, mainwindow::MainWindow& window,
                          const std::filesystem::path& programFolder, const std::filesystem::path& generatorFolder);
void UnregisterReportWindow(ProgramContext& context);
// A route saved as PDF, from the text viewer or the route list, goes to the
// route report generator through the viewer.
void LinkRoutePdfToReport(ProgramContext& context);
// The viewer when it was made.
reports::ui::ReportWindow* FindReportWindow(ProgramContext& context);

// The report's pages in the colour scheme in use: its text, page and face
// colours as values, since the generators run apart from this program's
// colours (by night a page of the window's own colours, never a white one).
reports::ui::ReportScreenColours ReportColoursOfScheme(const ProgramContext& context);
void SetReportColours(ProgramContext& context, reports::ReportViewer& viewer);

// Registers the commands and binds the buttons the window has.
void RegisterReportCommands(mainwindow::MainWindow& window);

}  // namespace pelvo3
