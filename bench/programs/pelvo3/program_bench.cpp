// The whole program run in this process on a fresh program folder,
// offscreen: the time from the start to a started program with its chart
// drawn (the counter startup_ms), then the cost of one run of the main
// (100 ms) cycle, the program idle at the bundled demo charts.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/program_main.h"

namespace {

bool Until(pelvo3::RunningProgram& program, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const pelvo3::ProgramContext& context = program.context;
        if (context.records.inputFlags.startupCompleted && context.mainView && context.mainView->IsReady()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void BM_ProgramStartAndMainCycle(benchmark::State& state) {
    // Without a display it runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string folder = (std::filesystem::temp_directory_path() / "pelvo3-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("PELVO3_HOME", folder.c_str(), 1);
    ::setenv("PELVO3_RUNTIME_DIR", folder.c_str(), 1);
    ::unsetenv("PELVO3_DEMO_VOYAGE");
    double startupMs = 0;
    bool started = false;
    const auto begin = std::chrono::steady_clock::now();
    pelvo3::whenRunning = [&](pelvo3::RunningProgram& program) {
        started = Until(program, std::chrono::seconds(120));
        startupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (started)
            for (auto _ : state) program.cycles.MainTick();
        program.window.close();
    };
    char name[] = "pelvo3";
    char noSplash[] = "/NOSPLASH";
    char* argv[] = {name, noSplash, nullptr};
    pelvo3::RunProgram(2, argv);
    pelvo3::whenRunning = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!started) {
        state.SkipWithError("the program did not start");
        return;
    }
    state.counters["startup_ms"] = startupMs;
}
BENCHMARK(BM_ProgramStartAndMainCycle)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
