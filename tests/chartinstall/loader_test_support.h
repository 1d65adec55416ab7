#pragma once

// A chart loader window and synchronisation peer that record what the
// installer's jobs tell them, and a loading set-up over a temporary
// program folder with the kernel's chart area inside it.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "chartinstall/loader_job.h"
#include "support/temp_dir.h"

namespace loadertest {

class RecordingWindow : public chartinstall::LoaderWindowLink {
public:
    void ShowRunStarted() override { Add("run started"); }
    void ShowFinalizing(int total) override { Add("finalizing " + std::to_string(total)); }
    void ShowFinalizingStep(const std::string& status, int, bool stopped) override {
        Add(status + (stopped ? " (stopped)" : ""));
    }
    void ShowLoadFinished(bool stopped) override { Add(stopped ? "load finished (stopped)" : "load finished"); }
    void ShowFinalizingDatabase(bool) override { Add("finalizing database"); }
    void ShowFinalizationFinished() override { Add("finalization finished"); }
    void ShowDeleteFinished(const std::string& label) override { Add("delete finished: " + label); }
    std::string PendingFinalizeName() const override { return pendingName; }
    void ClearPendingFinalize() override { pendingName.clear(); }
    void ShowError(const std::string& text) override { Add("error: " + text); }
    int AskImportError(const std::string& report) override {
        Add("import error: " + report);
        return importErrorAnswer;
    }
    bool AskYesNo(const std::string& text) override {
        Add("ask: " + text);
        return yesNoAnswer;
    }
    void ShowCm93Begin(const std::string& title) override { Add("begin: " + title); }
    void ShowCm93End() override { Add("cm93 end"); }

    bool Saw(const std::string& call) const;
    std::vector<std::string> calls;
    std::string pendingName;
    int importErrorAnswer = 1;
    bool yesNoAnswer = false;

private:
    void Add(const std::string& call) {
        std::lock_guard<std::mutex> guard(lock_);
        calls.push_back(call);
    }
    mutable std::mutex lock_;
};

class RecordingSync : public chartinstall::SyncLink {
public:
    bool IsConnected() const override { return connected; }
    bool IsLockedByChartLoader() const override { return loaderLock; }
    bool IsLockedByService() const override { return serviceLock; }
    bool ServiceMayLock() const override { return serviceMayLock; }
    void PostChartLoaderLock(bool lock) override {
        loaderLock = lock;
        posts.push_back(lock ? "lock" : "unlock");
    }
    void PostServiceMayLock(bool allowed) override { posts.push_back(allowed ? "service may" : "service may not"); }
    bool connected = true, loaderLock = true, serviceLock = false, serviceMayLock = false;
    std::vector<std::string> posts;
};

struct LoaderBench {
    testsupport::TempDir dir;
    s63loader::S63Manager manager{dir.path().string()};
    s63loader::S57Importer importer;
    chartinstall::S63_ProgressData progress;
    chartinstall::LoaderFlags flags;
    RecordingWindow window;
    RecordingSync sync;

    LoaderBench();
    ~LoaderBench();
    chartinstall::LoaderServices Services();
    std::string LogPath() const { return (dir.path() / "Log" / "S63Import test.log").string(); }
    std::string LogText() const { return testsupport::TempDir::read(LogPath()); }
    // Every queued processing line, drained.
    std::vector<std::string> Screen();
    // A signed S-63 set of the demo cells (all, or the files named).
    std::string BuildS63Set(const std::string& folder, std::vector<std::string> files = {},
                            const std::string& issue = "WK50_26", bool selfSigned = false);
};

// An unencrypted AIO exchange set: band-8 cells (copies of the demo cells)
// listed with their CRCs in CATALOG.031.
std::string BuildAioSet(const std::string& folder);

enum class MediumDamage { kNone, kChangedFile, kNoManifest };
// A kernel database medium in `folder`: its catalogue, two stored cells and
// the manifest of name and edition (made, damaged or left out as asked).
void BuildKernelMedium(const std::string& folder, const std::string& name, int edition,
                       MediumDamage damage = MediumDamage::kNone);

}  // namespace loadertest
