#pragma once

// The own-ship anti-grounding check as the other parts use it: the settings
// and the own ship it checks with, the zone the overlay and the mini map
// outline, the route check's end, and the chart object a result row names.
// The context holds it while it is attached to the main view.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geodesy/geodesy.h"

namespace pelvo3 {

class AntiGroundingCheck {
public:
    // The zone as the last results came (its first five points) and the
    // sizes of the two result lists then.
    struct DangerZone {
        bool known = false;
        std::array<GeoPoint, 5> points{};
        std::size_t contourDangers = 0, areaDangers = 0;
        // Outlined while either list holds a danger.
        bool Shown() const { return known && (contourDangers > 0 || areaDangers > 0); }
    };
    virtual const DangerZone& Zone() const = 0;

    // The look-ahead, sector and non-ENC choice of the settings block go to
    // the running check.
    virtual void ApplySettings() = 0;
    // The own-ship update's ship: its reference position, the vector's
    // course and turn, whether the view picks its charts by it.
    virtual void TakeOwnShip(bool show, int32_t lon, int32_t lat, double course, double speed, bool picksChart,
                             double turn) = 0;
    // A route check has ended since the last call (its results wait in the view).
    virtual bool TakeRouteCheckEnded() = 0;

    // An object of the last own-ship check, centred on or highlighted on the
    // main chart (only the listed soundings of a sounding object).
    virtual bool CentreOnObject(const std::array<uint8_t, 16>& objectId, bool firstList, int32_t source, int32_t leg,
                                int32_t part) = 0;
    virtual bool HighlightObject(const std::array<uint8_t, 16>& objectId, bool redraw,
                                 const std::vector<int32_t>* soundings) = 0;
    virtual void ClearHighlight() = 0;

protected:
    virtual ~AntiGroundingCheck() = default;
};

}  // namespace pelvo3
