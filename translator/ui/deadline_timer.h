#pragma once

// A single-shot timer armed for a point of the steady clock, to the
// microsecond. QTimer counts whole milliseconds: a 500 us flush delay
// rounded up to 1 ms doubles what a sentence waits on the main thread.

#include <QObject>
#include <chrono>
#include <optional>

class QSocketNotifier;

namespace translator::ui {

class DeadlineTimer : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    explicit DeadlineTimer(QObject* parent = nullptr);
    ~DeadlineTimer() override;
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    // Fires once at `due`; a due time already past fires at the next turn of
    // the event loop. A new start replaces the one armed.
    void Start(Clock::time_point due);
    void Stop();
    bool IsActive() const { return due_.has_value(); }
    // When it fires; empty when it is not armed.
    std::optional<Clock::time_point> Due() const { return due_; }

signals:
    void timeout();

private:
    void Expired();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::optional<Clock::time_point> due_;
};

}  // namespace translator::ui
