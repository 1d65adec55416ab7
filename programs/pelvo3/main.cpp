// pelvo3: the ECDIS. Opens its main window; the start-up of the program's
// subsystems hangs off this window as they land.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestra");

    QMainWindow window;
    window.setWindowTitle("Kestra");
    window.resize(1280, 800);
    window.show();

    // Lets tests and scripted runs start the program and have it close itself.
    const int exitAfterMs = qEnvironmentVariableIntValue("PELVO3_EXIT_AFTER_MS");
    if (exitAfterMs > 0) QTimer::singleShot(exitAfterMs, &window, &QMainWindow::close);

    return QApplication::exec();
}
