#pragma once

// The window look's frame on a dialog: while the look is on, the dialog
// drops the system frame and draws its own (raised edges, caption bar,
// icon and the close, maximise and minimise buttons); a press on the
// caption moves the window, the buttons act on release. With the look off
// nothing changes. `WatchDialogs` gives every dialog of the application
// the frame as it is first shown.

#include <QObject>

#include "bridge/frame_look.h"

class QWidget;

namespace bridge::ui {

class DialogFrame : public QObject {
public:
    // Gives the dialog the frame; false while the look is off, for a widget
    // that is not a window, or when it has the frame already.
    static bool Attach(QWidget* dialog);
    // The frame of a dialog, null when it has none.
    static DialogFrame* Of(QWidget* dialog);
    const FrameLook& look() const { return look_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DialogFrame(QWidget* dialog);
    QWidget* dialog_;
    FrameLook look_;
};

// Every dialog (a window deriving from QDialog) gets the frame before it is
// first shown, while the look is on. The watcher belongs to `owner`.
void WatchDialogs(QObject* owner);

}  // namespace bridge::ui
