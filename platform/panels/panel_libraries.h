#pragma once

// The four libraries of the bridge console, loaded by name at start-up.
// Every entry is looked up by name; a missing library or entry switches its
// feature off and nothing more (no message). Libraries stay loaded until the
// process ends. The has...() queries tell what is there; each call wrapper
// does nothing (and answers 0) when its feature or entry is absent.
//
// Loaded once on the main thread before any other thread starts; from then
// on the object is only read, so any thread may call through it (callers
// keep the locks the panels themselves need).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/panels/panel_entries.h"

namespace panels {

// File name under which a console library is looked for on this system:
// "ofkb.dll" -> "libofkb.so", "ONAME.DLL" -> "liboname.so".
std::string PanelLibraryFileName(std::string_view windowsName);

class PanelLibraries {
public:
    // Nothing loaded: every feature off.
    PanelLibraries() = default;
    PanelLibraries(const PanelLibraries&) = delete;
    PanelLibraries& operator=(const PanelLibraries&) = delete;

    // Loads "OnKey9x.dll", "ONAME.DLL", "KesELog.dll" and "ofkb.dll" in that
    // order, each from folder first and then from the system's library path.
    // Runs once; later calls do nothing.
    void Load(const std::filesystem::path& folder);
    bool loaded() const { return loaded_; }
    // Back to nothing loaded, as in a new process: the next Load binds anew
    // (the libraries themselves stay mapped).
    void Forget() {
        e_ = Entries{};
        loaded_ = false;
    }

    // Capabilities.
    bool hasKeepAlive() const { return e_.shnd1 && e_.s4ub; }
    bool hasPlaceName() const { return e_.oPutLimit && e_.oPutCursor && e_.oGetMark && e_.oPutWPos && e_.oGetActive; }
    bool hasEventLog() const { return e_.kePutMessage != nullptr; }
    bool hasFunctionKeyboard() const { return e_.ofkbGetStat && e_.ofkbGetCmd && e_.ofkbPutString; }
    bool hasCamera() const { return e_.onn3PutCmd != nullptr; }
    // pad 1 or 2.
    bool hasKeypad(int pad) const { return Pad(pad) && Pad(pad)->getStat; }

    // Keep-alive helper.
    void SetApplicationWindow(std::intptr_t window) const;  // _SHnd1
    void KeepAlive(int counter) const;                      // _S4UB

    // Place-name program.
    void PutLimit(std::int32_t north, std::int32_t south, std::int32_t west, std::int32_t east,
                  std::int32_t range) const;
    void PutCursor(std::int32_t longitude, std::int32_t latitude) const;
    // False (outs untouched) without the library.
    bool GetMark(std::int32_t& latitude, std::int32_t& longitude) const;
    void PutWPos(int a, int b) const;
    int GetActive() const;
    void PutActive(int state) const;  // optional entry of the library

    // Event-log helper.
    void PutLogMessage(const std::string& text) const;

    // Function keyboard.
    int FunctionKeyboardStatus() const;   // 2 = present
    int FunctionKeyboardCommand() const;  // 0 = none waiting
    void FunctionKeyboardPutString(const std::string& text) const;

    // Camera control.
    void CameraPutCmd(int command) const;
    int CameraStatus() const;
    int CameraError() const;
    // The entry's result; text receives what it wrote (empty when absent).
    int CameraFieldOfView(std::string& text) const;
    void CameraPutTP(const std::string& text) const;
    void CameraPutCurObj(const std::string& text) const;  // cut to 40 characters
    void CameraSetResetPan(int value) const;

    // Keypads 1 and 2.
    int KeypadStatus(int pad) const;
    int KeypadKey(int pad) const;
    int KeypadLeds(int pad) const;
    void KeypadPutLeds(int pad, int lamps) const;

private:
    struct KeypadEntries {
        StatusFn getStat = nullptr;
        StatusFn getLed = nullptr;
        StatusFn getKb = nullptr;
        PutIntFn putLedCmd = nullptr;
    };
    struct Entries {
        SHnd1Fn shnd1 = nullptr;
        S4UBFn s4ub = nullptr;
        OPutLimitFn oPutLimit = nullptr;
        OPutCursorFn oPutCursor = nullptr;
        OGetMarkFn oGetMark = nullptr;
        OPutWPosFn oPutWPos = nullptr;
        OGetActiveFn oGetActive = nullptr;
        OPutActiveFn oPutActive = nullptr;
        KePutMessageFn kePutMessage = nullptr;
        StatusFn ofkbGetStat = nullptr;
        StatusFn ofkbGetCmd = nullptr;
        PutTextFn ofkbPutString = nullptr;
        StatusFn onn3GetStat = nullptr;
        StatusFn onn3GetError = nullptr;
        PutIntFn onn3PutCmd = nullptr;
        ONN3GetFOVPTFn onn3GetFovpt = nullptr;
        PutTextFn onn3PutTp = nullptr;
        PutTextFn onn3PutCurObj = nullptr;
        PutIntFn onn3SetResetPan = nullptr;
        KeypadEntries pad[2];
    };
    const KeypadEntries* Pad(int pad) const { return pad == 1 || pad == 2 ? &e_.pad[pad - 1] : nullptr; }

    Entries e_;
    bool loaded_ = false;
};

// The program's one set of panel libraries, loaded by the start-up procedure.
PanelLibraries& ProgramPanels();

}  // namespace panels
