// The chart installer over a generated S-63 exchange set of 300 signed
// cells: a whole load on the loading thread (cells per second), the update
// monitor's scan of the same set against the installed contents (goal:
// under 1 s), and the window's 500 ms tick draining 1000 queued lines
// (goal: under 5 ms); and the SDK's build of the demo AIO exchange set
// into the overlay's database, its cells read with their updates as the
// kernel imports ENC cells.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "chartinstall/chart_load_thread.h"
#include "chartinstall/processing_log.h"
#include "chartinstall/update_monitor.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartsdk/sdk_base.h"
#include "platform/chartsdk/senc_builder.h"
#include "tools/aiogen/demo_aio_set.h"
#include "bench/support/signed_s63_set.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

constexpr int kCells = benchsupport::SignedS63Set::kCells;

benchsupport::SignedS63Set& Set() { return benchsupport::SharedSignedS63Set(); }

// A program folder with the set loaded once (for the monitor's scan).
struct Installed {
    testsupport::TempDir dir;
    s63loader::S63Manager manager{dir.path().string()};
    Installed() {
        fs::create_directories(dir.file("S63SYS"));
        chartkernel::SetChartArea(dir.file("Charts").string());
        manager.Initialize();
        manager.SetCertificates({Set().TrustedAdministrator()});
    }
};

void BM_LoadS63Set(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Installed program;
        s63loader::S57Importer importer;
        importer.manager = &program.manager;
        importer.Connect();
        S63_ProgressData progress;
        LoaderFlags flags;
        program.manager.medium.ReadMedium(Set().set, false, false, false);
        LoaderServices services;
        services.manager = &program.manager;
        services.importer = &importer;
        services.progress = &progress;
        services.flags = &flags;
        state.ResumeTiming();
        ChartLoadThread load(services, program.dir.file("import.log").string(), "");
        load.Start();
        load.Join();
        state.PauseTiming();
        importer.Disconnect();
        state.ResumeTiming();
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(kCells) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadS63Set)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_MonitorScan(benchmark::State& state) {
    static Installed program;
    static bool loaded = false;
    if (!loaded) {
        s63loader::S57Importer importer;
        importer.manager = &program.manager;
        importer.Connect();
        S63_ProgressData progress;
        LoaderFlags flags;
        program.manager.medium.ReadMedium(Set().set, false, false, false);
        LoaderServices services{&program.manager, &importer, &progress, &flags};
        ChartLoadThread load(services, program.dir.file("import.log").string(), "");
        load.Start();
        load.Join();
        importer.Disconnect();
        loaded = true;
    }
    MonitorServices services;
    services.manager = &program.manager;
    ChartUpdateMonitor monitor(services);
    for (auto _ : state) benchmark::DoNotOptimize(monitor.Scan(Set().set, ""));
}
BENCHMARK(BM_MonitorScan)->Unit(benchmark::kMillisecond);

void BM_DrainThousandLines(benchmark::State& state) {
    S63_ProgressData progress;
    ProcessingLog log;
    log.stamp = [] { return std::string("13.12.26 12:00"); };
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) progress.AddMessage("AA5B0001.000", i % 3 == 0, false, i % 2 == 1);
        state.ResumeTiming();
        log.Drain(progress);
    }
}
BENCHMARK(BM_DrainThousandLines)->Unit(benchmark::kMicrosecond);

void BM_BuildAioDatabase(benchmark::State& state) {
    testsupport::TempDir dir;
    sdk::SetSDKConfigText("geodatabase/root_path", dir.file("Geodatabases").string());
    std::string error;
    if (!aiogen::WriteDemoAioExchangeSet(dir.file("aio"), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        if (chartsdk::BuildSencDatabase({dir.file("aio").string()}, "AIO", nullptr) != 0) state.SkipWithError("build failed");
    sdk::RemoveSDKConfigValue("geodatabase/root_path");
}
BENCHMARK(BM_BuildAioDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
