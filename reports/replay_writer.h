#pragma once

// Once a minute the situation is appended to the day's replay file: the own
// ship, the main chart view (with the position offset while its panel is
// shown) and every occupied target slot. The writer keeps only the minute
// last recorded; it opens and closes the file within each call.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "reports/replay_record.h"
#include "shell/target_types.h"

namespace reports {

// The local date and time of the program's time record.
struct ReplayClock {
    int year = 2000;  // with century
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

struct ReplayOwnShip {
    GeoPoint position;  // chart units
    double sog = 0;     // kn
    double cog = 0;     // degrees
    double heading = 0;
};

struct ReplayChartView {
    GeoPoint centre;
    int zoomIndex = 0;  // 0..20
    bool offsetShown = false;
    double offsetLonDeg = 0;  // the manual position offset
    double offsetLatDeg = 0;
    bool autoFollow = false;
    bool s52Symbols = false;
    bool encAtCentre = false;
    bool sensorPosition = false;
    bool primarySource = false;
};

uint16_t ReplayDisplayFlags(const ReplayChartView& view);
// Heading code of a target: 510 SAR aircraft, 511 no heading, else degrees.
uint16_t ReplayHeadingCode(const shell::Arpa_typ& target);

class ReplayWriter {
public:
    // The program folder; the day files go to its "Replay" folder.
    explicit ReplayWriter(std::filesystem::path programFolder) : folder_(std::move(programFolder)) {}

    // A minute not yet recorded and an own-ship position to record.
    bool Due(int minuteOfHour, int32_t ownLatitude) const {
        return minuteOfHour != minuteLastRecorded_ && ownLatitude != 0;
    }
    // Appends the minute's records when due. False when nothing was due or
    // the file could not be written; either way the minute is not tried again.
    bool Write(const ReplayClock& clock, const ReplayOwnShip& own, const ReplayChartView& view,
               std::span<const shell::Arpa_typ> targets);

    int minuteLastRecorded() const { return minuteLastRecorded_; }
    const std::filesystem::path& lastFile() const { return lastFile_; }

private:
    std::filesystem::path folder_;
    int minuteLastRecorded_ = 0;
    std::filesystem::path lastFile_;
    std::vector<uint8_t> buffer_;
};

// The records of one minute, in file order (the writer's content; tests
// and the benchmark use it directly).
void AppendMinuteRecords(std::vector<uint8_t>& out, const ReplayClock& clock, const ReplayOwnShip& own,
                         const ReplayChartView& view, std::span<const shell::Arpa_typ> targets);

}  // namespace reports
