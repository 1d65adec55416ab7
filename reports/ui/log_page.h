#pragma once

// The main window's "Log" page: the day (dtLogDate) and the hour
// (cbLogHr) of the voyage logs and the buttons that show them ("20 min.",
// "Noon", "Details", "12 hr ENC", "DR fix"), the buttons of the route report and the
// ENC update status report, "Replay situation", "Screenshots" and "AIS database". The
// controls carry the names the commands reach them by; which buttons serve
// for a day is decided by the program, which is told when the day changes.

#include <QDate>
#include <QGroupBox>
#include <functional>

#include "shell/common/hook_slots.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace reports::ui {

class LogPage : public QGroupBox, public shell::HookOwner {
    // Its own meta object: the program finds the page with findChild, which
    // would otherwise take any group box of the main window for it.
    Q_OBJECT
public:
    explicit LogPage(QWidget* parent = nullptr);

    QDate Day() const;
    void SetDay(const QDate& day);
    // 0..23.
    int Hour() const;
    // "20 min.", "Noon" and "Details" serve while the day's replay file exists.
    void EnableVoyageLogs(bool on);
    // "DR fix" serves while the day's dead-reckoning log exists.
    void EnableDeadReckoningFix(bool on);

    // The mariner picked another day.
    PELVO_HOOK_SLOT(dayChanged, void(const QDate&));

private:
    QDateEdit* date_ = nullptr;
    QComboBox* hour_ = nullptr;
    QPushButton* voyageLogs_[3] = {};
    QPushButton* drFix_ = nullptr;
};

}  // namespace reports::ui
