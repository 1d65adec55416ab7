#pragma once

// The GNSS interference monitor: the four status characters of the unit's
// last "$PGIST" report, their texts, the pop-up panel's state, the event log
// of the last 100 changes (in memory and in "Log/ZUderidSync.log") and the
// unit's antenna offset. Main thread only; the window and the main window's
// panel show what this class holds.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace bridge {

struct ZUderidSyncLogLine {
    double time = 0;  // UTC date-time
    std::string text;
    std::string Format() const;  // "yyyy-mm-dd hh:nn:ss text"
    // False for an empty or unreadable line or a date that does not exist.
    static bool Parse(const std::string& line, ZUderidSyncLogLine* out);
};

// The main window's panel as the monitor sets it.
struct GnssPanelState {
    bool exists = true;
    bool visible = false;
    int height = 89;  // 145 with the emergency-position box
    bool boxTicked = false, boxEnabled = false;
    bool logButtonEnabled = false;
    bool alarmColours = false;
    std::string line1, line2;  // interference text, safety text
};

class ZUderidSyncManager {
public:
    static constexpr int kMaxLogLines = 100;
    static constexpr int kStatusSeconds = 30;
    static constexpr int kPositionSeconds = 10;

    explicit ZUderidSyncManager(std::filesystem::path logFolder = {});

    bool enabled = false;
    bool emergencyPositionsEnabled = false;
    int statusCountdown = -1;
    int positionCountdown = -1;
    bool panelPinned = false;
    char safety = '0', interference = '0', jammingType = '0', spoofingType = '0';
    bool useEmergencyPosition = false;
    int antennaFromBow = 0, antennaToStbd = 0;  // metres
    float antennaOffsetDistance = 0;            // NM
    float antennaOffsetDirection = 0;           // radians

    GnssPanelState panel;
    std::deque<ZUderidSyncLogLine> events;  // oldest first

    std::function<double()> utcNow = [] { return 0.0; };
    std::function<void()> layoutPanels;     // the main window re-stacks its panels
    std::function<void()> logChanged;       // the log window refreshes when shown

    static std::string SafetyText(char c);
    static std::string InterferenceText(char c);
    static std::string JammingText(char c);
    static std::string SpoofingText(char c);
    bool InterferencePresent() const { return IsInterference(interference); }

    void SetStatus(char safety, char interference, char jamming, char spoofing);
    void OnEmergencyPosition();
    void SetUseEmergencyPosition(bool on);
    void Tick();
    void ShowPanel(bool show);
    void UpdatePanel(bool showOnInterference, bool hideOnClear);
    bool HasStatus() const { return enabled && statusCountdown > 0; }
    bool HasEmergencyPosition() const { return emergencyPositionsEnabled && positionCountdown > 0; }
    void UpdateAntennaOffset(int connBow, int connStbd);
    void AddLogLine(const std::string& text);
    void SaveLog() const;
    void LoadLog();

private:
    static bool IsInterference(char c) { return c == 'J' || c == 'S' || c == 'B'; }
    std::filesystem::path folder_;
};

}  // namespace bridge
