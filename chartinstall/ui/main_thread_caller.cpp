#include "chartinstall/ui/main_thread_caller.h"

#include <QMetaObject>
#include <QThread>

namespace chartinstall {

MainThreadCaller::MainThreadCaller(QObject* mainThreadObject)
    : receiver_(mainThreadObject), state_(std::make_shared<State>()) {}

MainThreadCaller::~MainThreadCaller() { Close(); }

void MainThreadCaller::Close() {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->closed = true;
    state_->done.notify_all();
}

void MainThreadCaller::Call(const std::function<void()>& call) {
    if (QThread::currentThread() == receiver_->thread()) {
        call();
        return;
    }
    auto state = state_;
    auto finished = std::make_shared<bool>(false);
    {
        std::lock_guard<std::mutex> guard(state->lock);
        if (state->closed) return;
    }
    QMetaObject::invokeMethod(
        receiver_,
        [state, finished, call] {
            {
                std::lock_guard<std::mutex> guard(state->lock);
                if (state->closed) return;
            }
            call();
            std::lock_guard<std::mutex> guard(state->lock);
            *finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> wait(state->lock);
    state->done.wait(wait, [&] { return *finished || state->closed; });
}

std::function<void(const std::function<void()>&)> MainThreadCaller::Function() {
    return [this](const std::function<void()>& call) { Call(call); };
}

}  // namespace chartinstall
