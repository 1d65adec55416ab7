#pragma once

// The chart sets and the charts installed: the list, updates, service mode and loading.

#include <filesystem>
#include <functional>
#include <string>

namespace chartinstall {
class ChartLoader;
}
namespace chart::manager {
class MapManager;
}

namespace pelvo3 {

// The chart-set list of the Setup page.
class ChartSetList {
public:
    // Built again; `defaultMark`: a database installed since gets the default mark.
    virtual void RebuildChartSetList(bool defaultMark) = 0;
    // Held disabled while the manual update window shows; let go enables it again.
    virtual void HoldList(bool held) = 0;
    // A database is being closed or opened: greyed until the next drawing.
    virtual void DisableList() = 0;
    // The chart databases the mariner chose, opened as the chart manager starts.
    virtual void OpenSelectedChartSets(chart::manager::MapManager& charts, const std::filesystem::path& programFolder) = 0;

protected:
    virtual ~ChartSetList() = default;
};

// The chart update monitor's look for new charts.
class ChartUpdateWatch {
public:
    // Every ten seconds: new charts found are offered.
    virtual void TenSecondTick() = 0;

protected:
    virtual ~ChartUpdateWatch() = default;
};

// What follows service mode outside the chart's interaction (the manual
// update window's buttons).
class ServiceModeFollower {
public:
    virtual void SetServiceMode(bool on) = 0;

protected:
    virtual ~ServiceModeFollower() = default;
};

// The chart installer's loader, as the ENC import, the chart catalogue and
// the Setup page reach it.
class ChartLoading {
public:
    // The loader, its installer started first when it has not yet; null when there is none.
    virtual chartinstall::ChartLoader* StartedLoader() = 0;
    // "Remove Dataset": the cell goes on the loader's deletion thread; false
    // with the reason when the loader is missing or busy.
    virtual bool DeleteDatabaseCell(const std::string& database, const std::string& cell, std::string* why) = 0;
    virtual bool LoaderWindowShown() const = 0;
    // False while the installer has not started.
    virtual bool ShowLoaderWindow() = 0;
    // `changed` runs when a volume comes or goes.
    virtual void WatchVolumes(std::function<void()> changed) = 0;

protected:
    virtual ~ChartLoading() = default;
};

}  // namespace pelvo3
