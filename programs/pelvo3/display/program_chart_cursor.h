#pragma once

// The chart's cursor in the running program: the main cycle chooses it
// where the pointer last stood over the chart (move arrows along the edges,
// the tool's cursor, else the chart cross in the scheme's cursor colour) and
// sets it when it changed; a click while a move arrow shows centres the
// chart there. The scheme's crosses are made by the symbol-images step.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_chart_cursor_choice.h"
#include "mainwindow/chart_cursors.h"
#include "shell/cycles/chart_cursor.h"

namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;
class ChartInteraction;

class ProgramChartCursor : public QObject, public ChartCursorChoice {
public:
    ProgramChartCursor(ProgramContext& context, ChartInteraction& interaction);
    ~ProgramChartCursor() override;
    ProgramChartCursor(const ProgramChartCursor&) = delete;
    ProgramChartCursor& operator=(const ProgramChartCursor&) = delete;

    // Follows the pointer over the window's chart area.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    // The main cycle's step: the cursor for the pointer's last place over
    // the chart, set on the chart only when it is another one.
    void Step() override;
    // The symbol-images step: the chart crosses of the current colour scheme.
    void BuildSchemeCursors() override;

    // The screen number of the cursor the chart shows (9 before the first step).
    int Current() const override { return current_; }
    // A move arrow stands where the pointer is now (the step that shows it
    // may be up to a tick behind a click).
    bool MoveCursorShown() const override;
    const mainwindow::ChartCursors& Cursors() const override { return cursors_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cycles::ChartCursorInput Input() const;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    ChartInteraction& interaction_;
    QPointer<mainwindow::MainWindow> window_;
    mainwindow::ChartCursors cursors_;
    QPoint pointer_;
    bool pointerSeen_ = false;
    int current_ = cycles::kCursorEcdis;
    int shown_ = 0;  // the number whose cursor the chart was given last; 0 none yet
};

}  // namespace pelvo3
