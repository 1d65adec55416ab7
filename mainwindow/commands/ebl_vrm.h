#pragma once

// The EBL, the VRMs, the readout units and the event mark as plain steps:
// the bearing from the knob, the up-down and the typed text, the VRM's step
// and typed value, the true/relative and NM/metre toggles, and what a key
// of the event mark does.

#include <functional>
#include <optional>
#include <string>

namespace mainwindow {
class Controls;
}  // namespace mainwindow

namespace mainwindow::eblvrm {

constexpr double kNmPerMetre = 1.0 / 1852.0;
constexpr double kNmPerKilometre = 0.5399568034557235;

// EBL from the up-down's value (tenths of a degree): 0..359.9.
double EblFromUpDown(int tenths);
// The up-down's value for the knob's position.
int UpDownFromKnob(double knob);
// A typed EBL ("12,34°", "12.34"): rounded to a tenth, negative gives 0;
// nothing while the text is not complete. Reads the same on every locale.
std::optional<double> ParseEblEdit(const std::string& text);

// One step of the VRM up-down (direction +1 or -1), metres or NM by the
// readout unit; no limit is applied.
double VrmStep(double vrm, int direction, bool metres);
// A typed VRM: NM, or with metres on kilometres when the unit button reads
// "km", else metres. Negative gives 0; nothing while incomplete.
std::optional<double> ParseVrmEdit(const std::string& text, bool metres, bool kilometresShown);

// The EBL control the mariner pressed last; the knob moves the EBL only
// while it was.
enum class EblControl { kNone = 0, kKnob = 1, kUpDown = 2, kEdit = 3 };

// The typed bearing panel's EBL (degrees) and VRM (NM), and the EBL
// control pressed last.
struct TypedBearing {
    double ebl = 0.0;
    double vrm = 1.0;
    EblControl lastPressed = EblControl::kNone;
};

// The true/relative toggle: relative only while the heading is valid.
bool ToggleRelative(bool relative, int headingValidSeconds);

// The units of the readouts beside the chart, as the mariner switched them.
struct ReadoutUnits {
    bool bearingMetres = false;    // cursor distance in metres
    bool bearingRelative = false;  // cursor bearing relative to the heading
    bool eblMetres = false;        // EBL/VRM distance in metres
    bool eblRelative = false;      // EBL bearing relative to the heading
    bool routeMetres = false;      // route leg distance in metres
    bool windKnots = false;        // wind speed in knots, else m/s
};

// The unit and true/relative buttons, by the command they run.
enum class UnitToggle { kBearingDistance, kEblDistance, kRouteDistance, kBearingReference, kEblReference, kWindSpeed };
struct UnitToggleCommand {
    UnitToggle toggle;
    const char* command;
    const char* buttons[5];  // every copy of the button, relabelled together
};
extern const UnitToggleCommand kUnitToggleCommands[6];

// One press: flips the unit (relative only while the heading is valid),
// relabels every copy of the button ("NM"/"m", "T"/"R", "m/s"/"kn") with
// its hint (section "AuxText": 1 metres, 2 NM, 34 relative, 35 true, 37
// m/s, 38 knots) and puts "---" in the readouts the unit belongs to, until
// the next refresh writes them. The typed EBL and VRM edits are the
// caller's to rewrite. Copies the window lacks are skipped.
void ToggleUnit(UnitToggle toggle, ReadoutUnits& units, int headingValidSeconds, Controls& controls,
                const std::function<void(const char* button, int auxText)>& hint);
// The VRM edit's text for a radius (NM) in the unit shown: whole metres or NM with two decimals.
std::string VrmEditText(double vrmNm, bool metres);

// The event mark keys: F10 (121) the button, F11 (122), F12 (123).
enum class MarkAction {
    kNothing,         // no own-ship position, or too slow for a key
    kDeleteMark,      // a second press within the countdown
    kMarkWithBearing, // a mark of type 50 with the bearing tool from it
    kMarkOnly,        // a mark of the given type, no bearing
};
struct EventMark {
    MarkAction action = MarkAction::kNothing;
    int symbolType = 0;
    int flag = 0;
    bool pressSymbolFilter = false;  // press the symbol buttons and check "All"
};
struct EventMarkState {
    bool active = false;
    int countdown = -1;  // seconds; -1 off
};
EventMark ToggleEventMark(int key, bool positionValid, const EventMarkState& state, int selectedMarkType,
                          bool keepSymbolFilter);

}  // namespace mainwindow::eblvrm
