#include "sensors/output/monitor_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sensors::output {

uint8_t MonitorCheck(const uint8_t* bytes, std::size_t count) {
    uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return static_cast<uint8_t>(~sum);
}

int BuildMonitorFrame(const char group[3], const uint8_t* data, int count, uint8_t* out, int capacity) {
    const int length = count > 0 ? count + 8 : 7;
    if (count < 0 || length > capacity) return 0;
    out[0] = kMonitorCommand;
    out[1] = 0xFF;
    std::memcpy(out + 2, group, 3);
    out[5] = static_cast<uint8_t>(count);
    out[6] = MonitorCheck(out, 6);
    if (count > 0) {
        std::memcpy(out + 7, data, static_cast<std::size_t>(count));
        out[7 + count] = MonitorCheck(data, static_cast<std::size_t>(count));
    }
    return length;
}

namespace {

// Two lower-case hexadecimal digits of a byte.
void Hex2(uint8_t value, uint8_t* out) {
    char text[3];
    std::snprintf(text, sizeof text, "%02x", value);
    out[0] = static_cast<uint8_t>(text[0]);
    out[1] = static_cast<uint8_t>(text[1]);
}

// The two-character code of a monitor input; false for one without a code.
bool InputCode(int input, uint8_t* out) {
    static const char* const kCodes[] = {"A1", "B1", "C1", "A2", "F1", "B2", "B3", "C2", "C3"};
    if (input < 0 || input > 8) return false;
    out[0] = static_cast<uint8_t>(kCodes[input][0]);
    out[1] = static_cast<uint8_t>(kCodes[input][1]);
    return true;
}

// The first character of the input in lower-case hexadecimal; false for
// "no input".
bool InputDigit(int input, uint8_t& out) {
    if (input < 0) return false;
    char text[12];
    std::snprintf(text, sizeof text, "%01x", static_cast<unsigned>(input));
    out = static_cast<uint8_t>(text[0]);
    return true;
}

}  // namespace

int MonitorCommandFrame(int n, MonitorSettings& s, MonitorState& state, uint8_t* out, int capacity) {
    uint8_t data[8] = {};
    const int channel = std::clamp(s.videoChannel, 0, 3);
    switch (n) {
        case 2:
        case 3:
        case 4: {
            const uint8_t v = n == 2 ? s.backDay : n == 3 ? s.backDusk : s.backNight;
            state.brightness = v;
            data[0] = v;
            return BuildMonitorFrame("BRT", data, 1, out, capacity);
        }
        case 5:
            if (s.screentype != 1) return 0;
            data[0] = s.brilliance;
            return BuildMonitorFrame("BRT", data, 1, out, capacity);
        case 12:
            data[0] = 0x81;
            Hex2(s.brightness, data + 1);
            return BuildMonitorFrame("MCC", data, 3, out, capacity);
        case 13:
            data[0] = 0x82;
            data[1] = 'A';
            Hex2(s.contrast, data + 2);
            return BuildMonitorFrame("MCC", data, 4, out, capacity);
        case 14:
            data[0] = 0xB3;
            data[1] = static_cast<uint8_t>('0' + s.coltemp);
            return BuildMonitorFrame("MCC", data, 2, out, capacity);
        case 15:
        case 16:
        case 17:
            data[0] = static_cast<uint8_t>(0xB4 + (n - 15));
            Hex2(n == 15 ? s.redLevel : n == 16 ? s.greenLevel : s.blueLevel, data + 1);
            return BuildMonitorFrame("MCC", data, 3, out, capacity);
        case 18: data[0] = 0xD7; return BuildMonitorFrame("MCC", data, 1, out, capacity);
        case 19:
            if (state.isHD24 || state.isHD27) return BuildMonitorFrame("SWI", data, 0, out, capacity);
            data[0] = 0x81;
            data[1] = '?';
            return BuildMonitorFrame("MCC", data, 2, out, capacity);
        case 22:
        case 23:
        case 24: data[0] = static_cast<uint8_t>(n - 22); return BuildMonitorFrame("ECD", data, 1, out, capacity);
        case 30:
        case 31: {
            data[0] = 0x98;
            const int input = n == 30 ? s.ecdisVideoSource : s.otherVideoSource[channel];
            if (!InputDigit(input, data[1])) return 0;
            return BuildMonitorFrame("MCC", data, 2, out, capacity);
        }
        case 32:
        case 33: {
            data[0] = 0x98;
            const int input = n == 32 ? s.ecdisVideoSource : s.otherVideoSource[channel];
            if (!InputCode(input, data + 1)) return 0;
            return BuildMonitorFrame("MCC", data, 3, out, capacity);
        }
        case 36: return BuildMonitorFrame("TYP", data, 0, out, capacity);
        case 37:
            s.backMin = std::clamp(s.backMin, 0, 127);
            data[0] = static_cast<uint8_t>(s.backMin);
            state.briActive = true;
            return BuildMonitorFrame("BRI", data, 1, out, capacity);
        case 38:
            data[0] = 0;
            state.briActive = false;
            return BuildMonitorFrame("BRI", data, 1, out, capacity);
        default: return 0;
    }
}

}  // namespace sensors::output
