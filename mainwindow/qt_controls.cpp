#include "mainwindow/qt_controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QWidget>

#include "mainwindow/language/qt_code_page.h"
#include "shell/lookups/missed_lookups.h"

namespace mainwindow {

using language::FromCodePage;
using language::ToCodePage;

namespace {

// A tool bar lays its widgets out by their actions' visibility and would
// show a widget hidden by itself again: such a widget is shown and hidden
// through its action.
QAction* ToolBarAction(const QWidget* w) {
    auto* bar = qobject_cast<QToolBar*>(w->parentWidget());
    if (!bar) return nullptr;
    for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == w) return action;
    return nullptr;
}

bool IsBelow(const QObject& object, const QObject& root) {
    for (const QObject* up = object.parent(); up; up = up->parent())
        if (up == &root) return true;
    return false;
}

}  // namespace

QWidget* QtControls::Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    const QString objectName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    if (root_.objectName() == objectName) return &root_;
    if (const auto kept = found_.find(name); kept != found_.end()) {
        QWidget* w = kept->second.data();
        if (w && w->objectName() == objectName && IsBelow(*w, root_)) return w;
        found_.erase(kept);
    }
    QWidget* w = root_.findChild<QWidget*>(objectName);
    if (w) found_.emplace(std::string(name), w);
    return w;
}

bool QtControls::Has(std::string_view name) const { return Find(name) != nullptr; }

QWidget* QtControls::Found(std::string_view name) const {
    QWidget* w = Find(name);
    if (!w) shell::NoteMissedLookup(shell::LookupKind::Control, name);
    return w;
}

bool QtControls::IsChecked(std::string_view name) const {
    const auto* button = qobject_cast<QAbstractButton*>(Found(name));
    return button && button->isChecked();
}

void QtControls::SetChecked(std::string_view name, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Found(name))) button->setChecked(checked);
}

bool QtControls::IsVisible(std::string_view name) const {
    const QWidget* w = Found(name);
    if (!w) return false;
    if (const QAction* action = ToolBarAction(w)) return action->isVisible();
    return !w->isHidden();
}

void QtControls::SetVisible(std::string_view name, bool visible) {
    QWidget* w = Found(name);
    if (!w) return;
    if (QAction* action = ToolBarAction(w))
        action->setVisible(visible);
    else
        w->setVisible(visible);
}

bool QtControls::IsEnabled(std::string_view name) const {
    const QWidget* w = Found(name);
    return w && w->isEnabled();
}

void QtControls::SetEnabled(std::string_view name, bool enabled) {
    if (QWidget* w = Found(name)) w->setEnabled(enabled);
}

std::string QtControls::Text(std::string_view name) const {
    QWidget* w = Found(name);
    if (const auto* button = qobject_cast<QAbstractButton*>(w)) return ToCodePage(button->text());
    if (const auto* edit = qobject_cast<QLineEdit*>(w)) return ToCodePage(edit->text());
    if (const auto* label = qobject_cast<QLabel*>(w)) return ToCodePage(label->text());
    if (const auto* list = qobject_cast<QComboBox*>(w)) return ToCodePage(list->currentText());
    if (const auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return ToCodePage(spin->text());
    return {};
}

void QtControls::SetText(std::string_view name, std::string_view text) {
    QWidget* w = Found(name);
    const QString value = FromCodePage(text);
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(value);
    else if (auto* list = qobject_cast<QComboBox*>(w))
        list->setCurrentText(value);
}

int QtControls::Value(std::string_view name) const {
    QWidget* w = Found(name);
    if (const auto* spin = qobject_cast<QSpinBox*>(w)) return spin->value();
    if (const auto* slider = qobject_cast<QAbstractSlider*>(w)) return slider->value();
    if (const auto* list = qobject_cast<QComboBox*>(w)) return list->currentIndex();
    return 0;
}

void QtControls::SetValue(std::string_view name, int value) {
    QWidget* w = Found(name);
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(value);
    else if (auto* slider = qobject_cast<QAbstractSlider*>(w))
        slider->setValue(value);
    else if (auto* list = qobject_cast<QComboBox*>(w))
        list->setCurrentIndex(value);
}

}  // namespace mainwindow
