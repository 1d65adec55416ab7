#include "chart/view/scale_levels.h"

#include <algorithm>

#include "chart/manager/map_helpers.h"

namespace chart::view {

bool TMapViewScaleLevelLess::operator()(const TMapViewScaleLevel& x, const TMapViewScaleLevel& y) const {
    if (x.band != y.band) return x.band < y.band;
    if (x.scale != y.scale) return x.scale < y.scale;
    if (x.enc != y.enc) return y.enc != 0;
    if (x.primary != y.primary) return y.primary != 0;
    return false;
}

bool IsBandProductChartDatabase(const std::string& name) { return name == "World" || name == "Professional+"; }

bool IsBandPrimaryDatabase(const std::string& name) {
    return name == "JeppesenPRIMAR" || name == "ENC+" || name == "(S63-49)";
}

bool IsEncDatasetHeader(int32_t marker, int32_t producer) {
    return marker == 0 && producer != -1 && producer != 0xFFFF && !chart::manager::IsNonEncProducer(producer);
}

void AppendReducedScaleLevels(std::vector<TMapViewScaleLevel> levels, std::vector<TMapViewScaleLevel>* out) {
    if (!out) return;
    for (TMapViewScaleLevel& i : levels) {
        for (const TMapViewScaleLevel& j : levels) {
            if (j.band != i.band || !j.hasData || j.removed) continue;
            const bool noData = !i.hasData;
            const bool encBeside = !i.enc && j.enc;
            const bool moreDetailed = (!i.enc || j.enc) && j.scale < i.scale;
            if (noData || encBeside || moreDetailed) {
                i.removed = 1;
                break;
            }
        }
    }
    std::sort(levels.begin(), levels.end(), TMapViewScaleLevelLess());
    for (const TMapViewScaleLevel& level : levels)
        if (!level.removed) out->push_back(level);
}

uint32_t QueryScaleForLevels(const std::vector<TMapViewScaleLevel>& levels, uint32_t h, uint32_t f,
                             uint32_t queryScale) {
    if (levels.empty() || h == 0) return queryScale;
    uint32_t v = 0xFFFFFFFFu, b = 1;
    for (const TMapViewScaleLevel& level : levels) {
        if (level.scale >= h)
            v = std::min(v, level.scale);
        else
            b = std::max(b, level.scale);
    }
    const double a = static_cast<double>(h) / b;
    const double bRatio = static_cast<double>(v) / h;
    if (a < bRatio && a < 2.5) return static_cast<uint32_t>(f / a);
    return queryScale;
}

}  // namespace chart::view
