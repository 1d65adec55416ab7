#include "reports/replay_writer.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace reports {

namespace {

constexpr int kRecordedTargetSlots = 2000;
constexpr float kNotAvailable = 1023.0f;

void Append(std::vector<uint8_t>& out, const ReplayRecord& record) {
    const std::size_t at = out.size();
    out.resize(at + kReplayRecordBytes);
    EncodeReplayRecord(record, out.data() + at);
}

// A record cut short (a full disk, a crash mid-write) would shift every
// record appended after it: the file is cut back to its last whole record.
void DropPartialRecord(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size % kReplayRecordBytes == 0) return;
    std::filesystem::resize_file(file, size - size % kReplayRecordBytes, error);
}

}  // namespace

uint16_t ReplayDisplayFlags(const ReplayChartView& view) {
    uint16_t flags = 0;
    if (view.offsetShown) flags |= kReplayOffsetShown;
    if (view.autoFollow) flags |= kReplayAutoFollow;
    if (view.s52Symbols) flags |= kReplayS52Symbols;
    if (view.encAtCentre) flags |= kReplayEncAtCentre;
    if (view.sensorPosition) flags |= kReplaySensorPosition;
    if (view.primarySource) flags |= kReplayPrimarySource;
    return flags;
}

uint16_t ReplayHeadingCode(const shell::Arpa_typ& target) {
    if (target.ais.navStatus == kNavStatusSarAircraft) return kReplaySarAircraftHeading;
    if (target.ais.heading > 3599) return kReplayNoHeading;
    return static_cast<uint16_t>(target.ais.heading / 10);
}

void AppendMinuteRecords(std::vector<uint8_t>& out, const ReplayClock& clock, const ReplayOwnShip& own,
                         const ReplayChartView& view, std::span<const shell::Arpa_typ> targets) {
    const auto minute = static_cast<uint16_t>(std::clamp(clock.hour, 0, 23) * 60 + std::clamp(clock.minute, 0, 59));
    Append(out, {minute, kReplayOwnShipTag, own.position.lon, own.position.lat, Tenths(own.sog), Tenths(own.cog),
                 Tenths(own.heading)});
    const auto zoom = static_cast<uint16_t>(std::clamp(view.zoomIndex, 0, 20));
    const uint16_t flags = ReplayDisplayFlags(view);
    Append(out, {minute, kReplayChartViewTag, view.centre.lon, view.centre.lat, zoom, flags, 0});
    if (view.offsetShown)
        Append(out, {minute, kReplayOffsetTag, deg2nrm(view.offsetLonDeg), deg2nrm(view.offsetLatDeg), zoom, flags, 0});
    const std::size_t slots = std::min<std::size_t>(targets.size(), kRecordedTargetSlots);
    for (std::size_t i = 0; i < slots; ++i) {
        const shell::Arpa_typ& t = targets[i];
        if (t.slotInUse == -1) continue;
        const uint16_t speed = t.speed >= kNotAvailable ? 0 : Tenths(t.speed);
        const uint16_t course = t.course >= kNotAvailable ? 0 : Tenths(t.course);
        Append(out, {minute, static_cast<uint32_t>(t.slotInUse), t.lon, t.lat, speed, course, ReplayHeadingCode(t)});
    }
}

bool ReplayWriter::Write(const ReplayClock& clock, const ReplayOwnShip& own, const ReplayChartView& view,
                         std::span<const shell::Arpa_typ> targets) {
    if (!Due(clock.minute, own.position.lat)) return false;
    minuteLastRecorded_ = clock.minute;
    buffer_.clear();
    AppendMinuteRecords(buffer_, clock, own, view, targets);

    lastFile_ = ReplayDayFile(folder_, clock.year, clock.month, clock.day);
    std::error_code error;
    std::filesystem::create_directories(lastFile_.parent_path(), error);
    DropPartialRecord(lastFile_);
    std::FILE* file = std::fopen(lastFile_.c_str(), "ab");
    if (!file) return false;
    const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), file) == buffer_.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace reports
