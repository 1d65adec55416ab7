#include "mainwindow/eta_check_panel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "mainwindow/controls.h"
#include "platform/win/ole_date.h"
#include "shell/text/text_formats.h"

namespace mainwindow::etapanel {

namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr const char* kNone = "---";

std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

std::string Knots(double speed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f kn", speed);
    return text;
}

int Position(const Controls& c, const char* upDown, int override) {
    return override >= 0 ? override : c.Value(upDown);
}

}  // namespace

std::string DateText(double dateTime) {
    win::SystemTime t;
    if (dateTime <= 0 || !win::DecodeDateTime(dateTime, &t)) return kNone;
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%02d", t.day, t.month, t.year % 100);
    return text;
}

std::string TimeText(double dateTime) {
    win::SystemTime t;
    if (dateTime <= 0 || !win::DecodeDateTime(dateTime, &t)) return kNone;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

void EtaCheck::Show(Page page) {
    page_ = page;
    c_.SetVisible(kEtaPage, page == Page::kEta);
    c_.SetVisible(kStgPage, page == Page::kSpeedToGo);
    c_.SetVisible(kEntryPage, page == Page::kEntry);
    c_.SetVisible(kStgTtgPage, page == Page::kStgTtg);
}

void EtaCheck::Reset() {
    Show(Page::kEta);
    opener_ = Page::kSpeedToGo;
}

void EtaCheck::Refresh(const CheckInput& in, int speedOverride, int stgOverride) {
    Show(page_);
    if (page_ == Page::kStgTtg && !StgTtgAllowed(in.route, in.from, in.to)) {
        Show(Page::kEta);
        return Refresh(in, speedOverride, stgOverride);
    }
    const std::optional<double> distance = Distance(in.route, in.from, in.to);
    switch (page_) {
        case Page::kEta: FillEta(in, distance, speedOverride); break;
        case Page::kSpeedToGo: FillStg(in, distance); break;
        case Page::kStgTtg: FillStgTtg(in, distance, stgOverride); break;
        case Page::kEntry: break;
    }
}

void EtaCheck::FillEta(const CheckInput& in, const std::optional<double>& distance, int speedOverride) {
    c_.SetText("txChkWp3", PointName(in.from));
    c_.SetText("txChkWp4", PointName(in.to));
    if (!distance) {
        for (const char* name : {"txChkWp8", "txChkWp7", "txChkWp5", "txChkWp6"}) c_.SetText(name, kNone);
        return;
    }
    const double speed = SpeedOfPosition(Position(c_, kSpeed, speedOverride));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f NM", *distance);
    c_.SetText("txChkWp8", text);
    if (!in.typing) c_.SetText(kSpeedEdit, Knots(speed));
    c_.SetText("txChkWp7", Trimmed(shell::text::FormatTimeToGo(static_cast<float>(*distance),
                                                               static_cast<float>(speed), true)));
    const auto etaText = [&](int point) -> std::string {
        const std::optional<double> eta =
            EtaAt(in.route, point, speed, in.now, in.timeBase, in.timeZoneSteps, in.etaZoneHours);
        return eta ? TimeText(*eta) : kNone;
    };
    c_.SetText("txChkWp5", etaText(in.from));
    c_.SetText("txChkWp6", etaText(in.to));
}

// A time at the ship's end of the check that lies within a minute of now
// is now: it moves on with the clock.
void EtaCheck::FollowNow(const CheckInput& in) {
    if (in.from == kShip && etd > 0 && std::fabs(etd - in.now) <= kMinute) etd = in.now;
    if (in.to == kShip && eta > 0 && std::fabs(eta - in.now) <= kMinute) eta = in.now;
}

void EtaCheck::FillStg(const CheckInput& in, const std::optional<double>& distance) {
    c_.SetText("txChkStg3", PointName(in.from));
    c_.SetText("txChkStg4", PointName(in.to));
    FollowNow(in);
    c_.SetText("txChkStg5", DateText(etd));
    c_.SetText("txChkStg7", TimeText(etd));
    c_.SetText("txChkStg6", DateText(eta));
    c_.SetText("txChkStg8", TimeText(eta));
    c_.SetText("txChkStg10", SpeedToGoText(distance, etd, eta));
}

void EtaCheck::FillStgTtg(const CheckInput& in, const std::optional<double>& distance, int stgOverride) {
    c_.SetText("txChkStgTtg4", PointName(in.to));
    if (in.from == kShip && etd > 0 && std::fabs(etd - in.now) <= kMinute) etd = in.now;
    c_.SetText("txChkStgTtg5", DateText(eta));
    c_.SetText("txChkStgTtg6", TimeText(eta));
    const double stg = SpeedOfPosition(Position(c_, kStg, stgOverride));
    if (!in.typing) c_.SetText(kStgEdit, Knots(stg));
    const StgTtg r = SpeedToGoTimeToGo(distance, etd, eta, in.sog, stg);
    c_.SetText("txChkStgTtg7", r.label);
    c_.SetText("txChkStgTtg9", r.keep);
}

void EtaCheck::PageClick(const CheckInput& in) {
    if (page_ == Page::kEntry) return;
    Show(NextPage(page_, in.route, in.from, in.to));
    Refresh(in);
}

double EtaCheck::OpenEntry(bool departure, const CheckInput& in) {
    if (page_ != Page::kSpeedToGo && page_ != Page::kStgTtg) return in.now;
    // The time-to-go page sets only the arrival.
    if (page_ == Page::kStgTtg) departure = false;
    opener_ = page_;
    entryDeparture_ = departure;
    c_.SetVisible("txChkStgSet1", departure);
    c_.SetVisible("txChkStgSet3", departure);
    c_.SetVisible("txChkStgSet2", !departure);
    c_.SetVisible("txChkStgSet4", !departure);
    Show(Page::kEntry);
    const double stored = departure ? etd : eta;
    return stored > 0 ? stored : in.now;
}

void EtaCheck::EntryOk(double picked, const CheckInput& in) {
    if (page_ != Page::kEntry) return;
    (entryDeparture_ ? etd : eta) = picked;
    Show(opener_);
    Refresh(in);
}

void EtaCheck::EntryCancel(const CheckInput& in) {
    if (page_ != Page::kEntry) return;
    Show(opener_);
    Refresh(in);
}

void EtaCheck::QuarterHour(bool arrival, bool forward, const CheckInput& in) {
    double& t = arrival ? eta : etd;
    t = forward ? QuarterHourForward(t, in.now) : QuarterHourBack(t, in.now);
    Refresh(in);
}

bool EtaCheck::SpeedTyped(std::string_view edit) {
    const char* upDown = edit == kSpeedEdit ? kSpeed : edit == kStgEdit ? kStg : nullptr;
    if (!upDown) return false;
    const std::optional<int> position = ParseSpeedEdit(c_.Text(edit));
    if (!position) return false;
    c_.SetValue(upDown, std::clamp(*position, 0, 1000));
    return true;
}

}  // namespace mainwindow::etapanel
