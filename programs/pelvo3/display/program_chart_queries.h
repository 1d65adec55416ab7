#pragma once

// The display part's answers to what the main chart shows at a point, offered
// to the chart windows (ProgramServices::chartQueries) while this lives.

#include <vector>

#include "chart/view/map_legend_data.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"

namespace pelvo3 {

class DisplayChartQueries final : public ChartQueries {
public:
    DisplayChartQueries(ProgramContext& context, ProgramDisplay& display) : context_(context), display_(display) {
        context_.services.chartQueries = this;
    }
    ~DisplayChartQueries() {
        if (context_.services.chartQueries == this) context_.services.chartQueries = nullptr;
    }
    DisplayChartQueries(const DisplayChartQueries&) = delete;
    DisplayChartQueries& operator=(const DisplayChartQueries&) = delete;

    bool PickAtPosition(const GeoPoint& point) override { return display_.PickAtPosition(point); }
    const std::vector<chart::view::TMapLegendData>& CurrentLegendRows() override {
        display_.RefreshLegendRows(true);
        return display_.Legend().Rows();
    }

private:
    ProgramContext& context_;
    ProgramDisplay& display_;
};

}  // namespace pelvo3
