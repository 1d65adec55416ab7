#pragma once

// The translator's own settings: first output port, output rates and the
// input groups (at most eight).

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace translator::ui {

class TMainWin;

class TConfigWin : public QWidget {
    Q_OBJECT
public:
    explicit TConfigWin(TMainWin& main);

    void Validate();
    void Save();
    bool Valid() const { return valid_; }
    bool Changed() const { return changed_; }
    QLineEdit* OutputPortEdit() { return editPort_; }
    QLabel* PortLabel(int output) { return portLabels_[output]; }
    QCheckBox* GroupBox(int port) { return groups_[port - 60001]; }
    QRadioButton* HiSpeed(int output) { return hi_[output]; }
    QPushButton* SaveButton() { return save_; }
    QPushButton* LockButton() { return lock_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Changed(bool);

    TMainWin& main_;
    QLineEdit* editPort_;
    QLabel* portLabels_[8] = {};
    QGroupBox* inBox_;
    QRadioButton* lo_[8] = {};
    QRadioButton* hi_[8] = {};
    QCheckBox* groups_[16] = {};
    QPushButton *save_, *lock_;
    bool changed_ = false;
    bool valid_ = true;
    bool filling_ = false;
};

}  // namespace translator::ui
