#pragma once

// "Screenshots": take a screenshot, list the last 100, show one, export the
// selected ones. The capture and the dialogs come through the hooks so that
// tests drive the window without a screen.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bridge/screenshot_list.h"
#include "shell/common/hook_slots.h"

class QListWidget;
class QPushButton;

namespace bridge::ui {

class ScreenshotWindow : public QDialog, public shell::HookOwner {
    Q_OBJECT
public:
    ScreenshotWindow(std::filesystem::path folder, QWidget* parent = nullptr);

    PELVO_HOOK_SLOT(takeScreenshot, bool());  // writes one JPEG into the folder
    PELVO_HOOK_SLOT(askTarget, std::string(const std::string& suggested));  // empty: cancelled
    PELVO_HOOK_SLOT(message, void(const std::string& caption, const std::string& text));
    PELVO_HOOK_SLOT(showPicture, void(const std::string& file));
    // The picture window shows: a newly selected screenshot goes to it.
    PELVO_HOOK_SLOT(pictureShown, bool());

    void RefreshList();
    void Relayout();
    void ToggleList();
    void TakeOrExport();
    QListWidget* List() const { return list_; }
    const std::vector<ScreenshotEntry>& Entries() const { return entries_; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void Selection();
    std::filesystem::path folder_;
    std::vector<ScreenshotEntry> entries_;
    bool listShown_ = false;
    QListWidget* list_;
    QWidget* panel_;
    QPushButton *listButton_, *showButton_, *shotButton_, *closeButton_;
};

}  // namespace bridge::ui
