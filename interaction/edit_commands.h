#pragma once

// The route toolbar's editing commands (draw, continue, change, finish,
// delete, pick, reverse, undo) and the symbol and line toolbars' edit
// commands, over the interaction state, the route slots and the store.
// Every change that can be undone first writes the route snapshot; undo
// imports the snapshot before it deletes anything, so a failed restore
// leaves the current route as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chart/view/chart_viewport.h"
#include "interaction/chart_host.h"
#include "interaction/interaction_state.h"
#include "shell/common/hook_slots.h"

namespace userobjects {
class TDbObj;
}

namespace interaction {

struct RouteSlots {
    shell::R_typ* primary = nullptr;
    shell::R_typ* secondary = nullptr;
    shell::R_typ** active = nullptr;  // the edited route: primary or secondary
};

class EditCommands : public shell::HookOwner {
public:
    EditCommands(InteractionState& state, userobjects::TDbObj& store, chart::view::ChartViewport& view, ChartHost& host,
                 RouteSlots routeSlots);

    // ---- routes ----
    void RtDrawExecute(bool sender);
    void RtDrawPlusExecute(bool sender);
    void RtEditExecute(bool sender);
    void RtOkExecute(bool sender);
    void RtDelExecute(bool sender);
    void RtSelectExecute(bool sender);
    void btnRtBackExecute();
    void btnRtUndoClick();
    // Parallel index lines are edited on the route (the button's state is read).
    void btnRtIndexExecute(bool sender);
    // Route 1 or route 2 becomes the slot the commands work on.
    void Rt1Execute();
    void Rt2Execute();
    // Exchanges the two routes; while monitoring, only when the mariner agrees.
    void RtSwapExecute();
    // The next route picked is joined to the one in the slot.
    void RtAddExecute(bool sender);
    // Stores the route in the slot as a new route; its id, or 0 when refused
    // or the store failed.
    int32_t RtCopyExecute();

    // ---- symbols ----
    void sy_drawExecute();
    void sy_editExecute();
    void sy_delExecute();
    void SyOkExecute();
    // ---- lines and areas ----
    void LiDrawExecute();
    void LiEditExecute();
    void LiDdelExecute();
    void LiOkExecute();

    // Route monitoring may end (asks the mariner while it runs); none: yes.
    PELVO_HOOK_SLOT(endRouteMonitoring, bool());
    // The language's question texts by AuxText number; none: empty.
    PELVO_HOOK_SLOT(auxText, std::string(int number));
    // The snapshot-present flag of the route snapshot was cleared.
    PELVO_HOOK_SLOT(snapshotUsed, void());
    // A route snapshot was written: undo can restore it.
    PELVO_HOOK_SLOT(snapshotSaved, void());
    // Route 1 or 2 was selected (the route check, danger sets and weather
    // routing follow); none: nothing more.
    PELVO_HOOK_SLOT(slotSelected, void(int slot));
    // Exchanges the two route records; none: swapped here.
    PELVO_HOOK_SLOT(exchangeRoutes, void());
    // The routes were swapped: the new primary route is activated.
    PELVO_HOOK_SLOT(routesSwapped, void());
    // Route synchronisation with the other station: new routes carry its mark.
    PELVO_HOOK_SLOT(routeSyncActive, bool());

    shell::R_typ& Active() { return **slots_.active; }

private:
    bool IsPrimary() { return *slots_.active == slots_.primary; }
    void SelectSlot(int slot);
    void EditActiveRoute();
    void KeepWhatFollowsTheMouse();
    void CopyRouteLinkedRecords(const shell::R_typ& r, int32_t newId, const std::vector<int>& numberOfSlot);
    bool MayEndMonitoring() { return !IsPrimary() || !endRouteMonitoring || endRouteMonitoring(); }
    bool Reload(shell::R_typ& route, bool forward);
    void DeleteRoutingFiles(const std::string& requestName);
    int64_t Now() const;

    InteractionState& s_;
    userobjects::TDbObj& store_;
    chart::view::ChartViewport& view_;
    ChartHost& host_;
    RouteSlots slots_;
};

}  // namespace interaction
