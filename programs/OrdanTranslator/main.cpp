// OrdanTranslator: validates and filters IEC 61162-450 traffic and serves it
// to the ECDIS over TCP. Opens its main window; the translator's start-up
// hangs off this window as it lands.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("OrdanTranslator");

    QMainWindow window;
    window.setWindowTitle("OrdanTranslator");
    window.show();

    const int exitAfterMs = qEnvironmentVariableIntValue("ORDANTRANSLATOR_EXIT_AFTER_MS");
    if (exitAfterMs > 0) QTimer::singleShot(exitAfterMs, &window, &QMainWindow::close);

    return QApplication::exec();
}
