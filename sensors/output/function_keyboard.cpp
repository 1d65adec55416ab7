#include "sensors/output/function_keyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sensors/ports/port_startup.h"
#include "shell/text/shared_text.h"
#include "shell/text/text_formats.h"

namespace sensors::output {

void OperatorActivity::NoteOperatorActivity(int value) {
    if ((idle_ >= 10 || idle_ < 0) && value >= 0 && value <= 9) {
        idle_ = value;
        if (watchAlarmReset_) watchAlarmReset_->store(true);
        return;
    }
    idle_ = value;
}

void OperatorActivity::SecondTick() {
    if (idle_ < 0) return;
    ++idle_;
    if (idle_ >= 30) idle_ = -1;
}

FunctionKeyboard::FunctionKeyboard(ConsoleControls& controls, OperatorActivity& activity, FunctionKeyboardLinks links)
    : controls_(controls), activity_(activity), links_(std::move(links)) {
    if (!links_.keyboardText)
        links_.keyboardText = [](const std::string& text) { sensors::SendFunctionKeyboardText(text); };
}

bool FunctionKeyboard::PollFunctionKeyboard() {
    if (!links_.getCommand) return false;
    const uint32_t command = links_.getCommand();
    if (command == 0) return false;
    HandleCommand(command);
    return true;
}

void FunctionKeyboard::HandleCommand(uint32_t command) {
    activity_.NoteOperatorActivity(0);
    const int code = static_cast<int>(command >> 16);
    const int value = static_cast<int>(command & 0xFFFF);
    const int step = static_cast<int8_t>(value & 0xFF);
    switch (code) {
        case 40: EblKnob(step); break;
        case 41:
        case 42: BrillianceKnob(step); break;
        case 43: PanelBrightness(step); break;
        case 44: RadarKnob(step); break;
        case 45: VrmKnob(step); break;
        default:
            if (links_.handleFunctionKey) links_.handleFunctionKey(code, value);
            break;
    }
}

void FunctionKeyboard::EblKnob(int step) {
    const float delta = static_cast<float>(step * std::abs(step)) * 0.1f;
    for (int i = 0; i < 2; ++i) {
        if (!controls_.eblActive[i]) continue;
        float bearing = std::fmod(controls_.eblBearing[i] + delta, 360.0f);
        if (bearing < 0) bearing += 360.0f;
        controls_.eblBearing[i] = bearing;
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", bearing);
        controls_.eblText[i] = text;
        if (links_.repaintOverlay) links_.repaintOverlay();
        return;
    }
}

void FunctionKeyboard::BrillianceKnob(int step) {
    if (!controls_.brilliancePanelVisible) {
        controls_.brilliancePanelVisible = true;
        if (links_.openBrilliancePanel) links_.openBrilliancePanel();
    }
    if (step > 0 && controls_.brilliance < 10)
        ++controls_.brilliance;
    else if (step < 0 && controls_.brilliance > 0)
        --controls_.brilliance;
    if (links_.sendMonitorCommand) links_.sendMonitorCommand(5);
}

void FunctionKeyboard::PanelBrightness(int step) {
    if (!controls_.panelBrightnessEnabled) return;
    controls_.panelBrightness = std::clamp(controls_.panelBrightness + step * 10, 0, 255);
    char text[16];
    std::snprintf(text, sizeof text, "A01,%03d", controls_.panelBrightness);
    if (links_.keyboardText) links_.keyboardText(text);
}

void FunctionKeyboard::RadarKnob(int step) {
    if (!controls_.radarPanelVisible) return;
    if (step > 0 && controls_.radarTransparency < 6)
        ++controls_.radarTransparency;
    else if (step < 0 && controls_.radarTransparency >= 1)
        --controls_.radarTransparency;
    int index = controls_.radarTransparency + 4;
    double level;
    if (controls_.radarHighlight != 2) {
        index += 2;
        level = index * 0.05;
    } else {
        level = index * 0.1;
    }
    if (links_.setEchoLevel) links_.setEchoLevel(level);
}

void FunctionKeyboard::VrmKnob(int step) {
    const float divisor = controls_.vrmStepDivisor != 0.0f ? controls_.vrmStepDivisor : 1.0f;
    const float delta = static_cast<float>(step * std::abs(step)) / divisor;
    for (int i = 0; i < 2; ++i) {
        if (!controls_.vrmActive[i]) continue;
        controls_.vrmRange[i] = std::max(0.0f, controls_.vrmRange[i] + delta);
        const bool metric = shell::text::FormatRange(controls_.vrmMetresWindow[i], nullptr, controls_.vrmRange[i]);
        controls_.vrmUnitMetres[i] = metric;
        controls_.vrmText[i] = shell::text::sharedTextBuffer;
        if (links_.repaintOverlay) links_.repaintOverlay();
        return;
    }
}

}  // namespace sensors::output
