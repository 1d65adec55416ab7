#pragma once

// The program's hints (tool tips): in coastal ECDIS mode they take the
// configured font size; a hint of the right-hand panel stays over the panel
// and a hint that would run off the first screen is wrapped before its edge.

#include <QObject>

#include "programs/pelvo3/context/program_steps.h"

namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramHints : public QObject {
public:
    ProgramHints(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramHints() override { Stop(); }

    // After the settings are read: the hint font, and every hint of the
    // program placed from then on.
    void Start();
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    bool started_ = false;
};

}  // namespace pelvo3
