#pragma once

// The event loop for the socket tests: one application, pumped until a
// condition holds or about three seconds passed.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace nettest {

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

template <class Done>
bool Pump(Done done, int ms = 3000) {
    App();
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

inline void PumpFor(int ms) {
    Pump([] { return false; }, ms);
}

}  // namespace nettest
