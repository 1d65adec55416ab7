#pragma once

// "Chart legend": one tab per dataset at the reference point (or the
// picked object's dataset) and eighteen titled rows. The window shows
// LegendModel; the program refreshes the model's rows before each show.

#include <QTabBar>
#include <QTableWidget>
#include <QWidget>
#include <functional>

#include "display/legend_model.h"
#include "shell/common/hook_slots.h"

namespace display::ui {

class TLegend : public QWidget, public shell::HookOwner {
public:
    TLegend(LegendModel& model, QWidget* parent = nullptr);

    // The rows anew (refresh), then the tabs and the grid.
    void FillDatasetTabs();
    void FillRows(int tab);

    PELVO_HOOK_SLOT(refresh, void(LegendModel& model));
    PELVO_HOOK_SLOT(context, LegendContext());
    // The "Quality" row clicked: the zones of confidence explain it.
    PELVO_HOOK_SLOT(qualityClicked, void());
    QTableWidget* Grid() { return grid_; }
    QTabBar* Tabs() { return tabs_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LegendModel& model_;
    QTabBar* tabs_;
    QTableWidget* grid_;
    bool filling_ = false;
};

}  // namespace display::ui
