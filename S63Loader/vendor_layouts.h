#pragma once

// The folders by which the vendors' layouts of S-63 media are told apart,
// relative to the medium folder.

namespace s63loader::layout {

inline constexpr const char* kRazavaArea = "/INFO/RAZAVA/OpArea.GML";
inline constexpr const char* kRazavaPicture = "/INFO/RAZAVA/OpArea.JPG";
inline constexpr const char* kRazavaSyncDb = "/INFO/RAZAVA/InternalDB/ENCSync.db3";
inline constexpr const char* kRazavaChartDb = "/INFO/RAZAVA/InternalDB/ZirEdez.db3";
inline constexpr const char* kNautisk = "/INFO/NAUTISK";
inline constexpr const char* kNautiskCatalogue = "/INFO/NAUTISK/CATALOGUE";
inline constexpr const char* kNautiskLicence = "/INFO/NAUTISK/LICENCE";
inline constexpr const char* kChartCo = "/CHARTCO";
inline constexpr const char* kGnsDrive = "/INFO/VDriveData";
inline constexpr const char* kGnsDriveInfo = "/INFO/VDriveData/info.vdrive";
inline constexpr const char* kGns = "/INFO/GNS";
inline constexpr const char* kChartWorld = "/INFO/ChartWorld";
inline constexpr const char* kChartWorldSets = "/INFO/ChartWorld/SETS";
inline constexpr const char* kAio = "/INFO/AIO";

}  // namespace s63loader::layout
