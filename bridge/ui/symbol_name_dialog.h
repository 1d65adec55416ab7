#pragma once

// The name of a symbol just placed on the chart (an EP mark): a small
// dialog beside the chart that does not hold the program; OK names it.

#include <QDialog>

#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

class QLineEdit;

namespace bridge::ui {

class SymbolNameDialog : public QDialog, public shell::HookOwner {
    Q_OBJECT
public:
    static constexpr int kMaxName = 29;  // what the user-object store keeps

    explicit SymbolNameDialog(QWidget* parent = nullptr);
    // Opens it for the symbol; OK hands the typed name over (8-bit text).
    void Ask(int32_t id, const std::string& name);
    PELVO_HOOK_SLOT(named, void(int32_t id, const std::string& name));
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
    int32_t id_ = 0;
};

}  // namespace bridge::ui
