#pragma once

// The displayed-scale panels of the running window: "ZoomPanel" beside the
// usage-band buttons of the top tool bar and "ZoomPanel2" on the side bar.
// They show the main chart's scale, coloured by whether the chart there is
// shown at its compilation scale, overscaled or absent; the mouse resting
// on one offers the compilation scale, a click on it sets it. Refreshed
// after each drawing of the main chart, once a second and by the Auto
// button. Main thread only.

#include <QObject>
#include <QPointer>

#include "programs/pelvo3/context/program_steps.h"
#include "overlay/scale_indicator.h"

class QLabel;

namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramScaleIndicator : public QObject {
public:
    explicit ProgramScaleIndicator(ProgramContext& context);
    ~ProgramScaleIndicator() override;
    ProgramScaleIndicator(const ProgramScaleIndicator&) = delete;
    ProgramScaleIndicator& operator=(const ProgramScaleIndicator&) = delete;

    // Makes the two panels (once), the "ZoomPanelClick" command and the
    // chart pointer that ends a highlight.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    // Both panels from the main view as it stands now.
    void Update(bool highlight);
    // The mouse over a panel: the highlighted state, once until it leaves.
    void PanelMouseMove();
    // The chart takes the compilation scale at its centre.
    void PanelClick();
    bool Highlighted() const { return highlight_; }
    // What the panels show after the last update.
    const overlay::ScaleIndicatorView& Shown() const { return shown_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    overlay::ScaleIndicatorInputs Inputs(bool highlight) const;
    void Apply(const overlay::ScaleIndicatorView& view);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    QPointer<QLabel> panel_, panel2_;
    bool highlight_ = false;
    overlay::ScaleIndicatorView shown_;
};

}  // namespace pelvo3
