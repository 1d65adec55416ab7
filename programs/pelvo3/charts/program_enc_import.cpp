#include "programs/pelvo3/charts/program_enc_import.h"

#include "programs/pelvo3/context/program_context.h"

#include <cstdio>
#include <system_error>

#include "S63Loader/status_texts.h"
#include "chartinstall/chart_load_thread.h"
#include "chartinstall/chart_loader.h"
#include "chartinstall/import_log.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/ole_date.h"
#include "platform/win/registry.h"

namespace pelvo3 {

namespace {

constexpr const char* kKernelKey = "SOFTWARE\\Z-Ivi\\CM93v3";

}  // namespace

ProgramEncImport::ProgramEncImport() = default;

ProgramEncImport::ProgramEncImport(ProgramContext& context) : context_(&context) { context.encImport = this; }

ProgramEncImport::~ProgramEncImport() {
    if (context_ && context_->encImport == this) context_->encImport = nullptr;
    if (ownImporter_) ownImporter_->Disconnect();
    if (ownManager_) ownManager_->Shutdown();
}

void ProgramEncImport::Start(const std::filesystem::path& programFolder, std::string* problems) {
    if (manager_) return;
    programFolder_ = programFolder;
    std::error_code ec;
    std::filesystem::create_directories(programFolder / "S63SYS" / "CERT", ec);
    if (chartinstall::ChartLoader* chartLoader = loader ? loader() : nullptr;
        chartLoader && chartLoader->Manager() && chartLoader->Importer()) {
        manager_ = chartLoader->Manager();
        importer_ = chartLoader->Importer();
        flags_ = &chartLoader->Flags();
        // The loader shows its start-up problems when opened; the status line gets them too.
        problems_ = chartLoader->MessageText();
    } else {
        StartOwn(&problems_);
    }
    if (problems) *problems += problems_;
}

void ProgramEncImport::StartOwn(std::string* problems) {
    const win::Registry registry(programFolder_ / win::Registry::kFileName);
    s63loader::KernelPrograms programs;
    programs.verifier = registry.ReadString(win::Registry::Root::LocalMachine, kKernelKey, "Verifier");
    programs.converter = registry.ReadString(win::Registry::Root::LocalMachine, kKernelKey, "Converter");
    ownManager_ = std::make_unique<s63loader::S63Manager>(programFolder_.string(), programs);
    ownImporter_ = std::make_unique<s63loader::S57Importer>();
    manager_ = ownManager_.get();
    importer_ = ownImporter_.get();
    flags_ = &ownFlags_;
    auto report = [&](const std::string& text) {
        if (problems) *problems += text;
    };
    if (const int32_t r = manager_->Initialize(); r < 0)
        report(std::string("Chart Loader Error: ") + s63loader::S63StatusText(r) + "\n");
    // The scheme administrator's certificate first, then the data servers'.
    if (const int32_t r = manager_->LoadCertificate("IHO"); r < 0 && r != -25)
        report(std::string("IHO: ") + s63loader::S63StatusText(r) + "\n");
    std::string errors;
    manager_->LoadAllCertificates(&errors);
    report(errors);
    importer_->manager = manager_;
    if (const int32_t r = importer_->Connect(); r < 0) {
        char text[64];
        std::snprintf(text, sizeof text, "S-57 importer initialization error: %#08x\n", static_cast<unsigned>(r));
        report(text);
    }
}

bool ProgramEncImport::ImportS57Set(const std::filesystem::path& folder, const std::string& database,
                                    std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (!manager_) Start(programFolder_.empty() ? folder.parent_path() : programFolder_, nullptr);
    if (flags_->busy) return fail("The chart loader is busy");
    s63loader::S63Manager& manager = *manager_;
    if (const int32_t r = manager.medium.ReadMedium(folder.string(), true, false, false); r < 0)
        return fail(std::string("The exchange set cannot be read: ") + s63loader::S63StatusText(r));
    if (!manager.medium.plainS57) return fail("The demo exchange set holds no plain S-57 cells");
    manager.selectedDatabase = database;

    // The loader's own loading thread, without a window to report to.
    chartinstall::LoaderServices services;
    services.manager = manager_;
    services.importer = importer_;
    services.flags = flags_;
    const std::string logPath = chartinstall::ImportLogPath(programFolder_.string(), win::NowLocalDateTime());
    chartinstall::ChartLoadThread run(services, logPath, "");
    run.Start();
    run.Join();
    // The loader, started while the database was marked, took it for one to
    // finalize: the run has done that (no window was there to be told).
    if (chartinstall::ChartLoader* chartLoader = loader ? loader() : nullptr;
        chartLoader && chartLoader->PendingFinalizeName() == database &&
        !s63loader::UpdatingMarkerNames(manager.databaseFolder, database))
        chartLoader->ClearPendingFinalize();
    // A set whose cells are all in already (an import taken up again after
    // its last cell) is imported too.
    if (run.LoadedCount() == 0 && (run.InstalledSkipped() == 0 || !run.NotLoadedFiles().empty())) {
        std::string failed;
        for (const std::string& file : run.NotLoadedFiles()) failed += (failed.empty() ? "" : " ") + file;
        return fail("The demo exchange set could not be imported" + (failed.empty() ? "" : ": " + failed));
    }
    return true;
}

bool ProgramEncImport::PrepareDatabase(const std::filesystem::path& encRoot, const std::string& database,
                                       std::string* why) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(chartkernel::ChartArea()) / database;
    std::error_code ec;
    const bool exists = fs::exists(folder, ec);
    if (exists && !s63loader::UpdatingMarkerNames(folder.string(), database)) return true;
    if (!fs::exists(encRoot / "CATALOG.031", ec)) {
        if (why) *why = "No chart database and no demo exchange set at " + encRoot.string();
        return false;
    }
    if (!exists &&
        (!fs::create_directories(folder, ec) || !s63loader::WriteUpdatingMarker(folder.string(), database))) {
        if (why) *why = "The chart database " + database + " cannot be made in " + folder.parent_path().string();
        fs::remove_all(folder, ec);
        return false;
    }
    if (ImportS57Set(encRoot.parent_path(), database, why)) return true;
    // Made again from the start next time.
    fs::remove_all(folder, ec);
    return false;
}

}  // namespace pelvo3
