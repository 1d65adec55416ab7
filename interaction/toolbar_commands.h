#pragma once

// The main toolbar's Route, Track, Symbol and Tools buttons and the buttons
// of the symbol and line toolbars that choose what is drawn (symbol, kind,
// colour). Opening one editing toolbar finishes the edit of the other.

#include <array>
#include <cstdint>
#include <functional>

#include "interaction/chart_host.h"
#include "interaction/edit_commands.h"
#include "interaction/interaction_state.h"

namespace interaction {

// The symbol of each picture a symbol button can show (by image index).
inline constexpr std::array<int, 50> kSymbolOfImage = {
    30, 1,  3,  18, 8,  19, 20, 9,  27, 28, 0,  2,  21, 4,  29, 22, 23, 24, 25, 26, 31, 32, 33, 34, 35,
    11, 36, 37, 10, 14, 15, 16, 38, 39, 40, 13, 41, 42, 12, 17, 7,  5,  6,  43, 44, 45, 46, 47, 48, 49};
// The picture buttons SyBtn5 .. SyBtn17.
inline constexpr int kFirstPictureButton = 5, kLastPictureButton = 17;

class ToolbarCommands {
public:
    ToolbarCommands(InteractionState& state, ChartHost& host, EditCommands& edits, RouteSlots routeSlots);

    void RouteExecute(bool sender);
    void TrackExecute();
    void SymbolExecute();
    void ToolsExecute();
    // The mariner objects window's "Edit Symbol" and "Edit Line/Area": a
    // route edit and the other bar's edit are finished (their OK run) and
    // their bars closed before the chosen bar shows.
    void EditSymbols();
    void EditLines();

    // ---- symbol toolbar ----
    // SyBtn1 .. SyBtn4: the mark symbols 50 .. 53 in yellow.
    void MarkButton(int n);
    // SyBtn5 .. SyBtn17: the symbol of the picture the button shows.
    void PictureButton(int n);
    // The selection toolbar gives the last pressed picture button a new picture.
    void SelectPicture(int image);
    void SyChange();
    void SymbolColour(int colour);  // 1 red .. 6 black

    // ---- line toolbar ----
    void LineKind(int kind);  // 0 line, 1 polyline, 2 circle, 3 rectangle, 4 position line, 5 and 6 currents
    void LineColour(int colour);
    void btnLiListClick();

    // Picture index shown by SyBtn5 .. SyBtn17 (index 0 is SyBtn5).
    std::array<int, kLastPictureButton - kFirstPictureButton + 1> pictureOfButton{};
    int symbolButtonTag = 0;
    // Route monitoring may end (asks while it runs); none: yes.
    std::function<bool()> endRouteMonitoring;

private:
    void FinishRouteEdit();
    void FinishSymbolEdit();
    void FinishLineEdit();
    void QueryOff();

    InteractionState& s_;
    ChartHost& host_;
    EditCommands& edits_;
    RouteSlots slots_;
};

// The display window of the symbols and lines: when its after date lies
// after now and now lies outside its from-to range, a new object would not
// show; the after date then becomes now. True when it changed.
bool KeepNewObjectsShown(int64_t from, int64_t to, int64_t* after, int64_t now);

// The colour buttons of the two toolbars, 1 red .. 6 black.
inline constexpr const char* kColourNames[] = {"Red", "Blue", "Green", "Yellow", "Magenta", "Black"};

}  // namespace interaction
