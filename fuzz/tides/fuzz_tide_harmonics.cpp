// Any bytes as a tide harmonics file: its header checked before libtcd
// opens it, then its stations listed, found by name and position, and
// predicted for a day. libtcd keeps one file open per process, so each
// input gets a file name of its own. (libtcd itself is not instrumented;
// once it has refused a file the reader refuses every later one, as the
// program does.)

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "platform/tide/harmonics.h"

using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned long serial = 0;
    static std::filesystem::path previous;
    std::error_code ec;
    if (!previous.empty()) std::filesystem::remove(previous, ec);
    previous = fuzzfiles::WriteScratch("harmonics-" + std::to_string(++serial) + ".tcd", data, size);

    std::string error;
    const auto file = tide::HarmonicsFile::Open(previous.string(), &error);
    if (!file) {
        Require(!error.empty());
        return 0;
    }
    const auto& stations = file->stations();
    if (!stations.empty()) {
        file->FindByName(stations.front().name, stations.front().kind);
        file->FindNearest(stations.front().latitude, stations.front().longitude, tide::StationKind::Height, 50.0);
    }
    for (size_t i = 0; i < stations.size() && i < 8; ++i) {
        std::string why;
        const auto predictor = file->Load(stations[i].record, &why);
        if (!predictor) continue;
        const tide::UtcSeconds day = tide::UtcFromDate(2024, 6, 1, 0.0);
        double value = 0;
        predictor->ValueAt(day, &value);
        std::vector<tide::HighLow> extremes;
        if (predictor->Extremes(day, day + 86400.0, &extremes)) Require(extremes.size() <= 2000);
    }
    return 0;
}
