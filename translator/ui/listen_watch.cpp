#include "translator/ui/listen_watch.h"

namespace translator::ui {

ListenWatch::ListenWatch(translator_engine& engine, QObject* parent) : QObject(parent), engine_(engine) {
    engine_.onListening = [this](int output, int fd) { Listening(output, fd); };
    // Outputs that listen already.
    for (int i = 0; i < kOutputCount; ++i)
        if (engine_.OutputListening(i)) Listening(i, engine_.Output(i).ListenFd());
}

ListenWatch::~ListenWatch() { engine_.onListening = nullptr; }

bool ListenWatch::Watching(int output) const {
    return output >= 0 && output < kOutputCount && notifiers_[static_cast<size_t>(output)] != nullptr;
}

void ListenWatch::Listening(int output, int fd) {
    if (output < 0 || output >= kOutputCount) return;
    auto& notifier = notifiers_[static_cast<size_t>(output)];
    notifier.reset();  // before its socket closes
    if (fd < 0) return;
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this, output] { engine_.AcceptOutput(output); });
}

}  // namespace translator::ui
