#include "chartinstall/update_monitor.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "S63Loader/media_listing.h"
#include "S63Loader/s63_manager.h"
#include "chartinstall/installer_edges.h"
#include "chartinstall/kernel_media.h"
#include "chartinstall/setup_manager.h"

namespace chartinstall {

namespace fs = std::filesystem;
using s63loader::S63_CD;
using s63loader::S63_Cell;
using s63loader::S63Manager;

std::atomic<bool> ChartUpdateMonitorThread::running_{false};

namespace {

bool Folder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool IsReissue(const S63_Cell& cell) {
    return cell.update > 0 && cell.fileName.size() > 3 &&
           cell.fileName.compare(cell.fileName.size() - 3, 3, "000") == 0;
}

// New and updated cell files of one exchange set against a contents list.
void CountCells(const S63_CD& cd, const s63loader::CellEntryMap& installed, std::vector<std::string>* added,
                std::vector<std::string>* updated) {
    for (const auto& [file, cell] : cd.cells) {
        if (cell.crc.empty() || cell.crc == "0") continue;  // not listed in the catalogue
        const std::string name = cell.CellName();
        const auto it = installed.find(name);
        if (cell.edition != 0) {
            if (it == installed.end()) {
                added->push_back(file);
                continue;
            }
            const auto& e = it->second;
            bool behind;
            if (IsReissue(cell)) {
                behind = cell.edition < e.baseEdition || (cell.edition == e.baseEdition && e.baseUpdate >= cell.update);
            } else {
                behind = (!cell.issueDateMissing && e.issueDate > cell.issueDate) ||
                         (!cell.updateDateMissing && e.updateDate > cell.updateDate) || e.edition > cell.edition ||
                         (e.edition == cell.edition && e.update >= cell.update);
            }
            if (!behind) updated->push_back(file);
        } else if (it != installed.end()) {
            updated->push_back(file);
        } else {
            // A cancellation of a cell never installed takes back what was counted of it.
            const auto same = [&](const std::string& f) { return f.substr(0, f.rfind('.')) == name; };
            std::erase_if(*added, same);
            std::erase_if(*updated, same);
        }
    }
}

}  // namespace

std::string ChartUpdateMonitor::CountText(int newFiles, int updatedFiles) {
    char text[80] = "";
    if (newFiles > 0 && updatedFiles > 0)
        std::snprintf(text, sizeof text, "%d new, %d updated cells", newFiles, updatedFiles);
    else if (newFiles > 0)
        std::snprintf(text, sizeof text, "%d new cells", newFiles);
    else if (updatedFiles > 0)
        std::snprintf(text, sizeof text, "%d updated cells", updatedFiles);
    return text;
}

MonitorResult ChartUpdateMonitor::Scan(const std::string& chartFolder, const std::string& aioFolder) {
    MonitorResult r{chartFolder, aioFolder, "", ""};
    bool aioFound = false;
    // An unreadable medium gives no notice.
    AtInstallerEdge("update scan", [&] {
        if (s_.manager && Folder(r.chartPath)) {
            const std::string& c = r.chartPath;
            if (S63Manager::IsAioExchangeSet(c)) {
                if (CheckAio(c, &r)) {
                    aioFound = true;
                    r.aioPath = c;
                    r.chartPath.clear();
                }
            } else if (S63Manager::IsRazavaEncNavStick(c) || S63Manager::IsNautiskMedium(c)) {
                CheckS63(c, &r);
            } else if (S63Manager::IsMediaListing(c)) {
                CheckMedia(c, &r);
            } else if (S63Manager::IsS63ExchangeSet(c)) {
                CheckS63(c, &r);
            } else if (s_.makeAdmin) {
                CheckCm93(c, &r);
            }
            if (r.statusText.empty()) r.chartPath.clear();
        }
        if (!aioFound) {
            if (r.aioPath != r.chartPath && Folder(r.aioPath) && S63Manager::IsAioExchangeSet(r.aioPath)) {
                if (!CheckAio(r.aioPath, &r)) r.aioPath.clear();
            } else {
                r.aioPath.clear();
            }
        }
    });
    return r;
}

bool ChartUpdateMonitor::CheckAio(const std::string& folder, MonitorResult* r) {
    AioDatasets installed;
    if (!s_.aioDatasets || !s_.aioDatasets(&installed)) return false;
    S63_CD cd;
    cd.manager = s_.manager;
    if (cd.ReadMedium(folder, false, true, false) < 0) return false;
    if (!cd.aioContent || (cd.signaturesMissing && cd.authenticityScore <= 0) || cd.cells.empty()) return false;
    int counted = 0;
    for (const auto& [file, cell] : cd.cells) {
        if (cell.crc.empty() || cell.crc == "0") continue;
        const auto it = installed.find(cell.CellName());
        if (it == installed.end() || cell.edition == 0 || IsReissue(cell)) {
            ++counted;
            continue;
        }
        const AioDataset& e = it->second;
        if (!(e.edition > cell.edition || (e.edition == cell.edition && e.update >= cell.update))) ++counted;
    }
    if (counted == 0) return false;
    if (!r->statusText.empty()) {
        r->statusText += ", AIO updates";
    } else {
        r->statusText = "Updates";
        r->detailText = "AIO";
    }
    return true;
}

void ChartUpdateMonitor::CheckS63(const std::string& folder, MonitorResult* r) {
    AtInstallerEdge("update scan, exchange set check", [&] {
        S63_CD cd;
        cd.manager = s_.manager;
        if (cd.ReadMedium(folder, false, false, false) < 0) return;
        const std::string database = "(S63-" + cd.dataServerCode + ")";
        r->detailText = database;
        if ((cd.signaturesMissing && cd.authenticityScore < 1) || cd.cells.empty()) return;
        s63loader::CellEntryMap installed;
        if (s_.manager->ReadContentsList(database, &installed) < 0) return;
        std::vector<std::string> added, updated;
        CountCells(cd, installed, &added, &updated);
        if (const std::string text = CountText(static_cast<int>(added.size()), static_cast<int>(updated.size()));
            !text.empty())
            r->statusText = text;
    });
}

void ChartUpdateMonitor::CheckMedia(const std::string& folder, MonitorResult* r) {
    AtInstallerEdge("update scan, medium check", [&] {
        // A quick read names the sets; the medium's product list tells what changed.
        s63loader::S63_MediaListing listing;
        listing.owner = s_.manager;
        if (listing.ReadMedia(folder, true, false) < 0 || !listing.isRead) return;
        const std::string database = "(S63-" + listing.dataServer + ")";
        r->detailText = database;
        s63loader::CellEntryMap installed;
        if (s_.manager->ReadContentsList(database, &installed) < 0) return;
        int added = 0, updated = 0, cancelled = 0;
        if (!listing.CountChanges(installed, &added, &updated, &cancelled)) return;
        if (const std::string text = CountText(added, updated + cancelled); !text.empty()) r->statusText = text;
    });
}

void ChartUpdateMonitor::CheckCm93(const std::string& folder, MonitorResult* r) {
    SetupManager setup(s_.makeAdmin());
    setup.ExamineSourceFolder(folder);
    r->detailText = setup.FoundName();
    if (setup.Status() == 1 || setup.Status() == 3)
        r->statusText = "New issue [" + std::to_string(setup.FoundEdition()) + "]";
}

// ---- the thread ------------------------------------------------------------------

ChartUpdateMonitorThread::ChartUpdateMonitorThread(LoaderServices services, MonitorServices monitor,
                                                   std::string chartFolder, std::string aioFolder)
    : LoaderJob(std::move(services)),
      monitor_(std::move(monitor)),
      chartFolder_(std::move(chartFolder)),
      aioFolder_(std::move(aioFolder)) {}

ChartUpdateMonitorThread::~ChartUpdateMonitorThread() {
    Terminate();
    Join();
}

bool ChartUpdateMonitorThread::StartScan() {
    bool expected = false;
    if (!running_.compare_exchange_strong(expected, true)) return false;
    Start();
    return true;
}

void ChartUpdateMonitorThread::Execute() {
    Synchronize([&] {
        if (beginScan) beginScan();
        if (services_.sync && services_.sync->IsConnected()) services_.sync->PostServiceMayLock(false);
    });
    result_ = ChartUpdateMonitor(monitor_).Scan(chartFolder_, aioFolder_);
    if (!Terminated())
        Synchronize([&] {
            if (endScan) endScan(result_);
        });
    running_ = false;
}

}  // namespace chartinstall
