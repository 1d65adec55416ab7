#pragma once

// The function-key assignment panel: which of the 21 programmable actions
// the keys F1 and F2 carry out. The mariner picks the key with its radio
// button, then the action in the list; "X" closes the panel. The choice is
// handed on at once; the panel keeps no settings of its own.

#include <QFrame>

#include <array>
#include <functional>

#include "shell/common/hook_slots.h"

class QComboBox;
class QRadioButton;

namespace mainwindow {

namespace functionkeys {

constexpr int kActionCount = 21;
extern const std::array<const char*, kActionCount> kActionNames;

// The keys' actions, indices into kActionNames.
struct Choice {
    int f1 = 0, f2 = 0;
    bool operator==(const Choice&) const = default;
};

// The list position that shows a stored action; the first for one outside the list.
int ShownAction(int stored);

}  // namespace functionkeys

class FunctionKeyPanel : public QFrame, public shell::HookOwner {
public:
    explicit FunctionKeyPanel(QWidget* parent = nullptr);

    // Shows the panel on key F1 with the actions of both keys.
    void Open(const functionkeys::Choice& choice);
    const functionkeys::Choice& Chosen() const { return choice_; }
    bool F1Selected() const;

    // An action was chosen for a key.
    PELVO_HOOK_SLOT(changed, void(const functionkeys::Choice&));

private:
    void ShowSelectedKey();

    functionkeys::Choice choice_;
    QRadioButton* f1_ = nullptr;
    QRadioButton* f2_ = nullptr;
    QComboBox* actions_ = nullptr;
};

}  // namespace mainwindow
