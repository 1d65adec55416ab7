#pragma once

// "Maritime calculations": the navigation calculator's two pages. The
// calculation page is wired to NavCalculator, the LOP page to LopPage and
// DrControl; this window only copies between controls and those classes.

#include <QDialog>
#include <QRect>

#include <array>
#include <functional>

#include "bridge/dr_control.h"
#include "bridge/lop_page.h"
#include "bridge/nav_calculator.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace bridge::ui {

// Where the calculator goes when made small (60 pixels high, the strip of
// LOP buttons) or full size (404): small, a window in the lower half of the
// main window keeps its bottom edge; full size, it stays within the chart
// panel's top and left and left of the right-hand panel when there is one;
// either way its bottom stays within the main window. All in screen pixels.
// The position and bearing fields' input masks.
inline constexpr const char* kLatitudeMask = " 99\u00B099.999' >A;_";
inline constexpr const char* kLongitudeMask = "999\u00B099.999' >A;_";
inline constexpr const char* kBearingMask = "000.0;_";

QRect CalculatorPlacement(QRect form, bool mini, const QRect& mainWindow, const QRect& chartPanel,
                          const QRect& rightPanel);

class CalculatorWindow : public QDialog, public shell::HookOwner {
    Q_OBJECT
public:
    CalculatorWindow(NavCalculator& calculator, LopPage& lops, DrControl& dr, QWidget* parent = nullptr);

    // What the window reads of the ship when shown and when DR is stopped.
    PELVO_HOOK_SLOT(ownShip, GeoPoint());
    PELVO_HOOK_SLOT(speedOverGround, float());
    PELVO_HOOK_SLOT(drShip, DrShip());
    PELVO_HOOK_SLOT(now, double());
    PELVO_HOOK_SLOT(hidden, void());  // the main window releases its tools
    PELVO_HOOK_SLOT(centreChart, bool(const GeoPoint&));  // "Pan to pos.", "Pan"
    PELVO_HOOK_SLOT(chartCentre, GeoPoint());              // "Chart center", "Center"
    // The main window's chart panel and right-hand panel (empty when hidden), screen pixels.
    PELVO_HOOK_SLOT(chartPanel, QRect());
    PELVO_HOOK_SLOT(rightPanel, QRect());

    void ShowCalculation();
    // From the model into the controls.
    void RefreshCalculation();
    void RefreshLops();
    bool LopPageActive() const;
    QTabWidget* Pages() const { return pages_; }
    // "Minisize" and "Maxisize".
    void SetMini(bool mini);
    bool IsMini() const;
    // Within the chart area and left of the right-hand panel (narrowed to the room there).
    void KeepInChartArea();

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void BuildCalculationPage(QWidget* page);
    void BuildLopPage(QWidget* page);
    void ReadFields();

    NavCalculator& calc_;
    LopPage& lops_;
    DrControl& dr_;
    QTabWidget* pages_ = nullptr;
    QWidget* mini_ = nullptr;  // the strip of the small window
    QLineEdit *fromLat_, *fromLon_, *toLat_, *toLon_, *loxDst_, *gcDst_, *loxBrg_, *gcBrg_, *retBrg_, *speed_, *distTime_;
    QRadioButton *rl_, *gc_;
    QCheckBox* metres_;
    QLabel *unit1_, *unit2_;
    QComboBox *fromDatum_, *toDatum_;
    QDateTimeEdit *departure_, *arrival_;
    struct LopRow {
        QPushButton* star;
        QCheckBox* shown;
        QLabel* value;
        QLineEdit* time;
        QLabel* age;
        QLineEdit* text;
        QPushButton* move;
    };
    std::array<LopRow, kLopSlots> rows_{};
    QPushButton *autoLop_, *reAnchor_, *markEp_, *selectEp_;
    QCheckBox *autoDr_, *extend_;
    bool refreshing_ = false;
};

}  // namespace bridge::ui
