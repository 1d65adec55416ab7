#pragma once

// The chart-settings panel ("pnCSMain"): three pages of controls through
// which the mariner changes the current display mode's chart display
// settings. Each control is bound to one setting by its id; a change is
// written to the catalogue at once (the catalogue arms the push to the
// chart). The date-dependent and update-review periods are turned into
// dates that follow the calendar day.

#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "display/chart_settings_periods.h"
#include "shell/common/hook_slots.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QStackedWidget;

namespace display {
class TMapConfig;
}

namespace display::ui {

class TChartSettingsPanel : public QWidget, public shell::HookOwner {
public:
    explicit TChartSettingsPanel(QWidget* parent = nullptr);

    // The current display mode's catalogue; null: the panel does nothing.
    PELVO_HOOK_SLOT(config, TMapConfig*());
    // True while the INT 1 symbols are shown (no position-report names, no berth numbers).
    PELVO_HOOK_SLOT(int1Presentation, bool());
    // The first departure and last arrival of the routes; none without times.
    PELVO_HOOK_SLOT(routeSpan, std::optional<DayRange>());
    // The date-dependent period moved: the shown route is checked again.
    PELVO_HOOK_SLOT(routeRecheck, void());
    PELVO_HOOK_SLOT(now, double());

    // Captions and hints from the catalogue, the period lists from the words.
    void LoadTexts(const PeriodWords& words);
    void ShowPage(int page);
    // Every control shows the catalogue's value.
    void UpdatePanel();
    // The periods' dates stored where the day moved them; true when any changed.
    bool UpdateDateRange();

    QCheckBox* Check(int id) const;

private:
    void Bind(QCheckBox* box, int id);
    void PickDate(int id, QDateEdit* picker);

    std::map<int, QCheckBox*> checks_;
    QStackedWidget* pages_;
    std::array<QAbstractButton*, 3> pageButtons_{};
    QLabel* contourLabel_;
    QSpinBox *shallow_, *deep_;
    QComboBox *dateDep_, *update_;
    QDateEdit *dateStart_, *dateStop_, *updateStart_, *updateStop_;
    QLabel* updateDash_;
    bool updating_ = false;
};

}  // namespace display::ui
