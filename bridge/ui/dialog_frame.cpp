#include "bridge/ui/dialog_frame.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "bridge/ui/frame_painter.h"

namespace bridge::ui {
namespace {

constexpr const char* kFrameProperty = "pelvoDialogFrame";

BorderStyle StyleOf(const QWidget* w) {
    const bool tool = (w->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
    const bool sizeable = w->minimumSize() != w->maximumSize();
    if (tool) return sizeable ? BorderStyle::kSizeToolWin : BorderStyle::kToolWindow;
    return sizeable ? BorderStyle::kSizeable : BorderStyle::kSingle;
}

// Applies the look to dialogs before their first showing.
class DialogWatcher : public QObject {
public:
    explicit DialogWatcher(QObject* owner) : QObject(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) DialogFrame::Attach(dialog);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

DialogFrame::DialogFrame(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
    BorderIcons icons;
    const Qt::WindowFlags flags = dialog->windowFlags();
    icons.minimise = flags.testFlag(Qt::WindowMinimizeButtonHint);
    icons.maximise = flags.testFlag(Qt::WindowMaximizeButtonHint);
    look_.Attach(StyleOf(dialog), icons);
}

bool DialogFrame::Attach(QWidget* dialog) {
    if (!FrameLook::Enabled() || !dialog || !dialog->isWindow() || dialog->property(kFrameProperty).toBool())
        return false;
    auto* frame = new DialogFrame(dialog);
    dialog->setProperty(kFrameProperty, true);
    const bool wasVisible = dialog->isVisible();
    dialog->setWindowFlag(Qt::FramelessWindowHint, true);
    const FrameLook& l = frame->look_;
    const QMargins m(l.borderWidth, l.borderHeight + l.captionHeight, l.borderWidth, l.borderHeight);
    dialog->setContentsMargins(dialog->contentsMargins() + m);
    dialog->setMouseTracking(true);
    dialog->installEventFilter(frame);
    if (wasVisible) dialog->show();  // new window flags hide a shown window
    return true;
}

DialogFrame* DialogFrame::Of(QWidget* dialog) {
    if (!dialog) return nullptr;
    for (QObject* child : dialog->children())
        if (auto* frame = dynamic_cast<DialogFrame*>(child)) return frame;
    return nullptr;
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != dialog_ || !FrameLook::Enabled()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        // The dialog paints its face first; the frame goes round it.
        watched->event(event);
        QPainter p(dialog_);
        PaintFrame(p, look_, dialog_->size(), dialog_->windowTitle(), dialog_->isMaximized(), dialog_->isMinimized(),
                   dialog_->windowIcon());
        return true;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        look_.active = event->type() == QEvent::WindowActivate;
        dialog_->update();
        break;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        const QPoint at = e->position().toPoint();
        const int hit = look_.HitTest(at.x(), at.y());
        if (look_.Press(hit)) {
            dialog_->update();
            return true;
        }
        if (hit == kHitCaption || hit == kHitSysMenu) {
            // The window system moves it, as it would by its own caption.
            if (QWindow* w = dialog_->windowHandle()) w->startSystemMove();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!look_.AnyPressed()) break;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (look_.Move(look_.HitTest(at.x(), at.y()))) dialog_->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!look_.AnyPressed()) break;
        const FrameAction action = look_.Release();
        dialog_->update();
        switch (action) {
        case FrameAction::kClose: dialog_->close(); break;
        case FrameAction::kMaximiseOrRestore:
            if (dialog_->isMaximized())
                dialog_->showNormal();
            else
                dialog_->showMaximized();
            break;
        case FrameAction::kMinimise: dialog_->showMinimized(); break;
        case FrameAction::kNone: break;
        }
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void WatchDialogs(QObject* owner) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new DialogWatcher(owner));
}

}  // namespace bridge::ui
