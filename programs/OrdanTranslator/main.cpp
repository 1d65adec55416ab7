// OrdanTranslator: captures IEC 61162-450 traffic, checks and filters it and
// serves the accepted sentences to the ECDIS over TCP.
//
//   OrdanTranslator                       the windowed program
//   OrdanTranslator --run-test-script F   runs a JSON test script, prints the
//                                         report; exit code 0 when all pass
#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/program_folder.h"
#include "translator/nmea_manager.h"
#include "translator/self_test.h"
#include "translator/translator_engine.h"
#include "translator/ui/main_window.h"

using translator::nmea_manager;
using translator::self_test;
using translator::translator_engine;
using translator::ui::TMainWin;

namespace {

int RunTestScript(const char* path) {
    nmea_manager manager;
    manager.allow_missing_g_tags = false;
    self_test tests(manager);
    std::vector<std::string> report;
    tests.RunScript(path, report);
    for (const std::string& line : report) std::printf("%s\n", line.c_str());
    return tests.Failed() == 0 && tests.Successful() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--run-test-script") == 0) return RunTestScript(argv[2]);

    QApplication app(argc, argv);
    QApplication::setApplicationName("OrdanTranslator");

    const auto& rule = win::kTranslatorFolder;
    // The translator writes its own defaults when its settings are missing;
    // the bundled ECDIS defaults are not its own.
    const std::filesystem::path folder = win::PrepareProgramFolder(rule.programName, rule.envVar, {});
    if (folder.empty()) {
        std::fprintf(stderr, "OrdanTranslator: no program folder (set %s)\n", rule.envVar);
        return 1;
    }
    win::SetProgramFolder(folder);

    translator_engine engine(folder);
    TMainWin window(engine);
    window.showMinimized();
    // The session is ending (log-off, shutdown): close without asking.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.windowsShuttingDown = true; });

    const int exitAfterMs = qEnvironmentVariableIntValue("ORDANTRANSLATOR_EXIT_AFTER_MS");
    if (exitAfterMs > 0)
        QTimer::singleShot(exitAfterMs, &window, [&window] {
            // A timed exit is an unattended end, like a session ending.
            window.windowsShuttingDown = true;
            window.close();
        });

    return QApplication::exec();
}
