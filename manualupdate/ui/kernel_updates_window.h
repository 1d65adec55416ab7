#pragma once

// The chart kernel's updates window: the database to update, the base cell
// whose update files are applied, and the import log of the last run. Made
// once and kept; hiding it reloads an S-57 database it worked on. It drives
// nothing by simulated input.

#include <QDialog>
#include <QWidget>
#include <functional>

#include "manualupdate/kernel_updates.h"
#include "shell/common/hook_slots.h"

class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QListWidget;

namespace manualupdate::ui {

#define PELVO_KERNEL_UPDATES_HOOKS(HOOK)                                                   \
    HOOK(databaseNames, std::vector<std::string>())                                        \
    HOOK(openDatabase, chartkernel::ComPtr<chartkernel::IGeoDatabase>(const std::string&)) \
    HOOK(reloadDatabase, void(const std::string&))                                         \
    /* After the updated database was reloaded: tells the mariner so. */                   \
    HOOK(reloaded, void())                                                                 \
    /* The remark on a result ("No Remark" when empty); a message box */                   \
    /* "ZIvi Update" when unset. */                                                        \
    HOOK(showRemark, void(const std::string&))                                             \
    /* Moves the main chart to an object the updates changed and highlights */             \
    /* it (its identifier as text); false when the chart has no such object. */            \
    HOOK(goToFrame, bool(const std::string&))

struct KernelUpdatesHooks {
    PELVO_HOOK_MEMBERS(PELVO_KERNEL_UPDATES_HOOKS)
    std::string orderAddress;  // "UpdatesEMAIL"
};

// The updates' question: Continue (0, the default), Skip (1, also Escape)
// or Stop (2).
class TUpdateMsgDlg : public QDialog {
public:
    explicit TUpdateMsgDlg(QWidget* parent = nullptr);
    int32_t Ask(const QString& text);

    QLabel* txInfo = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};

class KernelUpdatesWindow : public QWidget, public shell::HookOwner {
public:
    explicit KernelUpdatesWindow(KernelUpdatesHooks hooks, QWidget* parent = nullptr);

    // Applies the update files beside the base cell to the chosen database.
    KernelUpdateResult Apply(const std::string& baseCellPath);

    QComboBox* Databases() const { return databases_; }
    QLineEdit* CellPath() const { return path_; }
    QPlainTextEdit* Log() const { return log_; }
    TUpdateMsgDlg* Question() const { return question_; }
    // The objects the last updates changed, one row each; a double click
    // on one goes to it on the chart.
    QListWidget* Changed() const { return changed_; }
    bool GoToChanged(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KernelUpdatesHooks hooks_;
    QComboBox* databases_;
    QLineEdit* path_;
    QPlainTextEdit* log_;
    QListWidget* changed_;
    std::vector<std::string> changedIds_;
    TUpdateMsgDlg* question_;
    std::string workedOn_;
};

}  // namespace manualupdate::ui
