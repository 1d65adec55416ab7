#include "translator/ui/net_config_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "net450/capture_thread.h"
#include "platform/capture/capture_library.h"
#include "translator/ui/main_window.h"

using net450::ListAdapterAddresses;

namespace translator::ui {

TNetConfigWin::TNetConfigWin(TMainWin& main) : main_(main) {
    setWindowTitle("Network Configuration");
    auto* layout = new QVBoxLayout(this);
    auto* sfiBox = new QGroupBox(" System Function ID (SFI) ");
    auto* sfiLayout = new QHBoxLayout(sfiBox);
    editSfi_ = new QLineEdit("EI9999");
    lblErrorSfi_ = new QLabel("EIxxxx or ECxxxx (xxxx=0000-9999)");
    lblErrorSfi_->setStyleSheet("color: rgb(128, 0, 0)");
    lblErrorSfi_->hide();
    sfiLayout->addWidget(editSfi_);
    sfiLayout->addWidget(lblErrorSfi_);
    layout->addWidget(sfiBox);
    auto* netBox = new QGroupBox(" Networks ");
    auto* grid = new QGridLayout(netBox);
    auto addRow = [&](int row, const char* caption, QLabel*& label, QComboBox*& combo) {
        label = new QLabel(caption);
        combo = new QComboBox;
        combo->setEditable(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
        connect(combo, &QComboBox::editTextChanged, this, [this] {
            if (filling_) return;
            changed_ = true;
            Validate();
        });
    };
    addRow(0, "IEC 61162-450 IP address", lblIec_, cmbIec_);
    addRow(1, "Backup IEC 61162-450 IP", lblBackup_, cmbBackup_);
    addRow(2, "Kestra IP address", lblKestra_, cmbKestra_);
    layout->addWidget(netBox);
    auto* buttons = new QHBoxLayout;
    lock_ = new QPushButton("Lock");
    save_ = new QPushButton("Save");
    auto* close = new QPushButton("Close");
    close->setDefault(true);
    lock_->setEnabled(false);
    save_->setEnabled(false);
    buttons->addWidget(lock_);
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(editSfi_, &QLineEdit::textChanged, this, [this] {
        if (filling_) return;
        changed_ = true;
        Validate();
    });
    connect(save_, &QPushButton::clicked, this, &TNetConfigWin::Save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(lock_, &QPushButton::clicked, this, [this] {
        if (QMessageBox::warning(this, "Network Configuration",
                                 "WARNING: Locking in the network config will prevent further changes to these "
                                 "settings! Proceed?",
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        if (QMessageBox::question(this, "Network Configuration", "Locking config from changes. Are you sure?",
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        network_config& n = main_.Engine().network;
        n.locked = true;
        main_.Engine().settings.network_locked = true;
        Save();
        main_.SetStatus("Network configuration locked", true);
    });
}

void TNetConfigWin::Validate() {
    network_config& n = main_.Engine().network;
    check_ = network_config::Validate(editSfi_->text().toStdString(), cmbIec_->currentText().toStdString(),
                                      cmbBackup_->currentText().toStdString(), cmbKestra_->currentText().toStdString(),
                                      changed_, n.locked);
    lblErrorSfi_->setVisible(check_.sfiError);
    const QString fault = "color: rgb(128, 0, 0)";
    lblIec_->setStyleSheet(check_.iecFault ? fault : "");
    lblBackup_->setStyleSheet(check_.backupFault ? fault : "");
    lblKestra_->setStyleSheet(check_.kestraFault ? fault : "");
    save_->setEnabled(check_.saveEnabled);
    lock_->setEnabled(check_.lockEnabled);
}

void TNetConfigWin::showEvent(QShowEvent* event) {
    Refresh();
    QWidget::showEvent(event);
}

void TNetConfigWin::Refresh() {
    network_config& n = main_.Engine().network;
    n.LoadNetworkFile();
    filling_ = true;
    editSfi_->setText(QString::fromStdString(n.system_function_id));
    std::vector<std::string> addresses;
    if (capture::CaptureLibraryBound()) ListAdapterAddresses(addresses);
    for (QComboBox* c : {cmbIec_, cmbBackup_, cmbKestra_}) {
        c->clear();
        for (const std::string& a : addresses) c->addItem(QString::fromStdString(a));
    }
    cmbIec_->setEditText(QString::fromStdString(n.iec_ip));
    cmbBackup_->setEditText(QString::fromStdString(n.backup_iec_ip));
    cmbKestra_->setEditText(QString::fromStdString(n.kestra_ip));
    filling_ = false;
    if (n.locked) {
        lock_->setText("Locked");
        for (QWidget* w : std::initializer_list<QWidget*>{editSfi_, cmbIec_, cmbBackup_, cmbKestra_, lblIec_,
                                                          lblBackup_, lblKestra_})
            w->setEnabled(false);
    }
    changed_ = false;
    Validate();
}

void TNetConfigWin::Save() {
    translator_engine& e = main_.Engine();
    network_config& n = e.network;
    n.system_function_id = editSfi_->text().toStdString();
    n.iec_ip = cmbIec_->currentText().toStdString();
    n.backup_iec_ip = cmbBackup_->currentText().toStdString();
    n.kestra_ip = cmbKestra_->currentText().toStdString();
    if (n.SaveNetworkFile()) {
        n.ValuesToSettings();
    } else {
        main_.SetStatus(QString::fromStdString(n.errorText.empty() ? "Error NCF-614" : n.errorText), true);
    }
    e.Restart();
    e.manager.ResetCounters(-1);
    if (isVisible()) Refresh();
}

void TNetConfigWin::closeEvent(QCloseEvent* event) {
    if (check_.saveEnabled && !main_.windowsShuttingDown &&
        QMessageBox::question(this, "Network Configuration",
                              "You have unsaved network config changes. Close without saving?",
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace translator::ui
