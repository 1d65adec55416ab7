#pragma once

// The ETA and speed-to-go check panel over the chart, driven through the
// window's controls by name: which of its four pages shows, the texts each
// page shows, the departure and arrival times the speed-to-go pages keep,
// the quarter-hour buttons and the typed speeds. The window lays the panel
// out at the height of the page shown; the date and time pickers of the
// entry page are the window's (it hands the picked time over).

#include <string>
#include <string_view>

#include "mainwindow/commands/eta_panel.h"

namespace mainwindow {
class Controls;
}

namespace mainwindow::etapanel {

// Controls of the panel and its pages.
inline constexpr const char* kPanel = "pnChkWp";
inline constexpr const char* kEtaPage = "pnChkETA";
inline constexpr const char* kStgPage = "pnChkSTG";
inline constexpr const char* kEntryPage = "pnChkSTGSet";
inline constexpr const char* kStgTtgPage = "pnChkStgTTG";
inline constexpr const char* kSpeed = "udChkWp";       // tenths of a knot
inline constexpr const char* kSpeedEdit = "edChkWp";
inline constexpr const char* kStg = "udChkStgTtgSTG";  // tenths of a knot
inline constexpr const char* kStgEdit = "edChkStgTtgSTG";

// What a refresh reads besides the controls.
struct CheckInput {
    RouteView route;
    int from = -1, to = -1;  // the two points: waypoint index, kShip or -1
    double now = 0;          // local date-time (days)
    double sog = 0;          // knots
    int timeBase = 0;        // of the ETAs: 0 local, 1 UTC, 2 zone time
    int timeZoneSteps = 0;   // 10-minute steps from local time to UTC
    int etaZoneHours = 0;
    bool typing = false;     // a speed was typed less than 800 ms ago: its edit keeps the text
};

// "d.m.yy" and "hh:nn" of a date-time; "---" when it is not set (0 or less).
std::string DateText(double dateTime);
std::string TimeText(double dateTime);

class EtaCheck {
public:
    explicit EtaCheck(Controls& controls) : c_(controls) {}

    Page page() const { return page_; }
    // The panel's height for the page shown.
    int Height() const { return PageHeight(page_); }

    // Departure at "from" and arrival at "to" of the speed-to-go pages; 0 or less is not set.
    double etd = 0;
    double eta = 0;

    // Refills the page shown; an override (tenths of a knot, -1 for none)
    // stands for the up-down's position while it changes.
    void Refresh(const CheckInput& in, int speedOverride = -1, int stgOverride = -1);

    // A click on a page: ETA -> speed-to-go -> speed-to-go/time-to-go (when
    // its condition holds, else ETA) -> ETA. The entry page takes no click.
    void PageClick(const CheckInput& in);
    // "Set" on the speed-to-go pages: the entry page for the departure or
    // the arrival time; returns the time the pickers start at.
    double OpenEntry(bool departure, const CheckInput& in);
    bool EntryForDeparture() const { return entryDeparture_; }
    // "Set" and "Cancel" of the entry page: back to the page that opened it.
    void EntryOk(double picked, const CheckInput& in);
    void EntryCancel(const CheckInput& in);
    // The quarter-hour buttons of the departure or the arrival time.
    void QuarterHour(bool arrival, bool forward, const CheckInput& in);
    // A typed speed into its up-down (kSpeedEdit into kSpeed, kStgEdit into
    // kStg); false when the text does not read as a speed.
    bool SpeedTyped(std::string_view edit);
    // Back to the ETA page (the panel is shown anew for another pair of points).
    void Reset();

private:
    void Show(Page page);
    void FillEta(const CheckInput& in, const std::optional<double>& distance, int speedOverride);
    void FillStg(const CheckInput& in, const std::optional<double>& distance);
    void FillStgTtg(const CheckInput& in, const std::optional<double>& distance, int stgOverride);
    void FollowNow(const CheckInput& in);

    Controls& c_;
    Page page_ = Page::kEta;
    Page opener_ = Page::kSpeedToGo;  // the page the entry page goes back to
    bool entryDeparture_ = true;
};

}  // namespace mainwindow::etapanel
