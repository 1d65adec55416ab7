#include "display/piracy_info.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/chartkernel/variant.h"

namespace display {

namespace {

namespace ck = chartkernel;

struct TypeNames {
    const char* caption;
    const char* tab;
};
constexpr TypeNames kTypes[kPiracyTypes] = {
    {"Hijack", "Hijack"},
    {"Kidnapping", "Kidnapping"},
    {"Armed robbery", "Armed Robbery"},
    {"Armed assault", "Armed Assault"},
    {"Theft", "Theft"},
    {"Attempted attack", "Attempted Attack"},
    {"Attempted boarding", "Attempted Boarding"},
    {"Suspicious approach", "Suspicious Approach"},
};

// The record's texts, in the order the chart manager fills them.
enum Text { kVesselName = 0, kVesselType = 1, kFlagState = 2, kReference = 3, kDescription = 4 };

int CountOn(const PiracyTypes& types) { return static_cast<int>(std::count(types.begin(), types.end(), true)); }

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

int DaysInMonth(int month, int year) {
    return QDate(year, month, 1).isValid() ? QDate(year, month, 1).daysInMonth() : 30;
}

// Clears a flag when it leaves scope, whatever way the step ends.
class Updating {
public:
    explicit Updating(bool& flag) : flag_(flag) { flag_ = true; }
    ~Updating() { flag_ = false; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    bool& flag_;
};

}  // namespace

std::string PiracyTypeCaption(int type) { return type >= 1 && type <= kPiracyTypes ? kTypes[type - 1].caption : ""; }

std::string PiracyTabName(int type) { return type >= 1 && type <= kPiracyTypes ? kTypes[type - 1].tab : "Unknown Type"; }

std::string SelectAllCaption(const PiracyTypes& types) { return CountOn(types) > 4 ? "Select None" : "Select All"; }

PiracyFilter MonthPeriod(const PiracyFilter& filter, int month, int year) {
    PiracyFilter f = filter;
    f.from = ck::OleDateFromCivil(year, month, 1);
    f.to = ck::OleDateFromCivil(year, month, DaysInMonth(month, year));
    return f;
}

void MonthOfPosition(int position, int referenceMonth, int referenceYear, int* month, int* year) {
    const int p = std::clamp(position, 1, 12);
    const int index = referenceYear * 12 + (referenceMonth - 1) + (p - 12);
    if (month) *month = index % 12 + 1;
    if (year) *year = index / 12;
}

std::string MonthCaption(int month, int year) {
    QString text = QLocale::system().monthName(std::clamp(month, 1, 12), QLocale::LongFormat) + ' ' +
                   QString::number(year);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text.toStdString();
}

std::string PiracyLabel(const chart::manager::TMapPiracy& incident) {
    static const std::string kGap(9, ' ');
    std::string s;
    bool vessel = false;
    const auto add = [&](const std::string& value, const char* title) {
        if (value.empty()) return;
        if (!vessel) s += "Vessel ";
        vessel = true;
        s += title + value + kGap;
    };
    add(incident.texts[kVesselName], "Name: ");
    add(incident.texts[kVesselType], "Type: ");
    add(incident.texts[kFlagState], "Flag State: ");
    if (std::isfinite(incident.date)) {
        const double fraction = std::abs(incident.date - std::trunc(incident.date));
        const long long ms = std::llround(fraction * 86400000.0);
        const int hour = static_cast<int>(ms / 3600000 % 24), minute = static_cast<int>(ms / 60000 % 60);
        if (hour != 0 || minute != 0) {
            char time[16];
            std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
            s += std::string("Time: ") + time;
        }
    }
    ReplaceAll(s, "&amp;", " and ");
    return s;
}

std::string PiracyMemo(const chart::manager::TMapPiracy& incident) {
    std::string memo = incident.texts[kDescription];
    if (!incident.texts[kReference].empty())
        memo += "\n\nFor more information, see:\n" + incident.texts[kReference];
    return memo;
}

std::string PiracyTabText(const chart::manager::TMapPiracy& incident) {
    int y = 0, m = 0, d = 0;
    std::string date;
    if (ck::CivilFromOleDate(incident.date, &y, &m, &d))
        date = QLocale::system().toString(QDate(y, m, d), QLocale::ShortFormat).toStdString();
    return date + "  " + PiracyTabName(incident.type);
}

void PiracyInfo::ShowForArea(const std::vector<ck::GUID>* objects, int expandedWidth) {
    if (!links_.kernelVersion || links_.kernelVersion() <= 402) return;
    const Updating guard(updating_);
    incidents.clear();
    noteEnabled = links_.note && !links_.note().empty();
    if (links_.filter && !initialised) {
        checks = links_.filter().types;
        UpdateSelectAllCaption();
        weeks = 12;
        weeksCaption = "Latest 12 weeks";
        period = Period::LastWeeks;
        // The month period starts at the month of four weeks ago.
        const double start = (links_.now ? links_.now() : 0) - 28;
        int d = 0;
        if (!ck::CivilFromOleDate(start, &year, &month, &d)) {
            month = 1;
            year = 2000;
        }
        monthCaption = MonthCaption(month, year);
        monthPosition = 12;
        referenceMonth = month;
        referenceYear = year;
    }
    if (links_.incidents && objects && !objects->empty() && links_.incidents(*objects, &incidents) >= 0) {
        page = Page::Info;
        detailsShown = true;
        Expand(expandedWidth);
        std::stable_sort(incidents.begin(), incidents.end(),
                         [](const auto& a, const auto& b) { return a.date > b.date; });
        if (!incidents.empty()) {
            tabs.clear();
            for (const auto& incident : incidents) tabs.push_back(PiracyTabText(incident));
        }
        ShowIncident(0);
    } else {
        width = kCompactWidth;
        detailsShown = false;
    }
    initialised = true;
}

void PiracyInfo::ShowIncident(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= incidents.size()) return;
    const chart::manager::TMapPiracy& incident = incidents[static_cast<std::size_t>(index)];
    tab = index;
    if (links_.highlight) links_.highlight(&incident.guid);
    memo = PiracyMemo(incident);
    label = PiracyLabel(incident);
    if (links_.redraw) links_.redraw();
}

void PiracyInfo::ShowNote(int expandedWidth) {
    if (!links_.note) return;
    if (links_.highlight) links_.highlight(nullptr);
    if (links_.redraw) links_.redraw();
    page = Page::Note;
    detailsShown = true;
    Expand(expandedWidth);
    note = links_.note();
    ReplaceAll(note, "|", "\n");
}

void PiracyInfo::CollapseDetails(bool redraw) {
    if (!detailsShown) return;
    if (links_.highlight) links_.highlight(nullptr);
    if (redraw && links_.redraw) links_.redraw();
    width = kCompactWidth;
    height = kCompactHeight;
    detailsShown = false;
}

void PiracyInfo::Expand(int expandedWidth) {
    // A width the mariner changed stays.
    if (width == kCompactWidth || !initialised) width = expandedWidth;
}

void PiracyInfo::UpdateSelectAllCaption() {
    if (links_.filter) selectAllCaption = SelectAllCaption(links_.filter().types);
}

void PiracyInfo::CheckType(int type, bool on) {
    if (updating_ || type < 1 || type > kPiracyTypes) return;
    checks[static_cast<std::size_t>(type - 1)] = on;
    if (links_.filter && links_.setFilter) {
        PiracyFilter f = links_.filter();
        f.types[static_cast<std::size_t>(type - 1)] = on;
        links_.setFilter(f);
    }
    UpdateSelectAllCaption();
    FilterChanged(true);
}

void PiracyInfo::SelectAll() {
    if (!links_.filter || !links_.setFilter) return;
    PiracyFilter f = links_.filter();
    const int on = CountOn(f.types);
    f.types.fill(on <= 4);
    links_.setFilter(f);
    checks = f.types;
    selectAllCaption = on > 4 ? "Select All" : "Select None";
    FilterChanged(true);
}

void PiracyInfo::ChoosePeriod(Period chosen) {
    if (updating_ || !links_.filter || !links_.setFilter) return;
    SetPeriod(chosen);
    FilterChanged(false);
}

void PiracyInfo::SetPeriod(Period chosen) {
    period = chosen;
    PiracyFilter f = links_.filter();
    const double now = links_.now ? links_.now() : 0;
    switch (chosen) {
        case Period::All:
            f.from = ck::OleDateFromCivil(2000, 1, 1);
            f.to = ck::OleDateFromCivil(2099, 1, 1);
            break;
        case Period::LastWeeks:
            f.from = now - 7.0 * weeks;
            f.to = now;
            break;
        case Period::Month:
            f = MonthPeriod(f, month, year);
            break;
    }
    links_.setFilter(f);
}

void PiracyInfo::SetWeeks(int position) {
    if (updating_ || !links_.filter || !links_.setFilter) return;
    {
        const Updating guard(updating_);
        weeks = std::clamp(position, 1, 40);
        weeksCaption = "Latest " + std::to_string(weeks) + " weeks";
        SetPeriod(Period::LastWeeks);
    }
    FilterChanged(true);
}

void PiracyInfo::SetMonthPosition(int position) {
    if (updating_ || !links_.filter || !links_.setFilter) return;
    {
        const Updating guard(updating_);
        monthPosition = std::clamp(position, 1, 12);
        MonthOfPosition(monthPosition, referenceMonth, referenceYear, &month, &year);
        monthCaption = MonthCaption(month, year);
        SetPeriod(Period::Month);
    }
    FilterChanged(false);
}

// Every filter change shows the filter only; the type and week changes
// reach the chart with the display settings, the others by a redraw.
void PiracyInfo::FilterChanged(bool applyLater) {
    CollapseDetails(false);
    if (applyLater) {
        if (links_.applyLater) links_.applyLater();
    } else if (links_.redraw) {
        links_.redraw();
    }
}

void PiracyInfo::Hidden() {
    if (links_.highlight) links_.highlight(nullptr);
}

void PiracyInfo::Closed() {
    if (!links_.filter) return;
    if (links_.highlight) links_.highlight(nullptr);
    // A filter that hides every incident is opened up, so the layer the
    // mariner switched on is not silently empty.
    if (links_.shownCount && links_.shownCount() == 0) {
        if (CountOn(links_.filter().types) == 0) SelectAll();
        ChoosePeriod(Period::All);
    }
    if (links_.redraw) links_.redraw();
}

}  // namespace display
