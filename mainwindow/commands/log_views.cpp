#include "mainwindow/commands/log_views.h"

#include "bridge/dr_log.h"
#include "reports/replay_record.h"

namespace mainwindow::logviews {

std::filesystem::path DeadReckoningFile(const std::filesystem::path& folder, const Day& day) {
    // The bridge's DR log names the day's file.
    return folder / "Log" / bridge::DrLogFileName(day.year, day.month, day.day);
}

std::filesystem::path LogFile(const std::filesystem::path& folder, Log log, const Day& day) {
    switch (log) {
        case Log::kTwentyMinutes: return folder / "Log" / "log20min.txt";
        case Log::kNoon: return folder / "Log" / "logNoon.txt";
        case Log::kDetails: return folder / "Log" / "logDetail.txt";
        case Log::kEncUsage: return folder / "Log" / "ENCused.txt";
        case Log::kDeadReckoningFix: return DeadReckoningFile(folder, day);
    }
    return {};
}

Buttons EnabledFor(const std::filesystem::path& folder, const Day& day,
                   const std::function<bool(const std::filesystem::path&)>& exists) {
    Buttons b;
    b.deadReckoningFix = exists(DeadReckoningFile(folder, day));
    b.voyageLogs = exists(reports::ReplayDayFile(folder, day.year, day.month, day.day));
    return b;
}

ViewerSetup ViewerFor(Log log) {
    ViewerSetup v;
    switch (log) {
        case Log::kDetails: v.headingLines = 5; break;
        case Log::kEncUsage:
            v.setEncFlag = true;
            v.touchEncFlag = true;
            break;
        case Log::kDeadReckoningFix:
            v.width = 580;
            v.headingLines = 0;
            v.setEncFlag = false;
            v.touchEncFlag = true;
            break;
        default: break;
    }
    return v;
}

}  // namespace mainwindow::logviews
