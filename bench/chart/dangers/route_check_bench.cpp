// A route check of a 20-leg route over the demo chart: a zigzag through the
// approach and harbour cells past the wreck, the obstruction and the shallow
// areas round the island, cut into a turn area per waypoint and corridor
// pieces of at most 0.25 NM (about a hundred pieces), checked in one pass.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "chart/dangers/route_check.h"
#include "chart/dangers/route_corridor.h"
#include "platform/chartkernel/chart_kernel.h"
#include "tools/s57demo/demo_chart.h"

namespace {

namespace fs = std::filesystem;
using chartkernel::ComPtr;

GeoPoint Demo(double x, double y) {
    const s57demo::LatLon p = s57demo::demoPosition(x, y);
    return GeoPoint{deg2nrm(p.lon), deg2nrm(p.lat)};
}

class BenchHost : public chart::dangers::DangerCheckHost {
public:
    std::vector<chart::dangers::DangerDatabase> DangerDatabases() override { return databases; }
    chartkernel::HRESULT GetKernelProperty(int32_t id, chartkernel::Variant* out) override {
        if (id == chart::dangers::kPropSafetyContour || id == chart::dangers::kPropSafetyDepth) {
            *out = chartkernel::Variant::R4(10.0f);
            return chartkernel::S_OK;
        }
        out->Clear();
        return chartkernel::S_FALSE;
    }
    void Report(const chart::dangers::DangerCheckReport& r) override { last = r; }
    std::vector<chart::dangers::DangerDatabase> databases;
    chart::dangers::DangerCheckReport last;
};

// 21 waypoints (20 legs) zigzagging west to east and back north of the fairway.
std::vector<GeoPoint> TwentyLegRoute() {
    std::vector<GeoPoint> route;
    for (int i = 0; i <= 20; ++i) {
        const double x = -6500.0 + 5000.0 * (i % 10) / 9.0 + (i >= 10 ? 250.0 : 0.0);
        const double y = (i % 2 ? 600.0 : -500.0) + (i >= 10 ? 300.0 : 0.0);
        route.push_back(Demo(x, y));
    }
    return route;
}

void BM_RouteCheckTwentyLegs(benchmark::State& state) {
    if (!fs::exists(fs::path(PELVO_DEMO_ENC_ROOT) / "AA5PELV1" / "AA5PELV1.000")) {
        state.SkipWithError("no demo data");
        return;
    }
    const fs::path area = fs::temp_directory_path() / "pelvo_bench_route_check";
    fs::remove_all(area);
    fs::create_directories(area);
    chartkernel::SetChartArea(area.string());
    {
        ComPtr<chartkernel::IInstalledDatabases> installed;
        chartkernel::CreateInstance(chartkernel::CLSID_InstalledDatabases, &installed);
        installed->Create("(S57-DEMO)");
        BenchHost host;
        ComPtr<chartkernel::IGeoDatabase> db;
        chartkernel::CreateInstance(chartkernel::CLSID_GeoDatabase, &db);
        db->Open("(S57-DEMO)");
        ComPtr<chartkernel::IGeoDatabaseImport> import;
        db.As(&import);
        uint32_t imported = 0, failed = 0;
        import->ImportFolder(PELVO_DEMO_ENC_ROOT, &imported, &failed);
        host.databases.push_back({"(S57-DEMO)", db});

        chart::dangers::RouteCheck check(host);
        if (check.Init() < 0) {
            state.SkipWithError("no safety-navigation objects");
            return;
        }
        const std::vector<chart::dangers::TRouteCheckLeg> pieces = chart::dangers::BuildRouteCorridor(TwentyLegRoute(), 0.1, 0.25);
        std::vector<chart::dangers::TDangerObject> first, second;
        for (auto _ : state) {
            check.ClearRouteCheckLegs();
            for (const chart::dangers::TRouteCheckLeg& piece : pieces) check.AddRouteCheckLeg(&piece);
            check.StartRouteCheck(true, false);
            check.RunPass();
            check.TakeRouteCheckResults(&first, &second);
            benchmark::DoNotOptimize(second.data());
        }
        if (host.last.status == chart::dangers::DangerCheckStatus::Failed || host.last.status == chart::dangers::DangerCheckStatus::NotRun)
            state.SkipWithError("route check failed");
        state.counters["pieces"] = static_cast<double>(pieces.size());
        state.counters["records"] = static_cast<double>(first.size() + second.size());
    }
    chartkernel::SetChartArea("");
    fs::remove_all(area);
}
BENCHMARK(BM_RouteCheckTwentyLegs)->Unit(benchmark::kMillisecond);

}  // namespace
