#include "programs/pelvo3/program_wiring_writer.h"

#include <QString>
#include <QtGlobal>

#include "mainwindow/language/language.h"
#include "mainwindow/main_window.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/frame/program_wiring.h"
#include "shell/globals.h"

namespace pelvo3 {

WiringReportWriter::WiringReportWriter(ProgramContext& context, ProgramCycles& cycles, language::Language& language,
                                       mainwindow::MainWindow& window) {
    const QString file = qEnvironmentVariable("PELVO3_WIRING_FILE");
    if (file.isEmpty()) return;
    hook_.Attach(context.steps.cycleSecond, CycleSecondOrder::kWiringReport, "wiring report",
                 [this, &cycles, &language, &window, file] {
                     if (written_ || !shell::initialsLoaded) return;
                     written_ = true;
                     for (const std::string& name : window.Windows().Names()) window.Windows().Get(name);
                     WiringReport report;
                     cycles.ReportWiring(report);
                     report.AddHooks("LanguageHooks", language.hooks);
                     ReportHookOwners(report);
                     ReportRegistries(window, report);
                     // The chart views draw again once the bands they drew stand-ins for are made.
                     report.Add("ChartKernel", "bandsMadeListener", chartkernel::BandsMadeListeners() > 0);
                     report.Write(file.toStdString());
                 });
}

}  // namespace pelvo3
