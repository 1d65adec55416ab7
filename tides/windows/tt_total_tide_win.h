#pragma once

// The tide window: the predictions of one tide or tidal stream station as
// a graph over the sun's light phases, hourly values, high and low waters
// (or slack waters and maximum streams), the station's levels and notes,
// and the safe tidal windows, one of which can be tied to a route
// waypoint. The logic is TTTideWindowModel's; this class wires the
// controls to it and paints the pages.
//
// The main window reaches it through its entry points below and gives it
// what it needs of the main window through TTWindowHooks (the Tide
// button, the overlay, the main chart view, the route's ETA and its
// waypoint tide-window panel).

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/geodesy/geodesy.h"
#include "shell/common/hook_slots.h"
#include "tides/tt_window_model.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace tides {

class TTTideGraph;
class TTPicturePage;

// What the tide window uses of the main window; every hook may be empty:
// - setTideButton, paintOverlay, redrawMainView, isGeoPointVisible,
//   setCentre: the Tide button, the overlay and the main chart view;
// - referenceWaypoint: the waypoint the safe windows compare with: the
//   selected one, or the route's last; -1 without a route;
// - etaAtWaypoint: ETA at a waypoint of the primary route on the ship's
//   clock; 0 for none;
// - updateWpTideWindow, wpTideWindowPanelVisible: the waypoint tide-window panel;
// - showPlace: the screen and the main window's parts the window is placed
//   by when it shows; without it the window stays where it is.
#define PELVO_TIDE_WINDOW_HOOKS(HOOK)              \
    HOOK(setTideButton, void(bool down))           \
    HOOK(paintOverlay, void())                     \
    HOOK(redrawMainView, void())                   \
    HOOK(isGeoPointVisible, bool(const GeoPoint&)) \
    HOOK(setCentre, void(const GeoPoint&))         \
    HOOK(referenceWaypoint, int())                 \
    HOOK(etaAtWaypoint, TDateTime(int waypoint))   \
    HOOK(updateWpTideWindow, void())               \
    HOOK(wpTideWindowPanelVisible, bool())         \
    HOOK(showPlace, TTShowPlace())

struct TTWindowHooks {
    PELVO_HOOK_MEMBERS(PELVO_TIDE_WINDOW_HOOKS)
};

class TTotalTideWin : public QWidget, public shell::HookOwner {
public:
    TTotalTideWin(TTManager& manager, TTTideWindowModel::Clock shipTimeNow, TTWindowHooks hooks = {},
                  QWidget* parent = nullptr);
    ~TTotalTideWin() override;

    // Entry points of the main window.
    void InitGraphs();
    bool SelectStation(const std::string& number);
    void RefreshPages();
    void SecondTick();
    void MinuteTick();
    void HourTick();
    void ApplyColors(const TTWinColors& colors);
    void SetMinSafeTide(double metres);
    void UpdateSafeWindows();
    void ResetTideWindow();
    void ChangeDate(TDateTime dateInBase);
    // The ETA marker of the graphs (UTC, 0 none); the graph repaints on a change.
    void SetEtaMarker(TDateTime utc);
    // The safe window selected for a waypoint, as the main window reads it.
    const TTSafeInterval& SelectedWindow() const { return model_.data.selectedInterval; }
    // A click on the port of the selected safe window: its station, centred.
    void SelectedPortDoubleClicked();

    const std::string& LastErrorText() const { return model_.lastErrorText; }
    TTTideWindowModel& model() { return model_; }
    // The page showing, and a switch for the View buttons' choice.
    TTPage CurrentPage() const { return model_.page; }
    void ShowPage(TTPage page);
    // Station search as typed into the levels page (Enter).
    void SearchStation(const std::string& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildGraphPage(bool stream);
    QWidget* BuildLevelsPage();
    QWidget* BuildSafePage();
    void UpdateCaption();
    void UpdatePageButtons();
    void UpdateHWLWPage();
    void UpdateValuesPage();
    void UpdateLevelsPage();
    void UpdateTideReadout();
    void UpdateStreamReadout();
    void FillGraphs();
    void SyncDatePicker();
    void OnDaysChanged(int days);
    void OnMinSafeChanged(QCheckBox* box, QDoubleSpinBox* spin);
    void OnSelectSafe();
    void ApplyParts(const TTWindowParts& parts);
    void CentreOnStation();

    TTTideWindowModel model_;
    TTWindowHooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
    bool mapDataWasOn_ = false;
    bool ignoreDateChange_ = false;

    QStackedWidget* pages_ = nullptr;
    QWidget* controls_ = nullptr;
    QWidget* zoneGroup_ = nullptr;
    QWidget* datePanel_ = nullptr;
    QWidget* daysLabels_[2] = {};
    QWidget* safeRight_ = nullptr;
    bool minSafeBoxShown_ = true;
    QGroupBox* viewGroup_ = nullptr;
    QRadioButton* viewButtons_[TTPageButtons::kCount] = {};
    QRadioButton* timeButtons_[3] = {};
    QDateEdit* date_ = nullptr;
    TTTideGraph* tideGraph_ = nullptr;
    TTTideGraph* streamGraph_ = nullptr;
    QSpinBox* tideDays_ = nullptr;
    QSpinBox* streamDays_ = nullptr;
    QCheckBox* tideMinSafe_ = nullptr;
    QDoubleSpinBox* tideMinSafeValue_ = nullptr;
    QCheckBox* safeMinSafe_ = nullptr;
    QDoubleSpinBox* safeMinSafeValue_ = nullptr;
    QLabel* tideTime_ = nullptr;
    QLabel* tideHeight_ = nullptr;
    QLabel* streamTime_ = nullptr;
    QLabel* streamRate_ = nullptr;
    QLabel* streamDir_ = nullptr;
    TTPicturePage* hwlwPage_ = nullptr;
    TTPicturePage* valuesPage_ = nullptr;
    QPlainTextEdit* header_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QWidget* levelsPanel_ = nullptr;
    QPlainTextEdit* levelNames_ = nullptr;
    QPlainTextEdit* levelShort_ = nullptr;
    QPlainTextEdit* levelValues_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* safeCaption_ = nullptr;
    QTableWidget* safeTable_ = nullptr;
    QWidget* selectedPanel_ = nullptr;
    QLabel* selectedTexts_[6] = {};
    QPushButton* selectSafe_ = nullptr;
};

}  // namespace tides
