#include "translator/ui/config_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "translator/config_manager.h"
#include "translator/ui/main_window.h"

namespace translator::ui {

TConfigWin::TConfigWin(TMainWin& main) : main_(main) {
    setWindowTitle("OrdanTranslator Configuration");
    auto* layout = new QVBoxLayout(this);
    auto* outBox = new QGroupBox(" Output ports and intervals ");
    auto* outGrid = new QGridLayout(outBox);
    outGrid->addWidget(new QLabel("First output port"), 0, 0);
    editPort_ = new QLineEdit("12001");
    outGrid->addWidget(editPort_, 0, 1, 1, 2);
    for (int i = 0; i < 8; ++i) {
        portLabels_[i] = new QLabel;
        lo_[i] = new QRadioButton("1/s");
        hi_[i] = new QRadioButton("10/s");
        auto* group = new QButtonGroup(this);
        group->addButton(lo_[i]);
        group->addButton(hi_[i]);
        lo_[i]->setChecked(true);
        outGrid->addWidget(portLabels_[i], i + 1, 0);
        outGrid->addWidget(lo_[i], i + 1, 1);
        outGrid->addWidget(hi_[i], i + 1, 2);
        connect(hi_[i], &QRadioButton::toggled, this, [this](bool) { Changed(true); });
    }
    inBox_ = new QGroupBox(" Input groups  (max 8) ");
    auto* inGrid = new QGridLayout(inBox_);
    for (int g = 0; g < 16; ++g) {
        groups_[g] = new QCheckBox(nmea_manager::GroupName(60001 + g));
        inGrid->addWidget(groups_[g], g % 8, g / 8);
        connect(groups_[g], &QCheckBox::toggled, this, [this](bool) { Changed(true); });
    }
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(outBox);
    boxes->addWidget(inBox_);
    layout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton("Save");
    lock_ = new QPushButton("Lock");
    auto* close = new QPushButton("Close");
    close->setDefault(true);
    buttons->addWidget(save_);
    buttons->addWidget(lock_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(editPort_, &QLineEdit::textChanged, this, [this] { Changed(true); });
    connect(save_, &QPushButton::clicked, this, &TConfigWin::Save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(lock_, &QPushButton::clicked, this, [this] {
        if (QMessageBox::warning(this, "OrdanTranslator",
                                 "WARNING: Locking in the config will prevent further changes to these settings and "
                                 "rules! Proceed?",
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        if (QMessageBox::question(this, "OrdanTranslator", "Locking config from changes. Are you sure?",
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        main_.Engine().settings.locked = true;
        Save();
    });
}

void TConfigWin::Changed(bool) {
    if (filling_) return;
    changed_ = true;
    Validate();
}

void TConfigWin::Validate() {
    bool ok = false;
    const int first = editPort_->text().trimmed().toInt(&ok);
    // A text that is not a number leaves the labels as they were.
    if (ok)
        for (int i = 0; i < 8; ++i) portLabels_[i]->setText(QString("Port %1").arg(first + i));
    const bool portValid = ok && FirstOutputPortAccepted(first);
    int ticked = 0;
    for (QCheckBox* c : groups_) ticked += c->isChecked() ? 1 : 0;
    const bool groupsValid = ticked >= 1 && ticked <= 8;
    valid_ = portValid && groupsValid;
    const auto mark = [](QWidget* w, bool good) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText,
                         good ? QApplication::palette().color(QPalette::WindowText) : QColor(128, 0, 0));
        w->setPalette(palette);
    };
    mark(portLabels_[0], portValid);
    mark(inBox_, groupsValid);
    const bool locked = main_.Engine().settings.locked;
    save_->setEnabled(changed_ && valid_ && !locked);
    lock_->setEnabled(valid_ && !locked);
    lock_->setText(locked ? "Locked" : "Lock");
}

void TConfigWin::showEvent(QShowEvent* event) {
    const config_manager& s = main_.Engine().settings;
    filling_ = true;
    editPort_->setText(QString::number(s.output_port[0]));
    for (int i = 0; i < 8; ++i) (s.output_hi_speed[i] ? hi_[i] : lo_[i])->setChecked(true);
    for (QCheckBox* c : groups_) c->setChecked(false);
    for (int i = 0; i < 8; ++i)
        if (s.input_selected[i] && s.input_port[i] >= 60001 && s.input_port[i] <= 60016)
            groups_[s.input_port[i] - 60001]->setChecked(true);
    filling_ = false;
    changed_ = false;
    const bool locked = s.locked;
    editPort_->setEnabled(!locked);
    for (QCheckBox* c : groups_) c->setEnabled(!locked);
    Validate();
    QWidget::showEvent(event);
}

void TConfigWin::Save() {
    translator_engine& e = main_.Engine();
    config_manager& s = e.settings;
    // Save is enabled for a valid number only; a text that is not one
    // keeps the port in force.
    bool ok = false;
    int first = editPort_->text().trimmed().toInt(&ok);
    if (!ok) first = s.output_port[0];
    for (int i = 0; i < 8; ++i) {
        s.output_port[i] = first + i;
        s.output_hi_speed[i] = hi_[i]->isChecked();
    }
    int slot = 0;
    for (bool& sel : s.input_selected) sel = false;
    for (int g = 0; g < 16 && slot < 8; ++g) {
        if (!groups_[g]->isChecked()) continue;
        s.input_port[slot] = 60001 + g;
        s.input_selected[slot] = true;
        ++slot;
    }
    if (!s.Save(false)) {
        const std::string err = s.GetLastError();
        main_.SetStatus(QString::fromStdString(err.empty() ? "Error TTE-614" : err), true);
    }
    changed_ = false;
    e.Restart();
    e.manager.ResetCounters(-1);
    Validate();
}

void TConfigWin::closeEvent(QCloseEvent* event) {
    if (!main_.Engine().settings.locked && valid_ && changed_ && !main_.windowsShuttingDown &&
        QMessageBox::question(this, "OrdanTranslator", "You have unsaved config changes. Close without saving?",
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace translator::ui
