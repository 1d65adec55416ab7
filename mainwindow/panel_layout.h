#pragma once

// Where the main window's panels and the dialogs that float over the chart
// go: the tool bars and the right-hand panel fix the chart area, and every
// other panel is stacked along its edges for the window's size and what is
// shown. Plain logic over a table of boxes by control name, in the main
// window's client coordinates; the window reads the boxes from its controls,
// runs the layout and moves the controls it placed. Main thread only.

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace mainwindow::panellayout {

// One control: whether it exists and shows, and its place and size.
struct Box {
    bool exists = false;
    bool visible = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
};

// What the boxes alone do not say.
struct LayoutInput {
    int width = 0;   // of the window's client area
    int height = 0;
    bool running = false;            // the main timers run (the initial state is applied)
    bool verticalToolBar = false;    // the tool bar switch: ToolBar2 at the left in place of ToolBar1
    bool conningFloating = false;    // the conning display floats (the mariner placed it)
    bool routingRequestPage = false; // the weather-routing dialog shows its request page
    bool calculatorCalculations = false;  // the navigation calculator shows its "Calculations" page
    bool weatherFullWidth = false;   // the weather window is in its full-width state
    bool weatherPagePressed = false; // one of the weather window's bottom page buttons is down
    bool alertWindowsExist = false;  // both alert windows have been made
    bool chartDrawn = false;         // the first chart drawing is done
    bool splashVisible = false;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct LayoutResult {
    bool ran = false;
    Rect chartArea;                 // (xa, y0, xr, u): the chart area left to the companions
    bool postChartArea = false;     // the chart is drawn and no splash shows: tell the companions
    int centreX = 0, centreY = 0;   // the window centre; message boxes come up near it
    bool miniLayoutPending = false; // the small view's panel is laid out again
    std::set<std::string, std::less<>> placed;  // the boxes whose place or size the layout set
};

class PanelLayout {
public:
    // The box of a control, made (absent) on first use.
    Box& operator[](std::string_view name);
    const Box* Find(std::string_view name) const;
    const std::map<std::string, Box, std::less<>>& Boxes() const { return boxes_; }

    // Re-stacks every box around the chart area. Does nothing until the
    // main timers run.
    LayoutResult Run(const LayoutInput& in);

private:
    bool Visible(std::string_view name) { return (*this)[name].visible; }
    int WidthIfVisible(std::string_view name);
    int HeightIfVisible(std::string_view name);
    // Top = top of the other plus its height when it shows.
    int Below(std::string_view other);
    void SetLeft(std::string_view name, int left);
    void SetTop(std::string_view name, int top);
    void SetWidth(std::string_view name, int width);

    std::map<std::string, Box, std::less<>> boxes_;
    LayoutResult* result_ = nullptr;
};

}  // namespace mainwindow::panellayout
