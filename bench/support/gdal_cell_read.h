#pragma once

// The yardstick of the chart benches: GDAL's C read of a real ENC cell with
// its updates applied, every feature fetched, once per benchmark loop. The
// run is skipped when the cell is not on this machine.

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/real_enc.h"

namespace benchsupport {

// One read of `cell` through GDAL's C interface (registered by the caller):
// the number of features fetched.
inline int64_t GdalReadCell(const std::filesystem::path& cell) {
    const char* drivers[] = {"S57", nullptr};
    const char* options[] = {"UPDATES=APPLY", "SPLIT_MULTIPOINT=OFF", nullptr};
    int64_t features = 0;
    GDALDatasetH ds = GDALOpenEx(cell.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr);
    for (int i = 0; ds && i < GDALDatasetGetLayerCount(ds); ++i) {
        OGRLayerH layer = GDALDatasetGetLayer(ds, i);
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            ++features;
            OGR_F_Destroy(f);
        }
    }
    if (ds) GDALClose(ds);
    return features;
}

inline void GdalReadOfRealCell(benchmark::State& state, const std::string& set) {
    const std::filesystem::path cell = testsupport::RealEncCell(set);
    if (cell.empty()) return state.SkipWithError(testsupport::RealEncMissing(set).c_str());
    GDALAllRegister();
    for (auto _ : state) GdalReadCell(cell);
    state.SetLabel(set);
}

}  // namespace benchsupport
