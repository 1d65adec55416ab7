#pragma once

// A small on-screen keyboard for the bridge's touch screens: digits, the
// signs positions and times are typed with, the hemisphere letters, space,
// backspace and Enter. Its keys take no focus; each press goes to the widget
// that had the focus in the window it serves.

#include <QPointer>
#include <QWidget>

namespace interaction::ui {

class OnScreenKeyboard : public QWidget {
public:
    // `served`: the window whose focused field receives the keys.
    explicit OnScreenKeyboard(QWidget* served, QWidget* parent = nullptr);

    // Shown under the served window, or hidden when shown.
    void Toggle();
    // One key by its caption ("7", "N", "Back", "Enter"), as a press would send it.
    void Press(const QString& key);

private:
    QPointer<QWidget> served_;
};

}  // namespace interaction::ui
