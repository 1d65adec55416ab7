// Any bytes as one of the files the reports read, chosen by the first byte:
//   0: a replay day file, sought to a minute and played to its end into
//      the own ship and the target table;
//   1: the ENC usage ring, told as the ENC log, recorded into and told again;
//   2: a sealed ENC usage archive, verified;
//   3: "route.rpd", read back and laid out into pages;
//   4: "config.chd" and "route.chd" (cut at the first 0xFF byte), read back
//      and laid out into pages.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "reports/charts_report_data.h"
#include "reports/enc_usage_log.h"
#include "reports/generators/charts_report_document.h"
#include "reports/generators/report_document.h"
#include "reports/generators/route_report_document.h"
#include "reports/replay_apply.h"
#include "reports/replay_player.h"
#include "reports/route_report_data.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_input.h"

namespace fs = std::filesystem;
using fuzzfiles::Require;

namespace {

// A folder of its own for each input: the readers look up fixed names.
fs::path CleanFolder() {
    const fs::path folder = fuzzfiles::ScratchFolder() / "in";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "Log", ec);
    return folder;
}

void Write(const fs::path& path, const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    Require(out != nullptr);
    if (size > 0) Require(std::fwrite(data, 1, size, out) == size);
    std::fclose(out);
}

void Replay(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const fs::path file = CleanFolder() / "replay.rpl";
    Write(file, data + 2, size - 2);
    static std::vector<shell::Arpa_typ> table(shell::kTargetSlots);
    for (shell::Arpa_typ& t : table) t = shell::Arpa_typ{}, t.slotInUse = -1;
    targets::TargetInput in;
    in.table = table;
    in.settings.aisRangeNm = 50;
    in.settings.aisRangeReal = 50;
    sensors::OwnShipState own;
    sensors::InputFlags flags;
    reports::ReplayStateSink sink(own, flags, in, {});
    reports::ReplayPlayer player;
    const uint16_t minute = static_cast<uint16_t>((data[0] | data[1] << 8) % 1440);
    if (!player.Seek(file, minute)) return;
    // Every minute played takes at least one record off the file.
    int minutes = 0;
    while (player.PlayMinute(sink)) Require(++minutes <= static_cast<int>(size / reports::kReplayRecordBytes) + 1);
}

void EncRing(const uint8_t* data, size_t size) {
    const fs::path folder = CleanFolder();
    Write(reports::EncUsageRingFile(folder), data, size);
    reports::TextEncLog(folder, {"Fuzz", 265000001, 2024, 5, 1});
    const reports::EncUsageRow row{"GB100001", true, 3, 45000, 2, 45100, 550, true};
    const int slot = size > 0 ? data[0] % 12 : 0;
    reports::RecordEncUsage(folder, slot, size > 1 ? data[1] % 60 : 0, std::span(&row, 1));
    reports::TextEncLog(folder, {"Fuzz", 265000001, 2024, 5, 1});
}

void EncArchive(const uint8_t* data, size_t size) {
    const fs::path file = CleanFolder() / "Log" / "24050110.enc";
    Write(file, data, size);
    reports::VerifyEncArchive(file);
}

void RouteReport(const uint8_t* data, size_t size) {
    const fs::path file = CleanFolder() / "route.rpd";
    Write(file, data, size);
    reports::TReportRouteData route;
    if (!reports::ReadRouteReportData(file, route)) return;
    const auto document = reports::generators::RouteReportDocument(route);
    reports::generators::ReportPages pages(document);
    Require(pages.count() >= 1);
}

void ChartsReport(const uint8_t* data, size_t size) {
    const fs::path folder = CleanFolder();
    size_t cut = 0;
    while (cut < size && data[cut] != 0xFF) ++cut;
    Write(folder / "config.chd", data, cut);
    if (cut < size) Write(folder / "route.chd", data + cut + 1, size - cut - 1);
    reports::TReportChartsData charts;
    if (!reports::ReadChartsReportFiles(folder, charts)) return;
    const auto document = reports::generators::ChartsReportDocument(charts, folder / "Charts");
    reports::generators::ReportPages pages(document);
    Require(pages.count() >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 5) {
        case 0: Replay(data + 1, size - 1); break;
        case 1: EncRing(data + 1, size - 1); break;
        case 2: EncArchive(data + 1, size - 1); break;
        case 3: RouteReport(data + 1, size - 1); break;
        default: ChartsReport(data + 1, size - 1); break;
    }
    return 0;
}
