#pragma once

// The main window's keys wherever its focus is: a key pressed while one of
// its tool bar lists or buttons has the focus moves the chart, acknowledges
// or switches as it does over the chart; the boxes a value is typed into
// keep their keys.

#include <QObject>
#include <QPointer>

#include "programs/pelvo3/context/program_steps.h"

class QWidget;
namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;
class ProgramInteraction;

class ProgramWindowKeys : public QObject {
public:
    ProgramWindowKeys(ProgramContext& context, ProgramInteraction& interaction);
    ~ProgramWindowKeys() override { Stop(); }
    ProgramWindowKeys(const ProgramWindowKeys&) = delete;
    ProgramWindowKeys& operator=(const ProgramWindowKeys&) = delete;

    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    // The focused control keeps the key: it is typed into or steps through rows.
    static bool KeepsKeys(const QWidget& focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    ProgramInteraction& interaction_;
    QPointer<mainwindow::MainWindow> window_;
};

}  // namespace pelvo3
