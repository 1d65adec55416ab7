#pragma once

// The program's numbered messages: text `number` of the chosen language
// file under the caller's caption, in the localised message box. A warning
// returns once closed; an error stops the cycles, marks the run as ended by
// an error and, once closed, ends the program the normal way (settings
// saved, never a switch-off of the workstation). Main thread only.
//
// A cycle step, a sensor callback or the start-up posts its box: the box
// opens from the event loop once the step has returned, so no step waits
// on the mariner and the cycles go on while the box shows.

#include <QObject>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "programs/pelvo3/context/program_services.h"
#include "mainwindow/language/qt_message_box.h"

namespace language {
class Language;
}
namespace mainwindow {
class MainWindow;
class SplashWindow;
}  // namespace mainwindow

namespace pelvo3 {

class ProgramCycles;
struct ProgramContext;

// Published on the context as the program's messages while it exists.
class ProgramMessageBox : public PostedMessages {
public:
    ProgramMessageBox(ProgramContext& context, language::Language& language, mainwindow::MainWindow& window,
                      ProgramCycles& cycles, mainwindow::SplashWindow* splash);
    ~ProgramMessageBox();
    ProgramMessageBox(const ProgramMessageBox&) = delete;
    ProgramMessageBox& operator=(const ProgramMessageBox&) = delete;

    // `flags`: 16 an error box (the program ends), 48 a warning box.
    void Show(std::string_view caption, int number, int flags) override;
    // Show, from the event loop once the caller has returned. Posted boxes
    // show one at a time, in the order they were posted.
    void Post(std::string caption, int number, int flags) override;
    // A box with the caller's own text (no language-file number), posted
    // as above; `flags` 0 has no icon.
    void PostText(std::string caption, std::string text, int flags = 0) override;

private:
    void Enqueue(std::function<void()> show);
    void ShowNext();

    ProgramContext& context_;
    language::Language& language_;
    mainwindow::MainWindow& window_;
    language::QtMessageBoxHost host_;
    std::deque<std::function<void()>> posted_;
    bool showing_ = false;
    bool scheduled_ = false;
    // Boxes still waiting for the event loop go with this object.
    QObject queue_;
};

}  // namespace pelvo3
