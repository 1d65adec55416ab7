#pragma once
// What the AIO overlay asks of the chart side: the main chart view's
// symbolization kind, its palette colours and centring, the chart
// manager's colour scheme and screen resolution. The program sets one host
// at start-up (program_aio.cpp); without one the overlay works as without a
// main chart view and chart manager.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/geodesy/geodesy.h"

namespace razava {

class AioChartHost {
public:
    virtual ~AioChartHost() = default;
    virtual bool HasMainView() const = 0;
    // "S52" or "Z-Ivi".
    virtual std::string SymbolizationKind() const = 0;
    // COLORREF (red in the low byte) of an S-52 colour index in a palette
    // (-1: the view's current one); 0 when it cannot be read.
    virtual uint32_t PaletteColour(int32_t index, int32_t palette) const = 0;
    virtual bool HasManager() const = 0;
    virtual int32_t ColourScheme() const = 0;
    // The chart manager's first display metric, pixels per metre.
    virtual int32_t ScreenPixelsPerMetre() const = 0;
    // MapView::SetCentre: false when not ready or already there.
    virtual bool SetCentre(const GeoPoint& centre) = 0;
};

void SetAioChartHost(std::shared_ptr<AioChartHost> host);
std::shared_ptr<AioChartHost> GetAioChartHost();

// Screen resolution the renderers use when no chart manager exists.
constexpr int32_t kDefaultPixelsPerMetre = 4900;

}  // namespace razava
