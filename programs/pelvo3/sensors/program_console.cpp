#include "programs/pelvo3/sensors/program_console.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/context/program_context.h"

namespace pelvo3 {

namespace {

constexpr int kPollMs = 20;
// Each poll takes what waits, up to a bound, so a stuck panel cannot hold
// the main thread.
constexpr int kMaxCommandsPerPoll = 64;
constexpr int kFunctionKeyboardPresent = 2;

sensors::output::FunctionKeyboardLinks KeyboardLinks(ProgramContext& context,
                                                    const std::function<void(int, int)>& functionKey,
                                                    const std::function<void()>& openBrilliance,
                                                    const std::function<void(int)>& monitorCommand) {
    sensors::output::FunctionKeyboardLinks links;
    links.openBrilliancePanel = [&openBrilliance] {
        if (openBrilliance) openBrilliance();
    };
    links.sendMonitorCommand = [&monitorCommand](int command) {
        if (monitorCommand) monitorCommand(command);
    };
    links.getCommand = [&context] { return static_cast<uint32_t>(context.sensors.panels.FunctionKeyboardCommand()); };
    links.handleFunctionKey = [&functionKey](int code, int value) {
        if (functionKey) functionKey(code, value);
    };
    return links;
}

}  // namespace

ProgramConsole::ProgramConsole(ProgramContext& context)
    : context_(context), keyboard_(controls_, activity_,
                KeyboardLinks(context, functionKeyHandler_, openBrilliancePanel, sendMonitorCommand)) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] {
        for (int i = 0; i < kMaxCommandsPerPoll && keyboard_.PollFunctionKeyboard(); ++i) {}
    });
}

ProgramConsole::~ProgramConsole() { Stop(); }

void ProgramConsole::Start() {
    if (context_.sensors.panels.FunctionKeyboardStatus() == kFunctionKeyboardPresent) poll_.start();
    if (!watching_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        watching_ = true;
    }
}

void ProgramConsole::Stop() {
    poll_.stop();
    if (watching_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    watching_ = false;
}

bool ProgramConsole::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel: activity_.NoteOperatorActivity(0); break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pelvo3
