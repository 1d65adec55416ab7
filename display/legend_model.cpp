#include "display/legend_model.h"

#include <cstdio>

#include "platform/chartkernel/variant.h"

namespace display {

const std::array<const char*, kLegendRows> kLegendTitles = {
    "Cell name",      "Edition",         "Issue date",    "Compilation scale", "Displayed scale", "Database",
    "Quality",        "Pos. accuracy",   "Magnetic variation", "Safety contour", "Safety depth",  "Depth units",
    "Height units",   "Sounding datum",  "Vertical datum", "Horizontal datum",  "Libraries",       "Kestra software"};

namespace {

std::string Printf(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

std::string WithoutCellExtension(const std::string& name) {
    const size_t at = name.size() >= 4 ? name.size() - 4 : std::string::npos;
    return at != std::string::npos && name.compare(at, 4, ".000") == 0 ? name.substr(0, at) : name;
}

std::string LegendDate(double day) {
    int y = 0, m = 0, d = 0;
    if (day <= 0 || !chartkernel::CivilFromOleDate(day, &y, &m, &d)) return {};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    std::snprintf(text, sizeof text, "%02d. %s %04d", d, kMonths[(m - 1) % 12], y);
    return text;
}

}  // namespace

std::string LegendTabText(const std::string& cellName) {
    const size_t dot = cellName.find('.');
    return dot != std::string::npos && dot >= 4 ? cellName.substr(0, dot) : cellName;
}

std::string OverscaleSuffix(int32_t compilation, int32_t displayed) {
    if (displayed <= 0 || displayed >= compilation) return {};
    const double r = static_cast<double>(compilation) / displayed;
    return Printf(r < 1.1 ? " (x%.2f overscale)" : " (x%.1f overscale)", r);
}

void LegendModel::SetPickRow(const chart::view::TMapLegendData* row) {
    pickMode_ = true;
    pickValid_ = row != nullptr;
    if (row) pickRow_ = *row;
}

const chart::view::TMapLegendData* LegendModel::Source(int tab) const {
    if (pickMode_) return pickValid_ ? &pickRow_ : nullptr;
    return tab >= 0 && tab < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(tab)] : nullptr;
}

std::vector<std::string> LegendModel::Tabs() const {
    std::vector<std::string> tabs;
    if (pickMode_) {
        if (pickValid_) tabs.push_back(LegendTabText(pickRow_.cellName));
        return tabs;
    }
    for (const chart::view::TMapLegendData& row : rows_) tabs.push_back(LegendTabText(row.cellName));
    return tabs;
}

int LegendModel::SelectedTab() const {
    int selected = 0;
    if (pickMode_) return 0;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].atPoint) selected = static_cast<int>(i);
    return selected;
}

std::string LegendModel::Caption(int tab) const {
    if (pickMode_) return "Pick report legend";
    const chart::view::TMapLegendData* row = Source(tab);
    std::string caption = row && row->atPoint && !row->positionText.empty() ? "Legend (" + row->positionText + ")"
                                                                            : "Legend";
    if (rows_.size() > 1) caption += ", Graphical index";
    return caption;
}

std::array<std::string, kLegendRows> LegendModel::Values(int tab, const LegendContext& c) const {
    std::array<std::string, kLegendRows> v;
    const chart::view::TMapLegendData* row = Source(tab);
    if (row) {
        v[0] = WithoutCellExtension(row->cellName) + (row->enc ? "" : " (Non-ENC)");
        char edition[64];
        std::snprintf(edition, sizeof edition, "Edition %d, Update %d", row->edition, row->updateNumber);
        v[1] = edition;
        v[2] = LegendDate(row->updateNumber > 0 ? row->updateIssueDate : row->issueDate);
        v[3] = Printf("1:%.0f", row->compilationScale);
        v[4] = Printf("1:%.0f", row->displayedScale) + OverscaleSuffix(row->compilationScale, row->displayedScale);
        v[5] = row->databaseName;
        v[6] = row->quality;
        v[7] = row->positionAccuracy;
        v[8] = row->magneticVariation;
        v[9] = Printf("%gm", row->safetyContour);
        if (row->displayedSafetyContour > 0 && row->displayedSafetyContour < 100000 &&
            row->displayedSafetyContour != row->safetyContour)
            v[9] += Printf(" (displayed %gm)", row->displayedSafetyContour);
        v[10] = Printf("%gm", row->safetyDepth);
        v[11] = row->depthUnits;
        v[12] = row->heightUnits;
        v[13] = row->soundingDatum;
        v[14] = row->verticalDatum;
        v[15] = row->horizontalDatum;
    }
    v[16] = "Preslib " + c.libraryLabel;
    if (!c.kernelVersion.empty()) v[16] += ", ZIvi " + c.kernelVersion;
    if (c.aio) v[16] += ", AIO";
    v[17] = c.softwareVersion;
    return v;
}

bool LegendModel::NonEncShown() const {
    for (const chart::view::TMapLegendData& r : rows_)
        if (!r.enc) return true;
    return false;
}

bool LegendModel::EncShown() const {
    for (const chart::view::TMapLegendData& r : rows_)
        if (r.enc) return true;
    return false;
}

}  // namespace display
