#include "chartinstall/chart_load_thread.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "S63Loader/exchange_set_files.h"
#include "S63Loader/s63_manager.h"
#include "S63Loader/status_texts.h"
#include "chartinstall/installer_edges.h"
#include "chartinstall/report_text.h"
#include "chartinstall/import_log.h"

namespace chartinstall {

namespace fs = std::filesystem;
using s63loader::S63StatusText;

namespace {
// The import manager's "Error while performing a filesystem operation."
constexpr int32_t kFileSystemError = -56;
}  // namespace

ChartLoadThread::ChartLoadThread(LoaderServices services, std::string logPath, std::string copyFolder, bool listingMode)
    : LoaderJob(std::move(services)),
      logPath_(std::move(logPath)),
      copyFolder_(std::move(copyFolder)),
      listingMode_(listingMode) {}

ChartLoadThread::~ChartLoadThread() {
    Terminate();
    Join();
}

// ---- reporting ---------------------------------------------------------------

void ChartLoadThread::LogLine(const std::string& text, bool timestamp, bool indent) {
    AppendLogLine(logPath_, FormatLogLine(text, timestamp, indent, Now()));
}

void ChartLoadThread::ShowLine(const std::string& text, bool timestamp, bool noTrimming) {
    if (services_.progress) services_.progress->AddMessage(text, timestamp, noTrimming, false);
}

void ChartLoadThread::AppendToLastLine(const std::string& text) {
    if (services_.progress) services_.progress->AddMessage(text, false, false, true);
}

void ChartLoadThread::Message(const std::string& text) {
    ShowLine(text, false, false);
    LogLine(text, true, false);
}

void ChartLoadThread::EmptyLogLines(int count) {
    for (int i = 0; i < count; ++i) LogLine("", false, false);
}

void ChartLoadThread::ShowCellProgress() {
    s63loader::S63Manager* m = services_.manager;
    if (!m || !services_.progress) return;
    const int total = m->progressTotal;
    const int maximum = std::max(total, 1);
    const int position = std::clamp(m->progressPosition - 1, 0, maximum);
    char status[96];
    std::snprintf(status, sizeof status, "Loading chart cell %d of %d", m->progressPosition, total);
    const std::string remaining = m->remainingTime != 0 ? s63loader::TimeRemainingText(m->remainingTime) : "";
    services_.progress->SetProgress(position, maximum, remaining, status);
}

void ChartLoadThread::ShowDatabaseStateProgress(int done, int total) {
    if (done < 0 || total < 0 || total < done || !services_.progress) return;
    services_.progress->SetProgress(done, total, "", "Updating chart database state...");
}

void ChartLoadThread::CopyCharts(const std::string& source, const std::string& copyFolder) {
    try {
        if (s63loader::ResetDirectory(copyFolder, false) < 0) {
            Message(FillText("Error: Failed to clear existing files from '%s', no charts copied", copyFolder));
            return;
        }
        if (s63loader::CopyMediaTree(source, copyFolder) < 0)
            Message(FillText("Error: Copying charts to '%s' failed, copy may be incomplete", copyFolder));
    } catch (const std::exception&) {
        Message(FillText("Error: Exception occurred while copying charts to '%s', copy may be incomplete", copyFolder));
    }
}

// ---- importer reports ----------------------------------------------------------

int ChartLoadThread::AskImportError(const std::string& message, const std::string& displayName) {
    const s63loader::S63Manager* m = services_.manager;
    const std::string report =
        ImportErrorReportText(message, displayName, m && !m->currentCell.fileName.empty() ? m->currentCell.fileName : "");
    int answer = 1;
    Synchronize([&] {
        if (services_.window) answer = services_.window->AskImportError(report);
    });
    return answer;
}

void ChartLoadThread::FileLoaded(const std::string& displayName) {
    loaded_.push_back(displayName);
    ++loadedCount_;
}

void ChartLoadThread::FileNotLoaded(const std::string& displayName) { notLoaded_.push_back(displayName); }

void ChartLoadThread::FileNotStored(const std::string& displayName) { notStored_.push_back(displayName); }

void ChartLoadThread::FileLoadedWithWarnings(const std::string& displayName) { warned_.push_back(displayName); }

// ---- hooks ---------------------------------------------------------------------

void ChartLoadThread::InstallManagerHooks() {
    s63loader::S63Manager* m = services_.manager;
    if (!m) return;
    m->logLineHandler = [this](const std::string& t, bool stamp, bool indent) { LogLine(t, stamp, indent); };
    m->messageHandler = [this](const std::string& t, bool stamp, bool keep) { ShowLine(t, stamp, keep); };
    m->statusHandler = [this](const std::string& t) { AppendToLastLine(t); };
    m->fileNotLoaded = [this](const std::string& file) { FileNotLoaded(file); };
    // The run's questions go to the mariner; without a window the answer is No.
    m->askYesNo = [this](const std::string& text) {
        bool yes = false;
        Synchronize([&] {
            if (services_.window) yes = services_.window->AskYesNo(text);
        });
        return yes;
    };
}

void ChartLoadThread::InstallImporterHooks() {
    s63loader::S57Importer* i = services_.importer;
    if (!i) return;
    i->owner = this;
    i->OnLogLine = [this](const std::string& t, bool stamp, bool indent) { LogLine(t, stamp, indent); };
    i->OnMessage = [this](const std::string& t, int stamp, int keep) { ShowLine(t, stamp != 0, keep != 0); };
    i->OnStatus = [this](const std::string& t) { AppendToLastLine(t); };
}

void ChartLoadThread::ClearHooks() {
    if (s63loader::S63Manager* m = services_.manager) {
        m->logLineHandler = nullptr;
        m->messageHandler = nullptr;
        m->statusHandler = nullptr;
        m->fileNotLoaded = nullptr;
        m->askYesNo = nullptr;
    }
    if (s63loader::S57Importer* i = services_.importer) {
        if (i->owner == this) i->owner = nullptr;
        i->OnLogLine = nullptr;
        i->OnMessage = nullptr;
        i->OnStatus = nullptr;
    }
}

// ---- the run -------------------------------------------------------------------

void ChartLoadThread::Execute() {
    LoaderFlags* flags = services_.flags;
    if (services_.manager && services_.importer) {
        if (!AtInstallerEdge("chart load run", [this] { Run(); })) {
            const char* text = "Critical Error: Unhandled exception occurred during loading process!";
            ShowLine(text, false, true);
            LogLine(text, true, false);
            EmptyLogLines(3);
        }
    }
    // A terminated run is not reported to the window (it may be going
    // away), but it never leaves hooks or the busy flag behind.
    if (!Terminated() && services_.window) {
        const bool stopped = flags && flags->stop;
        Synchronize([&] { services_.window->ShowLoadFinished(stopped); });
    }
    ClearHooks();
    if (flags) flags->busy = false;
    if (services_.importer && services_.importer->IsImportRunning()) services_.importer->Abort();
    if (flags) flags->stop = true;
}

void ChartLoadThread::Run() {
    s63loader::S63Manager& m = *services_.manager;
    s63loader::S57Importer& importer = *services_.importer;
    LoaderFlags* flags = services_.flags;
    const auto stopped = [&] { return Terminated() || (flags && flags->stop); };

    if (flags) flags->busy = true;
    InstallManagerHooks();
    InstallImporterHooks();
    Synchronize([&] {
        // Without a window nobody is asked; the window says whether it asks.
        importer.noPrompt = !services_.window;
        if (services_.window) services_.window->ShowRunStarted();
    });
    if (flags) flags->stop = false;
    loadedCount_ = 0;
    if (const int32_t r = importer.PrepareForLoading(); r < 0) {
        Message(HexText("S-57 Components error while preparing for loading: %#08x", r));
        EmptyLogLines(3);
        return;
    }

    if (!copyFolder_.empty() && fs::is_directory(copyFolder_)) {
        const std::string source = listingMode_ ? m.mediaListing.rootFolder : m.medium.mediumPath;
        if (!IsPathInside(source, copyFolder_)) {
            Message(FillText("Copying charts being loaded to '%s'...", copyFolder_));
            CopyCharts(source, copyFolder_);
        }
    }

    const size_t sets = listingMode_ ? m.mediaListing.entries.size() : 1;
    int32_t status = 0;
    int prepared = 0;
    bool setFailed = false;
    if (sets == 0) status = -40;
    bool first = true;
    for (size_t i = 0; i < sets && !stopped() && status != -40; ++i) {
        if (listingMode_ && !m.mediaListing.entries[i].selected) continue;
        s63loader::S63_CD* set = listingMode_ ? &m.mediaListing.entries[i].exchangeSet : &m.medium;
        status = m.PrepareImport(listingMode_ ? set : nullptr, static_cast<int>(i), !first);
        if (status < 0) {
            setFailed = true;
            Message(FillText(
                listingMode_ ? "Exchange set loading aborted. Reason: %s" : "Chart loading aborted! Reason: %s",
                S63StatusText(status)));
            if (!listingMode_) EmptyLogLines(3);
            continue;
        }
        ++prepared;
        RunCellLoop(set, &status);
        skipped_ += set->skippedCount;
        deselected_ += set->deselectedCount;
        first = false;
    }
    // A run whose last exchange set failed still finalizes the sets it
    // imported before; only a run that imported none stops here.
    if (status < 0 && prepared == 0) {
        Synchronize([&] {
            if (services_.sync && services_.sync->IsConnected() && services_.sync->IsLockedByChartLoader())
                services_.sync->PostChartLoaderLock(false);
        });
        return;
    }
    if (status < 0) status = 0;

    const int total = m.progressTotal;
    if (services_.progress) services_.progress->SetProgress(total, total, "", "Finalizing...");
    Synchronize([&] {
        if (services_.window) services_.window->ShowFinalizing(total);
    });
    status = m.CleanupImport();
    if (status < 0) {
        const std::string text = FillText("Cleanup Error: %s", S63StatusText(status));
        AppendToLastLine(text);
        LogLine(text, true, false);
    }
    Message("Finalizing import...");
    const char* kWait = "This may take up to an hour. Please wait.";
    if (services_.progress) services_.progress->SetProgress(total, total, kWait, "Finalizing import...");
    std::string pending;
    Synchronize([&] {
        if (!services_.window) return;
        services_.window->ShowFinalizingStep("Finalizing import...", total, flags && flags->stop);
        pending = services_.window->PendingFinalizeName();
    });
    try {
        const int32_t r = importer.FinalizeDatabase(m.databaseName, m.databaseFolder, pending == m.databaseName,
                                                    keepMarkWhileNotStored_ && !notStored_.empty());
        if (r < 0)
            Message(HexText("Finalize Error: %#08x", r));
        else
            Synchronize([&] {
                if (services_.window) services_.window->ClearPendingFinalize();
            });
    } catch (const std::exception&) { Message("Error: Exception occurred while finalizing!"); }

    CellStateMap cells;
    bool stateRead = false;
    const std::string& db = m.databaseName;
    // Every database's state is read, whatever its name ("Demo" as well as
    // "(S57 ...)"): the summary is built from it, and without it every
    // loaded cell would be reported as unreadable.
    if (loadedCount_ > 0 && status >= 0 && !db.empty()) {
        Message("Updating chart database state...");
        if (services_.progress)
            services_.progress->SetProgress(total, total, kWait, "Updating chart database state...");
        Synchronize([&] {
            if (services_.window)
                services_.window->ShowFinalizingStep("Updating chart database state...", 0, flags && flags->stop);
        });
        status = m.ReadInstalledCells(db, &cells, [this](int done, int all) { ShowDatabaseStateProgress(done, all); });
        if (status < 0) {
            Message(FillText("Chart database status update error: %s", S63StatusText(status)));
            cells.clear();
        } else {
            stateRead = true;
            if (db.size() > 4 && db.compare(0, 4, "(S63") == 0) {
                status = m.WriteContentsList(db, cells);
                if (status < 0) Message(FillText("Chart database status save error: %s", S63StatusText(status)));
            }
        }
    }

    if (!stopped() && status >= 0 && !setFailed) {
        int32_t r = 0;
        bool registers = false;
        if (listingMode_) {
            if (m.mediaListing.mediaType != "UPDATE") {
                registers = true;
                r = m.RegisterBaseMedia(m.mediaListing.GetBaseEntry());
            }
        } else if (m.medium.exchangeSetType != "UPDATE" && !m.medium.plainS57) {
            registers = true;
            r = m.RegisterBaseMedia(m.medium.GetBaseEntry());
        }
        if (registers && r < 0) {
            const std::string text = FillText("Error registering media as installed: %s", S63StatusText(r));
            Synchronize([&] {
                if (services_.window) services_.window->ShowError(text);
            });
        }
    }

    if (db.size() > 4 && db.compare(0, 4, "(S57") == 0) {
        if (const int32_t r = m.UpdateOutdatedCells(); r < 0)
            Message(FillText("S57 outdated cell list update failed: %s", S63StatusText(r)));
    }
    SummaryInput input;
    input.cells = &cells;
    input.stateRead = stateRead || loadedCount_ == 0;
    input.loaded = &loaded_;
    input.notLoaded = &notLoaded_;
    input.warned = &warned_;
    input.agencyName = [&importer](uint32_t code) { return importer.GetAgencyName(code); };
    summary_ = BuildImportSummary(input);
    WriteTotals();
}

void ChartLoadThread::RunCellLoop(s63loader::S63_CD* set, int32_t* status) {
    s63loader::S63Manager& m = *services_.manager;
    LoaderFlags* flags = services_.flags;
    const auto stopped = [&] { return Terminated() || (flags && flags->stop); };
    while (!stopped() && *status != -40 && *status != 3) {
        ShowCellProgress();
        *status = m.ImportNextCell(listingMode_ ? set : nullptr);
        const std::string& file = m.currentCell.fileName;
        if (*status < 0) {
            AppendToLastLine(FillText("Error: %s", S63StatusText(*status)));
            LogLine(FillText("%s ERROR: %s", file, S63StatusText(*status)), true, false);
            if (*status == kFileSystemError) FileNotStored(file);  // its work copy could not be made
            if (*status == -40) break;
            continue;
        }
        if (stopped()) break;
        int32_t verification = 0;
        if (*status != 3 && m.verifyCells) {
            verification = m.verificationResult;
            if (verification <= -2000) {
                const std::string t = s63loader::VerificationResultText(verification);
                AppendToLastLine(t);
                LogLine(FillText("%s: %s", file, t), true, false);
                AppendToLastLine("...skipped");
                LogLine("(Import automatically skipped)", true, false);
                ++set->skippedCount;
                continue;
            }
            if (verification < 0) {
                std::string t = s63loader::VerificationResultText(verification);
                if (!set->plainS57 && (verification == -1000 || verification == -1001)) t = S63StatusText(-60);
                AppendToLastLine(t);
                LogLine(FillText("%s VERIFICATION ERROR: %s", file, t), true, false);
                AppendToLastLine("...skipped");
                LogLine("(Import automatically skipped)", true, false);
                notLoaded_.push_back(file);
                continue;
            }
        }
        if (*status != 0) continue;
        // The kernel reads the work copy; its texts name the mariner's file.
        const std::string source = m.currentCell.filePath;
        const size_t slash = source.rfind('/');
        services_.importer->shownSourceFolder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
        services_.importer->knownWarnings = m.currentCell.catalogueWarnings;
        const bool imported =
            services_.importer->ImportFolder(m.tempFolder, m.databaseName, file, m.databaseFolder, verification);
        services_.importer->shownSourceFolder.clear();
        services_.importer->knownWarnings.clear();
        // A Stop answered to a file's errors ends the run as ABORT does:
        // no further cell or set, and the totals say it was stopped.
        if (services_.importer->ImportStopped() && flags) flags->stop = true;
        if (!imported) break;
    }
}

void ChartLoadThread::WriteTotals() {
    LoaderFlags* flags = services_.flags;
    const std::string title = flags && flags->stop ? "Import stopped by user" : "Import completed";
    const auto both = [this](const std::string& text) {
        ShowLine(text, false, true);
        LogLine(text, false, false);
    };
    ShowLine(title, false, true);
    ShowLine("", false, true);
    LogLine(title, true, false);
    LogLine("", false, false);
    if (!summary_.empty()) {
        for (const std::string& line : summary_) both(line);
        LogLine("", false, false);
        ShowLine("", false, true);
    }
    char text[160];
    std::snprintf(text, sizeof text, "Cell files successfully loaded from this exchange set:     %d", loadedCount_);
    both(text);
    std::snprintf(text, sizeof text, "Cell files not loaded from this exchange set:     %d",
                  static_cast<int>(notLoaded_.size()));
    both(text);
    std::snprintf(text, sizeof text, "Cell files skipped (Equivalent or newer present in SENC):  %d",
                  skipped_ - deselected_);
    both(text);
    if (deselected_ > 0) {
        std::snprintf(text, sizeof text, "Cell files skipped (Deselected by user):     %d", deselected_);
        both(text);
    }
    EmptyLogLines(2);
    Synchronize([&] {
        if (services_.sync && services_.sync->IsConnected() && services_.sync->IsLockedByChartLoader())
            services_.sync->PostChartLoaderLock(false);
    });
}

}  // namespace chartinstall
