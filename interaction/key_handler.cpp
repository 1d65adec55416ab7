#include "interaction/key_handler.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace interaction {

namespace {

// Edit boxes that keep every key typed into them.
constexpr std::array<std::string_view, 20> kEditBoxes = {
    "mePosOffsN",       "mePosOffsE",   "edDRcrs",   "edDRspd",         "edCross",
    "edDraught",        "edWheelover",  "edChkWp",   "edChkStgTtgSTG",  "dtpChkStgSetDate",
    "dtpChkStgSetTime", "edEBL",        "edVRM",     "edSafetyContour", "edSafetyDepth",
    "edCSShallowCont",  "edCSDeepCont", "edCEBLcrs", "edCEBLturn",      "edCEBLdist"};
constexpr std::array<std::string_view, 13> kPressBoxes = {
    "mePosOffsN",       "mePosOffsE",      "edDRcrs",      "edDRspd",        "edCross",
    "edDraught",        "edWheelover",     "edChkWp",      "edChkStgTtgSTG", "dtpChkStgSetDate",
    "dtpChkStgSetTime", "edSafetyContour", "edSafetyDepth"};

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The screen test's chart: its centre and the nine test positions of the
// digits ('0' first), chart units.
constexpr GeoPoint kTestCentre{-60248650, 179440151};
constexpr GeoPoint kTestPositions[10] = {
    {-60642000, 179440151}, {-60642000, 180357000}, {-60265000, 180357000}, {-59870000, 180357000},
    {-60642000, 180044000}, {-60265000, 180044000}, {-59870000, 180044000}, {-60642000, 179739000},
    {-60265000, 179739000}, {-59870000, 179739000}};
constexpr double kTestScale = 9000;

constexpr std::string_view kKeyCommands[] = {
    // the screen test
    "ckHideClick", "ScreenTestDisplaySelection", "rbFull1Click", "btnS52Click", "DefBtnClick", "AutoExecute",
    // the palette and the lists of the tool bar
    "DaylightChange", "FocusDaylight", "FocusDispMode", "ToggleStandardPalette",
    // the video picture, zoom and the scale presets
    "HideVideoInput", "ZoomInBtnMouseDown", "ZoomOutBtnMouseDown", "GlobalExecute", "WorldExecute", "OverviewExecute",
    "CrossingExecute", "CoastalExecute", "ApproachExecute", "HarbourExecute", "PlanExecute",
    // the tool bar buttons
    "btnPositionClick", "StdExecute", "UserExecute", "AisExecute", "ConningBtnClick", "WeatherExecute",
    "RadarExecute", "BearingExecute", "Arpa1Execute", "QueryExecute", "ToolsExecute", "RouteExecute",
    "btnLegendClick",
    // the edit tool bars
    "RtOkExecute", "SyOkExecute", "LiOkExecute", "btnEditSymbClick", "sy_drawExecute", "btnEditLineClick",
    "LiDrawExecute",
    // the function keys
    "ToggleDeadReckoning", "RunKeyActionF1", "PlaceNames", "ToggleEventMarkF10", "ToggleEventMarkF11",
    "ToggleEventMarkF12"};

}  // namespace

std::span<const std::string_view> KeyCommandNames() { return kKeyCommands; }

void KeyHandler::CentreAt(const GeoPoint& at) {
    if (view_.SetCentre(at)) host_.ChartMoved();
}

void KeyHandler::EnterScreenTest() {
    screenTestMode = true;
    host_.SetDown("AutoBtn", false);
    host_.AddChartBase("ChartletsBase");
    worldBaseRemoved = host_.RemoveChartBase("World");
}

void KeyHandler::SetUpScreenTest() {
    host_.SetDown("ckHide", true);
    host_.SetDown("ckHideX", true);
    host_.RunCommand("ckHideClick");
    s_.cursorGeo = kTestCentre;
    if (view_.SetCentre(kTestCentre) && view_.SetScale(kTestScale)) host_.ChartMoved();
    host_.RunCommand("ScreenTestDisplaySelection");
    host_.Press("rbFull1", "rbFull1Click");
    host_.Press("btnS52", "btnS52Click");
}

void KeyHandler::LeaveScreenTest() {
    screenTestMode = false;
    host_.SetDown("ckHide", false);
    host_.SetDown("ckHideX", false);
    host_.RunCommand("ckHideClick");
    host_.SetShown("ToolBar1", true);
    host_.SetShown("MainPanel", true);
    host_.ShowScreenTestPatch(-1);
    if (worldBaseRemoved) host_.AddChartBase("World");
    worldBaseRemoved = false;
    host_.RemoveChartBase("ChartletsBase");
    // The chart follows the own ship again.
    host_.Press("AutoBtn", "AutoExecute");
}

bool KeyHandler::ScreenTestKey(int key, vk::Shift shift) {
    if (key >= 'A' && key <= 'E') {
        if (key == 'D' && shift.ctrl) {
            host_.Press("DefBtn", "DefBtnClick");
        } else {
            host_.ShowScreenTestPatch(key - 'A');
        }
        return true;
    }
    if (key != vk::kControl) host_.ShowScreenTestPatch(-1);
    if (key >= '0' && key <= '9') {
        CentreAt(kTestPositions[key - '0']);
        return true;
    }
    return false;
}

void KeyHandler::Pan(int dx, int dy) {
    host_.SetDown("AutoBtn", false);
    const chart::view::ClientRect area = view_.ScreenArea();
    clicks_.CentreAtScreen((area.right) / 2 + dx, (area.bottom) / 2 + dy);
}

void KeyHandler::StepDaylight(int step, bool wrap) {
    int index = host_.Value("Daylight") + step;
    if (wrap) {
        index = (index % 3 + 3) % 3;
    } else {
        index = std::clamp(index, 0, 2);
    }
    host_.SetValue("Daylight", index);
    host_.SetValue("Daylight2", index);
    host_.RunCommand("DaylightChange");
}

bool KeyHandler::KeyDown(bool sender, int key, vk::Shift shift) {
    host_.NoteOperatorActivity();
    if (Among(kEditBoxes, host_.Focused())) return false;
    if (!host_.StartupDone()) return false;
    if (host_.IsShown("VideoInput")) {
        host_.RunCommand("HideVideoInput");
        if (key != '3' && key != vk::kDelete && key != vk::kHome) return true;
    }
    if (host_.IsShown("CrossPanel") && ((key >= '0' && key <= '9') || key == vk::kBack)) return false;
    const chart::view::ClientRect area = view_.ScreenArea();
    const int stepX = static_cast<int>(0.7 * area.right), stepY = static_cast<int>(0.7 * area.bottom);
    lastKeyShift = shift;
    if (screenTestMode && ScreenTestKey(key, shift)) return true;

    switch (key) {
        case vk::kReturn: clicks_.ChartClick(false, MouseButton::kLeft, s_.cursorPoint.x, s_.cursorPoint.y); break;
        case vk::kEscape:
            host_.SetShown("F1Panel", false);
            if (screenTestMode) LeaveScreenTest();
            if (host_.IsShown("RouteBar")) host_.Press("btnRtOk", "RtOkExecute");
            if (host_.IsShown("SymbBar")) host_.Press("btnSyOk", "SyOkExecute");
            if (host_.IsShown("LineBar")) host_.Press("btnLiOk", "LiOkExecute");
            host_.AcknowledgeAlarms(1, 0, 0);
            break;
        case vk::kSpace: host_.AcknowledgeAlarms(0, 0, 0); break;
        case vk::kPrior:
        case vk::kNext:
            if (host_.DroppedDown("dtLogDate")) return false;
            host_.RunCommand(key == vk::kPrior ? "ZoomOutBtnMouseDown" : "ZoomInBtnMouseDown");
            break;
        case vk::kHome: host_.SetDown("AutoBtn", true); break;
        case vk::kLeft:
        case vk::kRight:
            if (host_.Focused() == "tbBoatOff" || host_.Focused() == "tbBoatSens" || host_.DroppedDown("dtLogDate") ||
                host_.IsShown("OffsetPanel"))
                return false;
            Pan(key == vk::kLeft ? -stepX : stepX, 0);
            break;
        case vk::kUp:
        case vk::kDown:
            for (std::string_view combo :
                 {"Daylight", "Daylight2", "DispMode", "DispMode2", "cbFwd", "cbBoatVector", "cbSector", "dtLogDate"})
                if (host_.DroppedDown(combo)) return false;
            if (host_.IsShown("AlertDlg")) return false;
            Pan(0, key == vk::kUp ? -stepY : stepY);
            break;
        case vk::kInsert: host_.Toggle("btnPosition", "btnPositionClick"); break;
        case vk::kDelete:
            host_.SetDown("AutoBtn", true);
            host_.Press("StdBtn", "StdExecute");
            break;
        case '0': host_.Toggle("AisBtn", "AisExecute"); break;
        case '1':
            if (host_.Setting("enable_keypad")) {
                StepDaylight(1, true);
            } else {
                host_.RunCommand("FocusDaylight");
            }
            return true;
        case '2': host_.RunCommand("FocusDispMode"); return true;
        case '3': host_.Press("StdBtn", "StdExecute"); break;
        case '4':
            if (serviceMode && shift.shift) {
                host_.RunCommand("ToggleStandardPalette");
            } else {
                host_.Press("UserBtn", "UserExecute");
            }
            break;
        case '5': host_.Toggle("ConningBtn", "ConningBtnClick"); break;
        case '6': host_.Toggle("WeatherBtn", "WeatherExecute"); break;
        case '7': host_.Toggle("RadarBtn", "RadarExecute"); break;
        case '8': host_.Toggle("BearingBtn", "BearingExecute"); break;
        case '9': host_.Toggle("Arpa1Btn", "Arpa1Execute"); break;
        case 'A': host_.RunCommand("WorldExecute"); break;
        case 'B': host_.RunCommand("OverviewExecute"); break;
        case 'C': host_.RunCommand("CrossingExecute"); break;
        case 'D':
            if (shift.ctrl) {
                host_.Press("DefBtn", "DefBtnClick");
            } else {
                host_.RunCommand("CoastalExecute");
            }
            break;
        case 'E': host_.RunCommand("ApproachExecute"); break;
        case 'F': host_.RunCommand("HarbourExecute"); break;
        case 'G': host_.RunCommand("PlanExecute"); break;
        case 'W': host_.RunCommand("GlobalExecute"); break;
        case 'Q':
            // The chord that stops the keypad heartbeat is a service key: it
            // acts only in service mode. A plain 'Q' always resumes it.
            if (shift.All()) {
                if (serviceMode) {
                    heartbeatStopped = true;
                    host_.Message("Heartbeat", "STOPPED !");
                }
            } else {
                heartbeatStopped = false;
            }
            break;
        case 'T':
            if (shift.All() && !screenTestMode) EnterScreenTest();
            if (screenTestMode) SetUpScreenTest();
            break;
        case 'S':
            host_.RunCommand("ToggleDeadReckoning");
            s_.redrawRequested = true;
            break;
        case vk::kF1:
            if (host_.Setting("enable_keypad") && shift.shift) {
                host_.RunCommand("RunKeyActionF1");
            } else {
                host_.SetShown("F1Panel", !host_.IsShown("F1Panel"));
            }
            break;
        case vk::kF2: host_.Toggle("QueryBtn", "QueryExecute"); break;
        case vk::kF3: host_.RunCommand("PlaceNames"); break;
        case vk::kF4: host_.RunCommand("btnLegendClick"); break;
        case vk::kF5: host_.Toggle("ToolBtn", "ToolsExecute"); break;
        case vk::kF6:
            if (host_.IsShown("RouteBar")) {
                host_.Press("btnRtOk", "RtOkExecute");
            } else {
                host_.Toggle("RouteBtn", "RouteExecute");
            }
            break;
        case vk::kF7:
            if (host_.IsShown("SymbBar")) {
                host_.Press("btnSyOk", "SyOkExecute");
                host_.RunCommand("SyOkExecute");
            } else {
                host_.RunCommand("btnEditSymbClick");
                host_.Press("btnSyDraw", "sy_drawExecute");
            }
            break;
        case vk::kF8:
            if (host_.IsShown("LineBar")) {
                host_.Press("btnLiOk", "LiOkExecute");
                host_.RunCommand("LiOkExecute");
            } else {
                host_.RunCommand("btnEditLineClick");
                host_.Press("btnLiDraw", "LiDrawExecute");
            }
            break;
        case vk::kF9: {
            const int64_t now = host_.Now();
            if (now - lastTimeMarkKey >= 60) {
                timeMarkRequested = true;
                lastTimeMarkKey = now;
            }
            break;
        }
        case vk::kF10:
        case vk::kF11:
        case vk::kF12:
            if (host_.OwnShipSpeed() >= 0.2)
                host_.RunCommand(key == vk::kF10   ? "ToggleEventMarkF10"
                                 : key == vk::kF11 ? "ToggleEventMarkF11"
                                                   : "ToggleEventMarkF12");
            break;
        case vk::kMultiply: StepDaylight(-1, false); break;
        case vk::kDivide: StepDaylight(1, false); break;
        case vk::kAdd: clicks_.ChartClick(false, MouseButton::kLeft, chartCentrePoint.x, chartCentrePoint.y); break;
        case vk::kSubtract:
            clicks_.ChartClick(false, MouseButton::kRight, chartCentrePoint.x, chartCentrePoint.y);
            break;
        default: break;
    }
    (void)sender;
    return true;
}

void KeyHandler::KeyPress(char c) {
    if (Among(kPressBoxes, host_.Focused())) return;
    if (c == '<') StepDaylight(1, false);
    if (c == '>') StepDaylight(-1, false);
}

void KeyHandler::Wheel(int delta, vk::Shift /*shift*/) {
    const int step = delta > 0 ? 1 : -1;
    const std::string focused = host_.Focused();
    auto spin = [&](std::string_view name) { host_.SetValue(name, host_.Value(name) + step); };
    if (focused == "edDraught") spin("udDraught");
    if (focused == "edSafetyContour") spin("udSafetyContour");
    if (focused == "edSafetyDepth") return spin("udSafetyDepth");
    if (focused == "edTimeZone") return spin("udTimeZone");
    if (focused == "edWheelover" && host_.Value("tc_autopilot_type") != 2) return spin("udWheelover");
    if (focused == "edXfact") return spin("udXfact");
    if (!host_.Setting("ckScrollWheel")) return;
    if (host_.IsDown("AutoBtn")) {
        host_.RunCommand(delta > 0 ? "ZoomInBtnMouseDown" : "ZoomOutBtnMouseDown");
        return;
    }
    if (delta > 0) {
        if (s_.zoomLevel < 1) return;
        s_.zoomLevel -= 1;
    } else {
        if (s_.zoomLevel > 18) return;
        const double table = host_.ZoomStepScale(s_.zoomLevel);
        if (table == 0 || view_.Scale() == table) s_.zoomLevel += 1;
    }
    host_.ApplyZoomLevel(s_.zoomLevel);
    clicks_.CentreAtScreen(s_.cursorPoint.x, s_.cursorPoint.y);
    centrePointerRequested = true;
}

}  // namespace interaction
