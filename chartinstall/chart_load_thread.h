#pragma once

// A chart load in the background: the selected S-63 or S-57 exchange sets
// go cell by cell through the import manager into the chart kernel's
// importer; then the database is finalized, its lists of installed cells
// brought up to date, BASE media registered, and the summary and totals
// written to the processing list and the day's import log.

#include <string>
#include <vector>

#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/s57_importer.h"
#include "chartinstall/import_summary.h"
#include "chartinstall/loader_job.h"

namespace chartinstall {

class ChartLoadThread : public LoaderJob, public s63loader::ImportOwner {
public:
    // listingMode: the import manager's media listing holds the exchange
    // sets to load (its selected entries); else its own medium.
    ChartLoadThread(LoaderServices services, std::string logPath, std::string copyFolder, bool listingMode = false);
    ~ChartLoadThread() override;

    // The reporting operations; the import manager's and the importer's
    // hooks call them while a run is active.
    void LogLine(const std::string& text, bool timestamp, bool indent);
    void ShowLine(const std::string& text, bool timestamp, bool noTrimming);
    void AppendToLastLine(const std::string& text);

    void ShowCellProgress();
    void ShowDatabaseStateProgress(int done, int total);
    void CopyCharts(const std::string& source, const std::string& copyFolder);
    void WriteTotals();

    const std::vector<std::string>& LoadedFiles() const { return loaded_; }
    const std::vector<std::string>& NotLoadedFiles() const { return notLoaded_; }
    // Of those, the files refused for the disk (the database could not
    // store them, or their work copy could not be made): they may load once
    // there is room.
    const std::vector<std::string>& NotStoredFiles() const { return notStored_; }
    // Before Start: a run that leaves files refused for the disk keeps the
    // database marked as being loaded (finalized with what it has), so that
    // whoever marked it takes the load up again; on a full disk the mark
    // could not be written anew.
    void KeepMarkWhileFilesAreNotStored() { keepMarkWhileNotStored_ = true; }
    const std::vector<std::string>& SummaryLines() const { return summary_; }
    int LoadedCount() const { return loadedCount_; }
    // Files passed over as installed already (not those deselected).
    int InstalledSkipped() const { return skipped_ - deselected_; }

    // ImportOwner: the importer's reports of each file.
    int AskImportError(const std::string& message, const std::string& displayName) override;
    void FileLoaded(const std::string& displayName) override;
    void FileNotLoaded(const std::string& displayName) override;
    void FileLoadedWithWarnings(const std::string& displayName) override;
    void FileNotStored(const std::string& displayName) override;

protected:
    void Execute() override;
    // Points the import manager's and the importer's reports at this job.
    void InstallManagerHooks();
    void InstallImporterHooks();
    void ClearHooks();
    // Shown without time stamp (trimming allowed) and logged with one.
    void Message(const std::string& text);
    void EmptyLogLines(int count);

    std::string logPath_;

private:
    void Run();
    void RunCellLoop(s63loader::S63_CD* exchangeSet, int32_t* status);

    std::string copyFolder_;
    bool listingMode_ = false;
    std::vector<std::string> notLoaded_;
    std::vector<std::string> notStored_;
    bool keepMarkWhileNotStored_ = false;
    std::vector<std::string> loaded_;
    std::vector<std::string> warned_;  // loaded with warnings or errors
    std::vector<std::string> summary_;
    int loadedCount_ = 0;
    int skipped_ = 0;
    int deselected_ = 0;
};

}  // namespace chartinstall
