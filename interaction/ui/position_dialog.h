#pragma once

// The position entry dialog: latitude and longitude fields in minutes or
// seconds format, the step button, the format button and an on-screen
// keypad for touch screens. The logic is PositionEntry's; this window only
// wires its controls to it.

#include <QDialog>

#include <functional>

#include "interaction/position_entry.h"
#include "shell/common/hook_slots.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace interaction::ui {

#define PELVO_POSITION_DIALOG_HOOKS(HOOK)                                            \
    HOOK(chartCentre, GeoPoint()) /* the main view's centre */                       \
    HOOK(ok, void()) /* runs PositionEntry::Ok with the program's parts */           \
    HOOK(close, void()) /* Esc and Insert: the "Pos." buttons' toggle */             \
    HOOK(shownChanged, void(bool shown)) /* keypadTextMode and the panels' layout */

class PositionDialog : public QDialog, public shell::HookOwner {
    Q_OBJECT
public:
    struct Hooks {
        PELVO_HOOK_MEMBERS(PELVO_POSITION_DIALOG_HOOKS)
    };
    PositionDialog(PositionEntry& entry, Hooks hooks, QWidget* parent = nullptr);

    QLineEdit* latitudeField() const { return edLat_; }
    QLineEdit* longitudeField() const { return edLon_; }
    QPushButton* okButton() const { return okBtn_; }
    // Writes the entry's texts into the fields (after Show or a format change).
    void LoadFields();
    void ToggleKeypad();
    void ToggleFormat();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyMasks();
    void FieldEdited();
    void SendKey(int qtKey, const QString& text);
    void RefreshCaption();

    PositionEntry& entry_;
    Hooks hooks_;
    QLineEdit* edLat_ = nullptr;
    QLineEdit* edLon_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* secBtn_ = nullptr;
    QPushButton* kbdBtn_ = nullptr;
    QWidget* keypad_ = nullptr;
    QLineEdit* lastField_ = nullptr;
    bool loading_ = false;
};

}  // namespace interaction::ui
