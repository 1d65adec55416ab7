#include "translator/ui/deadline_timer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

namespace translator::ui {

namespace {

// The steady clock is the monotonic clock; a zero value would disarm.
timespec AbsoluteTime(DeadlineTimer::Clock::time_point due) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / 1000000000);
    t.tv_nsec = static_cast<long>(ns % 1000000000);
    if (t.tv_sec <= 0 && t.tv_nsec <= 0) t.tv_nsec = 1;
    return t;
}

}  // namespace

static_assert(std::chrono::steady_clock::is_steady);

DeadlineTimer::DeadlineTimer(QObject* parent) : QObject(parent) {
    fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        uint64_t expirations = 0;
        (void)!::read(fd_, &expirations, sizeof expirations);
        // A re-armed timer may still show an earlier expiry.
        if (due_ && Clock::now() >= *due_) Expired();
    });
}

DeadlineTimer::~DeadlineTimer() {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

void DeadlineTimer::Start(Clock::time_point due) {
    due_ = due;
    if (fd_ < 0) {
        // No timer descriptor: whole milliseconds, rounded up, never early.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
        QTimer::singleShot(std::max<int>(0, static_cast<int>(wait.count())), Qt::PreciseTimer, this, [this, due] {
            if (due_ == due) Expired();
        });
        return;
    }
    itimerspec when{};
    when.it_value = AbsoluteTime(due);
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void DeadlineTimer::Stop() {
    due_.reset();
    if (fd_ < 0) return;
    const itimerspec off{};
    ::timerfd_settime(fd_, 0, &off, nullptr);
    // An expiry not yet read must not fire later.
    uint64_t expirations = 0;
    (void)!::read(fd_, &expirations, sizeof expirations);
}

void DeadlineTimer::Expired() {
    if (!due_) return;
    due_.reset();
    emit timeout();
}

}  // namespace translator::ui
