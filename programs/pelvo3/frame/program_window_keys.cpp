#include "programs/pelvo3/frame/program_window_keys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/frame/program_interaction.h"

namespace pelvo3 {

ProgramWindowKeys::ProgramWindowKeys(ProgramContext& context, ProgramInteraction& interaction)
    : context_(context), interaction_(interaction) {
    ProgramSteps& steps = context_.steps;
    // Its keys also while a tool bar's list or button has the focus.
    steps_.Join(steps.start, StartOrder::kWindowKeys, "window keys", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.stop, StopOrder::kWindowKeys, "window keys", [this] { Stop(); });
}

void ProgramWindowKeys::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    qApp->installEventFilter(this);
}

void ProgramWindowKeys::Stop() {
    if (qApp) qApp->removeEventFilter(this);
    window_ = nullptr;
}

bool ProgramWindowKeys::KeepsKeys(const QWidget& focused) {
    if (qobject_cast<const QLineEdit*>(&focused) || qobject_cast<const QAbstractSpinBox*>(&focused) ||
        qobject_cast<const QTextEdit*>(&focused) || qobject_cast<const QPlainTextEdit*>(&focused) ||
        qobject_cast<const QAbstractItemView*>(&focused))
        return true;
    // An editable list is typed into.
    const auto* list = qobject_cast<const QComboBox*>(&focused);
    return list && list->isEditable();
}

bool ProgramWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !window_) return false;
    // Once, where the key lands first; the chart area takes its keys itself.
    auto* focused = qobject_cast<QWidget*>(watched);
    if (!focused || focused != QApplication::focusWidget() || focused == &window_->ChartArea() ||
        focused->window() != window_.data() || KeepsKeys(*focused))
        return false;
    if (!interaction_.MainWindowKey(*static_cast<QKeyEvent*>(event))) return false;
    // As after a key over the chart: the main window's keys are at hand again,
    // unless the key opened a list (which has the focus now).
    if (QApplication::focusWidget() == focused) window_->ChartArea().setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace pelvo3
