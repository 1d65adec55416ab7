#pragma once

// "Piracy Information": the filter of the piracy layer (incident types and
// period) that the main chart view draws with, the incidents found at a
// chart position and the piracy note of the piracy database. The filter
// lives in the view; this class holds the window's own state and the
// state of its controls as plain values, so the window only mirrors them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/manager/map_manager.h"
#include "shell/common/hook_slots.h"

namespace display {

constexpr int kPiracyTypes = 8;
using PiracyTypes = std::array<bool, kPiracyTypes>;

// The check box caption of a type 1..8; empty for another.
std::string PiracyTypeCaption(int type);
// The tab name of a type; "Unknown Type" for another.
std::string PiracyTabName(int type);

// The view's filter: the period (days since 30 December 1899, both ends
// included) and the types on.
struct PiracyFilter {
    double from = 0, to = 0;
    PiracyTypes types{true, true, true, true, true, true, true, true};
};

// "Select None" with more than four types on, else "Select All".
std::string SelectAllCaption(const PiracyTypes& types);
// The period of the first to the last day of a month, both at 00:00.
PiracyFilter MonthPeriod(const PiracyFilter& filter, int month, int year);
// The month `position` (1..12) of the month up-down: 12 the reference
// month, lower ones that many months earlier.
void MonthOfPosition(int position, int referenceMonth, int referenceYear, int* month, int* year);
// "March 2011": the long month name and the year, first letter upper case.
std::string MonthCaption(int month, int year);

// The label line above the report: vessel name, type and flag state, and
// the time when it is not midnight; "&amp;" reads " and ".
std::string PiracyLabel(const chart::manager::TMapPiracy& incident);
// The report text, and where to read more.
std::string PiracyMemo(const chart::manager::TMapPiracy& incident);
// "<short date>  <tab name>".
std::string PiracyTabText(const chart::manager::TMapPiracy& incident);

// What the window reaches of the chart manager and the main view; an
// empty function is a part that does not exist.
#define PELVO_PIRACY_LINKS(HOOK)                                                                              \
    /* The main view's filter, its count of drawn incidents, highlighting */                                  \
    /* (null clears it, without redraw) and redraw. */                                                        \
    HOOK(filter, PiracyFilter())                                                                              \
    HOOK(setFilter, void(const PiracyFilter&))                                                                \
    HOOK(shownCount, uint32_t())                                                                              \
    HOOK(highlight, void(const chartkernel::GUID*))                                                           \
    HOOK(redraw, void())                                                                                      \
    /* The chart manager: the note and the incidents of a list of objects */                                  \
    /* (0 found, 1 none, negative: no piracy database). */                                                    \
    HOOK(note, std::string())                                                                                 \
    HOOK(incidents, int32_t(const std::vector<chartkernel::GUID>&, std::vector<chart::manager::TMapPiracy>*)) \
    /* The chart display settings are applied again two seconds later. */                                     \
    HOOK(applyLater, void())                                                                                  \
    HOOK(now, double())                                                                                       \
    HOOK(kernelVersion, int32_t())

struct PiracyLinks {
    PELVO_HOOK_MEMBERS(PELVO_PIRACY_LINKS)
};

class PiracyInfo : public shell::HookOwner {
public:
    static constexpr int kCompactWidth = 326, kCompactHeight = 258;
    enum class Period { All, LastWeeks, Month };
    enum class Page { Info, Note };

    explicit PiracyInfo(PiracyLinks links) : links_(std::move(links)) { ReportHooks("PiracyLinks", links_); }

    // Fills the window for the objects found at a chart position (null: no
    // area, the filter only); does not show it. `expandedWidth` is the
    // room left of the main window's right-hand panel.
    void ShowForArea(const std::vector<chartkernel::GUID>* objects, int expandedWidth);
    void ShowIncident(int index);
    void ShowNote(int expandedWidth);
    void CollapseDetails(bool redraw);

    // The filter controls.
    void CheckType(int type, bool on);
    void SelectAll();
    void ChoosePeriod(Period period);
    void SetWeeks(int position);
    void SetMonthPosition(int position);
    // The window hid or was closed.
    void Hidden();
    void Closed();
    // A resize the window may take.
    static bool AcceptResize(int width, int height, int expandedWidth) {
        return height >= kCompactHeight && width <= expandedWidth;
    }

    // ---- the state the window shows -------------------------------------
    PiracyTypes checks{true, true, true, true, true, true, true, true};
    std::string selectAllCaption = "Select All";
    Period period = Period::LastWeeks;
    std::string weeksCaption = "Latest 12 weeks";
    std::string monthCaption;
    int weeks = 12, month = 1, year = 1910, referenceMonth = 1, referenceYear = 1910;
    int monthPosition = 12;
    bool noteEnabled = false;
    bool detailsShown = false;
    Page page = Page::Info;
    int width = kCompactWidth, height = kCompactHeight;
    std::vector<chart::manager::TMapPiracy> incidents;
    std::vector<std::string> tabs;
    int tab = 0;
    std::string label, memo, note;
    bool initialised = false;

private:
    void UpdateSelectAllCaption();
    void Expand(int expandedWidth);
    void FilterChanged(bool applyLater);
    void SetPeriod(Period chosen);

    PiracyLinks links_;
    bool updating_ = false;
};

}  // namespace display
