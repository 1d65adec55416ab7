#pragma once

// The network window: this station's identifier and the three addresses of
// Network.ini, checked as they are typed.

#include <QWidget>

#include "translator/network_config.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace translator::ui {

class TMainWin;

class TNetConfigWin : public QWidget {
    Q_OBJECT
public:
    explicit TNetConfigWin(TMainWin& main);

    void Validate();
    void Save();
    const network_check& Check() const { return check_; }
    QLineEdit* SfiEdit() { return editSfi_; }
    QComboBox* IecIp() { return cmbIec_; }
    QComboBox* BackupIp() { return cmbBackup_; }
    QComboBox* KestraIp() { return cmbKestra_; }
    QPushButton* SaveButton() { return save_; }
    QPushButton* LockButton() { return lock_; }
    QLabel* SfiError() { return lblErrorSfi_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Refresh();

    TMainWin& main_;
    QLineEdit* editSfi_;
    QLabel* lblErrorSfi_;
    QLabel *lblIec_, *lblBackup_, *lblKestra_;
    QComboBox *cmbIec_, *cmbBackup_, *cmbKestra_;
    QPushButton *lock_, *save_;
    network_check check_;
    bool changed_ = false;
    bool filling_ = false;
};

}  // namespace translator::ui
