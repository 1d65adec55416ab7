#pragma once

// The notice bar over the chart: one or two lines, up to two buttons and a
// countdown that closes it by itself. What a button does depends on what
// the notice is about: a route offered by the weather-routing service is
// taken by button 1, new charts are loaded by it; a countdown notice takes
// button 1 when it runs out, a new-charts notice answers "Later". Plain
// state and geometry; the window shows what `Look` says.

#include <string>

namespace mainwindow::messagepanel {

enum Kind : int { kPlain = 0, kCountdown = 1, kOfferedRoute = 2, kNewCharts = 3 };

// Colours: 0 the window's own, 1 and 2 the two notice colour pairs.
enum Style : int { kNormalStyle = 0, kNoticeStyle = 1, kUrgentStyle = 2 };

struct Look {
    bool shown = false;
    std::string line1, line2, button1, button2;
    bool line2Shown = false, button1Shown = false, button2Shown = false;
    bool centred = false;
    int style = kNormalStyle;
    int height = 41;
    int line1Top = 9, line2Top = 46, button1Top = 8, button2Top = 56;
    int buttonLeft = 400, buttonWidth = 91;
    int left = 0;
};

struct Notice {
    std::string line1, line2;
    Kind kind = kPlain;
    int countdown = -1;  // seconds; -1 none
    bool centred = false;
    int style = kNormalStyle;  // -1 keeps the current one
    std::string button2, button1;
};

// What a button press or a countdown asks of the program.
enum class Action { kNone, kTakeOfferedRoute, kLoadNewCharts };

class MessagePanel {
public:
    // A new notice replaces the shown one; a countdown notice that arrives
    // while a countdown runs keeps it. Centred over the chart area: the
    // right-hand panel's left edge, less the side tool bar when it shows.
    void Show(const Notice& notice, int mainPanelLeft, int sideToolbarWidth, int panelWidth);
    void SetStyle(int style);
    void Hide();
    Action Button1();
    Action Button2();
    // One second of the countdown (the caption is the language's countdown
    // word); at its end the notice goes without asking anything more.
    void Second(const std::string& countdownCaption);

    const Look& look() const { return look_; }
    int countdown() const { return countdown_; }
    Kind kind() const { return kind_; }

private:
    Kind kind_ = kPlain;
    int style_ = kNormalStyle;
    int countdown_ = -1;
    std::string button1Caption_;
    Look look_;
};

}  // namespace mainwindow::messagepanel
