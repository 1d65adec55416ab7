#include "chart/manager/dataset_regions.h"

#include <exception>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QPolygon>

#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"

namespace chart::manager {

namespace ck = chartkernel;

namespace {

// One calculator for the program, made on first use.
ck::IDataSetRegions* RegionsCalculator() {
    static const ck::ComPtr<ck::IDataSetRegions> calculator = [] {
        ck::ComPtr<ck::IDataSetRegions> c;
        if (ck::FAILED(ck::CreateInstance(ck::CLSID_DataSetRegions, &c))) c.Reset();
        return c;
    }();
    return calculator.Get();
}

QRegion RegionOfRings(const std::vector<std::vector<ck::PlanePoint>>& rings, ck::IMapViewport* viewport,
                      const QRect* within) {
    QRegion region;
    for (const auto& ring : rings) {
        if (ring.size() < 3) continue;
        std::vector<ck::PlanePoint> device = ring;
        if (viewport &&
            ck::FAILED(viewport->PlaneToDevice(ring.data(), static_cast<int32_t>(ring.size()), device.data())))
            continue;
        QPolygon polygon;
        polygon.reserve(static_cast<int>(device.size()));
        bool finite = true;
        for (const ck::PlanePoint& p : device) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                finite = false;
                break;
            }
            // Pixels far off the screen are clamped so the polygon keeps its shape on it.
            const double x = std::clamp(p.x, -1.0e6, 1.0e6);
            const double y = std::clamp(p.y, -1.0e6, 1.0e6);
            polygon << QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        }
        if (!finite) continue;
        // A region grows with the height it covers: only the part within is made.
        if (within) polygon = polygon.intersected(QPolygon(*within));
        region ^= QRegion(polygon, Qt::OddEvenFill);
    }
    return region;
}

}  // namespace

DataSetRegions::Key DataSetRegions::MakeKey(ck::IGeoDatabase* database, const ck::GUID& dataset) {
    Key key;
    key.database = reinterpret_cast<uintptr_t>(database);
    static_assert(sizeof(ck::GUID) == 16);
    std::memcpy(key.dataset.data(), &dataset, 16);
    return key;
}

DataSetRegions::DataSetRegions(const Iterators& drawn, ck::IUnknown* converter, ck::IMapViewport* viewport,
                               const QRect* within) {
    ck::IDataSetRegions* calculator = RegionsCalculator();
    if (!calculator || !converter) return;
    for (const auto& [database, iterator] : drawn) {
        if (!iterator) continue;
        try {
            iterator->Reset();
            ck::ComPtr<ck::IDataSetRegionList> list;
            if (ck::FAILED(calculator->Calculate(iterator.Get(), converter, list.Put())) || !list) continue;
            for (;;) {
                ck::ComPtr<ck::IDataSetRegion> entry;
                if (list->Next(entry.Put()) != ck::S_OK || !entry) break;
                std::vector<std::vector<ck::PlanePoint>> rings;
                ck::GUID id;
                if (ck::FAILED(entry->GetRings(&rings)) || ck::FAILED(entry->GetDataSetId(&id))) continue;
                regions_[MakeKey(database, id)] = RegionOfRings(rings, viewport, within);
            }
        } catch (const std::exception&) {}
    }
}

const QRegion* DataSetRegions::FindRegion(ck::IGeoObject* object) const {
    if (!object) return nullptr;
    try {
        ck::GUID id;
        ck::ComPtr<ck::IGeoDatabase> database;
        if (ck::FAILED(object->GetDataSetId(&id)) || ck::FAILED(object->GetDatabase(database.Put())) || !database)
            return nullptr;
        const auto it = regions_.find(MakeKey(database.Get(), id));
        return it == regions_.end() ? nullptr : &it->second;
    } catch (const std::exception&) { return nullptr; }
}

}  // namespace chart::manager
