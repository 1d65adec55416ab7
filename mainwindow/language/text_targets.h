#pragma once

// The texts a language file writes, reached by window and control name: the
// main window is the window "", a dialog is named by its instance ("DbObj",
// "TrackDlg"). A window or control that does not exist reads as absent and
// takes no change, so a language file applies to whatever windows are made.
// Texts are in the program's 8-bit code page.

#include <optional>
#include <string>
#include <string_view>

namespace language {

enum class TextKind : unsigned char {
    kCaption,  // caption, label or edit text, group title, tab page title
    kHint,     // tool tip
    kItem,     // item `index` of a list, combo box or radio group
    kColumn,   // title of column `index` of a grid
    kTitle,    // the window's title (control "")
    kStored,   // a text the window keeps for later use, named by `control`
    kFormat,   // display format of a date picker
};

struct TextRef {
    std::string_view window;
    std::string_view control;
    TextKind kind = TextKind::kCaption;
    int index = 0;
};

class TextTargets {
public:
    virtual ~TextTargets() = default;

    // The current text; nothing when the target does not exist.
    virtual std::optional<std::string> Get(const TextRef& ref) const = 0;
    virtual void Set(const TextRef& ref, std::string_view text) = 0;

    // Lists rebuilt by the language file.
    virtual int ItemCount(std::string_view window, std::string_view control) const = 0;
    virtual void ClearItems(std::string_view window, std::string_view control) = 0;
    virtual void AddItem(std::string_view window, std::string_view control, std::string_view text) = 0;
    // -1 when nothing is selected or the list does not exist.
    virtual int SelectedIndex(std::string_view window, std::string_view control) const = 0;
    virtual void SetSelectedIndex(std::string_view window, std::string_view control, int index) = 0;

    // A window that exists and is shown.
    virtual bool IsShown(std::string_view window) const = 0;
    virtual void SetHeight(std::string_view window, std::string_view control, int pixels) = 0;
};

}  // namespace language
