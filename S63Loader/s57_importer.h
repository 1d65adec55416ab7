#pragma once

// The importer that hands exchange sets to the chart kernel's catalogue
// manager, one prepared folder at a time, and turns the manager's events
// into log lines, status texts, per-file logs (".LLL"), progress and
// questions to the mariner.
//
// One importer exists. It is connected on the main thread; imports,
// preparations and finalizations run on one loading thread at a time,
// whose events arrive on that thread inside the call. Abort may be called
// from the main thread while an import runs.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/chartkernel/catalog_manager.h"
#include "platform/chartkernel/folder_lock.h"

namespace s63loader {

class S63Manager;

// The loading thread that drives the importer for a run.
class ImportOwner {
public:
    // Asks the mariner on the main thread: 1 continue, 2 skip, 3 stop.
    virtual int AskImportError(const std::string& message, const std::string& displayName) = 0;
    virtual void FileLoaded(const std::string& displayName) = 0;
    virtual void FileNotLoaded(const std::string& displayName) = 0;
    // A file loaded, with warnings or errors the log tells (after FileLoaded).
    virtual void FileLoadedWithWarnings(const std::string& displayName) = 0;
    // A file not loaded because the database could not store it (its disk
    // refused a write), after FileNotLoaded: it may load once there is room.
    virtual void FileNotStored(const std::string& displayName) { (void)displayName; }

protected:
    ~ImportOwner() = default;
};

// The import error report window, used when no loading thread asks.
class ImportErrorReport {
public:
    virtual void EnableButtons(bool continueEnabled, bool skipEnabled) = 0;
    // Shows the message modally: 1 continue, 2 skip, 3 stop.
    virtual int Ask(const std::string& message) = 0;

protected:
    ~ImportErrorReport() = default;
};

// The chart loader's progress record.
class ImportProgress {
public:
    virtual void SetProgress(int position, int total, const std::string& status, const std::string& timeText) = 0;

protected:
    ~ImportProgress() = default;
};

class S57Importer {
public:
    S57Importer();
    ~S57Importer();
    S57Importer(const S57Importer&) = delete;
    S57Importer& operator=(const S57Importer&) = delete;

    // 0 when connected (also when it already was), else the failure.
    int32_t Connect();
    void Disconnect();
    int32_t PrepareForLoading();
    bool ImportFolder(const std::string& sourceFolder, const std::string& databaseName, const std::string& displayName,
                      const std::string& databaseFolder, int importKind);
    int32_t PrepareDatabase(const std::string& databaseName);
    // Removes the mark that the database is being loaded, unless keepMark
    // (cells of the load are still to come).
    int32_t FinalizeDatabase(const std::string& databaseName, const std::string& databaseFolder, bool full,
                             bool keepMark = false);
    bool Abort();
    // The folder (ending in '/') becomes the one holding CATALOG.030 or
    // CATALOG.031, itself or its ENC_ROOT.
    bool FindCatalog(std::string* folder);
    std::string GetAgencyName(uint32_t code);

    // The event handlers (called by the kernel's events).
    void OnImportPhase(const std::string& phase);
    void OnImportLog(int32_t kind, const std::string& fileName, const std::string& text, int32_t* answer);
    void OnImportResult(const std::string& text, const std::string& fileName, int32_t number, int32_t flags);
    int AskContinue(const std::string& message, const std::string& displayName);

    bool IsConnected() const { return connected_; }
    bool IsImportRunning() const { return importRunning_; }
    // The last ImportFolder was stopped by the answer to a file's errors or
    // warnings (the mariner's Stop, or the kernel's when nobody is asked):
    // the run it belongs to ends there.
    bool ImportStopped() const { return importStopped_; }
    const std::string& SourceFolder() const { return sourceFolder_; }

    // Set by the loading thread for a run, cleared at its end.
    bool noPrompt = false;
    ImportOwner* owner = nullptr;
    ImportProgress* progress = nullptr;
    std::function<void(const std::string&, bool, bool)> OnLogLine;  // text, timestamped, indented
    std::function<void(const std::string&, int, int)> OnMessage;
    std::function<void(const std::string&)> OnStatus;
    // The mariner's folder the cell in the source folder was copied from
    // (ending in '/'): the kernel's texts name it instead of the work copy.
    std::string shownSourceFolder;
    // What is known against the next file before the kernel reads it (its
    // catalogue entry's faults): told as its warnings, and the file is
    // imported, skipped or the import stopped as for the kernel's warnings.
    std::vector<std::string> knownWarnings;

    // Set once by the program.
    S63Manager* manager = nullptr;
    ImportErrorReport* errorReport = nullptr;
    std::function<void(const std::string&)> showError;  // a message box "Kestra Chart Loading"
    // Local date-time; the clock when empty.
    // Test seam: the program leaves it empty.
    std::function<double()> now;

private:
    class Sink;
    void WriteLog(const std::string& text, bool timestamped, bool indented);
    void NotifyMessage(const std::string& text);
    void NotifyStatus(const std::string& text);
    void ShowError(const std::string& text);
    bool AppendFileLog(const std::string& fileName, const std::string& text);
    // The file log held while the kernel had not yet opened the database,
    // written now.
    void WriteHeldFileLog();
    // The text with the source folder's paths shown as the mariner's.
    std::string ShownPaths(std::string text) const;

    chartkernel::ComPtr<chartkernel::ICatalogManager> catalog_;
    chartkernel::ComPtr<chartkernel::ICatalogManager2> catalog2_;
    std::unique_ptr<Sink> sink_;
    uint32_t cookie_ = 0;
    bool connected_ = false;
    std::atomic<bool> importRunning_{false};
    bool databaseIsNew_ = false;
    std::string databaseName_;
    std::string databaseFolder_;
    std::string sourceFolder_;
    std::string displayName_;
    bool fileSkipped_ = false;
    bool importStopped_ = false;
    bool fileWarned_ = false;  // known warnings were told for the file
    bool writeMarker_ = false;
    double progressStart_ = -1.0;
    int progressFirstPercent_ = -1;
    int importKind_ = 0;
    // Held from the kernel's first file of an import to its end: the repair
    // of leftovers takes no file log of the import for one.
    chartkernel::FolderLock writing_;
    // What is told of a file before the kernel starts goes to its file log
    // once the kernel has opened the database: that open repairs leftovers
    // and would take the log of a cell not yet catalogued for one.
    bool holdFileLog_ = false;
    std::vector<std::pair<std::string, std::string>> heldFileLog_;  // file, text
    std::map<uint32_t, std::string> agencyNames_;
};

inline constexpr const char* kUpdatingMarker = "ordan-updating.dat";

// Whether the update marker in a database's folder names the database (its
// load is not finalized).
bool UpdatingMarkerNames(const std::string& databaseFolder, const std::string& database);
// The marker written anew; false when it cannot be.
bool WriteUpdatingMarker(const std::string& databaseFolder, const std::string& database);

}  // namespace s63loader
