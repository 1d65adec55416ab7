#pragma once

// The route-monitoring window: the title, a row per monitored value, the
// cross-track bar (in the alarm colour while off track) and the
// course-deviation arrow. A thin view: it shows a MonitorPanelView and
// keeps nothing else.

#include <QWidget>

#include <functional>
#include <vector>

#include "routemonitor/monitor_panel_view.h"
#include "shell/common/hook_slots.h"

class QLabel;
class QGridLayout;

namespace routemonitor::ui {

class MonitorPanelWindow : public QWidget, public shell::HookOwner {
public:
    explicit MonitorPanelWindow(QWidget* parent = nullptr);

    void Show(const MonitorPanelView& view);
    const MonitorPanelView& shown() const { return view_; }
    QLabel* title() const { return title_; }
    // The value label of row i (null past the rows).
    QLabel* value(int i) const;
    QWidget* crossTrackBar() const { return bar_; }
    QWidget* deviationArrow() const { return arrow_; }
    // A press on a row's caption or value: its index.
    PELVO_HOOK_SLOT(rowClicked, void(int row));

protected:
    void mousePressEvent(class QMouseEvent* event) override;

private:
    MonitorPanelView view_;
    QLabel* title_;
    QGridLayout* grid_;
    std::vector<QLabel*> captions_, values_;
    QWidget* bar_;
    QWidget* arrow_;
};

}  // namespace routemonitor::ui
