#pragma once

// The target dialog: the selected target's identity, position, motion, range
// and bearing, CPA and TCPA (or the own ship's data), its activation and the
// graphic CPA switch, the received AIS safety messages, and the buttons that
// keep a radar target's history as a track, remove the target, show the own
// ship or the AIS list. What it shows is TargetDialogState's selection over
// the program's target table; the window only wires its controls.

#include <QDialog>

#include <functional>
#include <span>

#include "shell/target_types.h"
#include "targets/target_dialog_state.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace interaction::ui {

#define PELVO_TARGET_DIALOG_HOOKS(HOOK)                                            \
    HOOK(showOwnShip, void()) /* slot 2000 filled and selected */                  \
    HOOK(saveTrack, bool(int slot)) /* a radar target's history kept as a track */ \
    HOOK(removeTarget, void(int slot)) /* the target taken off the table */        \
    HOOK(showAisList, void()) /* the AIS target list; none: no button */           \
    HOOK(changed, void()) /* selection, activation or CPA switch changed */

class TargetDialog : public QDialog, public shell::HookOwner {
    Q_OBJECT
public:
    struct Hooks {
        PELVO_HOOK_MEMBERS(PELVO_TARGET_DIALOG_HOOKS)
    };
    TargetDialog(std::span<shell::Arpa_typ> table, targets::TargetDialogState& state, Hooks hooks,
                 QWidget* parent = nullptr);

    // Shows the selected target (ShowTarget) and the dialog.
    void ShowTarget();
    // Refreshes the shown values from the table (the one-second cycle while visible).
    void Update();
    // The safety-message page: the kept messages, the newest chosen.
    void ShowMessages(bool shown);
    // The AIS alarm page: the dialog opens on the received alarm's title
    // and text; showing a target leaves it.
    void ShowAlarm(const QString& title, const QString& text);
    bool AlarmShown() const;
    QString AlarmText() const;
    bool CpaShown() const;

    QLineEdit* idField() const { return edArpaId_; }
    QCheckBox* activeBox() const { return ckActive_; }
    QCheckBox* cpaBox() const { return ckCPA_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* messageButton() const { return btnMess_; }
    QComboBox* messageList() const { return cmbMess_; }
    QPlainTextEdit* messageText() const { return memoTxt_; }
    // The shown rows' value texts by label ("CPA"), for tests; empty when absent.
    QString Value(const QString& label) const;

private:
    void Fill();
    void MessageChosen(int index);
    shell::Arpa_typ* Selected() const;

    std::span<shell::Arpa_typ> table_;
    targets::TargetDialogState& state_;
    Hooks hooks_;
    QLineEdit* edArpaId_ = nullptr;
    QFormLayout* rows_ = nullptr;
    QCheckBox* ckActive_ = nullptr;
    QCheckBox* ckCPA_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* btnMess_ = nullptr;
    QPushButton* btnAis_ = nullptr;
    QPushButton* btnOwn_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QWidget* messagePage_ = nullptr;
    QWidget* alarmPage_ = nullptr;
    QLabel* alarmTitle_ = nullptr;
    QPlainTextEdit* alarmText_ = nullptr;
    QComboBox* cmbMess_ = nullptr;
    QPlainTextEdit* memoTxt_ = nullptr;
    QRadioButton* rbSafety_ = nullptr;
    bool filling_ = false;
};

}  // namespace interaction::ui
