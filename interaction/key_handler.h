#pragma once

// The main window's keys and wheel: every key is previewed here and mapped
// to a chart or display command, so that the ECDIS can be worked without the
// mouse. Keys typed into the listed edit boxes stay with them.

#include <cstdint>
#include <span>
#include <string_view>

#include "chart/view/chart_viewport.h"
#include "interaction/chart_click.h"
#include "interaction/chart_host.h"
#include "interaction/interaction_state.h"
#include "interaction/virtual_keys.h"

namespace interaction {

// Every command the keys and the wheel ask the host to run, by handler name:
// the main window registers each of them.
std::span<const std::string_view> KeyCommandNames();

class KeyHandler {
public:
    KeyHandler(InteractionState& state, chart::view::ChartViewport& view, ChartHost& host, ChartClickHandler& clicks)
        : s_(state), view_(view), host_(host), clicks_(clicks) {}

    // True when the key was used here (the caller swallows it); false leaves
    // it to the focused control. sender false: forwarded from another window.
    bool KeyDown(bool sender, int key, vk::Shift shift);
    // '<' and '>' step the palette.
    void KeyPress(char c);
    // Always handled.
    void Wheel(int delta, vk::Shift shift);

    // The monitor's colour test over a fixed test chart (Ctrl+Alt+Shift+T to Esc).
    bool screenTestMode = false;
    bool worldBaseRemoved = false;
    bool serviceMode = false;
    bool heartbeatStopped = false;
    bool timeMarkRequested = false;
    bool centrePointerRequested = false;
    int64_t lastTimeMarkKey = INT64_MIN / 2;
    vk::Shift lastKeyShift;
    ScreenPoint chartCentrePoint{400, 300};

private:
    void Pan(int dx, int dy);
    void StepDaylight(int step, bool wrap);
    // A key while the screen test is on; true when it ends the key.
    bool ScreenTestKey(int key, vk::Shift shift);
    void EnterScreenTest();
    void SetUpScreenTest();
    void LeaveScreenTest();
    void CentreAt(const GeoPoint& at);

    InteractionState& s_;
    chart::view::ChartViewport& view_;
    ChartHost& host_;
    ChartClickHandler& clicks_;
};

}  // namespace interaction
