#pragma once

// The pictures of our skin pack, drawn here so that the pack is made by the
// program's own tool (tools/skingen) and, when the program folder lacks it,
// at start-up: the conning display's faces (280 x 553) and mask, the
// autopilot panel's faces (137 x 370) and mask, and the blank anchor plot
// "Anchor.bmp". Masks are white where the window is cut away.

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bridge {

inline constexpr const char* kConningMask = "skin3BM.bmp";
inline constexpr const char* kConningDay = "skin3B1.bmp";
inline constexpr const char* kConningNight = "skin3B3.bmp";
inline constexpr const char* kPilotMask = "skin3CM.bmp";
inline constexpr const char* kPilotDay = "skin3C1.bmp";
inline constexpr const char* kPilotNight = "skin3C3.bmp";
inline constexpr const char* kAnchorPlotFile = "Anchor.bmp";

QImage DrawSkin(const std::string& entryName);

// The conning display's wind arrow (23 x 60, transparent around it) for a
// wind class (0 under 5 m/s ... 3 from 14.5 m/s: one feather more each) in
// the day, dusk or night scheme (0, 1, 2).
QImage WindArrowPicture(int windClass, int scheme);
std::vector<uint8_t> BmpBytes(const QImage& image);
std::vector<std::pair<std::string, std::vector<uint8_t>>> DefaultSkinEntries();

// Writes "osv2.dat" and "Anchor.bmp" into the folder, each only when missing
// (or always with overwrite). False when a file could not be written.
bool WriteDefaultSkinFiles(const std::filesystem::path& folder, bool overwrite = false);

}  // namespace bridge
