#include "tides/tt_chart_markers.h"

#include <cstdlib>

namespace tides {

namespace {

template <class Record>
bool Near(const Record& r, int x, int y) {
    return r.owner && std::abs(r.screenX - x) < kMarkerHitPixels && std::abs(r.screenY - y) < kMarkerHitPixels;
}

template <class Map>
const typename Map::mapped_type* FirstNear(const Map& records, int x, int y) {
    for (const auto& [number, record] : records)
        if (Near(record, x, y)) return &record;
    return nullptr;
}

template <class Map>
void Place(Map& records, chart::view::ChartViewport& view) {
    for (auto& [number, record] : records) {
        if (!record.owner) continue;
        const GeoPoint at{deg2nrm(record.owner->longitude), deg2nrm(record.owner->latitude)};
        int32_t x = kNoScreen, y = kNoScreen;
        if (view.ToScreen(at, &x, &y)) {
            record.screenX = x;
            record.screenY = y;
        }
    }
}

}  // namespace

bool UpdateMarkersAfterRedraw(TTManager& manager, chart::view::ChartViewport& view, TDateTime now) {
    if (!manager.IsMapDataEnabled()) return false;
    GeoRect area;
    if (!view.VisibleArea(&area)) return false;
    return manager.UpdateMapData(area, static_cast<int>(view.Scale()), now);
}

void ApplyMarkerData(TTManager& manager, chart::view::ChartViewport& view) {
    if (!manager.IsMapDataEnabled()) return;
    manager.UpdateMapData();
    Place(manager.mapTide, view);
    Place(manager.mapStream, view);
    view.Repaint();
}

bool HoverMarkers(TTManager& manager, int x, int y) {
    const bool wasTide = manager.hoverTide, wasStream = manager.hoverStream;
    const std::string before = wasTide     ? manager.hoveredTide.owner->stationNumber
                               : wasStream ? manager.hoveredStream.owner->stationNumber
                                           : std::string();
    manager.hoverTide = manager.hoverStream = false;
    if (manager.IsMapDataEnabled()) {
        if (const TTMapTideData* t = FirstNear(manager.mapTide, x, y)) {
            manager.hoveredTide = *t;
            manager.hoverTide = true;
        } else if (const TTMapStreamData* s = FirstNear(manager.mapStream, x, y)) {
            manager.hoveredStream = *s;
            manager.hoverStream = true;
        }
    }
    const std::string after = manager.hoverTide     ? manager.hoveredTide.owner->stationNumber
                              : manager.hoverStream ? manager.hoveredStream.owner->stationNumber
                                                    : std::string();
    return wasTide != manager.hoverTide || wasStream != manager.hoverStream || before != after;
}

std::string MarkerStationAt(const TTManager& manager, int x, int y) {
    if (!manager.IsMapDataEnabled()) return {};
    if (const TTMapTideData* t = FirstNear(manager.mapTide, x, y)) return t->owner->stationNumber;
    if (const TTMapStreamData* s = FirstNear(manager.mapStream, x, y)) return s->owner->stationNumber;
    return {};
}

std::vector<std::string> HoverBoxLines(const TTManager& manager) {
    std::vector<std::string> lines;
    const TTTimeBase& base = manager.timeBase();
    if (manager.hoverTide) {
        const TTMapTideData& r = manager.hoveredTide;
        if (r.owner && !r.owner->name.empty()) lines.push_back(r.owner->name);
        if (r.heightPresent) lines.push_back(r.GetText(base));
        if (r.nextEvent.type != 0) lines.push_back(r.nextEvent.GetText(base));
    } else if (manager.hoverStream) {
        lines.push_back(manager.hoveredStream.GetText(base));
    }
    return lines;
}

}  // namespace tides
