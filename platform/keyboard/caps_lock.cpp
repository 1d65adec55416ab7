#include "platform/keyboard/caps_lock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace keyboard {

namespace {

bool capsLock = false;

// Turns each key typed into an entry field into the same key with the
// locked text. The changed key is sent on to the field itself; the filter
// lets it pass on its way there.
class CapsLockFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (forwarding_ || !capsLock) return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* field = qobject_cast<QWidget*>(watched);
        // Only the widgets that take typed text; the chart and the buttons
        // read keys, not letters.
        if (!field || !field->testAttribute(Qt::WA_InputMethodEnabled)) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = WithCapsLock(key->text(), true);
        if (text == key->text()) return false;
        QKeyEvent locked(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                         key->nativeModifiers(), text, key->isAutoRepeat(), static_cast<quint16>(key->count()));
        forwarding_ = true;
        QApplication::sendEvent(field, &locked);
        forwarding_ = false;
        event->setAccepted(locked.isAccepted());
        return true;
    }

private:
    bool forwarding_ = false;
};

QPointer<CapsLockFilter> installed;

}  // namespace

bool CapsLockOn() { return capsLock; }
void SetCapsLock(bool on) { capsLock = on; }
void ToggleCapsLock() { capsLock = !capsLock; }

QString WithCapsLock(const QString& typed, bool on) {
    if (!on) return typed;
    QString out = typed;
    for (QChar& c : out) {
        if (c.isUpper()) {
            c = c.toLower();
        } else if (c.isLower()) {
            c = c.toUpper();
        }
    }
    return out;
}

void HonourCapsLock() {
    if (installed || !qApp) return;
    installed = new CapsLockFilter(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace keyboard
