#pragma once

// One entry of the target table on the overlay: radar tracked targets, AIS
// vessels and aids to navigation, the simulated target and targets of
// proprietary sentences, with their symbol, vector, past track, CPA
// graphics, lost cross, selection brackets and labels. Reads the table
// only.

#include <QColor>
#include <QPoint>

#include <functional>
#include <span>

#include "overlay/overlay_canvas.h"
#include "overlay/speed_vector.h"
#include "shell/target_types.h"

namespace overlay {

// The program-wide values the target drawing reads.
struct TargetView {
    QPoint cursor{-1000, -1000};
    bool dialogVisible = false;  // the target dialog
    int selectedTarget = -1, associatedTarget = -1;
    bool dialogCpa = false;  // its CPA box
    bool relativeCog = false, targetNames = false;
    bool cpaDangers = false, cpaAllActive = false;
    bool shipOutline = true;
    bool aisSymbolLights = false, aisTrackLine = false, int1 = false;
    bool alarmBlink = false;
    bool replay = false;
    GeoPoint ownGeo;
    QPoint ownScreen;
    float ownCog = 0, ownSog = 0;
};

// The display filter: whether the target of a slot is shown;
// ignoreHorizontal leaves its screen x out (a trail may reach in).
using TargetFilter = std::function<bool(int slot, bool ignoreHorizontal)>;

class TargetPainter {
public:
    // The filter is required: without one no target could be told hidden.
    TargetPainter(std::span<const shell::Arpa_typ> table, SpeedVectorPainter& vectors, TargetFilter shown);

    void Draw(OverlayCanvas& c, const TargetView& v, const VectorSettings& vs, int slot, bool alarm, int dx = 0,
              int dy = 0);

    // True for an AIS search-and-rescue transmitter.
    static bool IsSart(const shell::Arpa_typ& t);

private:
    void DrawHull(OverlayCanvas& c, const shell::Arpa_typ& t, double direction, int dx, int dy);
    std::span<const shell::Arpa_typ> table_;
    SpeedVectorPainter& vectors_;
    TargetFilter shown_;
};

}  // namespace overlay
