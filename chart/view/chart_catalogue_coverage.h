#pragma once

// The chart-catalogue coverage object a view hands out (kernel object kind
// 15): the catalogue side gives it the database whose cells it lists, and
// the view's drawing pass lets it draw the boundaries of those cells.

#include <cstdint>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/render/render_interfaces.h"

class QPainter;

namespace chart::view {

class IChartCatalogueCoverage : public chartkernel::IUnknown {
public:
    static constexpr chartkernel::GUID kIID{
        0x5D0E7A31, 0x8C2B, 0x4F61, {0x9A, 0x44, 0x1E, 0x6B, 0x20, 0xC7, 0x93, 0x5F}};
    // The database whose cells are listed; null lets it go.
    virtual chartkernel::HRESULT SetDatabase(chartkernel::IGeoDatabase* database) = 0;
    virtual chartkernel::HRESULT GetDatabase(chartkernel::IGeoDatabase** out) = 0;
    // Outlines the data coverage of every cell of the database on a painter
    // in device units (origin at the centre, y up); colours are COLORREF
    // values: outline, inner line, label. S_FALSE when there is nothing to draw.
    virtual chartkernel::HRESULT DrawBoundaries(QPainter* dc, chartkernel::IGeoProjection* projection,
                                                chartkernel::IMapViewport* viewport, uint32_t outline, uint32_t inner,
                                                uint32_t label) = 0;

protected:
    ~IChartCatalogueCoverage() = default;
};

class CXChartCatalogue final : public chartkernel::ObjectBase<CXChartCatalogue, IChartCatalogueCoverage> {
public:
    CXChartCatalogue() = default;
    chartkernel::HRESULT SetDatabase(chartkernel::IGeoDatabase* database) override;
    chartkernel::HRESULT GetDatabase(chartkernel::IGeoDatabase** out) override;
    chartkernel::HRESULT DrawBoundaries(QPainter* dc, chartkernel::IGeoProjection* projection,
                                        chartkernel::IMapViewport* viewport, uint32_t outline, uint32_t inner,
                                        uint32_t label) override;

private:
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database_;
};

}  // namespace chart::view
