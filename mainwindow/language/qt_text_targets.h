#pragma once

// Language texts over real widgets. A window is found by its object name:
// "" is the main window, any other name a window below it or a top-level
// window of the application with that object name; a control is a widget
// of that object name inside its window. Texts a window keeps for later
// (TextKind::kStored) are dynamic properties of the window, read with
// StoredText.

#include <QString>
#include <functional>

#include "mainwindow/language/text_targets.h"

class QWidget;

namespace language {

class QtTextTargets : public TextTargets {
public:
    // Finds a dialog by its instance name; the default looks for the object name.
    using WindowFinder = std::function<QWidget*(std::string_view name)>;

    explicit QtTextTargets(QWidget& mainWindow, WindowFinder findWindow = {})
        : main_(mainWindow), findWindow_(std::move(findWindow)) {}

    std::optional<std::string> Get(const TextRef& ref) const override;
    void Set(const TextRef& ref, std::string_view text) override;
    int ItemCount(std::string_view window, std::string_view control) const override;
    void ClearItems(std::string_view window, std::string_view control) override;
    void AddItem(std::string_view window, std::string_view control, std::string_view text) override;
    int SelectedIndex(std::string_view window, std::string_view control) const override;
    void SetSelectedIndex(std::string_view window, std::string_view control, int index) override;
    bool IsShown(std::string_view window) const override;
    void SetHeight(std::string_view window, std::string_view control, int pixels) override;

    QWidget* Window(std::string_view name) const;
    QWidget* Control(std::string_view window, std::string_view control) const;

private:
    QWidget& main_;
    WindowFinder findWindow_;
};

// A text the language file left with a window for later; `fallback` while it has none.
QString StoredText(const QWidget& window, const char* name, const QString& fallback = {});

}  // namespace language
