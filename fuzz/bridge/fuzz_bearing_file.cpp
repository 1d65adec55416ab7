// Any bytes as the bearing list's file: read as at start-up and as a file
// the mariner chose, then shown in the grid, printed, switched to ranges,
// turned into an EP and saved; what was saved reads back to as many
// entries with the same texts.

#include <cstdint>
#include <filesystem>
#include <string>

#include "bridge/bearing_files.h"
#include "bridge/bearing_list.h"
#include "fuzz/files/scratch_file.h"

using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    const auto file = fuzzfiles::WriteScratch("bearings.csv", data, size);
    bridge::BearingList list;
    list.now = [] { return 46000.5; };
    int skipped = 0;
    if (bridge::LoadBearingCsv(file, size > 0 && (data[0] & 1), list, &skipped) != bridge::BearingLoad::kLoaded)
        return 0;
    Require(skipped >= 0);

    list.SelectAll(true);
    (void)list.GridRows();
    (void)list.Buttons();
    (void)list.WindowHeight();
    (void)bridge::BearingPrintText(list, "01.01.26 12:00");
    const auto toScreen = [](const GeoPoint& p) { return bridge::ScreenPoint{p.lon / 4096, p.lat / 4096}; };
    const auto toGeo = [](bridge::ScreenPoint s) {
        return GeoPoint{static_cast<int32_t>(int64_t{s.x} * 4096), static_cast<int32_t>(int64_t{s.y} * 4096)};
    };
    // An EP of the first three entries, logged in the DR log.
    for (size_t i = 0; i < list.entries.size(); ++i) list.entries[i].selected = i < 3;
    bridge::DrLog log(fuzzfiles::ScratchFolder() / "Log");
    list.SaveEp(toScreen, toGeo, &log, 10.0f, 12.0f, [](const GeoPoint&, double) {});
    std::error_code ec;
    std::filesystem::remove_all(fuzzfiles::ScratchFolder() / "Log", ec);
    list.SelectAll(true);
    list.UseRange();

    const auto again = fuzzfiles::ScratchFolder() / "again.csv";
    Require(bridge::SaveBearingCsv(again, list, true));
    bridge::BearingList back;
    Require(bridge::LoadBearingCsv(again, true, back, &skipped) == bridge::BearingLoad::kLoaded);
    Require(back.entries.size() == list.entries.size() && skipped == 0);
    for (size_t i = 0; i < back.entries.size(); ++i) {
        Require(back.entries[i].note == list.entries[i].note);
        Require(back.entries[i].kind == list.entries[i].kind && back.entries[i].lop == list.entries[i].lop);
    }
    return 0;
}
