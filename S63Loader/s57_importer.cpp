#include "S63Loader/s57_importer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "S63Loader/exchange_set_files.h"
#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/win/ole_date.h"

namespace s63loader {

namespace fs = std::filesystem;
namespace ck = chartkernel;

namespace {

// The cell a file name names, as the kernel names it in its events: the
// name before the extension, at most eight characters.
std::string CellOf(const std::string& fileName) { return fileName.substr(0, std::min<size_t>(8, fileName.find('.'))); }

constexpr const char* kRule = "--------------------------------------------";
constexpr const char* kInsignificant[] = {
    "error: [lg0101]  meaningless value of 'watlev' in <underwater/awash rock>",
    "error: [lg0063] (t1553) value of 'scamin' is above compilation scale (object is invisible)",
};

std::string LowerText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool TextContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string WithoutCr(std::string line) {
    std::erase(line, '\r');
    return line;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Hex(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%#08x", static_cast<unsigned>(value));
    return text;
}

std::string LocalDateTimeText() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return text;
}

}  // namespace

// Forwards the catalogue manager's events to the importer.
class S57Importer::Sink final : public ck::ICatalogManagerEvents {
public:
    explicit Sink(S57Importer* importer) : importer_(importer) {}
    void Detach() { importer_ = nullptr; }
    void OnImportPhase(const std::string& phase) override {
        if (importer_) importer_->OnImportPhase(phase);
    }
    void OnImportLog(int32_t kind, const std::string& file, const std::string& text, int32_t* answer) override {
        if (importer_) importer_->OnImportLog(kind, file, text, answer);
    }
    void OnImportResult(const std::string& text, const std::string& file, int32_t number, int32_t flags) override {
        if (importer_) importer_->OnImportResult(text, file, number, flags);
    }

private:
    S57Importer* importer_;
};

S57Importer::S57Importer() : now(&win::NowLocalDateTime) {}

S57Importer::~S57Importer() {
    Disconnect();
    agencyNames_.clear();
}

int32_t S57Importer::Connect() {
    if (catalog_ && connected_) return 0;
    const ck::HRESULT created = ck::CreateInstance(ck::CLSID_CatalogManager, &catalog_);
    if (created < 0 || !catalog_) return created < 0 ? created : ck::E_FAIL;
    if (catalog_.As(&catalog2_) < 0) catalog2_.Reset();
    sink_ = std::make_unique<Sink>(this);
    const ck::HRESULT advised = catalog_->Advise(sink_.get(), &cookie_);
    if (advised < 0) {
        sink_.reset();
        catalog2_.Reset();
        catalog_.Reset();
        connected_ = false;
        return advised;
    }
    connected_ = true;
    return 0;
}

void S57Importer::Disconnect() {
    if (!connected_) return;
    if (catalog_ && importRunning_) catalog_->Abort();
    if (catalog_ && sink_) {
        sink_->Detach();
        if (catalog_->Unadvise(cookie_) >= 0) sink_.reset();
    }
    catalog2_.Reset();
    catalog_.Reset();
    sink_.reset();
    connected_ = false;
}

int32_t S57Importer::PrepareForLoading() {
    writeMarker_ = true;
    return catalog2_ ? catalog2_->PrepareForLoading() : 0;
}

int32_t S57Importer::PrepareDatabase(const std::string& name) {
    if (name.empty()) return ck::E_INVALIDARG;
    if (!catalog_) return ck::E_UNEXPECTED;
    try {
        if (ck::HRESULT hr = catalog_->SetDatabase(name); hr < 0) return hr;
        win::SystemTime time;
        double date = now ? now() : win::NowLocalDateTime();
        double whole = date;
        if (win::VariantTimeToSystemTime(date, &time)) win::SystemTimeToVariantTime(time, &whole);
        if (ck::HRESULT hr = catalog_->SetImportDate(whole); hr < 0) return hr;
        if (ck::HRESULT hr = catalog_->SetImportDate(date); hr < 0) return hr;
        if (ck::HRESULT hr = catalog_->SetIdentifier("ID"); hr < 0) return hr;
        const std::pair<int32_t, int32_t> options[] = {{4, 1}, {5, 3}, {1, 1}, {2, 0}, {8, 1}};
        for (const auto& [option, value] : options)
            if (ck::HRESULT hr = catalog_->SetOption(option, ck::Variant::I4(value)); hr < 0) return hr;
        return 0;
    } catch (const std::exception&) { return ck::E_UNEXPECTED; }
}

bool S57Importer::ImportFolder(const std::string& sourceFolder, const std::string& databaseName,
                               const std::string& displayName, const std::string& databaseFolder, int importKind) {
    importStopped_ = false;
    heldFileLog_.clear();
    if (sourceFolder.empty() || !FolderExists(sourceFolder) || databaseName.empty()) return false;
    ck::ComPtr<ck::IInstalledDatabases> admin;
    const ck::HRESULT created = ck::CreateInstance(ck::CLSID_InstalledDatabases, &admin);
    if (created < 0 || !admin) {
        NotifyMessage("Critical Error: Failed to create CD Admin. hr=" + Hex(created));
        WriteLog("Critical Error: Failed to create CD Admin.", true, false);
        return false;
    }
    displayName_ = displayName;
    databaseName_ = databaseName;
    databaseFolder_ = databaseFolder;
    sourceFolder_ = sourceFolder;
    importKind_ = importKind;
    if (Connect() != 0) {
        ShowError("ERROR: S63 Import components are not correctly installed.");
        return false;
    }
    databaseIsNew_ = true;
    int32_t count = 0;
    if (admin->GetCount(&count) < 0) count = 0;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (admin->GetName(i, &name) < 0) name.clear();
        if (name == databaseName) databaseIsNew_ = false;
    }
    ck::HRESULT result = PrepareDatabase(databaseName);
    fileWarned_ = false;
    if (result >= 0 && !knownWarnings.empty()) {
        // Told as the kernel tells its warnings; a file the mariner (or,
        // unattended, the kernel's proposal) skips is not handed on.
        std::string text = "Loading chart " + displayName + "\nNon critical errors found:\n";
        for (const std::string& warning : knownWarnings) text += warning + "\n";
        int32_t answer = 0;
        holdFileLog_ = true;
        OnImportLog(ck::importlog::kWarnings, CellOf(displayName), text, &answer);
        holdFileLog_ = false;
        fileWarned_ = true;
        if (answer != 0) {
            WriteHeldFileLog();  // the kernel does not start
            OnImportResult("", CellOf(displayName), 0, ck::importflag::kNotLoaded);
            fileWarned_ = false;
            if (answer == 1) return true;
            result = ck::kImportStopped;  // the kernel is not started
        }
    }
    if (result >= 0) {
        importRunning_ = true;
        try {
            result = catalog2_ ? catalog2_->ImportFolder(sourceFolder) : catalog_->ImportFolder(sourceFolder);
        } catch (const std::exception&) { result = ck::E_UNEXPECTED; }
        WriteHeldFileLog();  // a kernel that started no file
        writing_.Release();
        importRunning_ = false;
    }
    if (databaseIsNew_) {
        admin->Refresh();
        admin->GetCount(&count);
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            if (admin->GetName(i, &name) < 0 || name != databaseName) continue;
            // A new database that does not open afterwards must not stay installed.
            ck::ComPtr<ck::IGeoDatabase> database;
            if (ck::CreateInstance(ck::CLSID_GeoDatabase, &database) >= 0 && database &&
                database->Open(databaseName.c_str()) < 0)
                admin->Remove(i);
            break;
        }
    }
    admin.Reset();
    if (result < 0) {
        std::string text;
        switch (static_cast<uint32_t>(result)) {
            case 0x800703F4u: text = "The configuration registry key could not be read."; break;
            case 0x8000FFFFu: text = "An unexpected critical error occurred in the S57 components."; break;
            case 0x80070057u:
                if (fileSkipped_) {
                    fileSkipped_ = false;
                    return true;
                }
                text = "Import cancelled due to critical errors in the S57 system components or import data.";
                break;
            case 0x800703E3u:
            case 0x800704C7u:
                NotifyMessage("(Loading process aborted by user)...");
                WriteLog("(Loading process aborted by user)", true, false);
                text = "The operation was cancelled by the user.";
                break;
            default: text = "Internal error."; break;
        }
        WriteLog("Import aborted, error message: " + text, true, false);
        NotifyMessage("Import aborted, error message: " + text);
        return false;
    }
    // A file told of beforehand that the kernel took no result for (a name
    // it does not take as a cell file's) was not loaded: said so, not passed over.
    if (fileWarned_) OnImportResult("", CellOf(displayName), 0, ck::importflag::kNotLoaded);
    if (writeMarker_) {
        WriteUpdatingMarker(databaseFolder, databaseName);
        writeMarker_ = false;
    }
    return true;
}

int32_t S57Importer::FinalizeDatabase(const std::string& name, const std::string& databaseFolder, bool full,
                                      bool keepMark) {
    if (name.empty()) return ck::E_INVALIDARG;
    if (!catalog_) return ck::E_UNEXPECTED;
    progressStart_ = -1.0;
    progressFirstPercent_ = -1;
    const ck::HRESULT result = catalog2_ ? catalog2_->Finalize(0, full ? 1 : 0) : catalog_->FinalizeDatabase(name);
    if (result < 0 || keepMark) return result;
    std::error_code ec;
    fs::remove(databaseFolder + kUpdatingMarker, ec);
    return result;
}

bool S57Importer::Abort() {
    if (catalog_) catalog_->Abort();
    return true;
}

bool S57Importer::FindCatalog(std::string* folder) {
    if (!folder) return false;
    for (const char* sub : {"", "ENC_ROOT/"}) {
        for (const char* name : {"CATALOG.030", "CATALOG.031"}) {
            if (!FileExists(*folder + sub + name)) continue;
            *folder += sub;
            sourceFolder_ = *folder;
            return true;
        }
    }
    return false;
}

std::string S57Importer::GetAgencyName(uint32_t code) {
    if (const auto it = agencyNames_.find(code); it != agencyNames_.end()) return it->second;
    ck::ComPtr<ck::IAgencyNames> names;
    if (ck::CreateInstance(ck::CLSID_AgencyNames, &names) < 0 || !names) return {};
    std::string text;
    if (names->GetValueText(&ck::kAgencyList, 1, code, 0, 0, &text) != 0 || text.empty()) return {};
    agencyNames_[code] = text;
    return text;
}

// ---- events --------------------------------------------------------------

int S57Importer::AskContinue(const std::string& message, const std::string& displayName) {
    if (owner) return owner->AskImportError(message, displayName);
    if (errorReport) return errorReport->Ask(message);
    return 1;
}

void S57Importer::OnImportPhase(const std::string& phase) {
    const std::string lower = LowerText(phase);
    if (manager && !manager->verifyCells && TextContains(lower, "verif")) {
        NotifyStatus("verifying...");
        WriteLog(displayName_ + " S57 Verification", true, false);
    } else if (TextContains(lower, "compi")) {
        NotifyStatus("compiling...");
        WriteLog(displayName_ + " CM93/3 Compilation", true, false);
    }
}

std::string S57Importer::ShownPaths(std::string text) const {
    if (shownSourceFolder.empty() || sourceFolder_.empty() || shownSourceFolder == sourceFolder_) return text;
    for (size_t at = text.find(sourceFolder_); at != std::string::npos;
         at = text.find(sourceFolder_, at + shownSourceFolder.size()))
        text.replace(at, sourceFolder_.size(), shownSourceFolder);
    return text;
}

void S57Importer::OnImportLog(int32_t kind, const std::string& fileName, const std::string& kernelText,
                              int32_t* answer) {
    const std::string text = ShownPaths(kernelText);
    int32_t ignored = 0;
    if (!answer) answer = &ignored;
    try {
        if (kind == ck::importlog::kFileStart) {
            fileSkipped_ = false;
            // The kernel has opened the database (and repaired it) by now.
            if (!writing_.Held() && !databaseFolder_.empty()) writing_.Share(databaseFolder_);
            WriteHeldFileLog();
            AppendFileLog(fileName, LocalDateTimeText() + " Starting Import for " + displayName_ + "\n");
            *answer = 0;
            return;
        }
        if ((kind == ck::importlog::kErrors || kind == ck::importlog::kWarnings) && !text.empty()) {
            WriteLog(displayName_ + " Errors/Warnings:", true, false);
            WriteLog(kRule, false, true);
            const bool suppress = displayName_.compare(0, 2, "NO") == 0;
            auto insignificant = [&](const std::string& line) {
                if (!suppress) return false;
                const std::string lower = LowerText(line);
                for (const char* warning : kInsignificant)
                    if (TextContains(lower, warning)) return true;
                return false;
            };
            const std::vector<std::string> lines = LinesOf(text);
            int suppressed = 0;
            for (const std::string& line : lines) {
                if (TextContains(line, "Chart:") || TextContains(line, "Loading chart")) continue;
                if (insignificant(line)) {
                    ++suppressed;
                    continue;
                }
                WriteLog(WithoutCr(line), false, true);
            }
            char counted[96] = "";
            if (suppressed > 0)
                std::snprintf(counted, sizeof counted, "(%d insignificant warnings were supressed)", suppressed);
            if (suppressed > 0) WriteLog(counted, false, true);

            std::string fileText = "Import Errors/Warnings:\n--------------------------------------------\n";
            bool critical = false, decided = false;
            for (const std::string& line : lines) {
                if (TextContains(line, "Chart:") || TextContains(line, "Loading chart")) continue;
                if (!decided) {
                    critical = !TextContains(line, "Non critical errors") && TextContains(line, "Critical Errors");
                    decided = true;
                }
                if (insignificant(line)) continue;
                fileText += WithoutCr(line) + "\n";
            }
            if (suppressed > 0) fileText += std::string(counted) + "\n";
            if (!AppendFileLog(fileName, fileText)) return;  // the kernel's proposal stands

            int32_t proposal = *answer;
            if (critical && proposal == 0) proposal = 1;
            if (!noPrompt) {
                if (errorReport) errorReport->EnableButtons(proposal != 2, proposal != 2);
                const int chosen = AskContinue(text, displayName_);
                *answer = chosen == 1 ? 0 : chosen == 2 ? 1 : 2;
            } else {
                // Unattended: skip what the kernel would skip, and stop when it
                // says the import cannot go on.
                *answer = proposal == 1 ? 1 : proposal == 2 ? 2 : 0;
            }
            const char* outcome = *answer == 0   ? "(Import of file continued)"
                                  : *answer == 1 ? "(Import of file was skipped)"
                                                 : "(Import was stopped)";
            if (*answer != 0) fileSkipped_ = true;
            if (*answer == 2) importStopped_ = true;
            WriteLog(outcome, false, true);
            AppendFileLog(fileName, std::string(outcome) + "\n");
            WriteLog(kRule, false, true);
            AppendFileLog(fileName, std::string(kRule) + "\n");
            return;
        }
        *answer = 0;
        if (kind == 32 || kind == 64) {
            int32_t percent = 100;
            if (!ParseInt(text, &percent)) percent = 100;
            const double current = now ? now() : win::NowLocalDateTime();
            std::string timeText;
            if (percent == 100) {
                timeText = "Please wait...";
            } else if (progressFirstPercent_ == -1) {
                progressStart_ = current;
                progressFirstPercent_ = percent;
                timeText = "Estimating remaining time...";
            } else if (percent > progressFirstPercent_) {
                const double remaining =
                    (101 - percent) * (current - progressStart_) / (percent - progressFirstPercent_);
                timeText = TimeRemainingText(remaining);
            }
            if (progress) progress->SetProgress(percent, 100, "Finalizing import...", timeText);
        }
    } catch (const std::exception&) { *answer = 0; }
}

void S57Importer::OnImportResult(const std::string&, const std::string& fileName, int32_t, int32_t flags) {
    try {
        const std::string base = fileName.size() < 15 ? databaseFolder_ + fileName : fileName;
        // Warnings told before the kernel read the file are the file's too.
        const uint32_t bits = static_cast<uint32_t>(flags) | (fileWarned_ && flags == 0 ? 0x40000000u : 0u);
        fileWarned_ = false;
        const bool notLoaded = (bits & 0x10000000u) || fileSkipped_;
        std::string status, fileText, logText;
        if (notLoaded) {
            status = "NOT loaded (See Log)";
            fileText = "NOT loaded";
            logText = displayName_ + " NOT loaded";
        } else if (bits == 0) {
            status = "loaded successfully";
            fileText = "Loaded successfully";
            logText = displayName_ + " loaded successfully";
        } else if (bits & 0x80000000u) {
            status = "loaded with ERRORS (See Log)";
            fileText = "Loaded with Errors";
            logText = displayName_ + " loaded with Errors";
        } else if (bits & 0x40000000u) {
            status = "loaded with WARNINGS (See Log)";
            fileText = "Loaded with Warnings";
            logText = displayName_ + " loaded with Warnings";
        } else if (bits & 0x20000000u) {
            status = "loaded successfully";
            fileText = "Loaded successfully";
            logText = displayName_ + " loaded successfully";
        } else {
            logText = displayName_;
        }
        NotifyStatus(status);
        for (const char* suffix : {".L00", ".err", "_verify.log", ".log"}) {
            std::error_code ec;
            fs::remove(base + suffix, ec);
        }
        if (notLoaded) {
            if (owner) owner->FileNotLoaded(displayName_);
            if (owner && (bits & static_cast<uint32_t>(ck::importflag::kNotStored))) owner->FileNotStored(displayName_);
        } else if (manager && owner) {
            owner->FileLoaded(displayName_);
            if (bits & 0xC0000000u) owner->FileLoadedWithWarnings(displayName_);
            if (manager->verifyCells) manager->previousCellEntry = manager->currentCellEntry;
        }
        WriteLog(logText, true, false);
        std::ofstream log(base + ".LLL", std::ios::binary | std::ios::app);
        if (importKind_ == 2) log << "INFO: This is a cell cancellation update.\n";
        log << fileText << "\n\n";
    } catch (const std::exception&) {}
}

// ---- reporting -----------------------------------------------------------

void S57Importer::WriteLog(const std::string& text, bool timestamped, bool indented) {
    if (OnLogLine) OnLogLine(text, timestamped, indented);
}

void S57Importer::NotifyMessage(const std::string& text) {
    if (OnMessage) OnMessage(text, 0, 0);
}

void S57Importer::NotifyStatus(const std::string& text) {
    if (OnStatus) OnStatus(text);
}

void S57Importer::ShowError(const std::string& text) {
    if (showError) showError(text);
}

bool S57Importer::AppendFileLog(const std::string& fileName, const std::string& text) {
    if (databaseFolder_.empty()) return false;  // no import yet: nowhere to keep it
    if (holdFileLog_) {
        heldFileLog_.emplace_back(fileName, text);
        return true;
    }
    std::ofstream log(databaseFolder_ + fileName.substr(0, 8) + ".LLL", std::ios::binary | std::ios::app);
    if (!log) return false;
    log << text;
    return static_cast<bool>(log);
}

void S57Importer::WriteHeldFileLog() {
    std::vector<std::pair<std::string, std::string>> held;
    held.swap(heldFileLog_);
    for (const auto& [file, text] : held) AppendFileLog(file, text);
}

}  // namespace s63loader
