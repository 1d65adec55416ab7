#include "mainwindow/tool_bar_buttons.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"

namespace mainwindow {

bool AddToolBarButtons(MainWindow& window, std::span<const ToolButton> buttons, bool down) {
    auto* bar = shell::NamedChild<QToolBar*>(window, "ToolBar1");
    if (!bar) return false;
    QAction* before = nullptr;
    for (QAction* action : bar->actions())
        if (const QWidget* w = bar->widgetForAction(action); w && w->objectName() == QLatin1String("Daylight"))
            before = action;
    for (const ToolButton& b : buttons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QLatin1String(b.name));
        button->setText(QLatin1String(b.text));
        button->setToolTip(QLatin1String(b.hint));
        button->setCheckable(true);
        button->setChecked(down);
        bar->insertWidget(before, button);
        window.BindClick(b.name, b.command);
    }
    return true;
}

}  // namespace mainwindow
