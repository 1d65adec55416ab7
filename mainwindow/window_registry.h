#pragma once

// The program's dialogs by name: each is made on first use by the factory
// registered for it, then shown, hidden and closed through here, so that
// "hide all" and "close all" are loops and no part keeps its own pointer
// to a window. Windows made here belong to the registry. Main thread only.

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/common/hook_slots.h"

namespace mainwindow {

class WindowKeeper;

// A shown window's frame on the screen, its title bar with it; or the
// window's own rectangle where the frame Qt has does not hold the window: Qt
// can take a window manager's frame while the manager is still making it
// (1 x 1 at the window's corner) and keep it.
QRect WindowFrame(const QWidget& window);

class WindowRegistry : public shell::HookOwner {
public:
    using Factory = std::function<std::unique_ptr<QWidget>()>;

    WindowRegistry();
    ~WindowRegistry();  // closes every window made
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // False (and nothing registered) for an empty name, a name already taken or no factory.
    bool Register(std::string name, Factory make);
    bool IsRegistered(std::string_view name) const;
    // Forgets the name, closing its window first.
    void Unregister(std::string_view name);

    // The window, made on first use; null for an unknown name or a factory that made none.
    QWidget* Get(std::string_view name);
    template <class Window>
    Window* Get(std::string_view name) {
        return dynamic_cast<Window*>(Get(name));
    }
    // The window when it was made, without making it.
    QWidget* Find(std::string_view name) const;
    template <class Window>
    Window* Find(std::string_view name) const {
        return dynamic_cast<Window*>(Find(name));
    }

    // Makes the window when needed, shows and raises it; false when there is none.
    bool Show(std::string_view name);
    // Hides a window that was made; false when there is none.
    bool Hide(std::string_view name);
    // What a window's own button does: shows it when hidden, else closes it
    // as its frame would. True when it shows afterwards.
    bool Toggle(std::string_view name);
    // Every window opened over `mainWindow` from then on stands clear of its
    // tool bars and inside the screen, and Escape closes it (WindowKeeper).
    void KeepClearOf(QWidget& mainWindow);
    void HideAll();
    // The windows made so far, in the order they were made.
    std::vector<QWidget*> MadeWindows() const;
    // Closes and destroys every window made, the last made first; each is
    // made again on its next use.
    void CloseAll();

    // The registered names, and the names asked for through Get or Show
    // that were not registered at the time and still are not (Find and Hide
    // only look, so they record nothing).
    std::vector<std::string> Names() const;
    std::vector<std::string> UnknownAsked() const;

    // Told of each window once it is made (a dialog made after the language
    // was chosen takes its texts here).
    PELVO_HOOK_SLOT(made, void(std::string_view name, QWidget& window));

private:
    struct Entry {
        Factory make;
        std::unique_ptr<QWidget> window;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> madeOrder_;
    mutable std::set<std::string, std::less<>> askedUnknown_;
    std::unique_ptr<WindowKeeper> keeper_;
};

}  // namespace mainwindow
