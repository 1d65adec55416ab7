// Caps Lock as the program's entry fields follow it: letters typed into a
// line edit, a text edit and a grid's editor change case while it is on
// (Shift gives the small letter), digits and signs stay, and the widgets
// that read keys rather than text get the key as it came.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/keyboard/caps_lock.h"

namespace keyboard {
namespace {

void Type(QWidget& w, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (const QChar c : text) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
        QApplication::sendEvent(&w, &release);
    }
}

struct Locked {
    Locked() { SetCapsLock(true); }
    ~Locked() { SetCapsLock(false); }
};

TEST(CapsLock, TextOfAKey) {
    struct Case {
        const char* typed;
        bool on;
        const char* expected;
    } cases[] = {{"a", true, "A"},
                 {"A", true, "a"},
                 {"7", true, "7"},
                 {"-", true, "-"},
                 {"\xC3\xA6", true, "\xC3\x86"},  // the Norwegian letters too
                 {"a", false, "a"},
                 {"", true, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(WithCapsLock(QString::fromUtf8(c.typed), c.on), QString::fromUtf8(c.expected)) << c.typed;
}

TEST(CapsLock, EntryFieldsFollowTheLockAndTheToggle) {
    HonourCapsLock();
    HonourCapsLock();  // a second call adds no second filter (letters would change back)
    QLineEdit name;
    QPlainTextEdit info;
    Type(name, "ab1");
    EXPECT_EQ(name.text(), "ab1");
    ToggleCapsLock();
    EXPECT_TRUE(CapsLockOn());
    Type(name, "cd2");
    Type(info, "x y");
    Type(name, "E", Qt::ShiftModifier);
    EXPECT_EQ(name.text(), "ab1CD2e");
    EXPECT_EQ(info.toPlainText(), "X Y");
    ToggleCapsLock();
    Type(name, "f");
    EXPECT_EQ(name.text(), "ab1CD2ef");
}

TEST(CapsLock, KeysOfOtherWidgetsPassAsTheyCame) {
    HonourCapsLock();
    const Locked locked;
    // A widget that reads keys sees the typed text unchanged.
    struct Reader : QPushButton {
        QString seen;
        void keyPressEvent(QKeyEvent* e) override { seen += e->text(); }
    } reader;
    Type(reader, "w");
    EXPECT_EQ(reader.seen, "w");
}

}  // namespace
}  // namespace keyboard
