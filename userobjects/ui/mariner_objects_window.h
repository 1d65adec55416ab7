#pragma once

// "Mariner Objects": which symbols, lines and areas the chart shows (by
// kind, colour and date), and the way into editing them.

#include <QDate>
#include <QWidget>

#include <functional>

#include "userobjects/object_painter.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace userobjects::ui {

class MarinerObjectsWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    // The filter lives in the object drawing's environment.
    MarinerObjectsWindow(ObjectFilter& filter, QWidget* parent = nullptr);

    // The main window's parts the buttons reach; each may be empty.
    PELVO_HOOK_SLOT(editSymbols, void());
    PELVO_HOOK_SLOT(editLines, void());
    PELVO_HOOK_SLOT(selectLine, void());
    PELVO_HOOK_SLOT(printLine, void());
    PELVO_HOOK_SLOT(hideObjects, void());
    // The chart is drawn again with the filter: now (0) or after seconds.
    PELVO_HOOK_SLOT(changed, void(int seconds));
    PELVO_HOOK_SLOT(lineSelected, bool());

    void SymbolsClicked(bool checked);
    void LinesClicked(bool checked);
    void FilterSwitched(bool showAll);
    void ColoursChanged();
    void DatesChanged();
    QCheckBox* symbols() const { return symbols_; }
    QCheckBox* lines() const { return lines_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Enable();
    ObjectFilter& filter_;
    QDateEdit *from_, *to_, *after_;
    QRadioButton *selection_, *all_;
    QCheckBox *symbols_, *lines_, *showDate_;
    QListWidget* colours_;
    QPushButton *show_, *hide_, *editSymbol_, *editLine_, *select_, *print_;
};

}  // namespace userobjects::ui
