// The interaction's commands by their handler names: the route, symbol and line edits and the edit tool bars.
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/frame/program_interaction_host.h"

#include <algorithm>
#include <charconv>
#include <signal.h>
#include <syslog.h>

#include "interaction/chart_click.h"
#include "interaction/route_loading.h"
#include "mainwindow/commands/data_transfer.h"
#include "userobjects/ui/past_tracks_window.h"
#include "mainwindow/main_window.h"
#include "shell/settings_block.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/object_info.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "programs/pelvo3/context/program_mariner_objects.h"

namespace pelvo3 {

namespace {

// The commands by their handler names. A row returns false when the command
// is done without the edit's follow-up (the position dialog not made yet).
using InteractionCommand = bool (*)(ProgramInteraction&, interaction::EditCommands&);

}  // namespace

bool ProgramInteraction::RunCommand(const std::string& name) {
    if (!commands_) return false;
    interaction::EditCommands& c = *commands_;
    Sync();
    // A new symbol or line must pass the display window of the objects.
    if ((name == "sy_drawExecute" || name == "LiDrawExecute") && context_.userObjects &&
        context_.userObjects->painter()) {
        userobjects::ObjectFilter& filter = context_.userObjects->painter()->env.objects;
        interaction::KeepNewObjectsShown(filter.from, filter.to, &filter.after, host_->Now());
    }
    // None of these names is one of the tool bars' nor a key's: the order of
    // the lookups does not matter.
    using P = ProgramInteraction;
    using E = interaction::EditCommands;
    static constexpr std::pair<std::string_view, InteractionCommand> kCommands[] = {
        {"RtDrawExecute", [](P&, E& c) { return c.RtDrawExecute(true), true; }},
        {"RtDrawPlusExecute", [](P&, E& c) { return c.RtDrawPlusExecute(true), true; }},
        {"RtEditExecute", [](P&, E& c) { return c.RtEditExecute(true), true; }},
        {"RtOkExecute", [](P&, E& c) { return c.RtOkExecute(true), true; }},
        {"RtDelExecute", [](P&, E& c) { return c.RtDelExecute(true), true; }},
        {"RtSelectExecute",
         [](P& p, E& c) {
             c.RtSelectExecute(true);
             p.ShowRouteListForPick();
             return true;
         }},
        {"btnRtBackExecute", [](P&, E& c) { return c.btnRtBackExecute(), true; }},
        {"btnRtUndoClick", [](P&, E& c) { return c.btnRtUndoClick(), true; }},
        {"sy_drawExecute", [](P&, E& c) { return c.sy_drawExecute(), true; }},
        {"sy_editExecute", [](P&, E& c) { return c.sy_editExecute(), true; }},
        {"sy_delExecute", [](P&, E& c) { return c.sy_delExecute(), true; }},
        {"SyOkExecute", [](P&, E& c) { return c.SyOkExecute(), true; }},
        {"LiDrawExecute", [](P&, E& c) { return c.LiDrawExecute(), true; }},
        {"LiEditExecute", [](P&, E& c) { return c.LiEditExecute(), true; }},
        {"LiDdelExecute", [](P&, E& c) { return c.LiDdelExecute(), true; }},
        {"LiOkExecute", [](P&, E& c) { return c.LiOkExecute(), true; }},
        {"btnRtIndexExecute", [](P&, E& c) { return c.btnRtIndexExecute(true), true; }},
        {"Rt1Execute", [](P&, E& c) { return c.Rt1Execute(), true; }},
        {"Rt2Execute", [](P&, E& c) { return c.Rt2Execute(), true; }},
        {"RtSwapExecute", [](P&, E& c) { return c.RtSwapExecute(), true; }},
        {"RtAddExecute",
         [](P& p, E& c) {
             c.RtAddExecute(true);
             p.ShowRouteListForPick();
             return true;
         }},
        {"RtCopyExecute", [](P&, E& c) { return c.RtCopyExecute(), true; }},
        {"RtCalcExecute", [](P& p, E&) { return p.ToggleWaypointList(), true; }},
        {"RtSarExecute",
         [](P& p, E&) {
             const bool shown = p.context_.routePlanning && p.context_.routePlanning->ToggleSar();
             p.SetButtonDown("btnSar", shown);
             // The pattern is an edit in progress while the dialog is up.
             if (shown) p.state_.editActive = true;
             return true;
         }},
        {"btnPositionClick",
         [](P& p, E&) {
             if (!p.dialog_) return false;
             const bool show = !p.dialog_->isVisible();
             p.dialog_->setVisible(show);
             p.host_->SetDown("btnPosition", show);
             return true;
         }},
        {"EnterServiceMode",
         [](P& p, E&) {
             if (p.service_) p.service_->EnterServiceMode();
             p.ServiceModeChecked();
             return true;
         }},
        {"LeaveServiceMode",
         [](P& p, E&) {
             if (p.service_) p.service_->LeaveServiceMode();
             p.ServiceModeChecked();
             return true;
         }},
    };
    const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [&name](const auto& row) { return row.first == name; });
    if (command != std::end(kCommands)) {
        if (!command->second(*this, c)) return true;
    } else if (!RunToolbarCommand(name) && !RunKeyCommand(name)) {
        return false;
    }
    // A finished, reversed, restored or swapped route is the one the
    // autosave file must hold.
    static constexpr std::string_view kRouteChanges[] = {"RtOkExecute", "btnRtBackExecute", "btnRtUndoClick",
                                                        "RtSwapExecute"};
    if (routeEdited && std::find(std::begin(kRouteChanges), std::end(kRouteChanges), name) != std::end(kRouteChanges))
        routeEdited();
    WriteBackMonitoring();
    RefreshWaypointList();
    if (window_) window_->Overlay().update();
    return true;
}

bool ProgramInteraction::RunToolbarCommand(const std::string& name) {
    if (!toolbars_) return false;
    interaction::ToolbarCommands& t = *toolbars_;
    // Handler names that end in a number or a colour.
    const auto numbered = [&name](std::string_view prefix, std::string_view suffix, int* n) {
        if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size())
            return false;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *n);
        return ec == std::errc() && end == digits.data() + digits.size();
    };
    const auto colour = [&name](std::string_view prefix) {
        for (int i = 0; i < 6; ++i)
            if (name == std::string(prefix) + interaction::kColourNames[i] + "Execute") return i + 1;
        return 0;
    };
    using P = ProgramInteraction;
    using T = interaction::ToolbarCommands;
    static constexpr std::pair<std::string_view, void (*)(P&, T&)> kCommands[] = {
        {"RouteExecute",
         [](P& p, T& t) {
             t.RouteExecute(true);
             p.RefreshDataPanel();
         }},
        {"TrackExecute",
         [](P& p, T& t) {
             t.TrackExecute();
             p.RefreshDataPanel();
         }},
        {"SymbolExecute",
         [](P& p, T& t) {
             t.SymbolExecute();
             p.RefreshDataPanel();
         }},
        {"ToolsExecute", [](P&, T& t) { t.ToolsExecute(); }},
        {"SyChange", [](P&, T& t) { t.SyChange(); }},
        {"btnLiListClick", [](P&, T& t) { t.btnLiListClick(); }},
        {"btnEditSymbClick", [](P&, T& t) { t.EditSymbols(); }},
        {"btnEditLineClick", [](P&, T& t) { t.EditLines(); }},
    };
    // The line kinds, by their number.
    static constexpr std::string_view kKinds[] = {"LiLineExecute",   "LiPolyExecute",    "LiCircleExecute",
                                                  "LiRrectExecute",  "btnPosLineClick",  "btnCurrent1Click",
                                                  "btnCurrent2Click"};
    const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [&name](const auto& row) { return row.first == name; });
    const auto* kind = std::find(std::begin(kKinds), std::end(kKinds), name);
    int n = 0;
    if (command != std::end(kCommands)) {
        command->second(*this, t);
    } else if (kind != std::end(kKinds)) {
        t.LineKind(static_cast<int>(kind - std::begin(kKinds)));
    } else if (numbered("SyBtn", "Click", &n)) {
        if (n <= 4) {
            t.MarkButton(n);
        } else {
            t.PictureButton(n);
        }
    } else if (numbered("SymbSel", "Click", &n)) {
        t.SelectPicture(n);
        // The picture of each button is kept with the settings.
        const int tag = t.symbolButtonTag;
        if (tag >= interaction::kFirstPictureButton && tag <= interaction::kLastPictureButton)
            context_.records.settings.symbImage[tag - 1] =
                static_cast<uint8_t>(t.pictureOfButton[static_cast<std::size_t>(tag - interaction::kFirstPictureButton)]);
    } else if (const int sy = colour("Sy"); sy != 0) {
        t.SymbolColour(sy);
    } else if (const int li = colour("Li"); li != 0) {
        t.LineColour(li);
    } else {
        return false;
    }
    return true;
}

}  // namespace pelvo3
