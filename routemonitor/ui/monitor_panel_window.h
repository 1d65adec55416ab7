#pragma once

// The route-monitoring window: the title, the ETA box (the next stop's ETA
// and distance) and one of three forms in turn, a click on the panel
// showing the next: the rows with the cross-track bar (in the alarm colour
// while off track) and the course-deviation arrow ("pnWpCts"), the courses
// in large figures ("pnWpCtsX"), and the waypoint's information with the
// distances to and past the wheel-over line ("pnWpCtsY"). A thin view: it
// shows a MonitorPanelView and keeps nothing else but the form shown.

#include <QWidget>

#include <array>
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
    QWidget* etaBox() const { return etaBox_; }
    QWidget* form(RoutePanelForm which) const { return forms_[static_cast<std::size_t>(which)]; }
    RoutePanelForm shownForm() const { return form_; }
    // The panel's click: the next form.
    void NextForm();
    // A press on a row of the ETA box: its index.
    PELVO_HOOK_SLOT(rowClicked, void(int row));

protected:
    void mousePressEvent(class QMouseEvent* event) override;

private:
    // Below every ETA row the box can hold.
    static constexpr int kSpeedSwitchRow = 64;
    QLabel* Named(const char* name, QWidget* parent, int pointSize = 0, bool bold = false);
    void FillLarge();
    void FillInformation();
    // The title, the ETA box and the form shown at their places.
    void Place();

    MonitorPanelView view_;
    bool shownOnce_ = false;
    RoutePanelForm form_ = RoutePanelForm::kRows;
    int etaTop_ = 28;
    QLabel* title_;
    QWidget* etaBox_;
    std::array<QWidget*, 3> forms_{};
    QGridLayout* grid_;     // the rows form's rows
    QGridLayout* etaGrid_;  // the ETA box's rows
    std::vector<QLabel*> captions_, values_;
    QWidget* bar_;
    QWidget* arrow_;
};

}  // namespace routemonitor::ui
