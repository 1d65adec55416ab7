#include "bridge/gnss_monitor.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "bridge/sprintf.h"
#include "platform/win/ole_date.h"

namespace bridge {
namespace {

void Join(std::string& detail, const std::string& part) {
    if (part.empty()) return;
    if (!detail.empty()) detail += ", ";
    detail += part;
}

bool Number(const std::string& s, std::size_t pos, std::size_t len, int* out) {
    if (pos + len > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

}  // namespace

std::string ZUderidSyncLogLine::Format() const {
    win::SystemTime st;
    win::DecodeDateTime(time, &st);
    return Sprintf("%04d-%02d-%02d %02d:%02d:%02d ", st.year, st.month, st.day, st.hour, st.minute, st.second) + text;
}

bool ZUderidSyncLogLine::Parse(const std::string& line, ZUderidSyncLogLine* out) {
    int y, mo, d, h, mi, s;
    if (line.empty() || !Number(line, 0, 4, &y) || !Number(line, 5, 2, &mo) || !Number(line, 8, 2, &d) ||
        !Number(line, 11, 2, &h) || !Number(line, 14, 2, &mi) || !Number(line, 17, 2, &s))
        return false;
    if (y == 0 || mo == 0 || d == 0) return false;
    double t = 0;
    if (!win::EncodeDateTime(y, mo, d, h, mi, s, 0, &t)) return false;
    out->time = t;
    out->text = line.size() > 20 ? line.substr(20) : std::string();
    return true;
}

ZUderidSyncManager::ZUderidSyncManager(std::filesystem::path logFolder) : folder_(std::move(logFolder)) { LoadLog(); }

std::string ZUderidSyncManager::SafetyText(char c) {
    switch (c) {
    case 'C': return "Position Caution";
    case 'S': return "Position Safe";
    case 'U': return "Position Unsafe";
    default: return {};
    }
}

std::string ZUderidSyncManager::InterferenceText(char c) {
    switch (c) {
    case '0': return "No ZUderidSync data";
    case 'B': return "Jamming and Spoofing";
    case 'J': return "Jamming detected";
    case 'N': return "No interference";
    case 'S': return "Spoofing detected";
    default: return {};
    }
}

std::string ZUderidSyncManager::JammingText(char c) {
    return c == 'N' ? "Narrowband jamming" : c == 'W' ? "Wideband jamming" : std::string();
}

std::string ZUderidSyncManager::SpoofingText(char c) {
    return c == 'B' ? "Basic spoofing" : c == 'S' ? "Smart spoofing" : std::string();
}

void ZUderidSyncManager::SetStatus(char s, char i, char j, char p) {
    const char os = safety, oi = interference, oj = jammingType, op = spoofingType;
    safety = s;
    interference = i;
    jammingType = j;
    spoofingType = p;
    const bool changed = os != s || oi != i || oj != j || op != p;
    if (changed) {
        UpdatePanel(!IsInterference(oi) && IsInterference(i), IsInterference(oi) && !IsInterference(i));
        if (statusCountdown != -1) {
            const bool jam = i == 'J' || i == 'B', spoof = i == 'S' || i == 'B';
            std::string main, detail;
            if (oi != i) {
                main = InterferenceText(i);
                Join(detail, SafetyText(s));
                if (jam) Join(detail, JammingText(j));
                if (spoof) Join(detail, SpoofingText(p));
            } else if (os != s && !SafetyText(s).empty()) {
                main = SafetyText(s);
                Join(detail, InterferenceText(i));
                if (jam) Join(detail, JammingText(j));
                if (spoof) Join(detail, SpoofingText(p));
            } else if (jam && oj != j && !JammingText(j).empty()) {
                main = JammingText(j);
                Join(detail, SafetyText(s));
                Join(detail, InterferenceText(i));
                if (spoof) Join(detail, SpoofingText(p));
            } else if (spoof && op != p && !SpoofingText(p).empty()) {
                main = SpoofingText(p);
                Join(detail, SafetyText(s));
                Join(detail, InterferenceText(i));
                if (jam) Join(detail, JammingText(j));
            }
            if (!main.empty()) AddLogLine(detail.empty() ? main : main + " (" + detail + ")");
        }
    }
    statusCountdown = kStatusSeconds;
}

void ZUderidSyncManager::OnEmergencyPosition() {
    const bool wasCurrent = positionCountdown > 0;
    positionCountdown = kPositionSeconds;
    if (!wasCurrent) UpdatePanel(false, false);
}

void ZUderidSyncManager::SetUseEmergencyPosition(bool on) {
    if (on == useEmergencyPosition) return;
    useEmergencyPosition = on;
    AddLogLine(on ? "Emergency position On" : "Emergency position Off");
}

void ZUderidSyncManager::Tick() {
    if (statusCountdown > 0 && --statusCountdown == 0) {
        safety = interference = jammingType = spoofingType = '0';
        statusCountdown = -1;
        UpdatePanel(false, true);
    }
    if (positionCountdown > 0 && --positionCountdown == 0) {
        SetUseEmergencyPosition(false);
        positionCountdown = -1;
        UpdatePanel(false, false);
    }
}

void ZUderidSyncManager::ShowPanel(bool show) {
    if (!panel.exists) return;
    panelPinned = show;
    panel.visible = show;
    UpdatePanel(false, false);
}

void ZUderidSyncManager::UpdatePanel(bool showOnInterference, bool hideOnClear) {
    if (!panel.exists) return;
    if (!enabled) {
        if (panel.visible) {
            panel.visible = false;
            if (layoutPanels) layoutPanels();
        }
        return;
    }
    if (!panelPinned) {
        if (showOnInterference) panel.visible = true;
        if (hideOnClear && panel.visible) {
            panel.visible = false;
            SetUseEmergencyPosition(false);
            panel.boxTicked = false;
        }
    }
    if (!panel.visible) {
        if (layoutPanels) layoutPanels();  // the hidden panel gives its room back
        return;
    }
    if (InterferencePresent() && HasEmergencyPosition()) {
        panel.height = 145;
        panel.boxTicked = useEmergencyPosition;
        panel.boxEnabled = true;
    } else {
        panel.height = 89;
        SetUseEmergencyPosition(false);
        panel.boxTicked = false;
        panel.boxEnabled = false;
    }
    panel.logButtonEnabled = !events.empty();
    panel.alarmColours = InterferencePresent();
    panel.line1 = InterferenceText(interference);
    panel.line2 = SafetyText(safety);
    if (layoutPanels) layoutPanels();
}

void ZUderidSyncManager::UpdateAntennaOffset(int connBow, int connStbd) {
    const double dx = antennaFromBow - connBow, dy = antennaToStbd - connStbd;
    antennaOffsetDistance = static_cast<float>(std::sqrt(dx * dx + dy * dy) / 1852.0);
    antennaOffsetDirection = (dx == 0 && dy == 0) ? 0.0f : static_cast<float>(std::atan2(dy, dx));
}

void ZUderidSyncManager::AddLogLine(const std::string& text) {
    events.push_back({utcNow(), text});
    while (events.size() > kMaxLogLines) events.pop_front();
    SaveLog();
    if (logChanged) logChanged();
}

void ZUderidSyncManager::SaveLog() const {
    std::error_code ec;
    if (folder_.empty() || !std::filesystem::is_directory(folder_, ec)) return;
    std::string text;
    const std::size_t skip = events.size() > kMaxLogLines ? events.size() - kMaxLogLines : 0;
    for (std::size_t i = skip; i < events.size(); ++i) text += events[i].Format() + "\r\n";
    std::ofstream out(folder_ / "ZUderidSync.log", std::ios::binary | std::ios::trunc);
    out << text;
}

void ZUderidSyncManager::LoadLog() {
    std::error_code ec;
    if (folder_.empty() || !std::filesystem::is_directory(folder_, ec)) return;
    std::ifstream in(folder_ / "ZUderidSync.log", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ZUderidSyncLogLine l;
        if (ZUderidSyncLogLine::Parse(line, &l)) events.push_back(std::move(l));
    }
    while (events.size() > kMaxLogLines) events.pop_front();
}

}  // namespace bridge
