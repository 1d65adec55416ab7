#pragma once

// "1-click chart update monitoring": one look at the folders of the last
// chart and AIO loads for cells that are new or newer than what is
// installed, and the short notice handed to the chart loader.
//
// A scan reads the media into records of its own (never the import
// manager's medium or listing, which the window and the loading jobs use),
// examines kernel databases through a set-up manager of its own, and only
// one scan runs at a time.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "chartinstall/loader_job.h"

namespace chartinstall {

class ICDAdmin;

struct MonitorResult {
    std::string chartPath;
    std::string aioPath;
    std::string statusText;  // empty: nothing to report
    std::string detailText;  // the database the charts go to, or "AIO"
};

// An installed AIO dataset: edition and update.
struct AioDataset {
    int32_t edition = 0;
    int32_t update = 0;
};
using AioDatasets = std::map<std::string, AioDataset>;

struct MonitorServices {
    s63loader::S63Manager* manager = nullptr;  // certificates, contents lists, folder tests
    // Kernel database examination (a CD-administration object of its own);
    // none: kernel databases are not looked at.
    std::function<std::unique_ptr<ICDAdmin>()> makeAdmin;
    // The installed AIO datasets; false when the AIO road is not available.
    std::function<bool(AioDatasets*)> aioDatasets;
};

class ChartUpdateMonitor {
public:
    explicit ChartUpdateMonitor(MonitorServices services) : s_(std::move(services)) {}
    // One scan of the two folders.
    MonitorResult Scan(const std::string& chartFolder, const std::string& aioFolder);

    // The counts of an S-63 exchange set or medium against a contents list,
    // every file counted separately.
    static std::string CountText(int newFiles, int updatedFiles);

private:
    bool CheckAio(const std::string& folder, MonitorResult* r);
    void CheckS63(const std::string& folder, MonitorResult* r);
    void CheckMedia(const std::string& folder, MonitorResult* r);
    void CheckCm93(const std::string& folder, MonitorResult* r);

    MonitorServices s_;
};

// The background scan: start and hand-over run on the main thread (the
// loader's lock taken and released there, the peer told the service may
// not lock meanwhile). Refused while another scan runs.
class ChartUpdateMonitorThread : public LoaderJob {
public:
    ChartUpdateMonitorThread(LoaderServices services, MonitorServices monitor, std::string chartFolder,
                             std::string aioFolder);
    ~ChartUpdateMonitorThread() override;

    // Main-thread steps (the window's lock and the notice).
    std::function<void()> beginScan;
    std::function<void(const MonitorResult&)> endScan;

    // False (and nothing started) while a scan runs.
    bool StartScan();
    static bool Running() { return running_; }
    const MonitorResult& Result() const { return result_; }

protected:
    void Execute() override;

private:
    MonitorServices monitor_;
    std::string chartFolder_, aioFolder_;
    MonitorResult result_;
    static std::atomic<bool> running_;
};

}  // namespace chartinstall
