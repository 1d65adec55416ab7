#include "tools/s57demo/island_chart.h"

#include <algorithm>

#include "tools/s57demo/s57_codes.h"

namespace s57demo {

void addIslandFeatures(S57Cell& cell, uint32_t limitEdge, const std::vector<uint32_t>& rings,
                       const std::vector<double>& ringDepths, double outerDepth, const std::string& islandName) {
    Feature coverage;
    coverage.objl = objl::M_COVR;
    coverage.prim = Primitive::Area;
    coverage.attributes = {{attl::CATCOV, "1"}};
    coverage.spatial = {edgeRef(limitEdge, Orient::Forward, Usage::Exterior)};
    cell.addFeature(coverage);
    if (rings.empty() || ringDepths.size() != rings.size()) return;

    Feature land;
    land.objl = objl::LNDARE;
    land.prim = Primitive::Area;
    land.group = 1;
    land.attributes = {{attl::OBJNAM, islandName}};
    land.spatial = {edgeRef(rings[0], Orient::Forward, Usage::Exterior)};
    cell.addFeature(land);

    Feature coastline;
    coastline.objl = objl::COALNE;
    coastline.prim = Primitive::Line;
    coastline.spatial = {edgeRef(rings[0], Orient::Forward, Usage::None)};
    cell.addFeature(coastline);

    for (size_t k = 0; k < rings.size(); ++k) {
        Feature area;
        area.objl = objl::DEPARE;
        area.prim = Primitive::Area;
        area.group = 1;
        const double deeper = k + 1 < rings.size() ? ringDepths[k + 1] : outerDepth;
        area.attributes = {{attl::DRVAL1, numberText(ringDepths[k])}, {attl::DRVAL2, numberText(deeper)}};
        const uint32_t outer = k + 1 < rings.size() ? rings[k + 1] : limitEdge;
        area.spatial = {edgeRef(outer, Orient::Forward, Usage::Exterior),
                        edgeRef(rings[k], Orient::Reverse, Usage::Interior)};
        cell.addFeature(area);
    }
    for (size_t k = 1; k < rings.size(); ++k) {
        Feature contour;
        contour.objl = objl::DEPCNT;
        contour.prim = Primitive::Line;
        contour.attributes = {{attl::VALDCO, numberText(ringDepths[k])}};
        contour.spatial = {edgeRef(rings[k], Orient::Forward, Usage::None)};
        cell.addFeature(contour);
    }
}

void addSoundingFeatures(S57Cell& cell, const std::vector<Sounding>& soundings) {
    constexpr size_t kPerFeature = 40;
    for (size_t at = 0; at < soundings.size(); at += kPerFeature) {
        const std::vector<Sounding> batch(
            soundings.begin() + static_cast<long>(at),
            soundings.begin() + static_cast<long>(std::min(at + kPerFeature, soundings.size())));
        Feature feature;
        feature.objl = objl::SOUNDG;
        feature.prim = Primitive::Point;
        feature.spatial = {nodeRef(cell.addSoundingNode(batch))};
        cell.addFeature(feature);
    }
}

}  // namespace s57demo
