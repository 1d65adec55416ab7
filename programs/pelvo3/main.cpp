// pelvo3: the ECDIS. Loads its stored settings, opens its main window and
// writes the settings back when it closes; the start-up of the program's
// other subsystems hangs off this window as they land.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include "programs/pelvo3/program_state.h"

namespace {

// Start-up boxes have no owner window and stay on top.
void ShowTopmostWarning(const ProgramStartMessage& message) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(message.caption),
                    QString::fromLatin1(message.text), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestra");

    if (!LoadProgramState(ShowTopmostWarning)) return 1;

    QMainWindow window;
    window.setWindowTitle("Kestra");
    window.resize(1280, 800);
    window.show();

    // Lets tests and scripted runs start the program and have it close itself.
    const int exitAfterMs = qEnvironmentVariableIntValue("PELVO3_EXIT_AFTER_MS");
    if (exitAfterMs > 0) QTimer::singleShot(exitAfterMs, &window, &QMainWindow::close);

    const int result = QApplication::exec();
    SaveProgramState();
    return result;
}
