#pragma once

// The chart's cursor as the other parts use it: the main cycle's choice of
// it, the scheme's crosses made again, and whether a move arrow shows where
// a click falls. The context holds it while the cursor follows the pointer.

namespace mainwindow {
class ChartCursors;
}

namespace pelvo3 {

class ChartCursorChoice {
public:
    // The main cycle's step: the cursor for the pointer's last place over the chart.
    virtual void Step() = 0;
    // The symbol-images step: the chart crosses of the current colour scheme.
    virtual void BuildSchemeCursors() = 0;
    // A move arrow stands where the pointer is now (a click centres the chart there).
    virtual bool MoveCursorShown() const = 0;
    // The screen number of the cursor the chart shows, and the cursors it is taken from.
    virtual int Current() const = 0;
    virtual const mainwindow::ChartCursors& Cursors() const = 0;

protected:
    virtual ~ChartCursorChoice() = default;
};

}  // namespace pelvo3
