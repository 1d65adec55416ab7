#include "programs/pelvo3/frame/program_interaction_host.h"

namespace pelvo3 {

std::unique_ptr<interaction::ChartHost> ProgramInteraction::MakeHost(mainwindow::MainWindow& window) {
    auto host = std::make_unique<Host>(*this, context_);
    host->window = &window;
    return host;
}

}  // namespace pelvo3
