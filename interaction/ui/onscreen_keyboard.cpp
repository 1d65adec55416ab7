#include "interaction/ui/onscreen_keyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace interaction::ui {

namespace {

constexpr const char* kKeys[4][6] = {
    {"7", "8", "9", "N", "S", "Back"},
    {"4", "5", "6", "E", "W", "Del"},
    {"1", "2", "3", ":", "/", "Space"},
    {"0", ".", "-", "\u00B0", "'", "Enter"},
};

}  // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget* served, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus), served_(served) {
    setObjectName("OnScreenKeyboard");
    setWindowTitle("Keyboard");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 6; ++c) {
            const QString caption = QString::fromUtf8(kKeys[r][c]);
            auto* key = new QToolButton(this);
            key->setText(caption);
            key->setObjectName("key" + caption);
            key->setFocusPolicy(Qt::NoFocus);
            key->setMinimumSize(40, 36);
            connect(key, &QToolButton::clicked, this, [this, caption] { Press(caption); });
            grid->addWidget(key, r, c);
        }
    }
}

void OnScreenKeyboard::Toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    if (served_) move(served_->mapToGlobal(QPoint(0, served_->height())));
    show();
}

void OnScreenKeyboard::Press(const QString& key) {
    if (!served_) return;
    QWidget* target = served_->focusWidget();
    if (!target) return;
    int code = 0;
    QString text;
    if (key == "Back") code = Qt::Key_Backspace;
    else if (key == "Del") code = Qt::Key_Delete;
    else if (key == "Enter") code = Qt::Key_Return;
    else if (key == "Space") code = Qt::Key_Space, text = " ";
    else {
        text = key;
        code = key.size() == 1 && key[0].isLetterOrNumber() ? static_cast<int>(key[0].toUpper().unicode())
                                                            : static_cast<int>(Qt::Key_unknown);
    }
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace interaction::ui
