#pragma once

// Controls over real widgets: a name is a widget's object name below the
// root widget. Buttons and check boxes have their check state and caption,
// edits and labels their text, spin boxes and sliders their value, lists
// their index and current text. A widget found once is kept (the cycles
// ask for the same few names many times a second) while it lives, keeps
// its name and stays below the root. Only Has may ask for a name that is
// not there: any other use of a missing name is logged and counted
// (missed_lookups.h).

#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>
#include <unordered_map>

#include "mainwindow/controls.h"

namespace mainwindow {

class QtControls : public Controls {
public:
    explicit QtControls(QWidget& root) : root_(root) {}

    bool Has(std::string_view name) const override;
    bool IsChecked(std::string_view name) const override;
    void SetChecked(std::string_view name, bool checked) override;
    bool IsVisible(std::string_view name) const override;
    void SetVisible(std::string_view name, bool visible) override;
    bool IsEnabled(std::string_view name) const override;
    void SetEnabled(std::string_view name, bool enabled) override;
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    int Value(std::string_view name) const override;
    void SetValue(std::string_view name, int value) override;

private:
    QWidget* Find(std::string_view name) const;
    // Find for a use: a name that is not there is a missed look-up.
    QWidget* Found(std::string_view name) const;

    QWidget& root_;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    mutable std::unordered_map<std::string, QPointer<QWidget>, NameHash, std::equal_to<>> found_;
};

}  // namespace mainwindow
