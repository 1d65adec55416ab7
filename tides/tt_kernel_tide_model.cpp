#include "tides/tt_kernel_tide_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/chartkernel/variant.h"
#include "platform/win/ole_date.h"

namespace tides {

namespace ck = chartkernel;

namespace {

constexpr int32_t kObjectName = 116;

std::string HeightText(double metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f m.", metres);
    return text;
}

std::string HoursText(double hours) {
    int minutes = static_cast<int>(std::floor(hours * 60.0 + 1e-7));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 100, minutes % 60);
    return text;
}

// The date and hours of the day of a date-time.
bool Split(TDateTime t, int* y, int* m, int* d, double* hours) {
    win::SystemTime st;
    if (!win::DecodeDateTime(t, &st)) return false;
    *y = st.year;
    *m = st.month;
    *d = st.day;
    *hours = st.hour + st.minute / 60.0;
    return true;
}

TDateTime DateOf(int y, int m, int d) {
    double t = 0;
    win::EncodeDateTime(y, m, d, 0, 0, 0, 0, &t);
    return t;
}

}  // namespace

TTKernelTideModel::TTKernelTideModel(ck::ICMCLTidalHLW* heights, ck::ICMCLStreamCalculator* streams)
    : heights_(heights), streams_(streams) {}

TDateTime TTKernelTideModel::Present(TDateTime viewNow) const {
    double now = std::round(viewNow * 86400.0) / 86400.0;
    return gmt_ ? now : now - zoneHours_ / 24.0;
}

bool TTKernelTideModel::Show(ck::IGeoObject* object, TDateTime viewNow, bool visible) {
    if (!object || !heights_ || !streams_) return false;
    int32_t cls = 0;
    if (ck::FAILED(object->GetClass(&cls))) return false;
    ck::ComPtr<ck::IGeoAttribute> zone;
    ck::Variant value;
    double hours = 0;
    if (ck::FAILED(object->GetAttribute(ck::kTimeZoneAttribute, zone.Put())) || !zone ||
        ck::FAILED(zone->GetValue(&value)) || !value.ToDouble(&hours))
        return false;
    if (!ck::IsTideOrStreamClass(cls)) return false;
    tide_ = cls == ck::kTideStationClass;
    title_ = tide_ ? "Tide Info" : "Stream Info";
    ck::ComPtr<ck::IGeoAttribute> name;
    std::string text;
    if (ck::SUCCEEDED(object->GetAttribute(kObjectName, name.Put())) && name && ck::SUCCEEDED(name->GetText(&text)))
        title_ = text;
    zoneHours_ = hours;
    if (zoneHours_ == 0.0) gmt_ = true;  // a station on GMT has no other time
    heights_->SetHeightMode(gmt_ ? 1 : 0);
    heights_->SetHighLowMode(gmt_ ? 1 : 0);
    const TDateTime now = Present(viewNow);
    int y, m, d;
    double h;
    if (!Split(now, &y, &m, &d, &h)) return false;
    if (!visible) {
        shownYear = y;
        shownMonth = m;
        shownDay = d;
    }
    shownHours = h;
    if (tide_ ? ck::FAILED(heights_->SetStation(object)) : ck::FAILED(streams_->SetStation(object))) return false;
    object_ = ck::ComPtr<ck::IGeoObject>(object);
    lastNow_ = 0;
    return Update(viewNow);
}

std::string TTKernelTideModel::Caption(const std::string& localSuffix) const {
    return " " + title_ + "  " + (gmt_ ? std::string("(GMT)") : localSuffix);
}

bool TTKernelTideModel::SetDay(int y, int m, int d, double hours) const {
    return heights_ && ck::SUCCEEDED(heights_->SetDateTime(y, m, d, hours));
}

void TTKernelTideModel::SetStreamTexts(double rate, double dir, uint8_t type) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f kn", rate);
    speed = text;
    std::snprintf(text, sizeof text, "%.0f \xB0", dir);
    direction = text;
    floodEbb = type == ck::kStreamEbb ? "Ebb" : type == ck::kStreamFlood ? "Flood" : "---";
}

bool TTKernelTideModel::Update(TDateTime viewNow) {
    if (!heights_ || !streams_ || !object_) return false;
    const TDateTime now = Present(viewNow);
    int y, m, d;
    double h;
    if (!Split(now, &y, &m, &d, &h)) return false;
    // The shown date follows midnight only while it is the present date.
    int ly, lm, ld;
    double lh;
    if (lastNow_ != 0 && Split(lastNow_, &ly, &lm, &ld, &lh) && ly == shownYear && lm == shownMonth && ld == shownDay &&
        (y != shownYear || m != shownMonth || d != shownDay)) {
        shownYear = y;
        shownMonth = m;
        shownDay = d;
    }
    shownHours = h;
    lastNow_ = now;
    showingCurrent = true;
    if (tide_) {
        if (!SetDay(shownYear, shownMonth, shownDay, shownHours)) return false;
        curTime = HoursText(shownHours);
        double height = 0;
        curTide = ck::SUCCEEDED(heights_->GetResult(&height)) ? HeightText(height) : "---";
        UpdateHighLow();
        return true;
    }
    if (ck::FAILED(streams_->SetDateTime(shownYear, shownMonth, shownDay, shownHours))) return false;
    curTime2 = HoursText(shownHours);
    double rate = 0, dir = 0;
    uint8_t type = ck::kStreamNone;
    if (ck::SUCCEEDED(streams_->GetStream(&rate, &dir, &type))) {
        SetStreamTexts(rate, dir, type);
    } else {
        speed = direction = floodEbb = "---";
        type = ck::kStreamNone;
    }
    floodEbbVisible = type != ck::kStreamNone;
    return true;
}

// The next high and low water from the present on, over this day and the
// next. With none left the panels show "---", never an earlier one.
void TTKernelTideModel::UpdateHighLow() {
    std::vector<uint8_t> records(ck::hlw::kMaxRecords * 2 * ck::hlw::kRecordSize);
    int32_t highs = 0, lows = 0, count = 0;
    maxTide = minTide = "---";
    if (ck::FAILED(heights_->GetHighLowWaters(records.data(), &highs, &lows))) return;
    count = highs + lows;
    const TDateTime next = DateOf(shownYear, shownMonth, shownDay) + shownHours / 24.0 + 1.0;
    int ny, nm, nd;
    double nh;
    if (Split(next, &ny, &nm, &nd, &nh) && SetDay(ny, nm, nd, shownHours)) {
        int32_t h2 = 0, l2 = 0;
        if (ck::SUCCEEDED(heights_->GetHighLowWaters(records.data() + count * ck::hlw::kRecordSize, &h2, &l2)))
            count += h2 + l2;
        SetDay(shownYear, shownMonth, shownDay, shownHours);
    }
    const TDateTime present = DateOf(shownYear, shownMonth, shownDay) + shownHours / 24.0;
    double bestHigh = 99999.0, bestLow = 99999.0;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(ck::hlw::kMaxRecords * 2); ++i) {
        const uint8_t* r = records.data() + i * ck::hlw::kRecordSize;
        int32_t y, m, d;
        double hours, height;
        std::memcpy(&y, r + ck::hlw::kYear, 4);
        std::memcpy(&m, r + ck::hlw::kMonth, 4);
        std::memcpy(&d, r + ck::hlw::kDay, 4);
        std::memcpy(&hours, r + ck::hlw::kHours, 8);
        std::memcpy(&height, r + ck::hlw::kHeight, 8);
        const TDateTime at = DateOf(y & 0xFFFF, m & 0xFFFF, d & 0xFFFF) + hours / 24.0;
        if (at < present) continue;
        const bool high = r[ck::hlw::kHighFlag] != 0;
        double& best = high ? bestHigh : bestLow;
        if (at - present < best) {
            best = at - present;
            char text[48];
            std::snprintf(text, sizeof text, "%s %.2f m.", HoursText(hours).c_str(), height);
            (high ? maxTide : minTide) = text;
        }
    }
}

void TTKernelTideModel::SetGmt(bool gmt, TDateTime viewNow) {
    if (gmt == gmt_ || (!gmt && zoneLocked())) return;
    heights_->SetHeightMode(gmt ? 1 : 0);
    heights_->SetHighLowMode(gmt ? 1 : 0);
    const double shift = gmt ? zoneHours_ : -zoneHours_;
    int y, m, d;
    double h;
    if (Split(DateOf(shownYear, shownMonth, shownDay) + (shownHours + shift) / 24.0, &y, &m, &d, &h)) {
        shownYear = y;
        shownMonth = m;
        shownDay = d;
    }
    lastNow_ = 0;
    gmt_ = gmt;
    Update(viewNow);
}

void TTKernelTideModel::StepDay(int days, TDateTime viewNow) {
    int y, m, d;
    double h;
    if (Split(DateOf(shownYear, shownMonth, shownDay) + days, &y, &m, &d, &h)) SetShownDate(y, m, d, viewNow);
}

void TTKernelTideModel::SetShownDate(int year, int month, int day, TDateTime viewNow) {
    shownYear = year;
    shownMonth = month;
    shownDay = day;
    Update(viewNow);
}

void TTKernelTideModel::ReadOut(double hours) {
    if (!object_) return;
    showingCurrent = false;
    if (tide_) {
        double height = 0;
        if (!SetDay(shownYear, shownMonth, shownDay, hours) || ck::FAILED(heights_->GetResult(&height))) return;
        curTime = HoursText(hours);
        curTide = HeightText(height);
        SetDay(shownYear, shownMonth, shownDay, shownHours);
        return;
    }
    double rate = 0, dir = 0;
    uint8_t type = ck::kStreamNone;
    if (ck::FAILED(streams_->SetDateTime(shownYear, shownMonth, shownDay, hours)) ||
        ck::FAILED(streams_->GetStream(&rate, &dir, &type)))
        return;
    curTime2 = HoursText(hours);
    SetStreamTexts(rate, dir, type);
    streams_->SetDateTime(shownYear, shownMonth, shownDay, shownHours);
}

void TTKernelTideModel::ShowValueAtCursor() {
    if (showingCurrent || !object_) return;
    if (tide_) {
        double height = 0;
        if (!SetDay(shownYear, shownMonth, shownDay, shownHours)) return;
        curTime = HoursText(shownHours);
        curTide = ck::SUCCEEDED(heights_->GetResult(&height)) ? HeightText(height) : "---";
    } else {
        if (ck::FAILED(streams_->SetDateTime(shownYear, shownMonth, shownDay, shownHours))) return;
        curTime2 = HoursText(shownHours);
        double rate = 0, dir = 0;
        uint8_t type = ck::kStreamNone;
        if (ck::SUCCEEDED(streams_->GetStream(&rate, &dir, &type)))
            SetStreamTexts(rate, dir, type);
        else
            speed = direction = floodEbb = "---";
    }
    showingCurrent = true;
}

std::vector<TTKernelCurvePoint> TTKernelTideModel::DayCurve() const {
    std::vector<TTKernelCurvePoint> curve;
    if (!object_) return curve;
    for (int i = 0; i <= 144; ++i) {
        double hours = i / 6.0;
        if (hours >= 24.0) hours = 23.9999;
        TTKernelCurvePoint p;
        p.hours = hours;
        if (tide_) {
            if (!SetDay(shownYear, shownMonth, shownDay, hours) || ck::FAILED(heights_->GetResult(&p.value))) continue;
        } else {
            uint8_t type = ck::kStreamNone;
            if (ck::FAILED(streams_->SetDateTime(shownYear, shownMonth, shownDay, hours)) ||
                ck::FAILED(streams_->GetStream(&p.value, &p.direction, &type)))
                continue;
            p.flood = type == ck::kStreamFlood;
            if (signedStream && type == ck::kStreamEbb) p.value = -p.value;
        }
        curve.push_back(p);
    }
    if (tide_)
        SetDay(shownYear, shownMonth, shownDay, shownHours);
    else
        streams_->SetDateTime(shownYear, shownMonth, shownDay, shownHours);
    return curve;
}

}  // namespace tides
