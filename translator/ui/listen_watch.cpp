#include "translator/ui/listen_watch.h"

#include <QTimer>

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
    QSocketNotifier* watching = notifier.get();
    connect(watching, &QSocketNotifier::activated, this, [this, output, watching] {
        if (engine_.AcceptOutput(output) > 0) return;
        // Readable and nothing taken (no descriptor left): the socket stays
        // readable, so it is looked at again on the next tick, not at once.
        watching->setEnabled(false);
        QTimer::singleShot(100, watching, [watching] { watching->setEnabled(true); });
    });
}

}  // namespace translator::ui
