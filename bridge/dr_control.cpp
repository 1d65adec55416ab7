#include "bridge/dr_control.h"

#include <cstdio>

namespace bridge {

std::vector<DrLogLop> DrControl::TickedLops() const {
    std::vector<DrLogLop> out;
    for (int i = 0; i < kLopSlots; ++i) {
        if (!lops_.view[i].shown) continue;
        char name[8];
        std::snprintf(name, sizeof name, i < kLopBearingSlots ? "EBL %d" : "VRM %d", i % kLopBearingSlots + 1);
        out.push_back(DrLogLop{name, lops_.table.slot[i].anchor, lops_.view[i].value, lops_.view[i].age});
    }
    return out;
}

void DrControl::Write(int event, const GeoPoint& at, const DrShip& ship) {
    const bool listsLops = event == kDrManualEp || event == kDrAutoFromLops;
    log_.WriteEvent(event, at, now ? now() : 0.0, ship.cog, ship.sog, listsLops ? TickedLops() : std::vector<DrLogLop>{},
                    event == kDrCancelled ? ship.gps : std::nullopt);
    Call(hooks_.logDateChanged);
}

void DrControl::MarkEp(bool down) {
    markEp = down;
    if (down) {
        if (selectEp) SelectEp(false);
        Call(hooks_.showNewSymbols);
    }
}

void DrControl::SelectEp(bool down) {
    if (down) markEp = false;
    if (selectEp == down) return;
    selectEp = down;
    Call(hooks_.queryButtons, down);
}

void DrControl::EpPlaced(const GeoPoint& at, const DrShip& ship) {
    if (!markEp) return;
    markEp = false;
    Write(kDrManualEp, at, ship);
}

void DrControl::EpSelected(const GeoPoint& at, const DrShip& ship) {
    SelectEp(false);
    Call(hooks_.setDrOrigin, at);
    Call(hooks_.startDr);
    Call(hooks_.setPositionSource, 2);
    Write(kDrEpSelected, at, ship);
}

bool DrControl::AutoDr(const DrShip& ship, bool fromAutoLop) {
    if (!hooks_.toScreen || !hooks_.toGeo) return false;
    const std::optional<ScreenPoint> fix = lops_.RunningFix(hooks_.toScreen, ship.screen, fromAutoLop);
    if (!fix) return false;
    const GeoPoint ep = hooks_.toGeo(*fix);
    const GeoPoint stored = hooks_.saveEpSymbol ? hooks_.saveEpSymbol(ep) : ep;
    Call(hooks_.showNewSymbols);
    Call(hooks_.setDrOrigin, stored);
    Call(hooks_.setPositionSource, 2);
    Call(hooks_.startDr);
    Call(hooks_.symbolButtonsDown);
    Call(hooks_.redraw);
    Write(kDrAutoFromLops, ep, ship);
    return true;
}

void DrControl::DrOff(const DrShip& ship) {
    Call(hooks_.setPositionSource, 0);
    Call(hooks_.hideDrPanel);
    Write(kDrCancelled, ship.position, ship);
}

}  // namespace bridge
