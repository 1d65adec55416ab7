#pragma once

// Screenshots of the whole screen, saved as JPEG pictures in the "Screens"
// folder of the program folder and named after the computer clock:
// YYMMDDhhmmss.jpg (year - 2000). A second screenshot within the same second
// gets "_2", "_3", ... before the extension instead of overwriting the first.

#include <filesystem>
#include <string>

namespace shell::text {

// The file name for a screenshot taken at dateTime (computer clock) in the
// screens folder, the first one that does not exist yet. Empty when the
// date-time cannot be split into calendar parts.
std::filesystem::path ScreenshotFilePath(const std::filesystem::path& screensFolder, double dateTime);

// Grabs the primary screen and saves it under ScreenshotFilePath of the
// program folder's "Screens" folder, which must exist. Needs a running
// QGuiApplication. On failure returns false with the reason in error.
bool SaveScreenshot(const std::filesystem::path& programFolder, std::string* error = nullptr);

}  // namespace shell::text
