#pragma once

// The own ship as the overlay draws it: plain values the program copies from
// the own-ship state, the sensors and the settings before each pass.

#include <QPoint>

#include <array>
#include <cstdint>

#include "platform/geodesy/geodesy.h"

namespace overlay {

struct OwnShip {
    GeoPoint geo;            // position 1 in chart units
    QPoint screen;           // and on the work bitmap (the pass's viewport)
    bool known = false;      // reference position set and valid
    float cog = 0, sog = 0;  // degrees, knots
    float heading = 0;
    float displayHeading = 0;  // orients the hull outline
    bool headingValid = false;
    float rateOfTurn = 0;  // degrees per minute
    int lengthM = 0;
    int beamM = 0;  // the two side distances together
    // Hull points from the reference position: NM and radians from the heading.
    std::array<double, 5> hullDistance{};
    std::array<double, 5> hullBearing{};
    bool positionInputFresh = false;  // one of the two position inputs is fresh

    // Position 2, when it is shown.
    bool position2Shown = false;
    GeoPoint position2;
    // An ETA check starts or ends at the own ship.
    bool etaCheckOwnShip = false;
    // The own-ship danger check's zone and its result.
    bool lookAheadValid = false;
    std::array<GeoPoint, 5> lookAhead{};
    int dangerCount = 0;
    // The radar panel shows the selected radar's reported position.
    bool radarPanelVisible = false;
    GeoPoint selectedRadarPosition;
    // A received range (hundredths of a NM, 0 none) and bearing from radar 1's position.
    uint32_t receivedRange = 0;
    float receivedBearing = 0;
    GeoPoint radar1Position;
};

struct OwnShipOptions {
    bool shipsign = true;     // circles always
    bool shipoutline = true;  // hull to scale allowed
    bool longHeadLine = false;
    bool replay = false;
};

// Hull points of a ship of length and beam with its reference point
// `fromBow` metres aft of the bow and `fromPort` metres from the port side
// (bow, starboard shoulder, starboard quarter, port quarter, port shoulder).
void HullFromDimensions(OwnShip* ship, double lengthM, double beamM, double fromBow, double fromPort);

}  // namespace overlay
