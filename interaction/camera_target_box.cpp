#include "interaction/camera_target_box.h"

#include <cstdio>
#include <cstring>

namespace interaction {

namespace {

std::string Field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

bool OnCameraBox(const CameraTargetBox& box, int x, int y) {
    return box.on && WithinPoint(x - box.anchor.x, y - box.anchor.y);
}

void ToggleCameraPartnerChoice(CameraTargetBox& box) {
    box.partner = -1;
    box.choosingPartner = !box.choosingPartner;
    box.text1.clear();
    box.text2.clear();
    box.refresh = true;
}

bool CameraBoxTargetClick(CameraTargetBox& box, int slot) {
    if (!box.on || slot < 0) return false;
    if (!box.choosingPartner && slot == box.partner) {
        box.partner = -1;
        box.text1.clear();
        box.text2.clear();
        box.refresh = true;
        return true;
    }
    if (box.choosingPartner) {
        box.partner = slot;
        box.choosingPartner = false;
        box.refresh = true;
    }
    return false;
}

bool CameraBoxFollowCursor(CameraTargetBox& box, const ScreenPoint& cursor, const GeoPoint& cursorGeo) {
    if (!box.on || !box.choosingPartner) return false;
    box.anchor = cursor;
    box.position = cursorGeo;
    box.refresh = true;
    return true;
}

void CameraBoxFollowTarget(CameraTargetBox& box, int slot, const shell::Arpa_typ& target, const ScreenPoint& at,
                           const std::string& radar1, const std::string& radar2) {
    if (slot < 0 || slot != box.partner || box.choosingPartner) return;
    const GeoPoint position{target.lon, target.lat};
    if (!(position == box.position) || !(at == box.anchor)) box.refresh = true;
    box.position = position;
    box.anchor = at;
    if (box.on) CameraBoxTexts(target, radar1, radar2, &box.text1, &box.text2);
}

void CameraBoxTexts(const shell::Arpa_typ& target, const std::string& radar1, const std::string& radar2, std::string* text1,
                    std::string* text2) {
    const int id = target.slotInUse;
    const std::string name = Field(target.name, sizeof target.name);
    char text[64];
    if (!name.empty()) {
        *text1 = name;
    } else if (target.kind >= 4) {
        std::snprintf(text, sizeof text, "MMSI %09d", id);
        *text1 = text;
    } else if (target.kind != 0) {
        std::snprintf(text, sizeof text, "TARGET ID %d", id);
        *text1 = text;
    } else {
        const std::string radar = id >= 3000 ? radar2 : id >= 1000 ? radar1 : std::string();
        const int number = id >= 4000 ? id - 4000 : id >= 3000 ? id - 3000 : id >= 2000 ? id - 2000 : id >= 1000 ? id - 1000 : id;
        std::snprintf(text, sizeof text, "%.8s ARPA %02d", radar.c_str(), number);
        *text1 = text;
    }
    *text2 = target.kind == 4 ? Field(target.ais.stat.callSign, sizeof target.ais.stat.callSign) : std::string();
}

}  // namespace interaction
