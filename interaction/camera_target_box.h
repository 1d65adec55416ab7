#pragma once

// What the clicks, the mouse and the target drawing do with the camera
// target box (see CameraTargetBox).

#include <string>

#include "interaction/interaction_state.h"
#include "shell/target_types.h"

namespace interaction {

// The click is on the box's aiming point (the box on, at most 10 pixels off in x and y).
bool OnCameraBox(const CameraTargetBox& box, int x, int y);

// A click on the aiming point: the partner is let go and the aiming point
// is attached to the cursor, or a second click leaves it where it is; the
// texts are emptied either way.
void ToggleCameraPartnerChoice(CameraTargetBox& box);

// A click on target slot `slot`. While the box chooses, the target becomes
// its partner (false: the click goes on to select and show the target); a
// click on the partner lets it go (true: the click is used up).
bool CameraBoxTargetClick(CameraTargetBox& box, int slot);

// The mouse moved: while choosing, the aiming point is at the cursor.
// True when it moved.
bool CameraBoxFollowCursor(CameraTargetBox& box, const ScreenPoint& cursor, const GeoPoint& cursorGeo);

// The target drawing of slot `slot` at screen point `at`: the partner
// carries the aiming point and names the box. radar1 and radar2 are the
// radars' display names.
void CameraBoxFollowTarget(CameraTargetBox& box, int slot, const shell::Arpa_typ& target, const ScreenPoint& at,
                           const std::string& radar1, const std::string& radar2);

// The box's texts for a target: its name, else "MMSI %09d" (AIS and the
// other kinds from 4), "%.8s ARPA %02d" with the radar's name (radar
// targets, kind 0) or "TARGET ID %d" (the simulated kinds 1 to 3); the
// second text the call sign of an AIS ship (kind 4).
void CameraBoxTexts(const shell::Arpa_typ& target, const std::string& radar1, const std::string& radar2, std::string* text1,
                    std::string* text2);

}  // namespace interaction
