#pragma once

// What the cycles offer the parts that draw or answer the bridge console:
// the function keyboard's knobs and keys as they stand, the own ship as the
// main cycle last handed it to the views, and the chart views' and chart
// manager's events, which the cycles take in. Published by the cycles.

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "sensors/output/function_keyboard.h"
#include "shell/cycles/own_ship_handover.h"

namespace pelvo3 {

class FunctionKeyboard {
public:
    virtual sensors::output::ConsoleControls& Controls() = 0;

protected:
    virtual ~FunctionKeyboard() = default;
};

class OwnShipView {
public:
    virtual const cycles::ViewOwnShip& ViewShip() const = 0;

protected:
    virtual ~OwnShipView() = default;
};

class ChartViewEvents {
public:
    virtual chart::view::MapViewNotify MainViewNotify() = 0;
    virtual chart::view::MapViewNotify MiniViewNotify() = 0;
    virtual chart::manager::MapManagerCallback ManagerEvents() = 0;

protected:
    virtual ~ChartViewEvents() = default;
};

// The brilliance panel, as the function keyboard's brilliance knob reaches it.
class BrilliancePanel {
public:
    virtual void KnobOpened() = 0;
    virtual void KnobCommand(int command) = 0;

protected:
    virtual ~BrilliancePanel() = default;
};

}  // namespace pelvo3
