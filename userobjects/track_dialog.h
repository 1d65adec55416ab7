#pragma once

// The past tracks dialog's logic: the display period list, the deviation
// limit of the track-to-route conversion as the mariner types it, and the
// export of depth soundings along the shown tracks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace userobjects {

class TDbObj;
struct TrackFilter;

// The times of the stored tracks the drawing walk shows (the filter's from,
// to, day start and track start, in C time). In span mode the date window
// (OLE date-times) and the day after which tracks show; otherwise the last
// lastDays days: 0 from local midnight, below 1 today's tracks chosen one by
// one while the live track shows the hours, 1000 to 2000 every track.
// nowLocal: the local date-time now; nowSeconds: the C time now.
void SetTrackWindow(TrackFilter* filter, bool spanMode, double from, double to, double after, double lastDays,
                    double nowLocal, int64_t nowSeconds);

// Days of the period list's item i (0 " last hour" ... 10 " all", 11 and 12
// from a language file); pastTrackHours gives the first item.
double DaysOfPeriodItem(int item, double pastTrackHours);
// The item shown for a period of d days; -1 when none fits.
int PeriodItemOfDays(double days, int itemCount);

// "0,25 NM" as typed: hundredths of a mile (25); nothing while the text is
// empty or begins or ends with a point or comma, or cannot be read.
std::optional<int> ParseDeviationText(const std::string& text);
// "%.2f NM" of hundredths.
std::string DeviationText(int hundredths);

// The tracks the soundings come from: their time in [from, to] or from
// after on, or shown one by one, or the track being recorded.
struct SoundingSelection {
    int64_t from = 0, to = 0, after = INT64_MAX;
};

// Writes "yyyy.mm.dd hh:mm;lat;lon;depth" lines of the points with a depth
// of at least 1 m, skipping a point within 200 (longitude) and 100
// (latitude) store units of the last one written. False when the file
// cannot be written.
bool ExportSoundings(TDbObj& store, const std::filesystem::path& path, const SoundingSelection& selection);

}  // namespace userobjects
