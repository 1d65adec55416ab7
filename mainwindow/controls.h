#pragma once

// The main window's controls as its command handlers reach them: by the
// control's name. A name the window does not have reads as unchecked,
// hidden, disabled, empty and 0, and takes no change, so a handler never
// needs the widgets themselves and a test drives it with a fake.

#include <string>
#include <string_view>

namespace mainwindow {

class Controls {
public:
    virtual ~Controls() = default;

    virtual bool Has(std::string_view name) const = 0;
    // Check boxes and toggle buttons.
    virtual bool IsChecked(std::string_view name) const = 0;
    virtual void SetChecked(std::string_view name, bool checked) = 0;
    virtual bool IsVisible(std::string_view name) const = 0;
    virtual void SetVisible(std::string_view name, bool visible) = 0;
    virtual bool IsEnabled(std::string_view name) const = 0;
    virtual void SetEnabled(std::string_view name, bool enabled) = 0;
    // Caption or edit text, in the program's 8-bit code page.
    virtual std::string Text(std::string_view name) const = 0;
    virtual void SetText(std::string_view name, std::string_view text) = 0;
    // Spin box or slider position, list index.
    virtual int Value(std::string_view name) const = 0;
    virtual void SetValue(std::string_view name, int value) = 0;
};

}  // namespace mainwindow
