#include "chartinstall/maintenance_threads.h"

#include <cstdio>

#include "S63Loader/s63_manager.h"
#include "S63Loader/status_texts.h"
#include "chartinstall/installer_edges.h"
#include "chartinstall/report_text.h"

namespace chartinstall {

// ---- finalizing ----------------------------------------------------------------

FinalizeDBThread::FinalizeDBThread(LoaderServices services, std::string logPath, std::string databaseFolder,
                                   std::string databaseName)
    : ChartLoadThread(std::move(services), std::move(logPath), ""),
      databaseName_(std::move(databaseName)),
      databaseFolder_(std::move(databaseFolder)) {}

FinalizeDBThread::~FinalizeDBThread() {
    Terminate();
    Join();
}

void FinalizeDBThread::Execute() {
    LoaderFlags* flags = services_.flags;
    if (services_.importer) {
        if (!AtInstallerEdge("finalizing run", [this] { Run(); })) {
            const char* text = "Critical Error: Unhandled exception occurred during finalization process!";
            ShowLine(text, false, true);
            LogLine(text, true, false);
            EmptyLogLines(3);
        }
    }
    if (!Terminated() && services_.window) Synchronize([&] { services_.window->ShowFinalizationFinished(); });
    ClearHooks();
    if (flags) flags->busy = false;
    if (services_.importer && services_.importer->IsImportRunning()) services_.importer->Abort();
    if (flags) flags->stop = true;
}

void FinalizeDBThread::Run() {
    s63loader::S57Importer& importer = *services_.importer;
    LoaderFlags* flags = services_.flags;
    if (flags) flags->busy = true;
    InstallImporterHooks();
    Synchronize([&] {
        importer.noPrompt = true;
        if (services_.window) services_.window->ShowRunStarted();
    });
    if (flags) flags->stop = false;
    const std::string starting = "Starting full finalization of database " + databaseName_;
    ShowLine(starting, false, true);
    LogLine(starting, true, false);

    if (const int32_t r = importer.PrepareDatabase(databaseName_); r < 0) {
        Message(HexText("S-57 Components error while preparing for finalization: %#08x", r));
        EmptyLogLines(3);
        return;
    }
    ShowLine("Finalizing import...", false, false);
    if (services_.progress)
        services_.progress->SetProgress(100, 100, "This may take up to an hour. Please wait.", "Finalizing import...");
    Synchronize([&] {
        if (services_.window) services_.window->ShowFinalizingDatabase(flags && flags->stop);
    });
    try {
        const int32_t r = importer.FinalizeDatabase(databaseName_, databaseFolder_, true);
        if (r < 0) {
            Message(HexText("Finalize Error: %#08x", r));
        } else {
            succeeded_ = true;
            Synchronize([&] {
                if (services_.window) services_.window->ClearPendingFinalize();
            });
        }
    } catch (const std::exception&) { Message("Error: Exception occurred while finalizing!"); }
    // Only a finalization that succeeded is reported complete: after a
    // failure the database still needs one.
    const std::string closing = succeeded_ ? "Finalization completed" : "Finalization failed";
    ShowLine(closing, false, true);
    ShowLine("", false, true);
    LogLine(closing, true, false);
    LogLine("", false, false);
    ShowLine("", false, true);
    EmptyLogLines(2);
}

// ---- deleting ------------------------------------------------------------------

DeleteDBCellThread::DeleteDBCellThread(LoaderServices services, std::string logPath, std::string cellName,
                                       std::string databaseName)
    : ChartLoadThread(std::move(services), std::move(logPath), ""),
      databaseName_(std::move(databaseName)),
      cellName_(std::move(cellName)) {}

DeleteDBCellThread::~DeleteDBCellThread() {
    Terminate();
    Join();
}

void DeleteDBCellThread::Execute() {
    LoaderFlags* flags = services_.flags;
    if (services_.manager) {
        if (!AtInstallerEdge("cell delete run", [this] { Run(); })) {
            const char* text = "Critical Error: Unhandled exception occurred during cell delete proceess!";
            ShowLine(text, false, true);
            LogLine(text, true, false);
        }
    }
    if (!Terminated()) {
        EmptyLogLines(3);
        if (services_.window) Synchronize([&] { services_.window->ShowDeleteFinished(label_); });
    }
    ClearHooks();
    if (flags) flags->busy = false;
    if (flags) flags->stop = true;
}

void DeleteDBCellThread::Run() {
    s63loader::S63Manager& m = *services_.manager;
    LoaderFlags* flags = services_.flags;
    if (flags) flags->busy = true;
    InstallManagerHooks();
    Synchronize([&] {
        if (services_.importer) services_.importer->noPrompt = true;
        if (services_.window) services_.window->ShowRunStarted();
    });
    if (flags) flags->stop = false;
    const std::string starting = FillText("Deleting chart cell %s from database %s", cellName_, databaseName_);
    ShowLine(starting, false, true);
    LogLine(starting, true, false);

    if (const int32_t r = m.DeleteCells(databaseName_, {cellName_}); r < 0) {
        // The contents list keeps the cell: it is still in the database.
        Message(FillText("Cell delete error: %s", s63loader::S63StatusText(r)));
        label_ = "Cell not deleted";
        return;
    }
    if (databaseName_.size() > 4 && databaseName_.compare(0, 4, "(S63") == 0) {
        if (const int32_t r = m.RemoveContentsEntry(databaseName_, cellName_); r < 0) {
            Message(FillText("Database state save error: %s", s63loader::S63StatusText(r)));
            label_ = "Cell deleted; database state not saved";
            return;
        }
    }
    succeeded_ = true;
    label_ = "Cell deleted";
    ShowLine("Cell deleted successfully", false, true);
    ShowLine("", false, true);
    LogLine("Cell deleted successfully", true, false);
}

}  // namespace chartinstall
