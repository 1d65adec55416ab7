#pragma once

// The bearing list: bearing lines taken on the chart, from bearing sentences
// or to radar targets, kept program-wide in insertion order, shown newest
// first in a grid, re-anchored as lines of position and turned into an
// estimated position. The window wires its grid and buttons to this class;
// the files of the list are in bearing_files.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/dr_log.h"
#include "shell/geometry/segment_geometry.h"
#include "shell/common/hook_slots.h"

namespace bridge {

using shell::geometry::ScreenPoint;

enum BearingKind : int32_t {
    kBearingToCursor = 1,
    kBearingMarkPair = 2,
    kBearingSentence = 3,
    kBearingAndRange = 4,
    kBearingRangeOff = 5,
};

struct TBearings {
    uint32_t id = 0;
    GeoPoint from, to;
    double time = 0;  // local date-time
    bool lop = false;
    bool selected = false;
    int32_t kind = kBearingToCursor;
    double bearing = 0;   // degrees, rhumb line from -> to
    double distance = 0;  // NM
    std::string note;
};

// What AddBearing reads of the own ship, the chart and the sensors.
struct BearingInputs {
    GeoPoint ownShip, cursor;
    GeoPoint markFirst, markSecond;  // the main window's mark bearing
    float headingDeg = 0, sogKn = 0;
    float sentenceBearing = 0;  // degrees true
    int sentenceTarget = 0;
    GeoPoint radarAntenna;
    float radarBearing = 0;      // degrees
    float radarRange = 0;        // hundredths of a NM
    int screenHeight = 1080;
    double pixelsPerNm = 100;
};

struct BearingButtons {
    bool all = false, none = false, del = false, range = false, saveEp = false, exportOrImport = true,
         reAnchor = false, print = false;
    bool exportIsImport = true;  // "Export" captioned as the import button
};

struct BearingGridRow {
    int64_t id = -1;  // the entry's id; -1 on an empty row
    std::string cells[6];
};

class BearingList : public shell::HookOwner {
public:
    std::vector<TBearings> entries;
    uint32_t nextId = 0;
    int current = -1;
    int picked = -1;

    // The local date-time now (days since 30.12.1899).
    PELVO_HOOK_SLOT(now, double());

    void AddBearing(int32_t kind, double observationTimeOfDay, const BearingInputs& in);

    void SelectAll(bool on);
    void Toggle(int64_t id);
    void DeleteSelected();
    // "Range": kind 4 <-> 5, others (not sentences, not kind-1 lines of position) to 4. True when anything changed.
    bool UseRange();
    BearingButtons Buttons() const;

    // Grid rows, newest entry on row 1 (row 0 is the header), and the window
    // height (122 + 25 per further row, ten rows at most without scrolling).
    std::vector<BearingGridRow> GridRows() const;
    int WindowHeight() const;
    // The note edited in the grid's row.
    void SetNote(int64_t id, const std::string& note);

    // Re-anchoring on the chart: pick the entry whose far end is within 10
    // pixels, or place the picked one's far end at the cursor. True when
    // something changed.
    bool PickOrPlace(ScreenPoint cursor, const GeoPoint& cursorGeo,
                     const std::function<ScreenPoint(const GeoPoint&)>& toScreen);
    // The start a picked entry would have with its far end at the given point.
    GeoPoint WouldBeStart(const TBearings& b, const GeoPoint& farEnd) const;

    // The EP of the one to three selected entries, or none; stored through
    // saveMark and logged in the DR log.
    std::optional<GeoPoint> SaveEp(const std::function<ScreenPoint(const GeoPoint&)>& toScreen,
                                   const std::function<GeoPoint(ScreenPoint)>& toGeo, DrLog* log, float cog, float sog,
                                   const std::function<void(const GeoPoint&, double)>& saveMark);

private:
    double NewDistance(const TBearings& b, const GeoPoint& farEnd) const;
};

// Cell texts of an entry.
std::string BearingTimeText(double t);  // "dd/mm hh:nn"

}  // namespace bridge
