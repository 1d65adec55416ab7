#pragma once

// The localised message box on screen: a Qt message box over every window,
// application-modal for an error. The program gives the actions an error
// box needs; without them an error box still ends the run cleanly.

#include <QMessageBox>
#include <functional>
#include <memory>

#include "mainwindow/language/message_box.h"
#include "shell/common/hook_slots.h"

namespace language {

// The box as it is shown (not yet shown), for the host and for pictures.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxText& box, QWidget* parent = nullptr);

// What the message box needs of the program:
// - closeSplash: the start-up splash goes before any box;
// - stopCyclicWork: the main window's timers, the error-stop mark;
// - exitAfterError: saves what it can, logs and ends the program; never
//   switches the workstation off. Without it the application quits with a
//   failure code.
#define PELVO_MESSAGE_BOX_ACTIONS(HOOK) \
    HOOK(closeSplash, void())           \
    HOOK(stopCyclicWork, void())        \
    HOOK(exitAfterError, void(const MessageBoxText&))

struct MessageBoxActions {
    PELVO_HOOK_MEMBERS(PELVO_MESSAGE_BOX_ACTIONS)
    // The pointer is parked 25 pixels left of and 60 below its centre,
    // where the default button of a box centred on it lies.
    QWidget* mainWindow = nullptr;
};

class QtMessageBoxHost : public MessageBoxHost, public shell::HookOwner {
public:
    explicit QtMessageBoxHost(MessageBoxActions actions) : actions_(std::move(actions)) {}

    void CloseSplash() override;
    void ParkPointer() override;
    void StopCyclicWork() override;
    void Show(const MessageBoxText& box) override;
    void ExitAfterError(const MessageBoxText& box) override;

private:
    MessageBoxActions actions_;
    PELVO_HOOK_STRUCT(actions_);
};

}  // namespace language
