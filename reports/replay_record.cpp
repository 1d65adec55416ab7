#include "reports/replay_record.h"

#include "reports/le_bytes.h"

#include <cmath>
#include <cstdio>

namespace reports {


void EncodeReplayRecord(const ReplayRecord& r, uint8_t* out) {
    Put16(out, r.minute);
    Put32(out + 2, r.tag);
    Put32(out + 6, static_cast<uint32_t>(r.a));
    Put32(out + 10, static_cast<uint32_t>(r.b));
    Put16(out + 14, r.c);
    Put16(out + 16, r.d);
    Put16(out + 18, r.e);
}

ReplayRecord DecodeReplayRecord(const uint8_t* in) {
    ReplayRecord r;
    r.minute = Get16(in);
    r.tag = Get32(in + 2);
    r.a = static_cast<int32_t>(Get32(in + 6));
    r.b = static_cast<int32_t>(Get32(in + 10));
    r.c = Get16(in + 14);
    r.d = Get16(in + 16);
    r.e = Get16(in + 18);
    return r;
}

ReplayRecordKind KindOfTag(uint32_t tag) {
    switch (tag) {
        case kReplayOwnShipTag: return ReplayRecordKind::OwnShip;
        case kReplayChartViewTag: return ReplayRecordKind::ChartView;
        case kReplayOffsetTag: return ReplayRecordKind::Offset;
        default: return tag >= kReplayAisTagFrom ? ReplayRecordKind::AisTarget : ReplayRecordKind::RadarTarget;
    }
}

uint16_t Tenths(double value) {
    const double t = std::trunc(value * 10.0);
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 65535.0) return 65535;
    return static_cast<uint16_t>(t);
}

std::string ReplayDayFileName(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d.rpl", ((year - 2000) % 100 + 100) % 100, (month % 100 + 100) % 100,
                  (day % 100 + 100) % 100);
    return text;
}

std::filesystem::path ReplayDayFile(const std::filesystem::path& programFolder, int year, int month, int day) {
    return programFolder / "Replay" / ReplayDayFileName(year, month, day);
}

}  // namespace reports
