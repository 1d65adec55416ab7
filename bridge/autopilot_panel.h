#pragma once

// The autopilot panel's logic: a knob sets the course relative to the
// autopilot's reported course, arrow lamps nudge it by a degree (repeating
// every 400 ms while held), a slider sets the rate of turn. A course goes out
// as "$IIHSC" 0.7 s after the last change while no control is held; a rate
// of turn as "$IIHTR" when the operator's slide ends. The window wires its
// knob, slider, lamps and timers to this class and shows its digits.

#include <functional>

namespace bridge {

// Program-wide autopilot values shared with the sentence dispatcher and the
// one-second timer.
struct PilotValues {
    float course = 0;      // PilotCourse: the autopilot's course to steer
    float setCourse = -1;  // PilotSetCourse; -1 while the autopilot is offline
    float setRot = -1;     // PilotSetRot; -1 while offline
};

enum class PilotDigits { kValue, kIndicator, kAlert };  // which colour the set digits take

class AutopilotPanel {
public:
    AutopilotPanel(PilotValues& values, std::function<void(unsigned kind, float value)> send)
        : values_(values), send_(std::move(send)) {}

    int knob = 0;  // -60 .. 60
    int slider = 0;
    int sliderMaximum = 100;
    int courseCountdown = 0;
    bool controlsFree = true;
    bool coursePending = false;
    bool rotSliding = false;
    bool visible = false;
    PilotDigits courseDigits = PilotDigits::kValue, rotDigits = PilotDigits::kValue;
    float shownCourse = 0;  // iSetCourse
    int shownRot = 0;       // iSetRot
    bool knobInactiveRed = false;

    // The knob moved (by the operator or the program); a set to the same
    // position is no change.
    void SetKnob(int position);
    void KnobHeld(bool held) { controlsFree = !held; }
    // An arrow lamp pressed (+1 starboard, -1 port) or released.
    void LampDown(int direction);
    void LampUp() { controlsFree = true; }
    // The 400 ms repeat of a held lamp.
    void LampRepeat(int direction);
    // The 100 ms timer.
    void Tick100();

    // The slider moved; the end of an operator's slide.
    void SetSlider(int position);
    void SliderHeld(bool held) { controlsFree = !held; }
    void SlideFinished();

    // From the sentence dispatcher: the autopilot's course to steer and rate-of-turn order.
    void CourseReported(float course);
    void RotOrdered(float rot);

    // The slider maximum and ticks from tc_rot_max (clamped 2 .. 35).
    struct SliderScale {
        int maximum, majorTicks, minorTicks;
    };
    static SliderScale ScaleFor(int tcRotMax);

private:
    PilotValues& values_;
    std::function<void(unsigned, float)> send_;
};

}  // namespace bridge
