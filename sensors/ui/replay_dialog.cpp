#include "sensors/ui/replay_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>

namespace sensors::ui {

ReplayDialog::ReplayDialog(ReplayHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), controller_(std::move(hooks)) {
    setWindowTitle("Replay");
    setObjectName("ReplayDlg");
    dtDate_ = new QDateEdit(QDate::currentDate(), this);
    dtDate_->setDisplayFormat("dddd, d MMMM yyyy");
    dtDate_->setCalendarPopup(true);
    dtTime_ = new QTimeEdit(QTime(0, 0), this);
    dtTime_->setDisplayFormat("HH:mm:ss");
    btnStart_ = new QPushButton("Show positions", this);
    btnStart_->setAutoDefault(false);
    ckDR_ = new QCheckBox("Use DR", this);
    ckDR_->setChecked(true);
    btnSpd_ = new QPushButton("Start", this);
    btnSpd_->setCheckable(true);
    btnSpd_->setAutoDefault(false);
    edSpd_ = new QLineEdit(" x 1", this);
    edSpd_->setReadOnly(true);
    tbSpd_ = new QSlider(Qt::Horizontal, this);
    tbSpd_->setRange(0, kReplaySpeedSteps - 1);
    tbSpd_->setPageStep(1);
    tbSpd_->setTickPosition(QSlider::TicksBelow);
    btnStart_->setObjectName("btnStart");
    ckDR_->setObjectName("ckDR");
    btnSpd_->setObjectName("btnSpd");
    tbSpd_->setObjectName("tbSpd");

    auto* layout = new QGridLayout(this);
    layout->addWidget(dtDate_, 0, 0, 1, 2);
    layout->addWidget(dtTime_, 0, 2);
    layout->addWidget(btnStart_, 1, 0);
    layout->addWidget(ckDR_, 1, 1);
    layout->addWidget(btnSpd_, 1, 2);
    layout->addWidget(tbSpd_, 2, 0, 1, 2);
    layout->addWidget(edSpd_, 2, 2);

    connect(btnStart_, &QPushButton::clicked, this, [this] { ShowPositions(); });
    connect(btnSpd_, &QPushButton::toggled, this, [this](bool down) {
        if (updating_) return;
        controller_.SetStartDown(down);
        Sync();
    });
    connect(tbSpd_, &QSlider::valueChanged, this, [this](int p) {
        controller_.SetSpeedStep(p);
        Sync();
    });
    connect(ckDR_, &QCheckBox::toggled, this, [this](bool on) { controller_.SetUseDr(on); });
    connect(dtTime_, &QTimeEdit::userTimeChanged, this, [this] {
        if (updating_) return;
        controller_.TimeChanged();
        Sync();
    });
    Sync();
}

void ReplayDialog::SetStartCaptions(const QString& paused, const QString& running) {
    pausedCaption_ = paused;
    runningCaption_ = running;
    Sync();
}

void ReplayDialog::Sync() {
    updating_ = true;
    btnSpd_->setChecked(controller_.startDown());
    btnSpd_->setEnabled(controller_.startEnabled());
    btnSpd_->setText(controller_.startDown() ? runningCaption_ : pausedCaption_);
    const bool positioning = controller_.positionControlsEnabled();
    btnStart_->setEnabled(positioning);
    dtDate_->setEnabled(positioning);
    dtTime_->setEnabled(positioning);
    ckDR_->setEnabled(controller_.useDrEnabled());
    edSpd_->setText(QString::fromLatin1(controller_.SpeedText().c_str()));
    updating_ = false;
}

void ReplayDialog::ShowPositions() {
    const QDate d = dtDate_->date();
    const QTime t = dtTime_->time();
    controller_.ShowPositions(d.year(), d.month(), d.day(), t.hour(), t.minute());
    Sync();
}

void ReplayDialog::SetReplayTime(const QDate& date, const QTime& time) {
    updating_ = true;
    dtDate_->setDate(date);
    dtTime_->setTime(time);
    updating_ = false;
}

void ReplayDialog::SecondTick() {
    int seconds = dtTime_->time().msecsSinceStartOfDay() / 1000;
    const int before = seconds;
    controller_.SecondTick(seconds);
    if (seconds != before) {
        updating_ = true;
        dtTime_->setTime(QTime::fromMSecsSinceStartOfDay(seconds * 1000));
        updating_ = false;
    }
    Sync();
}

void ReplayDialog::Stopped() {
    controller_.Stopped();
    Sync();
}

void ReplayDialog::showEvent(QShowEvent* event) {
    controller_.Shown();
    Sync();
    tbSpd_->setFocus();
    QDialog::showEvent(event);
}

void ReplayDialog::keyPressEvent(QKeyEvent* event) {
    int key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (event->key() == Qt::Key_Space)
        key = 32;
    const auto action = controller_.KeyPressed(key);
    if (action == ReplayController::KeyAction::ShowPositions)
        ShowPositions();
    else if (action == ReplayController::KeyAction::StartToggled)
        Sync();
    else if (event->key() == Qt::Key_Escape)
        hide();
}

}  // namespace sensors::ui
