#include "chartinstall/cm93_load_thread.h"

#include <filesystem>

#include "S63Loader/exchange_set_files.h"
#include "chartinstall/import_log.h"
#include "chartinstall/installer_edges.h"
#include "chartinstall/report_text.h"
#include "chartinstall/setup_manager.h"

namespace chartinstall {

namespace fs = std::filesystem;

namespace {

const char* SignatureText(int result) {
    switch (result) {
        case 0: return "Chart database signature is ok.";
        case 3: return "The directory name for the chart database is invalid (Path error).";
        case 7:
            return "An unknown Windows error occurred during the chart database signature check process (Windows "
                   "error).";
        case 9: return "Signature check of the chart database failed, and it can not be loaded.";
        case 10: return "Signature check of the chart database cannot be performed.";
        default: return "An unknown error occurred during the signature check of the chart database.";
    }
}

const char* InstallText(int result, bool update) {
    switch (result) {
        case 0:
            return update ? "The chart database has been successfully updated."
                          : "The chart database has been successfully installed.";
        case 2:
            return update ? "There is not enough free disk space on the harddisk to update this chart database."
                          : "There is not enough free disk space on the harddisk to install this chart Database.";
        case 3:
            return update ? "The directory name the chart database was to be updated from is invalid (Path error)."
                          : "The directory name the chart database was to be installed from is invalid (Path error).";
        case 4:
            return update ? "An error in the registry information for the chart database prevented the database from "
                            "being updated (Registry error)."
                          : "An error in the registry information for the chart database prevented the database from "
                            "being installed (Registry error).";
        case 5:
            return update ? "An error in the chart database on cd-rom prevented the database from being updated (DB "
                            "file missing or corrupted)."
                          : "An error in the chart database on cd-rom prevented the database from being installed (DB "
                            "file missing or corrupted).";
        case 6:
            return update ? "A windows file system error occurred during the chart database update process "
                            "(Filesystem error)."
                          : "A windows file system error occurred during the chart database installation process "
                            "(Filesystem error).";
        case 7:
            return update ? "An unknown Windows error occurred during the chart database update process (Windows "
                            "error)."
                          : "An unknown Windows error occurred during the chart database installation process "
                            "(Windows error).";
        default:
            return update ? "An unknown error occurred while updating the chart database."
                          : "An unknown error occurred during the installation of the chart database.";
    }
}

}  // namespace

CM93LoadThread::CM93LoadThread(LoaderServices services, SetupManager* setup, std::string logPath, std::string copyPath,
                               Mode mode)
    : LoaderJob(std::move(services)),
      setup_(setup),
      logPath_(std::move(logPath)),
      copyPath_(std::move(copyPath)),
      mode_(mode) {}

CM93LoadThread::~CM93LoadThread() {
    Terminate();
    Join();
}

void CM93LoadThread::AddMessage(const std::string& text, bool keep) {
    if (services_.progress) services_.progress->AddMessage(text, false, keep, false);
}

void CM93LoadThread::WriteLog(const std::string& text, bool stamp) {
    AppendLogLine(logPath_, FormatLogLine(text, stamp, false, Now()));
}

void CM93LoadThread::Report(const std::string& text) {
    AddMessage(text, true);
    WriteLog(text, true);
}

void CM93LoadThread::Note(const std::string& text) {
    AddMessage(text, false);
    WriteLog(text, true);
}

bool CM93LoadThread::CopyCharts(const std::string& source, const std::string& copyFolder) {
    try {
        if (s63loader::ResetDirectory(copyFolder, false) < 0) {
            Note(FillText("Error: Failed to clear existing files from '%s', no charts copied", copyFolder));
            return false;
        }
        if (s63loader::CopyMediaTree(source, copyFolder) < 0) {
            Note(FillText("Error: Copying charts to '%s' failed, copy may be incomplete", copyFolder));
            return false;
        }
        return true;
    } catch (const std::exception&) {
        Note(FillText("Error: Exception occurred while copying charts to '%s', copy may be incomplete", copyFolder));
        return false;
    }
}

void CM93LoadThread::Begin(const std::string& title) {
    setup_->SetOperationText(title);
    Synchronize([&] {
        if (services_.window) services_.window->ShowCm93Begin(title);
    });
    if (services_.progress) services_.progress->SetProgress(0, 100, "Jeppesen database", title);
}

void CM93LoadThread::Execute() {
    LoaderFlags* flags = services_.flags;
    if (setup_) {
        if (flags) {
            flags->busy = true;
            flags->cm93Loading = true;
            flags->stop = false;
        }
        if (!AtInstallerEdge("kernel database run", [this] { Run(); }))
            Report("Critical Error: Unhandled exception occurred during loading process!");
    }
    for (int i = 0; i < 3; ++i) WriteLog("", false);
    if (!Terminated() && services_.window) Synchronize([&] { services_.window->ShowCm93End(); });
    if (!Terminated() && services_.sync)
        Synchronize([&] {
            if (services_.sync->IsConnected() && services_.sync->IsLockedByChartLoader())
                services_.sync->PostChartLoaderLock(false);
        });
    if (flags) {
        flags->cm93Loading = false;
        flags->busy = false;
        flags->stop = true;
    }
}

void CM93LoadThread::Run() {
    const std::string name = setup_->FoundName();
    const std::string edition = std::to_string(setup_->FoundEdition());
    std::string title = "Checking " + name + "(" + edition + ") signature";
    Begin(title);

    const std::string source = setup_->SourcePath();
    std::error_code ec;
    // Compared as paths: a medium inside the copy folder is not copied onto
    // itself, and a copy folder that merely shares the start of its name is
    // no parent.
    if (!copyPath_.empty() && fs::is_directory(copyPath_, ec) && !IsPathInside(source, copyPath_)) {
        Note(FillText("Copying charts being loaded to '%s'...", copyPath_));
        if (CopyCharts(source, copyPath_)) setup_->SetSourcePath(copyPath_);
    }
    Note(title);
    AddMessage(
        "The signature of the new chart database is being checked. This operation may take a few minutes, "
        "please wait.",
        true);
    result_ = setup_->CheckSignature();
    Report(SignatureText(result_));
    if (result_ == 10) {
        const bool go = services_.ask && services_.ask(
                                             "Signature check of the chart database cannot be performed.\n"
                                             "Do you want to load the chart database anyway?",
                                             "Continue?");
        if (!go) {
            Report("(operation stopped by user)");
            return;
        }
        Report("(operation continued by user)");
    } else if (result_ != 0) {
        return;
    }

    const bool update = mode_ == kUpdate;
    title = update ? "Updating " + name + " to " + edition : "Installing " + name + "(" + edition + ")";
    Begin(title);
    Note(title);
    AddMessage(update ? "The chart database is being updated to the new edition. This operation may take a few "
                        "minutes, please wait."
                      : "The chart Database is being copied to harddisk and registered. This operation may take a "
                        "few minutes, please wait.",
               true);
    result_ = update ? setup_->Update() : setup_->Install();
    Report(InstallText(result_, update));
}

}  // namespace chartinstall
