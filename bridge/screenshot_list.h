#pragma once

// The screenshot window's logic: the last 100 screenshots of the "Screens"
// folder (names of twelve digits, "_n" for a further one of the same second,
// and ".jpg"; shell::text::SaveScreenshot writes them), their list lines,
// the layout of the buttons for the list's state, and the export of
// selected files.

#include <filesystem>
#include <string>
#include <vector>

namespace bridge {

struct ScreenshotEntry {
    std::string name;
    std::string line;  // "dd.mmm yy\thh:nn:ss"
};

// The accepted names of the folder in directory order, the last 100; a name
// whose digits are not a date and time is skipped.
std::vector<ScreenshotEntry> ListScreenshots(const std::filesystem::path& folder);

struct ScreenLayout {
    bool listButton = false, listBox = false, showButton = false;
    int listTop = 0, showTop = 0, shotTop = 0, closeTop = 0;
    int panelHeight = 55, formHeight = 88;
    const char* shotCaption = "Take Screenshot";
};
// The layout for n screenshots, the list shown or not, the form's height now.
ScreenLayout LayoutScreenDialog(std::size_t n, bool listShown, int formHeight);

struct ExportResult {
    int copied = 0;
    std::string error;  // the failed copy's reason; empty when all went
};
// One selected file is copied to `target` itself, several into its folder
// under their own names; stops at the first failure.
ExportResult ExportScreenshots(const std::filesystem::path& folder, const std::vector<std::string>& selected,
                               const std::filesystem::path& target);

}  // namespace bridge
