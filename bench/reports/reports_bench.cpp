// The replay record's minute with a full target table (goal: under 5 ms),
// and the noon report over two full day files (goal: under 200 ms).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "reports/replay_record.h"
#include "reports/replay_writer.h"
#include "reports/voyage_logs.h"

namespace {

std::filesystem::path BenchFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "pelvo_bench_reports";
    std::filesystem::create_directories(folder / "Replay");
    return folder;
}

std::vector<shell::Arpa_typ> FullTable() {
    std::vector<shell::Arpa_typ> table(shell::kTargetSlots);
    for (std::size_t i = 0; i < 2000; ++i) {
        table[i].slotInUse = static_cast<int32_t>(i < 1000 ? 1000 + i : 230000000 + i);
        table[i].lon = deg2nrm(11.0 + i * 0.001);
        table[i].lat = deg2nrm(57.0 + i * 0.001);
        table[i].speed = 12.5f;
        table[i].course = 123.4f;
        table[i].ais.heading = 1234;
    }
    return table;
}

void BM_ReplayMinuteWith2000Targets(benchmark::State& state) {
    const auto folder = BenchFolder();
    const std::vector<shell::Arpa_typ> table = FullTable();
    reports::ReplayWriter writer(folder);
    reports::ReplayOwnShip own{{deg2nrm(11.5), deg2nrm(57.5)}, 12.0, 45.0, 46.0};
    reports::ReplayChartView view;
    int minute = 0;
    for (auto _ : state) {
        minute = (minute + 1) % 60;
        benchmark::DoNotOptimize(writer.Write({2099, 1, 1, 12, minute}, own, view, table));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplayMinuteWith2000Targets)->Unit(benchmark::kMillisecond);

// Two days of minutes, each with the own ship, the view and 50 targets.
void BM_NoonReportOfFullDays(benchmark::State& state) {
    const auto folder = BenchFolder();
    std::vector<shell::Arpa_typ> table = FullTable();
    for (std::size_t i = 50; i < table.size(); ++i) table[i].slotInUse = -1;
    for (int day : {1, 2}) {
        std::vector<uint8_t> bytes;
        for (int m = 0; m < 1440; ++m)
            reports::AppendMinuteRecords(bytes, {2099, 1, day, m / 60, m % 60},
                                         {{deg2nrm(11.5), deg2nrm(57.0 + m * 0.001)}, 12.0, 45.0, 46.0}, {}, table);
        std::FILE* f = std::fopen(reports::ReplayDayFile(folder, 2099, 1, day).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    reports::VoyageLogSource source{folder, 2099, 1, 2, "Bench", 1, 0};
    for (auto _ : state) benchmark::DoNotOptimize(reports::TextNoonReport(source));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NoonReportOfFullDays)->Unit(benchmark::kMillisecond);

}  // namespace
