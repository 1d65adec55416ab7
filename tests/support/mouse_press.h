#pragma once

// A mouse button pressed (and let go) on a widget, a few pixels inside its
// corner, sent straight to it: for the buttons whose right or left press
// does something of its own.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

inline void PressMouse(QWidget* widget, Qt::MouseButton button, QPointF at = QPointF(3, 3)) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

inline void ReleaseMouse(QWidget* widget, Qt::MouseButton button, QPointF at = QPointF(3, 3)) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

}  // namespace testsupport
