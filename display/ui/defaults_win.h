#pragma once

// "Default control settings" / "Load/save user control settings": one
// window, two pages without tabs. The defaults page puts the operator
// control settings back to their defaults; the user-settings page saves
// them to a user settings file or loads one. The buttons run what the
// program gives.

#include "shell/lookups/named_child.h"
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>
#include <functional>

#include "shell/common/hook_slots.h"

namespace display::ui {

class TDefaultsWin : public QWidget, public shell::HookOwner {
public:
    enum Page { DefaultsPage = 0, UserPage = 1 };
    explicit TDefaultsWin(QWidget* parent = nullptr);

    void ShowPage(Page page);
    Page CurrentPage() const { return static_cast<Page>(pages_->currentIndex()); }

    PELVO_HOOK_SLOT(confirm, void());   // "Confirm"
    PELVO_HOOK_SLOT(saveUser, void());  // "Save settings"
    PELVO_HOOK_SLOT(loadUser, void());  // "Load settings"

    QPushButton* Button(const char* name) { return shell::NamedChild<QPushButton*>(*this, name); }

private:
    QStackedWidget* pages_;
};

}  // namespace display::ui
