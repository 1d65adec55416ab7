#pragma once

// Watches the listening sockets of the engine's outputs and accepts a
// client as soon as it knocks, not at the next tick: a stranger's connect
// storm then meets a queue that is emptied as it fills, and the ECDIS's own
// connects are taken within milliseconds. Main thread only.

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <memory>

#include "translator/translator_engine.h"

namespace translator::ui {

class ListenWatch : public QObject {
public:
    // Binds the engine's onListening for as long as it lives.
    explicit ListenWatch(translator_engine& engine, QObject* parent = nullptr);
    ~ListenWatch() override;
    ListenWatch(const ListenWatch&) = delete;
    ListenWatch& operator=(const ListenWatch&) = delete;

    bool Watching(int output) const;

private:
    void Listening(int output, int fd);

    translator_engine& engine_;
    std::array<std::unique_ptr<QSocketNotifier>, kOutputCount> notifiers_;
};

}  // namespace translator::ui
