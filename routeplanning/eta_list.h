#pragma once

// The ETA list: from the own ship along the monitored route, each waypoint
// ahead with the distance and time to go and its ETA, at the legs' planned
// speeds or at the own speed over ground (the ETA speed switch). Times are
// UTC, shifted by the time zone (mode 1) or by the time zone less the ETA
// zone (mode 2). Two rows can be marked as the ETA check's points.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "shell/route_types.h"

namespace routeplanning {

inline constexpr int kEtaOwnShip = 2048;  // the own ship's row, as the ETA check names it

enum EtaColumn { kEtaWp, kEtaName, kEtaDistance, kEtaTtg, kEtaTime, kEtaSpeed, kEtaColumns };
inline constexpr const char* kEtaColumnTitles[kEtaColumns] = {"WP", "Name", "Dist NM", "TTG", "ETA", "Kn"};

struct EtaRow {
    int32_t point = -1;  // waypoint index, or kEtaOwnShip
    std::string cells[kEtaColumns];
    bool marked = false;  // one of the ETA check's two points
};

struct EtaListInput {
    const shell::R_typ* route = nullptr;
    int32_t toWaypoint = -1;  // route monitoring's waypoint steered to; -1 not monitored
    GeoPoint own;
    bool ownValid = false;
    double sog = 0;                // kn
    bool plannedSpeed = true;      // the ETA speed switch: planned (true) or actual speed
    std::time_t now = 0;           // UTC
    int32_t timeZone = 0;          // tenths of an hour (the ship's zone)
    int32_t etaTimeZone = 0;       // hours
    int32_t from = -1, to = -1;    // the ETA check's points
};

class EtaList {
public:
    // 0 no shift (UTC), 1 the time zone, 2 the time zone less the ETA zone.
    int32_t timeMode = 0;

    // The rows again; the caption of the type panel is the planned-speed
    // (AuxText 32) or the actual-speed text (AuxText 31).
    void Update(const EtaListInput& in);
    const std::vector<EtaRow>& Rows() const { return rows_; }
    // The AuxText number of the type panel's caption.
    int CaptionText() const { return planned_ ? 32 : 31; }
    // The time mode steps 0, 1, 2, 0 ...
    void NextTimeMode() { timeMode = (timeMode + 1) % 3; }
    // Seconds added to UTC by the time mode.
    std::time_t Shift(int32_t timeZone, int32_t etaTimeZone) const;

private:
    std::vector<EtaRow> rows_;
    bool planned_ = true;
};

}  // namespace routeplanning
