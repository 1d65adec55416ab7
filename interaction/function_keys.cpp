#include "interaction/function_keys.h"

#include "interaction/virtual_keys.h"

namespace interaction {

namespace {

// The character index of a key's first and further taps, -1 none.
struct TapBase {
    int first, further;
};
TapBase TapOf(int code) {
    switch (code) {
        case 18: return {1, 1};
        case 19: return {2, 9};
        case 20: return {3, 12};
        case 21: return {4, 15};
        case 22: return {5, 19};
        case 23: return {6, 22};
        case 24: return {7, 25};
        case 25: return {8, 29};
        case 26: return {9, 32};
        case 28: return {0, 36};
        default: return {-1, -1};
    }
}

constexpr std::string_view kFunctionKeyCommands[] = {
    // the function keyboard
    "HideVideoInput", "StdExecute", "UserExecute", "EblOffSelect", "EblOnNext", "VrmOffSelect", "VrmOnNext",
    "RadarExecute", "NextPalette", "DispModeChange", "OffsetOrRecentre", "btnScrollOffClick", "RtCalcExecute",
    "RtOkExecute", "RouteExecute", "ConningBtnClick", "EnterIfChartCursor", "btnNmeaDataClick", "EnterAndTab",
    "ToolsExecute", "CentreChartAtCentrePoint", "AisExecute", "Arpa1Execute",
    // the scroll panel
    "btnScrollNWClick", "btnScrollNClick", "btnScrollNEClick", "btnScrollWClick", "btnScrollEClick",
    "btnScrollSWClick", "btnScrollSClick", "btnScrollSEClick",
    // the keypads
    "ToggleEventMark121", "DbObjOk", "RtSelectExecute", "QueryExecute", "QueryAtCursor", "KeypadTargetsCycle",
    "BearingExecute", "AutoExecute", "RtSwapExecute", "btnPositionClick",
    // the programmable key actions
    "GlobalExecute", "WorldExecute", "OverviewExecute", "CrossingExecute", "CoastalExecute", "ApproachExecute",
    "HarbourExecute", "PlanExecute", "btnLegendClick", "ShowVideoInput", "DaylightChange", "ToggleEventMark122"};

}  // namespace

std::span<const std::string_view> FunctionKeyCommandNames() { return kFunctionKeyCommands; }

int FunctionKeyboard::TapsOfKey(int code) const {
    if (code == 24 || code == 26) return 5;
    if (code == 28) return 2;
    return 4;
}

void FunctionKeyboard::Tick() {
    if (functionKeyHold > 0) {
        --functionKeyHold;
        tapWindow = 25;
        if (functionKeyHold == 0 && keypadTextMode == 2) ++tapCount;
        if (functionKeyHold == 0 && keypadTextMode == 3) tapCount = 2;
    }
    if (tapWindow > 0) {
        --tapWindow;
        if (tapWindow == 0) tapCount = 0;
    }
}

void FunctionKeyboard::ZoomAboutCentre(bool out) {
    if (out) {
        s_.zoomLevel += 1;
    } else {
        s_.zoomLevel -= 1;
    }
    host_.ApplyZoomLevel(s_.zoomLevel);
    // The centring starts the redraw watch when the view takes it.
    host_.RunCommand("CentreChartAtCentrePoint");
}

void FunctionKeyboard::TargetsCycle() {
    const bool arpa = host_.IsDown("Arpa1Btn"), ais = host_.IsDown("AisBtn");
    if (arpa && !ais) {
        host_.Toggle("AisBtn", "AisExecute");
    } else if (ais && !arpa) {
        host_.Toggle("Arpa1Btn", "Arpa1Execute");
    } else {
        host_.Toggle("Arpa1Btn", "Arpa1Execute");
        host_.Toggle("AisBtn", "AisExecute");
    }
}

void FunctionKeyboard::HandleFunctionKey(int code) {
    if (code == lastFunctionKey && functionKeyHold > 0) return;
    if (host_.IsShown("VideoInput")) {
        host_.RunCommand("HideVideoInput");
        if (code == 15 && !host_.IsDown("StdBtn")) host_.Press("StdBtn", "StdExecute");
        if (code == 28 && host_.PositionReceived()) host_.SetDown("AutoBtn", true);
        return;
    }
    if (code != lastFunctionKey) tapCount = 0;
    lastFunctionKey = code;
    functionKeyHold = 15;
    if (keypadTextMode >= 2) {
        if (tapCount >= TapsOfKey(code)) {
            SendKey(vk::kBack);
            if (host_.IsShown("CRoutesDlg")) host_.SendKey(vk::kBack, true);
            tapCount = 0;
        }
    } else {
        tapCount = 0;
    }

    int c = -1;
    const TapBase tap = TapOf(code);
    // The block scrolls while the scroll panel shows; its middle key (22,
    // no direction) closes the panel again.
    const bool scroll = host_.IsShown("pnScroll") && code >= 18 && code <= 26 && code != 22;
    if (keypadTextMode >= 1 && tap.first >= 0 && !scroll) {
        c = keypadTextMode == 1 || tapCount == 0 ? tap.first : tap.further;
    } else if (keypadTextMode >= 1 && code == 27) {
        SendKey(vk::kBack);
        return;
    } else if (scroll) {
        static constexpr const char* kScroll[] = {"btnScrollNWClick", "btnScrollNClick", "btnScrollNEClick",
                                                  "btnScrollWClick",  nullptr,           "btnScrollEClick",
                                                  "btnScrollSWClick", "btnScrollSClick", "btnScrollSEClick"};
        if (kScroll[code - 18]) host_.RunCommand(kScroll[code - 18]);
        return;
    } else {
        switch (code) {
            case 10: host_.RunCommand("EblOffSelect"); break;
            case 11: host_.RunCommand("EblOnNext"); break;
            case 12:
                if (host_.IsShown("AutopilotPanel")) {
                    host_.SetValue("ApKnob", host_.Value("ApKnob") - 1);
                } else {
                    RunKeyAction(actionF1);
                }
                break;
            case 13:
                if (host_.IsShown("AutopilotPanel")) {
                    host_.SetValue("ApKnob", host_.Value("ApKnob") + 1);
                } else {
                    RunKeyAction(actionF2);
                }
                break;
            case 14: host_.AcknowledgeAlarms(0, 0, 0); break;
            case 15:
                if (host_.IsDown("StdBtn")) {
                    host_.Press("UserBtn", "UserExecute");
                } else {
                    host_.Press("StdBtn", "StdExecute");
                }
                break;
            case 17: host_.Toggle("RadarBtn", "RadarExecute"); break;
            case 18: SendKey(host_.IsShown("SymbBar") || host_.IsShown("LineBar") ? vk::kF8 : vk::kF7); break;
            case 19: host_.RunCommand("NextPalette"); break;
            case 20:
                host_.SetValue("DispMode", (host_.Value("DispMode") + 1) % 4);
                host_.RunCommand("DispModeChange");
                break;
            case 21: host_.RunCommand("OffsetOrRecentre"); break;
            case 22:
                if (host_.IsShown("pnScroll")) {
                    host_.RunCommand("btnScrollOffClick");
                } else {
                    host_.SetShown("pnScroll", true);
                    host_.SetDown("AutoBtn", false);
                }
                break;
            case 23: SendKey(vk::kF9); break;
            case 24:
                if (host_.IsShown("RouteBar")) {
                    if (s_.editedRoute && s_.editedRoute->mode == kRouteLoaded) {
                        host_.RunCommand("RtCalcExecute");
                    } else {
                        host_.Press("btnRtOk", "RtOkExecute");
                    }
                } else {
                    host_.Toggle("RouteBtn", "RouteExecute");
                }
                break;
            case 25: host_.Toggle("ConningBtn", "ConningBtnClick"); break;
            case 26: host_.RunCommand("EnterIfChartCursor"); break;
            case 27: host_.Toggle("btnNmeaData", "btnNmeaDataClick"); break;
            case 28:
                if (host_.PositionReceived()) host_.SetDown("AutoBtn", true);
                break;
            case 29: host_.RunCommand("EnterAndTab"); break;
            case 30: host_.RunCommand("VrmOffSelect"); break;
            case 31: host_.RunCommand("VrmOnNext"); break;
            case 32: host_.Toggle("ToolBtn", "ToolsExecute"); break;
            case 33: SendKey(vk::kF10); break;
            case 34: SendKey(vk::kF12); break;
            case 35:
                if (s_.zoomLevel <= 19) ZoomAboutCentre(true);
                break;
            case 36:
                if (s_.zoomLevel >= 1) ZoomAboutCentre(false);
                break;
            case 37: TargetsCycle(); break;
            default: break;
        }
        return;
    }
    if (c < 0) return;
    if (tapCount > 0) {
        if (keypadTextMode == 3) {
            if (c == 25) c = 27;
            if (c == 32) c = 31;
        } else {
            SendKey(vk::kBack);
        }
    }
    // Key 18 types only its digit, however often it is tapped.
    const int index = code == 18 ? 1 : c + tapCount;
    if (index >= 0 && index < static_cast<int>(sizeof kTapCharacters - 1)) SendKey(kTapCharacters[index]);
}

bool FunctionKeyboard::HandleKeypadKey(int keypad, uint32_t status, uint32_t key) {
    if (keypad < 1 || keypad > 2) return false;
    keypadAttention[keypad - 1] = (status & 0x400) != 0;
    if ((status & 0x200) == 0) return false;
    constexpr uint32_t b30 = 1u << 30, b31 = 1u << 31;
    if (host_.IsShown("VideoInput")) {
        host_.RunCommand("HideVideoInput");
        if (key == 8 && !host_.IsDown("StdBtn")) host_.Press("StdBtn", "StdExecute");
        if (key == (1u << 16) && host_.PositionReceived()) host_.SetDown("AutoBtn", true);
        return true;
    }
    host_.NoteOperatorActivity();
    auto scroll = [&](const char* handler) {
        host_.SetDown("AutoBtn", false);
        host_.RunCommand(handler);
    };
    switch (key) {
        case 1: host_.RunCommand("ToggleEventMark121"); return true;
        case 4: RunKeyAction(actionF1); return true;
        case 8:
            if (host_.IsDown("StdBtn")) {
                host_.Press("UserBtn", "UserExecute");
            } else {
                host_.Press("StdBtn", "StdExecute");
            }
            return true;
        case 16:
            if (host_.IsShown("DbObj")) {
                host_.RunCommand("DbObjOk");
            } else if (host_.IsDown("RouteBtn")) {
                if (host_.IsEnabledButton("btnPickRt")) host_.Press("btnPickRt", "RtSelectExecute");
            } else {
                host_.Press("RouteBtn", "RouteExecute");
            }
            return true;
        case 32: RunKeyAction(actionF2); return true;
        case 64:
            if (host_.IsDown("QueryBtn")) {
                host_.SetDown("QueryBtn", false);
                host_.RunCommand("QueryExecute");
            }
            host_.RunCommand("QueryAtCursor");
            return true;
        case 256: host_.RunCommand("KeypadTargetsCycle"); return true;
        case 512:
            if (s_.zoomLevel > 0) ZoomAboutCentre(false);
            return true;
        case 1024: host_.Toggle("BearingBtn", "BearingExecute"); return true;
        case 2048:
            if (s_.zoomLevel < 20) ZoomAboutCentre(true);
            return true;
        default: break;
    }
    switch (key) {
        case 1u << 12: scroll("btnScrollNWClick"); return true;
        case 1u << 13: scroll("btnScrollNClick"); return true;
        case 1u << 14: scroll("btnScrollNEClick"); return true;
        case 1u << 15: scroll("btnScrollWClick"); return true;
        case 1u << 17: scroll("btnScrollEClick"); return true;
        case 1u << 19: scroll("btnScrollSClick"); return true;
        case 1u << 20: scroll("btnScrollSEClick"); return true;
        case 1u << 16: host_.Press("AutoBtn", "AutoExecute"); return true;
        case 1u << 18:
        case (1u << 29) | (1u << 18):
            if (host_.AcknowledgeAlarms(1, 0, 0)) scrollHoldTicks = 10;
            if (scrollHoldTicks <= 0) scroll("btnScrollSWClick");
            return true;
        case b30 | (1u << 6): SendKey(vk::kBack); return true;
        case b30 | (1u << 8): SendKey(vk::kTab); return true;
        case b30 | (1u << 19): SendKey('0'); return true;
        case b30 | (1u << 20): SendKey(vk::kReturn); return true;
        case b31 | (1u << 4):
            if (host_.IsEnabledButton("btnRx")) host_.RunCommand("RtSwapExecute");
            return true;
        case b31 | (1u << 6): host_.RunCommand("btnPositionClick"); return true;
        case b31 | (1u << 8): host_.SetShown("TargetListDlg", !host_.IsShown("TargetListDlg")); return true;
        default: break;
    }
    for (int bit = 9; bit <= 17; ++bit) {
        if (key == (b30 | (1u << bit))) {
            SendKey('1' + (bit - 9));
            return true;
        }
    }
    return true;
}

void FunctionKeyboard::RunKeyAction(int n) {
    static constexpr const char* kScaleCommands[] = {nullptr,           "GlobalExecute",   "WorldExecute",
                                                     "OverviewExecute", "CrossingExecute", "CoastalExecute",
                                                     "ApproachExecute", "HarbourExecute",  "PlanExecute"};
    if (n == 0) {
        s_.zoomLevel = 19;
        host_.ApplyZoomLevel(19);
    } else if (n >= 1 && n <= 8) {
        host_.RunCommand(kScaleCommands[n]);
    } else if (n == 9) {
        host_.RunCommand("btnLegendClick");
    } else if (n >= 10 && n <= 13) {
        static constexpr const char* kRadios[] = {"rbBase", "rbFull1", "rbFull2", "rbFull3"};
        host_.SetDown(kRadios[n - 10], true);
    } else if (n == 14) {
        SendKey(vk::kEscape);
    } else if (n == 15) {
        host_.RunCommand("btnPositionClick");
    } else if (n == 16) {
        const int page = host_.Value("ToolDlg") + 1;
        host_.SetValue("ToolDlg", page > 4 ? 0 : page);
    } else if (n == 17) {
        host_.RunCommand("ShowVideoInput");
    } else if (n == 18) {
        host_.SetValue("Daylight", (host_.Value("Daylight") + 1) % 3);
        host_.RunCommand("DaylightChange");
    } else if (n == 19) {
        if (s_.editedRoute && s_.editedRoute->routeId != 0) host_.SetShown("WpDlg", !host_.IsShown("WpDlg"));
    } else if (n == 20) {
        if (host_.OwnShipSpeed() >= 0.2) host_.RunCommand("ToggleEventMark122");
    }
}

}  // namespace interaction
