// What kind of chart medium a folder holds: the vendors' layouts of S-63
// media, ChartWorld's zipped sets (unpacked into a private folder), and the
// opening lines that describe a medium in an installation's log.

#include <cstdio>
#include <filesystem>

#include "S63Loader/s63_manager.h"
#include "S63Loader/vendor_layouts.h"

namespace s63loader {

namespace fs = std::filesystem;

namespace {

constexpr int kChartWorldEntries = 7;
constexpr int kChartWorldArchives = 3;

bool HasChartWorldSuffix(const std::string& name) {
    return name.size() > 8 && UpperText(name.substr(name.size() - 8)) == ".S63.ZIP";
}

}  // namespace

bool S63Manager::IsNautiskMedium(const std::string& folder) {
    return IsS63ExchangeSet(folder) && FolderExists(WithoutTrailingSlash(folder) + layout::kNautisk);
}

bool S63Manager::IsChartCoMedium(const std::string& folder) {
    return IsS63ExchangeSet(folder) && UpperText(folder).find("CHARTCO") != std::string::npos;
}

bool S63Manager::IsGnsMedium(const std::string& folder) {
    const std::string root = WithoutTrailingSlash(folder);
    return IsS63ExchangeSet(folder) && FolderExists(root + layout::kGnsDrive) &&
           FileExists(root + layout::kGnsDriveInfo);
}

bool S63Manager::IsChartWorldExchangeSet(const std::string& preparedFolder) {
    return IsS63ExchangeSet(preparedFolder) && FolderExists(WithoutTrailingSlash(preparedFolder) + layout::kChartWorld);
}

bool S63Manager::IsChartWorldZipMedium(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    int examined = 0;
    bool qualifies = false;
    for (fs::directory_iterator it(WithoutTrailingSlash(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // A medium of more than seven files is no zipped set.
        if (++examined > kChartWorldEntries) return false;
        qualifies = qualifies || HasChartWorldSuffix(it->path().filename().string());
    }
    return qualifies;
}

std::string S63Manager::ChartWorldFolder() const { return SystemFolder() + "/TEMP"; }

int32_t S63Manager::PrepareChartWorldMedium(const std::string& mediumFolder, std::string* preparedFolder) {
    try {
        const std::string prepared = ChartWorldFolder();
        if (const int32_t r = ResetDirectory(prepared, false); r < 0) return r;
        if (!FolderExists(mediumFolder)) return -1;
        std::string archive;
        int looked = 0;
        std::error_code ec;
        for (fs::directory_iterator it(WithoutTrailingSlash(mediumFolder), ec), end;
             !ec && it != end && looked < kChartWorldArchives && archive.empty(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!HasChartWorldSuffix(name)) continue;
            ++looked;
            archive = it->path().string();
        }
        if (archive.empty()) return -1;
        if (const int32_t r = UnzipWithCrcCheck(archive, prepared, nullptr, true); r < 0) return r;
        fs::create_directories(prepared + layout::kChartWorld, ec);
        fs::create_directories(prepared + layout::kChartWorldSets, ec);
        if (preparedFolder) *preparedFolder = prepared;
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::ClearChartWorldFolder(const std::string& preparedFolder) {
    try {
        return ResetDirectory(preparedFolder, false);
    } catch (const std::exception&) { return -3; }
}

bool S63Manager::ApplyFolderListFonts(FolderListAppearance* folderList) const {
    if (!folderList || folderListFonts.size() < 3) return false;
    return folderList->SetFonts(folderListFonts[2], folderListFonts[1], folderListFonts[0]);
}

void S63Manager::ApplyFolderListColors(FolderListAppearance* folderList, const std::vector<uint32_t>& colors) const {
    if (!folderList || colors.size() < kFolderListColors) return;
    folderList->SetColors(std::vector<uint32_t>(colors.begin(), colors.begin() + kFolderListColors));
}

void S63Manager::DescribeImport(std::vector<std::string>* lines) const {
    if (!lines) return;
    try {
        auto counts = [&] {
            char text[96];
            std::snprintf(text, sizeof text, "Media contains %d cells and %d updates", medium.baseCellCount,
                          medium.UpdateCount());
            return std::string(text);
        };
        if (mediaListing.isRead) {
            lines->push_back("Starting import of " + mediaListing.title);
            lines->push_back("(" + mediaListing.region + ")");
            return;
        }
        if (!medium.accepted) return;
        const std::string server = medium.GetDataServerName();
        std::string description;
        if (medium.aioContent) {
            description = medium.issue.empty() ? "UKHO Admiralty Information Overlay (AIO), Unencrypted"
                                               : "UKHO Admiralty Information Overlay (AIO), Issue: " + medium.issue;
        } else if (medium.plainS57) {
            description = medium.serialRead
                              ? server + " " + medium.exchangeSetType + " CD, Issue: " + medium.issue +
                                    " to database " + selectedDatabase
                              : "S57 cells from '" + medium.mediumPath + "' to database '" + selectedDatabase + "'";
        } else {
            const char* vendor = medium.razavaLayout       ? "Razava ENC NavStick"
                                 : medium.nautiskLayout    ? "Nautisk Exchange Set"
                                 : medium.chartCoLayout    ? "ChartCo Exchange Set"
                                 : medium.gnsLayout        ? "GNS Exchange Set"
                                 : medium.chartWorldLayout ? "ChartWorld Exchange Set"
                                                           : nullptr;
            const std::string set = server + " " + medium.exchangeSetType + " CD, Issue: " + medium.issue;
            if (vendor) {
                lines->push_back("Starting import of " + std::string(vendor) + " (" + set + ")");
                return;
            }
            description = set;
        }
        lines->push_back("Starting import of " + description);
        lines->push_back(counts());
    } catch (const std::exception&) {}
}

}  // namespace s63loader
