#pragma once

// The localised message box on screen: a Qt message box over every window,
// application-modal for an error. The program gives the actions an error
// box needs; without them an error box still ends the run cleanly.

#include <QMessageBox>
#include <functional>
#include <memory>

#include "mainwindow/language/message_box.h"

namespace language {

// The box as it is shown (not yet shown), for the host and for pictures.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxText& box, QWidget* parent = nullptr);

struct MessageBoxActions {
    QWidget* mainWindow = nullptr;  // the pointer is parked below its centre
    std::function<QPoint()> pointerAt;  // where the panel layout parks it; else below the centre
    std::function<void()> closeSplash;
    std::function<void()> stopCyclicWork;  // the main window's timers, the error-stop mark
    // Saves what it can, logs and ends the program; never switches the
    // workstation off. Without it the application quits with a failure code.
    std::function<void(const MessageBoxText&)> exitAfterError;
};

class QtMessageBoxHost : public MessageBoxHost {
public:
    explicit QtMessageBoxHost(MessageBoxActions actions) : actions_(std::move(actions)) {}

    void CloseSplash() override;
    void ParkPointer() override;
    void StopCyclicWork() override;
    void Show(const MessageBoxText& box) override;
    void ExitAfterError(const MessageBoxText& box) override;

private:
    MessageBoxActions actions_;
};

}  // namespace language
