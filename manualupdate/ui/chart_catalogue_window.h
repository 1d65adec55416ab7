#pragma once

// "Chart Library": the cells of a chart database in a tree by producer, the
// status, description and import log of the selected cell, a find box on the
// labels, the eight usage bands whose coverage the chart draws, the removal
// of a cell and the logs of the verifier, the compiler and the import. The
// database is read by a loading thread that touches no widget: its result
// comes back queued to this window's thread. A failed reload leaves the
// window usable with the error shown.

#include <QWidget>
#include <functional>
#include <atomic>
#include <memory>
#include <thread>

#include "manualupdate/chart_catalogue_tree.h"
#include "manualupdate/s57_import_page.h"
#include "shell/common/hook_slots.h"

class QComboBox;
class QTreeWidget;
class QPlainTextEdit;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QLabel;
class QStackedWidget;
class QTreeView;
class QFileSystemModel;

namespace manualupdate {
class TFormCCErrorReport;
}

namespace manualupdate::ui {

// What the window needs of the program.
#define PELVO_CHART_CATALOGUE_HOOKS(HOOK)                                                       \
    HOOK(databaseNames, std::vector<std::string>())                                             \
    /* Opens a database by name (may run on the loading thread). */                             \
    HOOK(openDatabase, chartkernel::ComPtr<chartkernel::IGeoDatabase>(const std::string& name)) \
    /* The coverage to draw (null: none), then the chart is redrawn. */                         \
    HOOK(showCoverage, void(CoverageSnapshot))                                                  \
    /* Centres the chart on the cell. */                                                        \
    HOOK(showCell, void(const std::string& database, const CatalogueCell&))                     \
    /* Hands the cell (the first eight characters of its name) to the chart */                  \
    /* loader's cell deletion, which hides this window while it runs and */                     \
    /* shows it again (reloaded) afterwards; false with the reason when the */                  \
    /* loader cannot take it. */                                                                \
    HOOK(removeCell, bool(const std::string& database, const std::string& cell, std::string*))  \
    HOOK(isOutdated, bool(const std::string& database, const std::string& cell))                \
    /* The folder of the cells' ".LLL" import logs of a database, and of the program's logs. */ \
    HOOK(logFolder, std::string(const std::string& database))                                   \
    HOOK(ask, bool(const std::string&))                                                         \
    /* The waypoints of the route in use (an open list) and the corners of */                   \
    /* the chart shown (a closed list), for the coverage along them. */                         \
    HOOK(routePoints, std::vector<GeoPoint>())                                                  \
    HOOK(chartAreaPoints, std::vector<GeoPoint>())                                              \
    /* The chart kernel's program a registry value names ("Verifier", */                        \
    /* "Converter"), read when asked: its logs lie in its folder. */                            \
    HOOK(kernelProgram, std::string(const std::string& value))                                  \
    /* The window is shown: the program places it over the chart. */                           \
    HOOK(shown, void(QWidget&))

struct ChartCatalogueHooks {
    PELVO_HOOK_MEMBERS(PELVO_CHART_CATALOGUE_HOOKS)
    // The folder the import log is written to (the program's working folder).
    std::string programLogFolder;
    // Where the database status is exported ("Data/DBstatus.dix").
    std::string exportPath;
    // The S-57 import page's import.
    S57ImportPageHooks importPage;
};

// Which cells the coverage shows: those of the ticked bands, those of the
// ticked bands that the route or the chart area meets, or the cells named
// in the find box ("NAME0001;NAME0002;").
enum class CoverageSelection { Bands = 0, Route = 1, ChartArea = 2, Names = 3 };

class TFormCCNewDBName;

// The kernel's logs the window shows.
enum class KernelLog { Verifier, Compiler, Import };

class ChartCatalogueWindow : public QWidget, public shell::HookOwner {
public:
    explicit ChartCatalogueWindow(ChartCatalogueHooks hooks, QWidget* parent = nullptr);
    ~ChartCatalogueWindow() override;

    // Reads the chosen database again on the loading thread.
    void StartLoading();
    bool Loading() const { return loader_.Busy(); }
    // Waits for a running load and applies its result (tests).
    void WaitLoaded();
    const CatalogueTree* Tree() const { return tree_.get(); }

    void SelectCell(int index);
    void FindByText(const QString& text);
    void SetBands(uint32_t mask);
    uint32_t Bands() const;
    void SetSelection(CoverageSelection selection);
    CoverageSelection Selection() const;
    void RemoveSelected();
    // Shows the verifier's "s573ver.log" or the compiler's "cm933cmp.log"
    // from the folder of the program the registry names, or the import's
    // "S57Import.log"; a missing log is said in the memo, and the label
    // above it names the log.
    void ShowLog(KernelLog log);
    QLabel* LogCaption() const { return logCaption_; }
    // Exports the chosen database's status on a thread of its own; false
    // while one runs. WaitExported waits for it (tests).
    bool ExportStatus();
    void WaitExported();

    // 0 the catalogue, 1 the S-57 import ("S-57 Import" opens it, "Close"
    // goes back); the catalogue's controls rest while the import page shows.
    void ShowPage(int page);
    int Page() const;
    const S57ImportPage& ImportPage() const { return importPage_; }
    // The folder chosen in the import page's folder tree.
    void ChooseImportFolder(const QString& folder);
    // The program's import reports here: a progress line, the end of the
    // run, and a file's errors asked in the import error report (1
    // continue, 2 skip, 3 stop).
    void AddImportLine(const std::string& line);
    void ImportFinished(bool stopped);
    int AskImportError(const std::string& report);
    QTreeView* ImportFolders() const { return folders_; }
    QPlainTextEdit* ImportProgress() const { return progress_; }
    TFormCCNewDBName* NewDatabaseDialog() const { return newDbName_; }
    TFormCCErrorReport* ErrorReport() const { return errorReport_; }

    QComboBox* Databases() const { return databases_; }
    QTreeWidget* CellTree() const { return tree_view_; }
    QPlainTextEdit* Info() const { return info_; }
    QLabel* Status() const { return status_; }
    QLineEdit* Find() const { return find_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeImportPage();
    void FillDatabaseNames();
    void ShowImportState();
    void StartImport();
    void NewDatabase();
    void Loaded(std::shared_ptr<CatalogueTree> tree, std::string error);
    void FillTree();
    void ShowCoverage();
    int SelectedCell() const;

    ChartCatalogueHooks hooks_;
    CatalogueLoader loader_;
    std::shared_ptr<CatalogueTree> tree_;
    std::shared_ptr<CatalogueTree> pending_;
    std::string pendingError_;
    QComboBox* databases_ = nullptr;
    QTreeWidget* tree_view_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    QLineEdit* find_ = nullptr;
    QComboBox* selection_ = nullptr;
    QCheckBox* bands_[8] = {};
    QPushButton* remove_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* logCaption_ = nullptr;
    bool filling_ = false;
    QStackedWidget* pages_ = nullptr;
    QTreeView* folders_ = nullptr;
    QFileSystemModel* folderModel_ = nullptr;
    QLabel* toDatabase_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* newDatabase_ = nullptr;
    QPushButton* closeImport_ = nullptr;
    QCheckBox* noErrorReport_ = nullptr;
    QPlainTextEdit* progress_ = nullptr;
    QLabel* progressCaption_ = nullptr;
    TFormCCErrorReport* errorReport_ = nullptr;
    TFormCCNewDBName* newDbName_ = nullptr;
    S57ImportPage importPage_;
    std::thread export_;
    std::atomic<bool> exporting_{false};
};

}  // namespace manualupdate::ui
