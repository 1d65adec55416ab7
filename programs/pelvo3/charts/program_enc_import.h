#pragma once

// The ENC import of the program: the chart loader's import manager (over the
// stores in S63SYS, with the certificates of S63SYS/CERT) and S-57 importer.
// The first start imports the demo exchange set through them on the chart
// loader's loading thread, the way the loader loads S-57 media. Without a
// chart loader (tests, a chart display started alone) a manager and an
// importer of its own take their place.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "chartinstall/loader_job.h"
#include "programs/pelvo3/context/program_chart_import.h"
#include "shell/common/hook_slots.h"

namespace chartinstall {
class ChartLoader;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramEncImport : public shell::HookOwner, public ChartImport {
public:
    ProgramEncImport();
    // The program's import, published on the context while it lives.
    explicit ProgramEncImport(ProgramContext& context);
    ~ProgramEncImport();
    ProgramEncImport(const ProgramEncImport&) = delete;
    ProgramEncImport& operator=(const ProgramEncImport&) = delete;

    // Gives the program's chart loader, making it when needed (after the
    // chart area is set); null or empty: none.
    PELVO_HOOK_SLOT(loader, chartinstall::ChartLoader*());
    void SetLoader(std::function<chartinstall::ChartLoader*()> give) override { loader = std::move(give); }

    // Takes the loader's manager and importer, or makes its own; problems
    // go to `problems` (the program goes on without the import).
    void Start(const std::filesystem::path& programFolder, std::string* problems) override;
    // Imports a folder of plain S-57 cells into a chart database on a
    // loading thread (queue, work folder per cell, kernel import,
    // finalization, import log) and waits for it. False with the reason
    // when no cell could be imported.
    bool ImportS57Set(const std::filesystem::path& folder, const std::string& database, std::string* why) override;
    // The same run, the loader's loading thread reporting to `calls`: its
    // questions and lines reach the main thread through its event loop.
    bool StartS57Import(const std::filesystem::path& folder, const std::string& database, S57ImportCalls calls,
                        std::string* why) override;
    // The database is marked as being loaded before its first cell, so that
    // wherever a start is cut short the next one sees it: that one imports
    // the cells not yet in (the import's open of the database repairs what
    // the cut left) and finalizes, which removes the mark.
    // Cells the disk refused leave the database marked (the next start takes
    // them up) and are told in `why`, the call answering true: the cells
    // that are in open.
    bool PrepareDatabase(const std::filesystem::path& encRoot, const std::string& database, std::string* why) override;

    s63loader::S63Manager* Manager() const override { return manager_; }
    s63loader::S57Importer* Importer() const override { return importer_; }
    // What went wrong at Start (empty: nothing).
    const std::string& Problems() const override { return problems_; }

private:
    class WindowRun;
    void StartOwn(std::string* problems);
    // Reads the set and names the database; false with the reason.
    bool PrepareS57Set(const std::filesystem::path& folder, const std::string& database, std::string* why);
    // The notice of the cells the last set's run could not store.
    std::string NotStoredText(const std::filesystem::path& folder, const std::string& database) const;

    ProgramContext* context_ = nullptr;

    std::filesystem::path programFolder_;
    std::string problems_;
    s63loader::S63Manager* manager_ = nullptr;
    s63loader::S57Importer* importer_ = nullptr;
    chartinstall::LoaderFlags* flags_ = nullptr;
    std::unique_ptr<s63loader::S63Manager> ownManager_;
    std::unique_ptr<s63loader::S57Importer> ownImporter_;
    chartinstall::LoaderFlags ownFlags_;
    std::unique_ptr<WindowRun> windowRun_;
    // Of the last ImportS57Set: the files the disk refused, and the cells of the set.
    std::vector<std::string> notStored_;
    int cellsOfLastSet_ = 0;
};

}  // namespace pelvo3
