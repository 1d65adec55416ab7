#include "display/calibrated_tables.h"

#include <algorithm>
#include <cstdlib>

#include "chart/manager/debug_output.h"

namespace display::ColorCalibrator {

namespace {

constexpr const char* kTokens[] = {
    "NODTA", "CURSR", "CHBLK", "CHGRD", "CHGRF", "CHRED", "CHGRN", "CHYLW", "CHMGD", "CHMGF", "CHBRN",
    "CHWHT", "SCLBR", "CHCOR", "LITRD", "LITGN", "LITYW", "ISDNG", "DNGHL", "TRFCD", "TRFCF", "LANDA",
    "LANDF", "CSTLN", "SNDG1", "SNDG2", "DEPSC", "DEPCN", "DEPDW", "DEPMD", "DEPMS", "DEPVS", "DEPIT",
    "RADHI", "RADLO", "ARPAT", "NINFO", "RESBL", "ADINF", "RESGR", "SHIPS", "PSTRK", "SYTRK", "PLRTE",
    "APLRT", "UINFD", "UINFF", "UIBCK", "UIAFD", "UINFR", "UINFG", "UINFO", "UINFB", "UINFM", "UIBDR",
    "UIAFF", "OUTLW", "OUTLL", "RES01", "RES02", "RES03", "RES04", "RES05"};
static_assert(std::size(kTokens) == 63);

// Three further tokens share or end the slots.
struct ExtraToken {
    const char* token;
    int32_t slot;
};
constexpr ExtraToken kExtraTokens[] = {{"BKAJ1", 61}, {"BKAJ2", 62}, {"LAND2", 63}};

void Report(const char* text) { chart::manager::DebugOutput(std::string("<ColorCalibrator GetCalibratedTable> Error: ") + text); }

std::optional<ColourTable> ReadyTable(const std::filesystem::path& folder, const std::string& file,
                                      const std::string& table) {
    if (file.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::exists(folder / file, ec)) return std::nullopt;
    return ReadPalFile(folder / file, table);
}

// The computation; on failure the reason for the first missing result is reported.
std::optional<ColourTable> Computed(const std::filesystem::path& folder, const CalibrationFiles& f) {
    const std::filesystem::path monitor = folder / f.monitor;
    const auto countText = ReadConfigValue("general", "count", monitor, 99);
    const long count = countText ? std::atol(countText->c_str()) : -1;
    // count + 1 steps of levels 0..255: anything else describes no monitor.
    if (!countText || count < 0 || count > 255) {
        Report("cannot read configuration file");
        return std::nullopt;
    }
    const auto phosphors = ReadPhosphors(monitor);
    if (!phosphors) {
        Report("cannot read phosphor chromticities");
        return std::nullopt;
    }
    const auto luminance = ReadLuminance(static_cast<int32_t>(count + 1), monitor);
    if (!luminance) {
        Report("cannot read luminance configuration information");
        return std::nullopt;
    }
    auto table = read_color_table(folder / f.colours, f.tableName);
    if (!table) {
        Report("cannot read Presentation Library input file");
        return std::nullopt;
    }
    const auto m = PhosphorMatrix(*phosphors);
    if (!m) {
        Report("cannot create normal matrix");
        return std::nullopt;
    }
    const auto inverse = InvertMatrix(*m);
    if (!inverse) {
        Report("cannot create inverted matrix");
        return std::nullopt;
    }
    for (tagCOLOURTABLE& row : table->rows)
        if (!CalibrateColour(*m, *inverse, row, *luminance, table->referenceWhite)) return std::nullopt;
    if (WriteCalibratedTable(folder / f.report, *table, f.tableName, monitor) != 0) return std::nullopt;
    return table;
}

}  // namespace

int32_t TokenSlot(const std::string& token) {
    for (size_t i = 0; i < std::size(kTokens); ++i)
        if (token == kTokens[i]) return static_cast<int32_t>(i);
    for (const ExtraToken& e : kExtraTokens)
        if (token == e.token) return e.slot;
    return -1;
}

void TokenIndex(const ColourTable* table, std::vector<tagCALCOLOR>* list) {
    if (!table || !list) return;
    list->clear();
    // A drive level outside 0..255 is taken as the nearest level the
    // monitor has, not as its low byte (300 is full red, not dark red).
    auto level = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    for (const tagCOLOURTABLE& row : table->rows)
        list->push_back({TokenSlot(row.token), level(row.R) | (level(row.G) << 8) | (level(row.B) << 16)});
}

bool FilesOfScheme(uint32_t scheme, bool int1, CalibrationFiles* out) {
    if (scheme == 3) scheme = 1;
    if (scheme == 4) scheme = 2;
    if (scheme > 2 || !out) return false;
    static const char* const kNames[] = {"DAY", "DUSK", "NIGHT"};
    const std::string name = kNames[scheme];
    CalibrationFiles f;
    f.tableName = name;
    f.monitor = name + ".MON";
    f.colours = "S52-" + name + ".COL";
    if (int1) {
        f.pal = "INT1-" + name + ".PAL";
        f.report = "INT1-" + name + ".CAL";
    } else {
        f.autoPal = "Auto_S52-" + name + ".PAL";
        f.pal = "S52-" + name + ".PAL";
        f.report = "S52-" + name + ".CAL";
    }
    *out = f;
    return true;
}

int32_t GetCalibratedTable(const std::filesystem::path& colourFolder, uint32_t scheme,
                           std::vector<tagCALCOLOR>* list, bool int1) {
    if (!list) {
        chart::manager::DebugOutput("<ColorCalibrator GetCalibratedTable> Error: colTable pointer was NULL");
        return 1;
    }
    list->clear();
    CalibrationFiles files;
    if (!FilesOfScheme(scheme, int1, &files)) {
        Report("cannot read configuration file");
        return 1;
    }
    std::optional<ColourTable> table = ReadyTable(colourFolder, files.autoPal, files.tableName);
    if (!table) table = ReadyTable(colourFolder, files.pal, files.tableName);
    if (!table) table = Computed(colourFolder, files);
    if (!table) return 1;
    TokenIndex(&*table, list);
    return 0;
}

}  // namespace display::ColorCalibrator
