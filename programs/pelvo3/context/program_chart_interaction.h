#pragma once

// The chart interaction as the parts that draw or read the chart see it:
// its state, its tool buttons, the turn rules the route legs are drawn
// with, the ETA check's points and the position dialog. The context's interaction entry, a
// command sink, is also this while the chart interaction runs.

#include <string_view>

#include "interaction/command_sink.h"

namespace interaction {
struct InteractionState;
struct PositionEntry;
namespace ui {
class PositionDialog;
}
}  // namespace interaction
namespace shell::geometry {
struct TurnContext;
}

namespace pelvo3 {

class ChartInteraction {
public:
    virtual interaction::InteractionState& State() = 0;
    // A tool button's state as the interaction keeps it, e.g. "TrackBtn".
    virtual bool ButtonDown(std::string_view name) const = 0;
    // Track control and its minimum radius, as the turns are computed with.
    virtual shell::geometry::TurnContext TurnRules() const = 0;
    // A point of the ETA check chosen in the ETA list (a waypoint index or the own ship).
    virtual void ChooseEtaCheckPoint(int point) = 0;
    // The position dialog, once made, and the position picked on the chart for it.
    virtual interaction::ui::PositionDialog* PositionDialog() = 0;
    virtual interaction::PositionEntry& Position() = 0;
    // The chart was moved by hand (the redraw watch starts again).
    virtual void NoteChartMoved() = 0;

protected:
    virtual ~ChartInteraction() = default;
};

}  // namespace pelvo3
