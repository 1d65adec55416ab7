#pragma once

// The calculation page of the navigation calculator as plain logic: the
// window copies its controls into `CalculatorFields`, calls one of the
// operations and shows the fields again. Positions are typed in the datum
// chosen beside them and computed on WGS 84: great circles as geodesics,
// rhumb lines as rhumb lines (platform/geodesy).
//
// Position texts follow the edit masks: a latitude " dd°mm.mmm' H" (degrees
// in characters 2-3, minutes in 5-10, hemisphere in 13), a longitude
// "ddd°mm.mmm' H" (degrees 1-3, minutes 5-10, hemisphere 13). The degree
// sign is the code-page byte 0xB0, so every character is one byte.

#include <string>

#include "platform/geodesy/geodesy.h"

namespace bridge {

struct CalculatorFields {
    std::string fromLat, fromLon, toLat, toLon;
    std::string loxDst, gcDst;            // rhumb-line and great-circle distance
    std::string loxBrg, gcBrg, retBrg;    // courses "%05.1f"
    std::string speed = "10.0";           // knots
    std::string distTime;                 // time on passage
    bool rhumbLine = true;                // "RL" checked, else "GC"
    bool metres = false;                  // "meter" ticked
    int fromDatumRow = 1, toDatumRow = 1; // list rows; datum number = row + 1
    double departure = 0, arrival = 0;    // local date-times (days since 30.12.1899)
};

// A latitude or longitude (chart units) as the masked field shows it.
std::string MaskedLatitude(int32_t lat);
std::string MaskedLongitude(int32_t lon);
// A masked field back to chart units; unreadable parts count 0, a last
// letter "S" (latitude) or "W" (longitude) makes it negative.
int32_t ReadMaskedLatitude(const std::string& text);
int32_t ReadMaskedLongitude(const std::string& text);

// Shift a position (chart units) between the datum of number n and WGS 84.
GeoPoint ShiftDatum(const GeoPoint& p, int datumNumber, bool towardsWgs84);

class NavCalculator {
public:
    CalculatorFields fields;

    // The four positions after ReadPositions.
    GeoPoint fromWgs84, toWgs84, fromLocal, toLocal;
    double workingCourse = 0;    // degrees
    double workingDistance = 0;  // NM

    // The four position texts into the positions, shifted to WGS 84.
    void ReadPositions();
    // Distances and courses From -> To, then the time on passage.
    void CalcDistance();
    // The "RL" / "GC" switch, then CalcDistance.
    void SetMethod(bool rhumbLine);
    void SetMetres(bool metres);
    // The To position from From, distance and course of the chosen method
    // (also run when either datum changes), then the time on passage.
    void CalcDestination();
    // Time on passage from the working distance and the speed, then arrival.
    void SpeedChanged();
    // Arrival from departure and back. A call from a picker (fromPicker)
    // that is not focused does nothing, so programmatic updates do not loop.
    void ArrivalFromDeparture(bool fromPicker = false, bool pickerFocused = false);
    void DepartureFromArrival(bool fromPicker = false, bool pickerFocused = false);

    // Start a calculation at the own ship: positions, speed, datums, method.
    void Reset(const GeoPoint& ownShip, float speedOverGround, double now);

private:
    double ReadWorkingDistance(const std::string& text) const;
    double DaysOnPassage() const;
};

}  // namespace bridge
