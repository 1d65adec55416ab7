#include "mainwindow/main_window_indication.h"

#include <QLabel>
#include <QWidget>

#include "mainwindow/controls.h"
#include "shell/lookups/named_child.h"

namespace mainwindow {

namespace {

QColor FromColorRef(uint32_t ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }

}  // namespace

void MainWindowIndication::SetScheme(int scheme) {
    colours_ = MakeWindowColours(scheme);
    Paint();
}

void MainWindowIndication::SetNotice(const std::string& text, int32_t fontSize) {
    controls_.SetText("Notice", text);
    if (auto* notice = shell::NamedChild<QLabel*>(window_, "Notice"); notice && fontSize > 0) {
        QFont font = notice->font();
        font.setPointSize(fontSize);
        notice->setFont(font);
    }
}

void MainWindowIndication::SetNoticeColours(cycles::NoticeColours colours) {
    current_ = colours;
    Paint();
}

void MainWindowIndication::Paint() {
    auto* notice = shell::NamedChild<QLabel*>(window_, "Notice");
    if (!notice) return;
    using cycles::NoticeColours;
    ColourPair pair{colours_.windowText, colours_.buttonFace};
    switch (current_) {
        case NoticeColours::AlarmA: pair = colours_.alarmA; break;
        case NoticeColours::AlarmB: pair = colours_.alarmB; break;
        case NoticeColours::Ui0: pair = colours_.ui[0]; break;
        case NoticeColours::Ui1: pair = colours_.ui[1]; break;
        case NoticeColours::Ui2: pair = colours_.ui[2]; break;
        case NoticeColours::Ui3: pair = colours_.ui[3]; break;
        case NoticeColours::Ui4: pair = colours_.ui[4]; break;
        case NoticeColours::System: break;
    }
    QPalette palette = notice->palette();
    palette.setColor(QPalette::Window, FromColorRef(pair.background));
    palette.setColor(QPalette::WindowText, FromColorRef(pair.text));
    notice->setPalette(palette);
}

void MainWindowIndication::SetCounts(int32_t alarms, int32_t warnings, int32_t cautions) {
    controls_.SetText("txAlarms", std::to_string(alarms));
    controls_.SetText("txCautions", std::to_string(warnings));
    controls_.SetText("txMessages", std::to_string(cautions));
    controls_.SetEnabled("btnAlert", alarms > 0 || warnings > 0 || cautions > 0);
}

void MainWindowIndication::ShowMainPanel() { controls_.SetVisible("MainPanel", true); }

}  // namespace mainwindow
