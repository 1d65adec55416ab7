#pragma once
// The screen region of every drawn dataset, keyed by database and dataset,
// built once per drawing pass of a view from the kernel's regions
// calculator.
#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include <QRect>
#include <QRegion>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chart::manager {

class DataSetRegions {
public:
    using Iterators = std::map<chartkernel::IGeoDatabase*, chartkernel::ComPtr<chartkernel::IGeoDataSetIterator>>;

    // converter: the projection the regions are computed in (it answers
    // the plane-converter interface); viewport, when given, turns them into
    // device pixels; within, when given, is the part of them kept (the
    // window). A database whose regions cannot be had is left out.
    DataSetRegions(const Iterators& drawn, chartkernel::IUnknown* converter, chartkernel::IMapViewport* viewport,
                   const QRect* within = nullptr);

    // The region of the dataset that holds the object; null when that dataset
    // was not drawn. The region stays owned by the map.
    const QRegion* FindRegion(chartkernel::IGeoObject* object) const;
    size_t Size() const { return regions_.size(); }

private:
    // Database pointer compared as a number, then the identifier's bytes.
    struct Key {
        uintptr_t database = 0;
        std::array<uint8_t, 16> dataset{};
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    static Key MakeKey(chartkernel::IGeoDatabase* database, const chartkernel::GUID& dataset);

    std::map<Key, QRegion> regions_;
};

}  // namespace chart::manager
