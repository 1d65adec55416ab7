#include "platform/panels/panel_libraries.h"

#include <dlfcn.h>

#include <cctype>
#include <cstring>

namespace panels {

namespace {

// Console libraries in the order they are loaded.
constexpr const char* kLibraryNames[] = {"OnKey9x.dll", "ONAME.DLL", "KesELog.dll", "ofkb.dll"};

// Longest text the place-name program's object field takes.
constexpr std::size_t kCurObjMaxChars = 40;

void* OpenLibrary(const std::filesystem::path& folder, const std::string& file) {
    if (!folder.empty()) {
        if (void* h = ::dlopen((folder / file).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
    }
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <typename Fn>
void Bind(void* library, const char* name, Fn& slot) {
    slot = library ? reinterpret_cast<Fn>(::dlsym(library, name)) : nullptr;
}

}  // namespace

std::string PanelLibraryFileName(std::string_view windowsName) {
    std::string stem(windowsName);
    const auto dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "lib" + stem + ".so";
}

void PanelLibraries::Load(const std::filesystem::path& folder) {
    if (loaded_) return;
    loaded_ = true;
    void* lib[4];
    for (int i = 0; i < 4; ++i) lib[i] = OpenLibrary(folder, PanelLibraryFileName(kLibraryNames[i]));
    void* const onKey = lib[0];
    void* const oName = lib[1];
    void* const keLog = lib[2];
    void* const ofkb = lib[3];

    Bind(onKey, "_SHnd1", e_.shnd1);
    Bind(onKey, "_S4UB", e_.s4ub);

    Bind(oName, "_OPutLimit", e_.oPutLimit);
    Bind(oName, "_OPut_Cursor", e_.oPutCursor);
    Bind(oName, "_OGetMark", e_.oGetMark);
    Bind(oName, "_OPutWPos", e_.oPutWPos);
    Bind(oName, "_OGetActive", e_.oGetActive);
    Bind(oName, "_OPutActive", e_.oPutActive);

    Bind(keLog, "_kePutMessage", e_.kePutMessage);

    Bind(ofkb, "_OFKBGetStat", e_.ofkbGetStat);
    Bind(ofkb, "_OFKBGetCmd", e_.ofkbGetCmd);
    Bind(ofkb, "_OFKBPutString", e_.ofkbPutString);
    Bind(ofkb, "_ONN3GetStat", e_.onn3GetStat);
    Bind(ofkb, "_ONN3GetError", e_.onn3GetError);
    Bind(ofkb, "_ONN3PutCmd", e_.onn3PutCmd);
    Bind(ofkb, "_ONN3GetFOVPT", e_.onn3GetFovpt);
    Bind(ofkb, "_ONN3PutTP", e_.onn3PutTp);
    Bind(ofkb, "_ONN3PutCurOBJ", e_.onn3PutCurObj);
    Bind(ofkb, "_ONN3SetResetPan", e_.onn3SetResetPan);
    Bind(ofkb, "_OKKBGetStat", e_.pad[0].getStat);
    Bind(ofkb, "_OKKBGetLED", e_.pad[0].getLed);
    Bind(ofkb, "_OKKBGetKB", e_.pad[0].getKb);
    Bind(ofkb, "_OKKBPutLedCmd", e_.pad[0].putLedCmd);
    Bind(ofkb, "_OKKB2GetStat", e_.pad[1].getStat);
    Bind(ofkb, "_OKKB2GetLED", e_.pad[1].getLed);
    Bind(ofkb, "_OKKB2GetKB", e_.pad[1].getKb);
    Bind(ofkb, "_OKKB2PutLedCmd", e_.pad[1].putLedCmd);
    // The libraries are never closed: their entries are used until exit.
}

void PanelLibraries::SetApplicationWindow(std::intptr_t window) const {
    if (hasKeepAlive()) e_.shnd1(window);
}

void PanelLibraries::KeepAlive(int counter) const {
    if (hasKeepAlive()) e_.s4ub(counter);
}

void PanelLibraries::PutLimit(std::int32_t north, std::int32_t south, std::int32_t west, std::int32_t east,
                              std::int32_t range) const {
    if (hasPlaceName()) e_.oPutLimit(north, south, west, east, range);
}

void PanelLibraries::PutCursor(std::int32_t longitude, std::int32_t latitude) const {
    if (hasPlaceName()) e_.oPutCursor(longitude, latitude);
}

bool PanelLibraries::GetMark(std::int32_t& latitude, std::int32_t& longitude) const {
    if (!hasPlaceName()) return false;
    std::int32_t lat = latitude, lon = longitude;
    e_.oGetMark(&lat, &lon);
    latitude = lat;
    longitude = lon;
    return true;
}

void PanelLibraries::PutWPos(int a, int b) const {
    if (hasPlaceName()) e_.oPutWPos(a, b);
}

int PanelLibraries::GetActive() const { return hasPlaceName() ? e_.oGetActive() : 0; }

void PanelLibraries::PutActive(int state) const {
    if (hasPlaceName() && e_.oPutActive) e_.oPutActive(state);
}

void PanelLibraries::PutLogMessage(const std::string& text) const {
    if (hasEventLog()) e_.kePutMessage(text.c_str());
}

int PanelLibraries::FunctionKeyboardStatus() const { return hasFunctionKeyboard() ? e_.ofkbGetStat() : 0; }

int PanelLibraries::FunctionKeyboardCommand() const { return hasFunctionKeyboard() ? e_.ofkbGetCmd() : 0; }

void PanelLibraries::FunctionKeyboardPutString(const std::string& text) const {
    if (hasFunctionKeyboard()) e_.ofkbPutString(text.c_str());
}

void PanelLibraries::CameraPutCmd(int command) const {
    if (hasCamera()) e_.onn3PutCmd(command);
}

int PanelLibraries::CameraStatus() const { return hasCamera() && e_.onn3GetStat ? e_.onn3GetStat() : 0; }

int PanelLibraries::CameraError() const { return hasCamera() && e_.onn3GetError ? e_.onn3GetError() : 0; }

int PanelLibraries::CameraFieldOfView(std::string& text) const {
    text.clear();
    if (!hasCamera() || !e_.onn3GetFovpt) return 0;
    char buffer[256] = {};
    const int result = e_.onn3GetFovpt(buffer, static_cast<int>(sizeof buffer));
    buffer[sizeof buffer - 1] = '\0';  // a library that fills it all still ends here
    text = buffer;
    return result;
}

void PanelLibraries::CameraPutTP(const std::string& text) const {
    if (hasCamera() && e_.onn3PutTp) e_.onn3PutTp(text.c_str());
}

void PanelLibraries::CameraPutCurObj(const std::string& text) const {
    if (hasCamera() && e_.onn3PutCurObj) e_.onn3PutCurObj(text.substr(0, kCurObjMaxChars).c_str());
}

void PanelLibraries::CameraSetResetPan(int value) const {
    if (hasCamera() && e_.onn3SetResetPan) e_.onn3SetResetPan(value);
}

int PanelLibraries::KeypadStatus(int pad) const { return hasKeypad(pad) ? Pad(pad)->getStat() : 0; }

int PanelLibraries::KeypadKey(int pad) const { return hasKeypad(pad) && Pad(pad)->getKb ? Pad(pad)->getKb() : 0; }

int PanelLibraries::KeypadLeds(int pad) const { return hasKeypad(pad) && Pad(pad)->getLed ? Pad(pad)->getLed() : 0; }

void PanelLibraries::KeypadPutLeds(int pad, int lamps) const {
    if (hasKeypad(pad) && Pad(pad)->putLedCmd) Pad(pad)->putLedCmd(lamps);
}

PanelLibraries& ProgramPanels() {
    static PanelLibraries panels;
    return panels;
}

}  // namespace panels
