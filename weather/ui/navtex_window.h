#pragma once

// The NAVTEX window: the list of received messages by mode and filters, the
// text of the opened message with Print, Keep/Hide, Chart and Add Note, the
// area and type filters, and the receiver masks. The list logic is
// NavtexList's; this window wires the controls to it and to the program
// through the hooks below.

#include <QWidget>
#include <functional>
#include <memory>

#include "shell/common/hook_slots.h"
#include "weather/navtex_list.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QFrame;

namespace weather {

// What the NAVTEX window needs of the program:
// - shipNow: the ship's present time (OLE date); clockNow: the computer's;
// - zoneSteps: the ship's time zone in 10-minute steps;
// - masks: the receiver's masks;
// - writeStore: writes Navtex.txt; false when it could not;
// - alert: the new-message alert raised or cleared;
// - navtexButtonDown, centreChart, overlayChanged: the main window's;
// - report: a failure the mariner must see;
// - filtersChanged: the filters or the mode: to keep with the settings.
#define PELVO_NAVTEX_WINDOW_HOOKS(HOOK)               \
    HOOK(shipNow, double())                           \
    HOOK(clockNow, double())                          \
    HOOK(zoneSteps, int())                            \
    HOOK(masks, const shell::NavtexMaskMap*())        \
    HOOK(writeStore, bool())                          \
    HOOK(alert, void(bool raise))                     \
    HOOK(navtexButtonDown, bool())                    \
    HOOK(centreChart, void(int32_t lon, int32_t lat)) \
    HOOK(overlayChanged, void())                      \
    HOOK(report, void(const QString&))                \
    HOOK(filtersChanged, void())

class NavtexWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    struct Hooks {
        PELVO_HOOK_MEMBERS(PELVO_NAVTEX_WINDOW_HOOKS)
    };

    NavtexWindow(NavtexList& list, Hooks hooks, QWidget* parent = nullptr);

    void RefreshList();
    // Prints the open message; tests print to PDF.
    bool PrintMessage(QPrinter& printer);
    // The window's parts, for tests.
    QTableWidget* grid() const { return grid_; }
    QPlainTextEdit* messageText() const { return memo_; }
    QPushButton* keepButton() const { return keep_; }
    QPushButton* chartButton() const { return chart_; }
    QListWidget* areaList() const { return areas_; }
    QListWidget* typeList() const { return types_; }
    QRadioButton* modeButton(int mode) const;  // 0 New, 1 66 hr., 2 All
    QToolButton* maskButton() const { return mask_; }
    QPlainTextEdit* maskText() const { return maskText_; }
    void SelectRow(int row);
    // The list it shows: the chart's markers and clicks read the selected message and the rows.
    const NavtexList& list() const { return list_; }
    void AddNote(const QString& note);
    void Keep();
    void CentreChart();
    void ShowMasks(bool down);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FilterChanged();
    void SetAllCaption(QListWidget* list, QPushButton* button);
    void ShowMessageControls(bool shown);

    NavtexList& list_;
    Hooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
    bool filling_ = false;
    bool filterChanging_ = false;
    QTableWidget* grid_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton *print_ = nullptr, *keep_ = nullptr, *chart_ = nullptr, *note_ = nullptr;
    QFrame* notePanel_ = nullptr;
    QLineEdit* noteEdit_ = nullptr;
    QPushButton* noteAdd_ = nullptr;
    QListWidget *areas_ = nullptr, *types_ = nullptr;
    QPushButton *allAreas_ = nullptr, *allTypes_ = nullptr;
    QRadioButton* modes_[3] = {};
    QToolButton* mask_ = nullptr;
    QPlainTextEdit* maskText_ = nullptr;
};

}  // namespace weather
