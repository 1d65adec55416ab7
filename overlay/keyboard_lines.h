#pragma once

// The function keyboard's two electronic bearing lines and two variable
// range markers as plain state: which panels show, which one's LED is on
// (the one the rotary knob turns), and the offset origin each may have.
// The keys switch them on, step between them and switch them off; the
// offset key moves the selected one's origin to the cursor and back.
// The values themselves are the console's (the knobs change them).

#include "platform/geodesy/geodesy.h"

namespace overlay {

struct KeyboardLine {
    bool panel = false;  // shown (its panel visible)
    bool led = false;    // selected: the knob turns this one
    bool offset = false;
    GeoPoint offsetGeo;
};

// What the rotary knob adjusts.
enum KnobTarget : int { kKnobNone = 0, kKnobEbl1 = 1, kKnobEbl2 = 2, kKnobVrm1 = 3, kKnobVrm2 = 4 };

struct KeyboardLines {
    KeyboardLine ebl[2], vrm[2];
    int knobTarget = kKnobNone;
};

// The "off / select" key of the EBLs (vrm false) or the VRMs: the selected
// one goes off and the other, when shown, becomes the selected one; with
// none selected the knob goes to a selected one of the other kind. A knob
// left with nothing shown of its kind follows that rule too.
void LineOffSelect(KeyboardLines& k, bool vrm);

// The "on / next" key: the first one comes on, then the second; with both
// on it selects the other. The index of the one switched on (its value and
// offset start from zero), or -1 when it only changed the selection.
int LineOnNext(KeyboardLines& k, bool vrm);

// The offset key with a knob target: the selected line's or ring's offset
// is toggled; a new offset starts at the cursor. False with no target
// (the key then re-centres the chart).
bool ToggleLineOffset(KeyboardLines& k, const GeoPoint& cursor);

}  // namespace overlay
