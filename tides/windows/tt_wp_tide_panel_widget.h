#pragma once

// The main window's waypoint tide-window panel: a caption ("WP n Tide
// window", a click opens the window's station in the tide window) over
// three boxes, the safe window's start, the ETA at the waypoint and the
// window's end, each with its date, time and the speed needed. The values
// come from ComputeWpTidePanel; this class only shows them.

#include <QFrame>
#include <functional>

#include "tides/tt_wp_tide_panel.h"
#include "shell/common/hook_slots.h"

class QLabel;

namespace tides {

class TTWpTidePanelWidget : public QFrame, public shell::HookOwner {
public:
    explicit TTWpTidePanelWidget(QWidget* parent = nullptr);

    // Texts, box order and the ETA box's colours (text, background as
    // 0x00BBGGRR; ignored for the window's own colours).
    void Show(const TTWpTidePanel& panel, uint32_t etaText, uint32_t etaBackground);

    PELVO_HOOK_SLOT(captionClicked, void());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* caption_ = nullptr;
    QFrame* boxes_[3] = {};  // start, ETA, end
    QLabel* start_[3] = {};  // date, time, speed
    QLabel* eta_[3] = {};    // caption, date, time
    QLabel* end_[3] = {};
};

}  // namespace tides
