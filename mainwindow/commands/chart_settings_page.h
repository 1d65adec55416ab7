#pragma once

// The chart settings panel as a page: check boxes, contour depths, the
// date-dependent display and update highlighting with their date ranges,
// each control changing one value of the chart display configuration
// (chart_settings_panel.h names which). The page reaches the configuration
// only through its access callbacks; after each change it refreshes from
// the configuration and asks the program to apply the chart display.

#include <QWidget>

#include <array>
#include <functional>
#include <map>

#include "mainwindow/commands/typed_number.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

namespace mainwindow {

#define PELVO_CHART_CONFIG_ACCESS(HOOK)                                          \
    HOOK(getBool, bool(int))                                                     \
    HOOK(getDouble, double(int))                                                 \
    HOOK(getInt, int(int))                                                       \
    HOOK(setBool, void(int, bool))                                               \
    HOOK(setDouble, void(int, double))                                           \
    HOOK(setInt, void(int, int))                                                 \
    /* The display is applied again (the viewing groups changed). */             \
    HOOK(applied, void())                                                        \
    /* The date-dependent display changed: the active route is checked again. */ \
    HOOK(routeRecheck, void())

struct ChartConfigAccess {
    PELVO_HOOK_MEMBERS(PELVO_CHART_CONFIG_ACCESS)
};

class ChartSettingsPage : public QWidget, public shell::HookOwner {
public:
    explicit ChartSettingsPage(ChartConfigAccess access, QWidget* parent = nullptr);

    // The controls from the configuration.
    void Refresh();
    // Page 1 to 3 of the panel, its radio button checked.
    void ShowPage(int page);
    int Page() const;

    // Dates are days since 30 December 1899, as the configuration keeps them.
    static double DayOf(const class QDate& date);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BoxClicked(int value, bool on);
    void ComboChosen(int value, int index);
    void DatePicked(int value, const class QDate& date);
    void ContourChanged(int value, int metres);
    void Apply();

    ChartConfigAccess access_;
    bool refreshing_ = false;
    std::map<int, QCheckBox*> boxes_;
    QSpinBox *shallow_ = nullptr, *deep_ = nullptr;
    QLineEdit *shallowText_ = nullptr, *deepText_ = nullptr;
    QComboBox *dateDependent_ = nullptr, *update_ = nullptr;
    std::map<int, QDateEdit*> dates_;
    QStackedWidget* pages_ = nullptr;
    std::array<QRadioButton*, 3> pageButtons_{};
    commands::EditHoldOff holdOff_;
    QLineEdit* typing_ = nullptr;  // the contour edit last typed into
    QTimer* refreshEdits_ = nullptr;
};

}  // namespace mainwindow
