#pragma once
// The demo AIO database over the demo chart (tools/s57demo): notices of each
// kind (T, P, EP, N.I.), with and without ENCAFF naming the demo cells, a
// notice affecting no demo cell, one in a second dataset whose coverage
// covers only the east of the area, one of a geometry that cannot be drawn,
// text and TIF attachments and the class catalogue.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/chartsdk/geodatabase_read.h"

namespace aiogen {

// Class codes of the AIO notices and the attributes the overlay reads.
constexpr int32_t kClassNoInformation = 21384;
constexpr int32_t kClassTemporary = 21385;
constexpr int32_t kClassPreliminary = 21386;
constexpr int32_t kAttrObjnam = 116, kAttrInform = 102, kAttrSorind = 148, kAttrEncaff = 22284;
constexpr int32_t kAttrTxtdsc = 158, kAttrPicrep = 120;

struct DemoNotice {
    sdk::gdb::ObjectID id;
    int32_t classCode;
    std::string name;
    // Local frame of the demo chart, metres: west, south, east, north.
    double west, south, east, north;
};
// The notices the demo database holds (not the undrawable one).
const std::vector<DemoNotice>& DemoNotices();

// Writes folder/root.cat (folder: the AIO folder of a geodatabase root).
bool WriteDemoAioDatabase(const std::filesystem::path& folder, std::string* error);

// The demo notices as an AIO exchange set of S-57 cells, as a medium
// delivers them: folder/SERIAL.AIO ("GB"), folder/AIO/GB800001.000 (the
// notices of the first dataset) and GB800002.000 (the second), each with its
// coverage, and beside them the text and picture files the notices name.
// The SENC builder turns it into the database WriteDemoAioDatabase writes
// (object ids aside).
bool WriteDemoAioExchangeSet(const std::filesystem::path& folder, std::string* error);

// count notices spread over the demo area (benchmarks), with the demo datasets.
bool WriteManyNotices(const std::filesystem::path& folder, int count, std::string* error);

// A small TIF picture (width x height, RGB stripes) as bytes; empty when libtiff fails.
std::vector<uint8_t> MakeTif(int width, int height);

// Geographic position (normalised units) of a point of the demo's local frame.
sdk::GeoIntPoint DemoPoint(double x, double y);

}  // namespace aiogen
