#include "programs/pelvo3/frame/program_message_box.h"

#include <QTimer>

#include "mainwindow/language/language.h"
#include "mainwindow/language/message_box.h"
#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/frame/program_state.h"

namespace pelvo3 {

namespace {

language::MessageBoxActions Actions(mainwindow::MainWindow& window, ProgramCycles& cycles,
                                    mainwindow::SplashWindow* splash) {
    language::MessageBoxActions actions;
    actions.mainWindow = &window;
    actions.closeSplash = [splash] {
        if (splash) splash->Done();
    };
    // The start-up stops too: it tests the same mark after each step.
    actions.stopCyclicWork = [&cycles] {
        cycles.Stop();
        cycles.exitRequested = true;
    };
    // Closing the main window is the program's one way out; from the event
    // loop, so the caller of the box returns first.
    actions.exitAfterError = [&window](const language::MessageBoxText&) {
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    };
    return actions;
}

}  // namespace

ProgramMessageBox::ProgramMessageBox(ProgramContext& context, language::Language& language,
                                     mainwindow::MainWindow& window, ProgramCycles& cycles,
                                     mainwindow::SplashWindow* splash)
    : context_(context), language_(language), window_(window), host_(Actions(window, cycles, splash)) {
    context_.services.messages = this;
}

ProgramMessageBox::~ProgramMessageBox() {
    if (context_.services.messages == this) context_.services.messages = nullptr;
}

void ProgramMessageBox::Show(std::string_view caption, int number, int flags) {
    // A box before the language list is read still finds the program's files.
    if (language_.folder().empty()) language_.SetFolder(LoadedProgramFolder());
    language::LngMessageBox(language_, host_, caption, number, flags);
}

void ProgramMessageBox::Post(std::string caption, int number, int flags) {
    Enqueue([this, caption = std::move(caption), number, flags] { Show(caption, number, flags); });
}

void ProgramMessageBox::PostText(std::string caption, std::string text, int flags) {
    language::MessageBoxText box;
    box.caption = std::move(caption);
    box.text = std::move(text);
    box.flags = flags;
    Enqueue([this, box = std::move(box)] {
        host_.CloseSplash();
        host_.ParkPointer();
        host_.Show(box);
    });
}

void ProgramMessageBox::Enqueue(std::function<void()> show) {
    posted_.push_back(std::move(show));
    if (showing_ || scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, &queue_, [this] { ShowNext(); });
}

// One box a pass of the event loop: a box posted while another shows waits
// for it. Once the main window has closed the run is ending: nothing more opens.
void ProgramMessageBox::ShowNext() {
    scheduled_ = false;
    if (!window_.isVisible()) posted_.clear();
    if (posted_.empty()) return;
    std::function<void()> show = std::move(posted_.front());
    posted_.pop_front();
    showing_ = true;
    show();
    showing_ = false;
    if (posted_.empty()) return;
    scheduled_ = true;
    QTimer::singleShot(0, &queue_, [this] { ShowNext(); });
}

}  // namespace pelvo3
