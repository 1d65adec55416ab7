#pragma once

// The chart interaction as the parts that draw or read the chart see it:
// its state, its tool buttons, the turn rules the route legs are drawn
// with and the ETA check's points. The context's interaction entry, a
// command sink, is also this while the chart interaction runs.

#include <string_view>

#include "interaction/command_sink.h"

namespace interaction {
struct InteractionState;
}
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

protected:
    virtual ~ChartInteraction() = default;
};

}  // namespace pelvo3
