#include "mainwindow/language/qt_message_box.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <syslog.h>

#include "mainwindow/language/qt_code_page.h"

namespace language {

namespace {

QMessageBox::Icon IconOf(int flags) {
    switch (flags & 0xF0) {
        case 16: return QMessageBox::Critical;
        case 32: return QMessageBox::Question;
        case 48: return QMessageBox::Warning;
        case 64: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxText& box, QWidget* parent) {
    auto shown = std::make_unique<QMessageBox>(
        IconOf(box.flags), FromCodePage(box.caption), FromCodePage(box.text), QMessageBox::Ok, parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    shown->setObjectName("LngMessageBox");
    return shown;
}

void QtMessageBoxHost::CloseSplash() {
    if (actions_.closeSplash) actions_.closeSplash();
}

void QtMessageBoxHost::ParkPointer() {
    const QWidget* window = actions_.mainWindow;
    if (!window) return;
    // The centre the panel layout keeps: half the window's inner size, rounded up.
    const QPoint centre((window->width() + 1) / 2, (window->height() + 1) / 2);
    QCursor::setPos(window->mapToGlobal(centre + QPoint(-25, 60)));
}

void QtMessageBoxHost::StopCyclicWork() {
    if (actions_.stopCyclicWork) actions_.stopCyclicWork();
}

void QtMessageBoxHost::Show(const MessageBoxText& box) {
    // Modal for the whole program (exec); the message box's own modality
    // setter would drop its stay-on-top flag.
    std::unique_ptr<QMessageBox> shown = MakeMessageBox(box, actions_.mainWindow);
    shown->exec();
}

void QtMessageBoxHost::ExitAfterError(const MessageBoxText& box) {
    if (actions_.exitAfterError) {
        actions_.exitAfterError(box);
        return;
    }
    // No program exit given: a run stopped by an error must not go on crippled.
    syslog(LOG_ERR, "error box \"%s\" %d: the program ends", box.caption.c_str(), box.number);
    QCoreApplication::exit(EXIT_FAILURE);
}

}  // namespace language
