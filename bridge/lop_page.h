#pragma once

// The calculator's LOP page as plain logic: taking, stamping, ageing text,
// lines from bearing sentences and the radar cursor, moving and
// re-anchoring, clearing, and the running fix of the ticked lines. The
// window wires its controls to the views and buttons held here; what the
// page does to the main window goes through `LopHooks`.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "bridge/lop_table.h"
#include "shell/common/hook_slots.h"

namespace bridge {

#define PELVO_LOP_HOOKS(HOOK)                                                                                  \
    HOOK(releaseBearingTool, void()) /* bearing buttons up and enabled, cross-bearing/ETA/CPA panels hidden */ \
    HOOK(redraw, void()) /* overlay redraw request */                                                          \
    HOOK(autoDr, void()) /* "Auto DR" without a sender (after "Auto 2xLOP") */

struct LopHooks {
    PELVO_HOOK_MEMBERS(PELVO_LOP_HOOKS)
};

// What the page reads of the own ship and the chart.
struct LopShip {
    GeoPoint position;
    float headingDeg = 0;
    float sogKn = 0;
    int screenHeight = 1080;    // chart window pixels
    double pixelsPerNm = 100;   // at the current scale
};

class LopPage : public shell::HookOwner {
public:
    LopPage(LopTable& table, LopHooks hooks);

    LopTable& table;
    std::array<LopSlotView, kLopSlots> view;
    bool autoLop = false;    // "Auto 2xLOP" (both buttons)
    bool autoDrTicked = false;
    bool autoDrEnabled = false;
    bool extend = false;     // "Extend LOPs"
    bool reAnchor = false;   // "ReAnchor" (both buttons)
    int pickedLop = -1;
    GeoPoint pickedAnchor, pickedFar;

    // The local date-time now (days since 30.12.1899).
    PELVO_HOOK_SLOT(now, double());

    // "*" of slot index i pressed (down) or released; byOperator releases "Auto 2xLOP".
    void ArmSlot(int i, bool down, bool byOperator = true);
    // The slot being placed (takingState - 6) is stamped with the age in days.
    void StampLopTime(double ageDays);
    // Time text typed into slot i.
    void SetTimeText(int i, const std::string& text);
    void SetAutoLop(bool down);

    // A bearing (degrees true) from a sentence of device `number`, observed
    // at `obsTime` (fraction of the local day).
    void AddObdBearing(int number, double obsTime, float bearingDeg, const LopShip& ship);
    // A bearing and a range LOP at the radar cursor target.
    void AddRadarLop(const GeoPoint& radarReference, float cursorBearingDeg, float cursorRangeHundredths,
                     const std::string& radarName, const LopShip& ship);

    bool IsLopEditActive() const;
    void MoveClick(int t, bool down);
    void ReleaseMoveButtons(bool keepReAnchor);
    // A left click on the chart while editing: pick a line near the mouse or
    // move the picked one so that its anchor lands on the click.
    void PickOrMoveLop(ScreenPoint mouse, const GeoPoint& mouseGeo,
                       const std::function<ScreenPoint(const GeoPoint&)>& toScreen);

    // "Clear": by the operator every slot is freed; otherwise only the views
    // of free slots are reset.
    void Clear(bool byOperator);

    // The estimated position in screen pixels from the ticked lines, or none.
    // fromAutoLop: slots 1 and 2 are taken as placed, not as advanced.
    std::optional<ScreenPoint> RunningFix(const std::function<ScreenPoint(const GeoPoint&)>& toScreen,
                                          ScreenPoint ownShip, bool fromAutoLop);

private:
    int TakeSlot(int first);  // the first unticked of three, or shift them down
    void Call(const std::function<void()>& f) const {
        if (f) f();
    }
    LopHooks hooks_;
};

}  // namespace bridge
