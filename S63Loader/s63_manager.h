#pragma once

// The import manager: the medium being read, the certificate store and the
// tests that tell what kind of chart medium a folder holds. Its files lie
// in the folder "S63SYS" of the program folder.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "S63Loader/dsa_keys.h"
#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/folder_list_look.h"
#include "S63Loader/media_listing.h"

namespace s63loader {

using CellEntryMap = std::map<std::string, S57_VerifyData>;
using OutdatedMap = std::map<std::string, S57_OutdatedEntry>;

// Where the chart kernel keeps its programs (the "Verifier" and "Converter"
// values of its registry key): the verifier the import runs on every cell,
// whose file the simple verifier may replace.
struct KernelPrograms {
    std::string verifier;
    std::string converter;
};

class S63Manager {
public:
    explicit S63Manager(std::string programFolder, KernelPrograms programs = {});
    // A work folder left by a run that did not clean up goes with the manager.
    ~S63Manager();
    S63Manager(const S63Manager&) = delete;
    S63Manager& operator=(const S63Manager&) = delete;

    // <program folder>/S63SYS
    std::string SystemFolder() const { return programFolder_ + "/S63SYS"; }
    const std::string& ProgramFolder() const { return programFolder_; }

    // ---- certificate store ------------------------------------------------
    // A copy of the list: the loading thread reads it while the certificate
    // page may install or trust one on the main thread.
    std::vector<S63_PublicKey> Certificates() const;
    void SetCertificates(std::vector<S63_PublicKey> certificates);
    // Reads certificate NAME from S63SYS/CERT into its record: 0 when it is
    // usable, else the first failing test (-48/-47 expired, -51/-22 key text
    // unreadable, -25/-23 not loaded, -24/-21 key text differs, -42/-43 not
    // trusted; the first of each pair for "IHO"); -2 no name; -3 exception.
    int32_t LoadCertificate(const std::string& name);
    // Every installed certificate but "IHO"; one "%s: %s\n" line per failure
    // in `errors`; the last failure's result, or 0.
    int32_t LoadAllCertificates(std::string* errors);

    // ---- kinds of media ---------------------------------------------------
    static bool IsS63ExchangeSet(const std::string& folder);
    static bool IsAioExchangeSet(const std::string& folder);
    static bool IsMediaListing(const std::string& folder);
    static bool IsRazavaEncNavStick(const std::string& folder);
    static bool IsNautiskMedium(const std::string& folder);
    static bool IsChartCoMedium(const std::string& folder);
    static bool IsGnsMedium(const std::string& folder);
    // A folder of at most seven files, one of them a "*.s63.zip" archive.
    static bool IsChartWorldZipMedium(const std::string& folder);
    static bool IsChartWorldExchangeSet(const std::string& preparedFolder);
    // S63SYS/TEMP, where a zipped ChartWorld set is unpacked.
    std::string ChartWorldFolder() const;
    int32_t PrepareChartWorldMedium(const std::string& mediumFolder, std::string* preparedFolder);
    int32_t ClearChartWorldFolder(const std::string& preparedFolder);
    // The opening lines of an installation's log for the medium read.
    void DescribeImport(std::vector<std::string>* lines) const;
    // The folder list's look: its fonts (false without a list or when it
    // refuses them) and its colours (nothing for fewer than 20).
    bool ApplyFolderListFonts(FolderListAppearance* folderList) const;
    void ApplyFolderListColors(FolderListAppearance* folderList, const std::vector<uint32_t>& colors) const;
    // Made at the start of Initialize: "Arial Narrow" 12 pt, "Haettenschweiler" 16 pt and 18 pt bold.
    std::vector<FolderListFont> folderListFonts;
    // Plain S-57 cells (or, with aioCells, AIO cells) among the first 51
    // files of the folder or its ENC_ROOT.
    static bool IsS57Source(const std::string& folder, bool aioCells);

    // ---- start-up and stores ----------------------------------------------
    // -11 without S63SYS; the results of the base-media and outdated-list
    // loads (a missing outdated list is fine); switches to the simple
    // verifier when its file is there. 0 on success.
    int32_t Initialize();
    // Puts the standard verifier back when the simple one is in place.
    void Shutdown();

    int32_t LoadBaseListing();
    int32_t SaveBaseListing();
    // 0; 4 a newer medium of the key is installed; -1 invalid record; the
    // result of saving.
    int32_t RegisterBaseMedia(const S63_BaseEntry& entry);
    bool CheckUpdateCompatibility(const S63_CD& cd, std::vector<std::string>* missing) const;
    bool CheckUpdateCompatibility(const S63_BaseListing& required, std::vector<std::string>* missing) const;

    // The contents list of a "(NAME)" database: S63SYS/NAME contents.csv.
    int32_t ReadContentsList(const std::string& databaseName, CellEntryMap* cells) const;
    int32_t WriteContentsList(const std::string& databaseName, const CellEntryMap& cells) const;
    int32_t RemoveContentsEntry(const std::string& databaseName, const std::string& cellName) const;
    // The cells of a database as the chart kernel holds them; progress
    // (taken, count) every 10 datasets.
    int32_t ReadInstalledCells(const std::string& databaseName, CellEntryMap* cells,
                               const std::function<void(int, int)>& progress = {}) const;
    // The cells an import takes as installed. Of a database still marked as
    // being loaded (an import cut short, taken up again), a cell whose kept
    // source files are not those its row names (cut short after its row,
    // before its files were in place) is not: it is imported again, which
    // puts them in place.
    int32_t ReadCellsInstalledForImport(const std::string& databaseName, CellEntryMap* cells) const;

    // The outdated S-57 cells, read at start-up and changed by the outdated
    // check on the loading thread while the display asks about them: every
    // access goes through the map's own lock.
    int32_t ReadOutdatedList();
    int32_t WriteOutdatedList() const;
    OutdatedMap OutdatedCells() const;
    void SetOutdatedCells(OutdatedMap cells);
    bool IsCellOutdated(const std::string& databaseName, const std::string& cellName) const;
    // After an S-57 import into databaseName: the offers of importedS57Cells
    // against what the database now holds. 4 when the medium is no plain
    // S-57 set.
    int32_t UpdateOutdatedCells();

    // ---- a loading run ------------------------------------------------------
    // The queue of one exchange set (null: medium): 0, -35 nothing to load,
    // -63 the mariner declined an update whose base media are missing.
    int32_t PrepareImport(S63_CD* exchangeSet, int index, bool continuation);
    int32_t PrepareS57Import();
    // Prepares the next queued cell file in the work folder: 0 ready for the
    // kernel, 3 nothing more (or loading declined), -40 no work folder, else
    // the status of the failing step.
    int32_t ImportNextCell(S63_CD* exchangeSet);
    int32_t ImportNextS57Cell();
    // Removes the work folder; empties the queue and the installed cells.
    int32_t CleanupImport();
    int32_t WriteTempCatalog();

    // Reports of a run (set by the loading thread, empty between runs).
    std::function<void(const std::string&, bool, bool)> logLineHandler;  // text, time stamp, indent
    std::function<void(const std::string&, bool, bool)> messageHandler;
    std::function<void(const std::string&)> statusHandler;
    // Yes/No questions to the mariner, asked from the loading thread; a run
    // without one answers No.
    std::function<bool(const std::string&)> askYesNo;
    // Files the run did not prepare, and the verification result of a cell.
    std::function<void(const std::string&)> fileNotLoaded;
    int32_t verificationResult = -1;
    // Local date-time; the clock when empty.
    // Test seam: the program leaves it empty.
    std::function<double()> now;

    std::string selectedDatabase;  // of an S-57 import
    std::string databaseFolder;    // ends in '/'
    std::string tempFolder;        // the run's private work folder, ends in '/'
    std::string importDescription;
    S63_Cell currentCell;
    std::vector<S63_SupportFile> catalogSupportFiles;
    CellEntryMap cellEntries;
    int progressTotal = 0;
    int progressPosition = 0;
    double remainingTime = 0;

    // ---- chart databases --------------------------------------------------
    // The database whose update marker names it (an import not finalized):
    // 0 (found or not); -1 no database installed; -15 no kernel; -3 exception.
    int32_t FindUpdatingDatabase(bool* found, std::string* name, std::string* folder) const;
    // The short names of the "(S57 NAME)" databases.
    int32_t ListS57Databases(std::vector<std::string>* names) const;
    // Removes cells with their kept files: 0; -2 no database or no cells;
    // -41 the database does not open; -56 a cell could not be removed.
    int32_t DeleteCells(const std::string& database, const std::vector<std::string>& cells) const;
    // SERIAL.ENC and INFO/PRODUCTS.TXT of the medium kept under
    // S63SYS/Products/<data server>: 0; 4 nothing to keep; -35 missing; -1 failed.
    int32_t StoreProductFiles();

    // ---- verifier ---------------------------------------------------------
    bool IsSimpleVerifierActive() const;
    bool HasSimpleVerifier() const;
    bool HasStandardVerifier() const;
    bool SetSimpleVerifier(bool on);
    std::string SimpleVerifierPath() const { return SystemFolder() + "/simple.dat"; }
    std::string StandardVerifierPath() const;
    // The update-sequence check of a new cell file against the installed
    // (or previously imported) cell; null present: none installed.
    static int32_t VerifyCellSequence(const S57_VerifyData* present, const S57_VerifyData* next, bool relaxed);

    S63_CD medium;
    S63_MediaListing mediaListing;
    S63_BaseListing installedBases;
    std::string databaseName;
    // The run checks edition and update sequences itself while the simple
    // verifier is in place; the importer then copies the header of a cell
    // the kernel loaded into previousCellEntry.
    bool verifyCells = false;
    S57_VerifyData currentCellEntry;
    S57_VerifyData previousCellEntry;
    std::map<std::string, S57_OutdatedEntry> importedS57Cells;

private:
    std::string programFolder_;
    KernelPrograms programs_;
    void ShowLine(const std::string& text);
    void LogLine(const std::string& text, bool timeStamp, bool indent);
    void AppendToLastLine(const std::string& text);
    bool PrepareWorkFolder();
    int32_t FinishCellStep(int32_t result);
    int32_t CopySupportFile(const S63_SupportFile& file);

    std::vector<S63_Cell*> importQueue_;
    size_t queuePosition_ = 0;
    double fileStartTime_ = 0;
    double averageFileTime_ = 0;
    int measuredFiles_ = 0;
    bool verificationRan_ = false;
    mutable std::mutex outdatedLock_;
    OutdatedMap outdatedCells_;
    mutable std::mutex certificatesLock_;
    std::vector<S63_PublicKey> certificates_;  // "IHO" first
};

// The result of the update-sequence check on its fields; dates as
// "yyyymmdd" texts, empty when not set.
struct SequenceFields {
    std::string name, extension, isdt, uadt;
    int32_t edition = 0, update = 0, baseEdition = 0, baseUpdate = 0;
};
int32_t CheckUpdateSequence(const SequenceFields& present, const SequenceFields& next, bool relaxed);
const char* VerificationResultText(int32_t result);

// The folder without its trailing separators.
std::string WithoutTrailingSlash(std::string folder);

}  // namespace s63loader
