#pragma once

// The chart legend: the particulars of the datasets at a reference point
// (own ship while the chart follows it, else the chart centre), one tab
// per dataset and eighteen titled rows, and the chart-status counts that
// feed the notices. The window shows what this model gives.

#include <array>
#include <string>
#include <vector>

#include "chart/view/map_legend_data.h"

namespace display {

constexpr int kLegendRows = 18;
extern const std::array<const char*, kLegendRows> kLegendTitles;

// The tab text of a cell: cut before its first dot when the dot stands at position 5 or later.
std::string LegendTabText(const std::string& cellName);
// " (x2.5 overscale)", " (x1.04 overscale)" or empty.
std::string OverscaleSuffix(int32_t compilationScale, int32_t displayedScale);

// What the legend shows besides the rows.
struct LegendContext {
    std::string libraryLabel;   // the presentation library's label
    std::string kernelVersion;  // empty: not shown
    bool aio = false;
    std::string softwareVersion = "Ver. 4.8.3.5 S.2";
};

class LegendModel {
public:
    void SetRows(std::vector<chart::view::TMapLegendData> rows) { rows_ = std::move(rows); }
    const std::vector<chart::view::TMapLegendData>& Rows() const { return rows_; }
    // Pick mode: one tab with the picked object's dataset.
    void SetPickRow(const chart::view::TMapLegendData* row);
    bool PickMode() const { return pickMode_; }
    void LeavePickMode() { pickMode_ = false; }

    std::vector<std::string> Tabs() const;
    // The tab of the dataset in use at the point (the last current row).
    int SelectedTab() const;
    // Caption and value column of a tab; empty values without a dataset.
    std::string Caption(int tab) const;
    std::array<std::string, kLegendRows> Values(int tab, const LegendContext& context) const;

    // Datasets on screen whose kind the notices name.
    bool NonEncShown() const;
    bool EncShown() const;

private:
    const chart::view::TMapLegendData* Source(int tab) const;

    std::vector<chart::view::TMapLegendData> rows_;
    bool pickMode_ = false;
    bool pickValid_ = false;
    chart::view::TMapLegendData pickRow_;
};

}  // namespace display
