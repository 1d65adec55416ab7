#include "userobjects/track_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/win/file_replace.h"
#include "shell/text/ship_time.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/text_forms.h"

namespace userobjects {

double DaysOfPeriodItem(int item, double pastTrackHours) {
    static constexpr double kDays[] = {0, 0.5, 0, 1, 2, 3, 7, 14, 30, 90, 1000, 2000, 3000};
    if (item == 0) return pastTrackHours / 24.0;
    if (item < 0 || item >= static_cast<int>(std::size(kDays))) return 0;
    return kDays[item];
}

int PeriodItemOfDays(double d, int itemCount) {
    if (d == 0) return 2;
    if (d == 0.5) return 1;
    if (d < 1) return 0;
    if (d < 2) return 3;
    if (d < 3) return 4;
    if (d < 7) return 5;
    if (d < 14) return 6;
    if (d < 30) return 7;
    if (d < 90) return 8;
    if (d < 1000) return 9;
    if (d < 2000) return itemCount >= 11 ? 10 : -1;
    if (d < 3000) return itemCount >= 12 ? 11 : -1;
    return -1;
}

std::optional<int> ParseDeviationText(const std::string& typed) {
    std::string text = typed;
    const std::size_t nm = text.find("NM");
    if (nm != std::string::npos) text.erase(nm, 2);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text.empty()) return std::nullopt;
    const char first = text.front(), last = text.back();
    if (first == '.' || first == ',' || last == '.' || last == ',') return std::nullopt;
    for (char& c : text)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
    const double hundredths = std::floor(value * 100) / 100;
    return static_cast<int>(std::floor(hundredths * 100 + 0.5));
}

std::string DeviationText(int hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f NM", hundredths * 0.01);
    return text;
}

bool ExportSoundings(TDbObj& store, const std::filesystem::path& path, const SoundingSelection& s) {
    std::string text;
    int32_t lastLat = 0, lastLon = 0;
    store.ForEachObject(kTrack, [&](const ObjectRecord& track) {
        const bool taken = (track.time >= s.from && track.time <= s.to) || track.time >= s.after ||
                           store.IsTrackShown(track.id) || track.id == store.CurrentTrackId;
        if (!taken) return true;
        int read = 0;
        store.ForEachPoint(track.id, [&](const PointRecord& p) {
            if (read++ >= track.valueB) return false;
            if (p.depth < 10) return true;
            if (std::abs(p.lon - lastLon) < 200 && std::abs(p.lat - lastLat) < 100) return true;
            lastLat = p.lat;
            lastLon = p.lon;
            int y = 0, mo = 0, d = 0, h = 0, mi = 0;
            LocalParts(p.time, &y, &mo, &d, &h, &mi);
            char depth[32];
            std::snprintf(depth, sizeof depth, "%.1f", p.depth * 0.1);
            for (char* c = depth; *c; ++c)
                if (*c == '.') *c = ',';
            char when[32];
            std::snprintf(when, sizeof when, "%4d.%02d.%02d% 02d:%02d;", y, mo, d, h, mi);
            text += when + CompactLatLon(p.lat, false) + ';' + CompactLatLon(p.lon, true) + ';' + depth + '\n';
            return true;
        });
        return true;
    });
    return win::ReplaceFileContents(path, text);
}

void SetTrackWindow(TrackFilter* filter, bool spanMode, double from, double to, double after, double lastDays,
                    double nowLocal, int64_t nowSeconds) {
    constexpr int64_t kNoLimit = 315529201;  // before every stored track
    if (spanMode) {
        filter->from = shell::text::DateToTimeT(from);
        filter->to = shell::text::DateToTimeT(to);
        filter->after = filter->after2 = shell::text::DateToTimeT(after);
        return;
    }
    filter->from = filter->to = kNoLimit;
    if (lastDays >= 1000 && lastDays < 2000) {
        filter->after = filter->after2 = kNoLimit;
    } else if (lastDays > 0 && lastDays < 1) {
        filter->after = shell::text::DateToTimeT(nowLocal);
        filter->after2 = nowSeconds - static_cast<int64_t>(std::floor(lastDays * 86400));
    } else {
        double day = nowLocal - lastDays;
        filter->after = filter->after2 = shell::text::DateToTimeT(day);
    }
}

}  // namespace userobjects
