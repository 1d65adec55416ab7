#include "mainwindow/window_registry.h"

#include "shell/lookups/missed_lookups.h"

#include <algorithm>

#include "mainwindow/window_keeper.h"

namespace mainwindow {

QRect WindowFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return frame.contains(window.geometry()) ? frame : window.geometry();
}

WindowRegistry::WindowRegistry() = default;

WindowRegistry::~WindowRegistry() {
    keeper_.reset();
    CloseAll();
}

void WindowRegistry::KeepClearOf(QWidget& mainWindow) { keeper_ = std::make_unique<WindowKeeper>(mainWindow); }

bool WindowRegistry::Register(std::string name, Factory make) {
    if (name.empty() || !make) return false;
    return entries_.emplace(std::move(name), Entry{std::move(make), nullptr}).second;
}

bool WindowRegistry::IsRegistered(std::string_view name) const { return entries_.find(name) != entries_.end(); }

void WindowRegistry::Unregister(std::string_view name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return;
    if (it->second.window) it->second.window->close();
    madeOrder_.erase(std::remove(madeOrder_.begin(), madeOrder_.end(), name), madeOrder_.end());
    entries_.erase(it);
}

QWidget* WindowRegistry::Get(std::string_view name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        askedUnknown_.emplace(name);
        shell::NoteMissedLookup(shell::LookupKind::Window, name);
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.window) {
        entry.window = entry.make();
        if (entry.window) {
            madeOrder_.push_back(it->first);
            if (made) made(it->first, *entry.window);
        }
    }
    return entry.window.get();
}

QWidget* WindowRegistry::Find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.window.get();
}

bool WindowRegistry::Show(std::string_view name) {
    QWidget* window = Get(name);
    if (!window) return false;
    window->show();
    window->raise();
    return true;
}

bool WindowRegistry::Hide(std::string_view name) {
    QWidget* window = Find(name);
    if (!window) return false;
    window->hide();
    return true;
}

bool WindowRegistry::Toggle(std::string_view name) {
    QWidget* shown = Find(name);
    if (shown && shown->isVisible()) {
        shown->close();
        return shown->isVisible();
    }
    return Show(name);
}

void WindowRegistry::HideAll() {
    for (auto& [name, entry] : entries_)
        if (entry.window) entry.window->hide();
}

void WindowRegistry::CloseAll() {
    // Later windows may use earlier ones (a results window its list): they go first.
    while (!madeOrder_.empty()) {
        const auto it = entries_.find(madeOrder_.back());
        madeOrder_.pop_back();
        if (it == entries_.end() || !it->second.window) continue;
        it->second.window->close();
        it->second.window.reset();
    }
}

std::vector<QWidget*> WindowRegistry::MadeWindows() const {
    std::vector<QWidget*> made;
    for (const std::string& name : madeOrder_)
        if (QWidget* window = Find(name)) made.push_back(window);
    return made;
}

std::vector<std::string> WindowRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

std::vector<std::string> WindowRegistry::UnknownAsked() const {
    std::vector<std::string> unknown;
    for (const std::string& name : askedUnknown_)
        if (!IsRegistered(name)) unknown.push_back(name);
    return unknown;
}

}  // namespace mainwindow
