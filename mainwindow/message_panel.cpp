#include "mainwindow/message_panel.h"

#include <algorithm>
#include <cstdio>

namespace mainwindow::messagepanel {

namespace {

std::string WithSeconds(const std::string& caption, int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, " (%d)", seconds);
    return caption + text;
}

}  // namespace

void MessagePanel::SetStyle(int style) {
    if (style != -1) style_ = std::clamp(style, 0, 2);
    look_.style = style_;
}

void MessagePanel::Show(const Notice& n, int mainPanelLeft, int sideToolbarWidth, int panelWidth) {
    kind_ = n.kind;
    button1Caption_ = n.button1;
    if (n.kind == kCountdown) {
        if (countdown_ < 0) {
            SetStyle(n.style);
            countdown_ = n.countdown;
            look_.button1 = n.button1;
        } else if (countdown_ >= 60) {
            look_.button1 = n.button1;
        } else {
            look_.button1 = WithSeconds(n.button1, countdown_);
        }
        look_.buttonWidth = 123;
        look_.buttonLeft = 368;
    } else {
        SetStyle(n.style);
        countdown_ = n.countdown;
        look_.buttonWidth = 91;
        look_.buttonLeft = 400;
        look_.button1 = n.button1;
    }
    look_.line1 = n.line1;
    look_.line2 = n.line2;
    look_.button2 = n.button2;
    look_.button1Shown = !n.button1.empty();
    look_.button2Shown = !n.button2.empty();
    look_.line2Shown = !n.line2.empty();
    look_.centred = n.centred;
    if (look_.line2Shown || look_.button2Shown) {
        look_.height = 73;
        look_.line1Top = 12, look_.line2Top = 38, look_.button1Top = 8, look_.button2Top = 40;
    } else {
        look_.height = 41;
        look_.line1Top = 9, look_.line2Top = 46, look_.button1Top = 8, look_.button2Top = 56;
    }
    look_.left = (mainPanelLeft - sideToolbarWidth) / 2 - panelWidth / 2;
    look_.shown = true;
}

void MessagePanel::Hide() {
    countdown_ = -1;
    look_.shown = false;
}

Action MessagePanel::Button1() {
    Hide();
    if (kind_ == kOfferedRoute) return Action::kTakeOfferedRoute;
    if (kind_ == kNewCharts) return Action::kLoadNewCharts;
    return Action::kNone;
}

Action MessagePanel::Button2() {
    Hide();
    return Action::kNone;
}

void MessagePanel::Second(const std::string& countdownCaption) {
    if (countdown_ <= 0) return;
    --countdown_;
    if (kind_ == kCountdown && countdown_ <= 60) {
        if (countdown_ == 60) SetStyle(kNoticeStyle);
        if (countdown_ == 10) SetStyle(kUrgentStyle);
        look_.button1 = WithSeconds(countdownCaption, countdown_);
    }
    if (countdown_ > 0) return;
    // Run out: the notice goes. A countdown notice then counts as taken by
    // its first button and a new-charts notice as answered "Later", neither
    // of which asks more of the program; an offered route is not taken.
    Hide();
}

}  // namespace mainwindow::messagepanel
