#pragma once

// "Replay": date and time pickers, "Show positions", the "Start" toggle,
// the speed track bar with its factor and "Use DR". The dialog only wires
// its controls to ReplayController.

#include <QDialog>

#include "sensors/ui/replay_controller.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimeEdit;

namespace sensors::ui {

class ReplayDialog : public QDialog {
public:
    explicit ReplayDialog(ReplayHooks hooks, QWidget* parent = nullptr);

    ReplayController& controller() { return controller_; }
    // The one-second pacing of the main window while replay mode is on.
    void SecondTick();
    // The replay reader's stop reached the dialog.
    void Stopped();
    // Sets the pickers (the AIS database browser starts replay this way).
    void SetReplayTime(const QDate& date, const QTime& time);
    void ShowPositions();
    // Captions of "Start" while paused and while running.
    void SetStartCaptions(const QString& paused, const QString& running);

    QPushButton* showButton() const { return btnStart_; }
    QPushButton* startButton() const { return btnSpd_; }
    QSlider* speedBar() const { return tbSpd_; }
    QCheckBox* useDrBox() const { return ckDR_; }
    QLineEdit* speedText() const { return edSpd_; }
    QTimeEdit* timeEdit() const { return dtTime_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Sync();

    ReplayController controller_;
    QDateEdit* dtDate_ = nullptr;
    QTimeEdit* dtTime_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QCheckBox* ckDR_ = nullptr;
    QPushButton* btnSpd_ = nullptr;
    QLineEdit* edSpd_ = nullptr;
    QSlider* tbSpd_ = nullptr;
    QString pausedCaption_ = "Start";
    QString runningCaption_ = "Pause";
    bool updating_ = false;
};

}  // namespace sensors::ui
