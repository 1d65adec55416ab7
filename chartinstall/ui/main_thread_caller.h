#pragma once

// "Synchronize" for the installer's jobs: runs a call on the main thread
// and blocks the job until it has run. Once closed (the window going away)
// calls return at once without running, so a job never waits on a main
// thread that is joining it.

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace chartinstall {

class MainThreadCaller {
public:
    explicit MainThreadCaller(QObject* mainThreadObject);
    ~MainThreadCaller();

    void Call(const std::function<void()>& call);
    void Close();
    std::function<void(const std::function<void()>&)> Function();

private:
    struct State {
        std::mutex lock;
        std::condition_variable done;
        bool closed = false;
    };
    QObject* receiver_;
    std::shared_ptr<State> state_;
};

}  // namespace chartinstall
