#pragma once

// The navigation position offset panel ("Pos." "offs."): the latitude and
// longitude offsets as "0.000' N" and "0.000' E" in minutes, each typed or
// stepped by 0.001 minute. While the panel shows, the own ship's position
// from the sensors is moved by the offset; hidden, it is not.

#include <QFrame>

#include <functional>

#include "mainwindow/commands/side_panels.h"
#include "shell/common/hook_slots.h"

class QLineEdit;

namespace mainwindow {

class PositionOffsetPanel : public QFrame, public shell::HookOwner {
public:
    explicit PositionOffsetPanel(QWidget* parent = nullptr);

    const sidepanels::PositionOffset& Offset() const { return offset_; }
    void SetOffset(const sidepanels::PositionOffset& offset);
    // One up-down step (latitude or longitude), as the arrows do.
    void Step(bool latitude, bool up);

    // The offset changed (typed or stepped).
    PELVO_HOOK_SLOT(changed, void(const sidepanels::PositionOffset&));
    // The panel was shown or hidden.
    PELVO_HOOK_SLOT(shownChanged, void(bool shown));

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Edited(QLineEdit* edit);
    void ShowTexts();

    sidepanels::PositionOffset offset_;
    QLineEdit* north_ = nullptr;
    QLineEdit* east_ = nullptr;
};

}  // namespace mainwindow
