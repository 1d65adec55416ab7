#include "bridge/autopilot_panel.h"

#include <algorithm>
#include <cmath>

namespace bridge {

void AutopilotPanel::SetKnob(int position) {
    position = std::clamp(position, -60, 60);
    if (position == knob) return;  // the knob reports changes only
    knob = position;
    coursePending = true;
    courseDigits = PilotDigits::kIndicator;
    if (courseCountdown > 0) {
        int c = static_cast<int>(std::lround(knob + values_.course));
        if (c > 359) c -= 360;
        if (c < 0) c += 360;
        shownCourse = static_cast<float>(c);
        values_.setCourse = shownCourse;
    }
    courseCountdown = 7;
}

void AutopilotPanel::LampDown(int direction) {
    courseCountdown = 7;
    SetKnob(knob + direction);
    controlsFree = false;
}

void AutopilotPanel::LampRepeat(int direction) {
    SetKnob(knob + direction);
    courseCountdown = 7;
}

void AutopilotPanel::Tick100() {
    if (courseCountdown <= -5 || !controlsFree) return;
    --courseCountdown;
    if (courseCountdown == 0 && coursePending) {
        if (rotDigits == PilotDigits::kIndicator) SlideFinished();
        knobInactiveRed = true;
        if (send_) send_(2, values_.setCourse);
        SetKnob(0);  // itself a change: the same course goes once more 0.7 s later
        courseDigits = PilotDigits::kAlert;
    }
    if (courseCountdown <= -5) coursePending = false;
}

void AutopilotPanel::SetSlider(int position) {
    slider = std::clamp(position, 0, sliderMaximum);
    if (!rotSliding) {
        rotSliding = true;
        rotDigits = PilotDigits::kIndicator;
        courseCountdown = 7;
    }
    shownRot = slider;
    values_.setRot = static_cast<float>(shownRot);
}

void AutopilotPanel::SlideFinished() {
    if (send_) send_(3, values_.setRot);
    rotDigits = PilotDigits::kAlert;
    rotSliding = false;
}

void AutopilotPanel::CourseReported(float course) {
    values_.course = course;
    if (!visible)
        values_.setCourse = course;
    else if (!coursePending)
        shownCourse = course;
}

void AutopilotPanel::RotOrdered(float rot) {
    if (!visible) {
        values_.setRot = rot;
        return;
    }
    if (rotSliding || courseCountdown >= 0) return;
    // Moved by the program: the display and PilotSetRot follow without sending.
    slider = std::clamp(static_cast<int>(rot), 0, sliderMaximum);
    shownRot = slider;
    values_.setRot = static_cast<float>(shownRot);
}

AutopilotPanel::SliderScale AutopilotPanel::ScaleFor(int tcRotMax) {
    const int m = std::min(10 * std::clamp(tcRotMax, 2, 35), 100);
    const int major = (m == 20 || m == 70 || m == 100) ? 3 : (m == 40 || m == 80) ? 5 : m == 50 ? 6 : 4;
    const int minor = (m == 70 || m == 90) ? 2 : m == 100 ? 4 : 1;
    return {m, major, minor};
}

}  // namespace bridge
