#pragma once

// Starting and stopping dead reckoning from the calculator's LOP page, and
// the DR log entries of each event. What it does to the main window (EP
// symbol in the user-object store, DR origin and panel, position source)
// goes through `DrHooks`.

#include <functional>
#include <optional>

#include "bridge/dr_log.h"
#include "bridge/lop_page.h"
#include "shell/common/hook_slots.h"

namespace bridge {

#define PELVO_DR_HOOKS(HOOK)                                                                              \
    /* Stores an EP symbol (type 54, colour 4) at the position; returns the */                            \
    /* stored position (degrees x 600000 back to chart units). */                                         \
    HOOK(saveEpSymbol, GeoPoint(const GeoPoint&))                                                         \
    HOOK(showNewSymbols, void())    /* the object date filter lets a symbol made now show */              \
    HOOK(symbolButtonsDown, void()) /* symbols shown: symbol buttons down, data-copy options */           \
    HOOK(queryButtons, void(bool)) /* the main window's object query buttons follow "Select EP for DR" */ \
    HOOK(setDrOrigin, void(const GeoPoint&))                                                              \
    HOOK(startDr, void()) /* DR panel shown, keyboard DR flag cleared */                                  \
    HOOK(setPositionSource, void(int)) /* 0 position 1, 2 dead reckoning */                               \
    HOOK(hideDrPanel, void())                                                                             \
    HOOK(redraw, void())                                                                                  \
    HOOK(logDateChanged, void()) /* "DR fix" button follows the day's log */                              \
    HOOK(toGeo, GeoPoint(ScreenPoint))                                                                    \
    HOOK(toScreen, ScreenPoint(const GeoPoint&))

struct DrHooks {
    PELVO_HOOK_MEMBERS(PELVO_DR_HOOKS)
};

struct DrShip {
    GeoPoint position;
    ScreenPoint screen;
    float cog = 0, sog = 0;
    std::optional<GeoPoint> gps;  // position 1 when valid, else position 2 when valid
};

class DrControl : public shell::HookOwner {
public:
    DrControl(LopPage& lops, DrLog& log, DrHooks hooks) : lops_(lops), log_(log), hooks_(std::move(hooks)) {
        ReportHooks("DrHooks", hooks_);
    }

    bool markEp = false;    // "Mark EP" down: the next chart click places an EP symbol
    bool selectEp = false;  // "Select EP for DR" down: the next chart click picks an EP symbol

    // The local date-time now (days since 30.12.1899).
    PELVO_HOOK_SLOT(now, double());

    // The LOP lines of an entry: the ticked slots in order.
    std::vector<DrLogLop> TickedLops() const;

    // "Mark EP" toggled; it releases "Select EP for DR" and the other way round.
    void MarkEp(bool down);
    void SelectEp(bool down);
    // The chart click placed the EP symbol while "Mark EP" was down.
    void EpPlaced(const GeoPoint& at, const DrShip& ship);
    // An EP symbol chosen with "Select EP for DR".
    void EpSelected(const GeoPoint& at, const DrShip& ship);
    // "Auto DR": the running fix starts DR; false when there is no fix.
    bool AutoDr(const DrShip& ship, bool fromAutoLop);
    // "DR off".
    void DrOff(const DrShip& ship);

private:
    void Write(int event, const GeoPoint& at, const DrShip& ship);
    template <typename F, typename... A>
    void Call(const F& f, A&&... a) const {
        if (f) f(std::forward<A>(a)...);
    }
    LopPage& lops_;
    DrLog& log_;
    DrHooks hooks_;
};

}  // namespace bridge
