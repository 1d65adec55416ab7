// The recording and video links: the picture-in-picture video, the voyage data recorder and the screenshots.
#include "programs/pelvo3/bridge/program_bridge.h"

#include "shell/text/screenshot.h"

#include <QDateTime>
#include <QProcess>
#include <QTime>

#include <syslog.h>

#include "alerts/alarm_manager.h"
#include "bridge/companion_start.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "chart/view/map_view.h"

namespace pelvo3 {

void ProgramBridge::StartPip() {
    // The program file is "OrdPIP" in the program folder; nothing when it is
    // missing or runs already. Failures are logged, never shown.
    const auto started = bridge::StartCompanion(folder_ / "OrdPIP", "/proc", [](const std::filesystem::path& p) {
        return QProcess::startDetached(QString::fromStdString(p.string()), {},
                                       QString::fromStdString(p.parent_path().string()));
    });
    if (started == bridge::CompanionStart::kFailed)
        syslog(LOG_WARNING, "pelvo3: the picture-in-picture program could not be started");
}

void ProgramBridge::PostPipChartArea(bool always) {
    if (!window_ || !pip_.IsConnected()) return;
    const QRect area = ChartAreaOnScreen();
    if (!always && area == pipChartArea_) return;
    pipChartArea_ = area;
    // Right and bottom exclusive, as a window rectangle has them.
    pip_.PostChartArea(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

bool ProgramBridge::AlarmWaiting() const {
    if (!context_.alerts || !context_.alerts->manager()) return false;
    alerts::AlarmManager::DisplayedAlert shown;
    return context_.alerts->manager()->GetDisplayedAlert(&shown) && shown.unacknowledgedAlarm;
}

void ProgramBridge::StartVdr() {
    // The screen sender listens in the program's Temp folder; this side
    // sends from a socket of its own there. Reports are posted, never waited on.
    vdrSender_ = (folder_ / "Temp" / "screensender.sock").string();
    if (!vdrSocket_.Bind((folder_ / "Temp" / "pelvo3.vdr").string())) return;
    vdr_.findSender = [this] {
        std::error_code ec;
        return std::filesystem::is_socket(vdrSender_, ec);
    };
    vdr_.post = [this](const std::vector<uint8_t>& block) {
        return vdrSocket_.SendDataTo(vdrSender_, bridge::kVdrCopyDataTag, block.data(), block.size());
    };
    vdr_.cellsInUse = [this] {
        std::vector<bridge::ChartInUse> cells;
        if (const ChartsInUse* charts = context_.services.chartsInUse)
            for (const chart::view::TMapLegendData& row : charts->LegendRows())
                cells.push_back({row.cellName, row.edition, row.issueDate, row.updateNumber, row.updateIssueDate});
        return cells;
    };
    vdr_.operatorIdleSeconds = [this] { return OperatorIdleSeconds(); };
    vdr_.utc = [this] {
        // The position sensor's date and time while it gives a whole date, else the computer's.
        const sensors::SensorUtcTime& z = context_.records.ownShip.utcTime;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        bridge::VdrClock c;
        if (z.year != 0 && z.month != 0 && z.day != 0)
            c = {z.year, z.month, z.day, z.hours, z.minutes, z.seconds, 0};
        else
            c = {now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                 now.time().second(), 0};
        c.milliseconds = now.time().msec();
        return c;
    };
    vdr_.FindSender();
}

void ProgramBridge::VdrTick100ms() {
    PumpVdr();
    const ChartsInUse* charts = context_.services.chartsInUse;
    if (!vdr_.senderKnown || !charts) return;
    // A report each time the cells in use change.
    std::string cells;
    for (const chart::view::TMapLegendData& row : charts->LegendRows())
        cells += row.cellName + '/' + std::to_string(row.edition) + '/' + std::to_string(row.updateNumber) + ';';
    if (cells == cellsInUse_) return;
    cellsInUse_ = std::move(cells);
    vdr_.SendChartsInUse();
}

void ProgramBridge::PumpVdr() {
    // The screen sender tells whether it can take the screen: 2052 lost, 2051 back.
    ipc::WindowMessage m;
    for (int i = 0; i < 64 && vdrSocket_.IsOpen() && vdrSocket_.Receive(&m); ++i) {
        alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
        if (!manager) continue;
        if (m.message == kVdrContactLostMessage)
            manager->RaiseAlert(kVdrContactAlertKey, kVdrContactAlert);
        else if (m.message == kVdrContactBackMessage)
            manager->ClearAlert(kVdrContactAlertKey, kVdrContactAlert);
    }
}

void ProgramBridge::VdrTick1s() {
    const int minute = QTime::currentTime().minute();
    if (minute != vdrMinute_) {
        // A screen sender started later is found within a minute.
        if (vdrMinute_ >= 0) vdr_.FindSender();
        vdrMinute_ = minute;
    }
    // The activity byte's changes go out at once: activity after a pause,
    // and the pause reaching beyond 30 seconds.
    const int idle = OperatorIdleSeconds();
    const bool restarted = idle >= 0 && (previousIdle_ < 0 || idle < previousIdle_);
    const bool pause = previousIdle_ >= 0 && previousIdle_ <= 30 && idle > 30;
    previousIdle_ = idle;
    if (restarted || pause) vdr_.SendChartsInUse();
}

void ProgramBridge::PumpPip() {
    ipc::WindowMessage m;
    std::string from;
    // The socket lives in the program folder, which only this user can reach.
    for (int i = 0; i < 64 && pipSocket_.Receive(&m, &from); ++i) pip_.Dispatch(m.message, m.wParam, m.lParam, from, true);
}

bool ProgramBridge::TakeScreenshot() {
    std::error_code ec;
    std::filesystem::create_directories(folder_ / "Screens", ec);
    std::string error;
    if (shell::text::SaveScreenshot(folder_, &error)) return true;
    syslog(LOG_WARNING, "pelvo3: screenshot not saved: %s", error.c_str());
    return false;
}

}  // namespace pelvo3
