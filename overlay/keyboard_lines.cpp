#include "overlay/keyboard_lines.h"

namespace overlay {

namespace {

// The knob's target among the other kind's selected ones, else none.
int OtherKindTarget(const KeyboardLines& k, bool vrm) {
    const KeyboardLine* other = vrm ? k.ebl : k.vrm;
    const int first = vrm ? kKnobEbl1 : kKnobVrm1;
    if (other[0].led) return first;
    if (other[1].led) return first + 1;
    return kKnobNone;
}

}  // namespace

void LineOffSelect(KeyboardLines& k, bool vrm) {
    KeyboardLine* lines = vrm ? k.vrm : k.ebl;
    const int first = vrm ? kKnobVrm1 : kKnobEbl1;
    for (int i = 0; i < 2; ++i) {
        if (!lines[i].led) continue;
        lines[i].panel = false;
        lines[i].led = false;
        KeyboardLine& other = lines[1 - i];
        if (other.panel) {
            other.led = true;
            k.knobTarget = first + (1 - i);
        } else {
            // Nothing of this kind left: the knob must not turn a hidden line.
            k.knobTarget = OtherKindTarget(k, vrm);
        }
        return;
    }
    k.knobTarget = OtherKindTarget(k, vrm);
}

int LineOnNext(KeyboardLines& k, bool vrm) {
    KeyboardLine* lines = vrm ? k.vrm : k.ebl;
    const int first = vrm ? kKnobVrm1 : kKnobEbl1;
    int switchedOn = -1;
    if (lines[0].panel) {
        if (lines[1].panel) {
            lines[0].led = !lines[0].led;
        } else {
            lines[1] = KeyboardLine{};
            lines[1].panel = true;
            lines[0].led = false;
            switchedOn = 1;
        }
    } else {
        lines[0] = KeyboardLine{};
        lines[0].panel = true;
        lines[0].led = true;
        switchedOn = 0;
    }
    lines[1].led = lines[1].panel && !lines[0].led;
    k.knobTarget = lines[0].led ? first : first + 1;
    return switchedOn;
}

bool ToggleLineOffset(KeyboardLines& k, const GeoPoint& cursor) {
    KeyboardLine* line = nullptr;
    switch (k.knobTarget) {
        case kKnobEbl1: line = &k.ebl[0]; break;
        case kKnobEbl2: line = &k.ebl[1]; break;
        case kKnobVrm1: line = &k.vrm[0]; break;
        case kKnobVrm2: line = &k.vrm[1]; break;
        default: return false;
    }
    line->offset = !line->offset;
    if (line->offset) line->offsetGeo = cursor;
    return true;
}

}  // namespace overlay
