#pragma once

// The look the chart loader's folder list takes from the import manager:
// three fonts (given largest first) and a table of 20 colours. The list is
// the kernel's control; what it makes of them is its own affair.

#include <cstdint>
#include <string>
#include <vector>

namespace s63loader {

struct FolderListFont {
    std::string face;
    int points = 0;
    int weight = 400;
    int charset = 1;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

class FolderListAppearance {
public:
    virtual ~FolderListAppearance() = default;
    // The three fonts in the manager's order third, second, first; false when refused.
    virtual bool SetFonts(const FolderListFont& third, const FolderListFont& second, const FolderListFont& first) = 0;
    // Exactly 20 colours (0x00BBGGRR).
    virtual void SetColors(const std::vector<uint32_t>& colors) = 0;
};

constexpr size_t kFolderListColors = 20;

}  // namespace s63loader
