#include "programs/pelvo3/program_enc_import.h"

#include <cstdio>
#include <system_error>

#include "S63Loader/status_texts.h"
#include "platform/win/registry.h"

namespace {

constexpr const char* kKernelKey = "SOFTWARE\\Z-Ivi\\CM93v3";

}  // namespace

ProgramEncImport::ProgramEncImport() = default;

ProgramEncImport::~ProgramEncImport() {
    importer_.Disconnect();
    if (manager_) manager_->Shutdown();
}

void ProgramEncImport::Start(const std::filesystem::path& programFolder, std::string* problems) {
    std::error_code ec;
    std::filesystem::create_directories(programFolder / "S63SYS" / "CERT", ec);
    const win::Registry registry(programFolder / win::Registry::kFileName);
    s63loader::KernelPrograms programs;
    programs.verifier = registry.ReadString(win::Registry::Root::LocalMachine, kKernelKey, "Verifier");
    programs.converter = registry.ReadString(win::Registry::Root::LocalMachine, kKernelKey, "Converter");
    manager_ = std::make_unique<s63loader::S63Manager>(programFolder.string(), programs);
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
    importer_.manager = manager_.get();
    if (const int32_t r = importer_.Connect(); r < 0) {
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
    if (!manager_) Start(folder.parent_path(), nullptr);
    s63loader::S63Manager& manager = *manager_;
    s63loader::S63_CD& medium = manager.medium;
    if (const int32_t r = medium.ReadMedium(folder.string(), true, false, false); r < 0)
        return fail(std::string("The exchange set cannot be read: ") + s63loader::S63StatusText(r));
    manager.selectedDatabase = database;
    int loaded = 0;
    std::string failure;
    manager.fileNotLoaded = [&](const std::string& file) { failure += file + " "; };
    importer_.noPrompt = true;  // nobody to ask at start-up
    importer_.PrepareForLoading();
    if (const int32_t r = manager.PrepareImport(nullptr, 0, false); r < 0) {
        manager.CleanupImport();
        return fail(std::string("The exchange set cannot be imported: ") + s63loader::S63StatusText(r));
    }
    for (;;) {
        const int32_t r = manager.ImportNextCell(nullptr);
        if (r == 3 || r == -40) break;
        if (r < 0) continue;
        if (importer_.ImportFolder(manager.tempFolder, manager.databaseName, manager.currentCell.fileName,
                                   manager.databaseFolder, 0))
            ++loaded;
    }
    importer_.FinalizeDatabase(manager.databaseName, manager.databaseFolder, true);
    manager.CleanupImport();
    manager.fileNotLoaded = nullptr;
    if (loaded == 0)
        return fail("The demo exchange set could not be imported" + (failure.empty() ? "" : ": " + failure));
    return true;
}
