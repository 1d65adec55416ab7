#pragma once

// The small flat buttons beside the readouts that switch their unit ("NM",
// "m") or reference ("T", "R"): they read like the labels they sit among
// and take a click, without taking the keyboard focus from the chart.

#include <QToolButton>

namespace mainwindow {

inline QToolButton* MakeUnitButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QString::fromLatin1(text));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace mainwindow
