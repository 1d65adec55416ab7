#include "platform/chartkernel/catalog_manager.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/kept_cell_files.h"
#include "platform/chartkernel/s57_catalogue.h"
#include "platform/chartkernel/s57_cell_checks.h"
#include "platform/chartkernel/s57_records.h"
#include "platform/iso8211/iso8211.h"

namespace chartkernel {

namespace fs = std::filesystem;

namespace {

// A cell file name: eight characters, a dot, three digits.
bool IsCellFile(const std::string& name) {
    if (name.size() != 12 || name[8] != '.') return false;
    return std::all_of(name.begin() + 9, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> ListedCellFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const char* name : {"CATALOG.031", "CATALOG.030"}) {
        const fs::path catalogue = fs::path(folder) / name;
        if (!fs::is_regular_file(catalogue)) continue;
        iso8211::DDFModule module;
        if (!module.Open(catalogue.string(), true)) break;
        while (iso8211::DDFRecord* record = module.ReadRecord()) {
            const iso8211::DDFField* field = record->FindField("CATD");
            if (!field) continue;
            const iso8211::DDFSubfieldDefn* file = field->GetFieldDefn()->FindSubfieldDefn("FILE");
            int size = 0;
            const char* data = file ? field->GetSubfieldData(file, &size) : nullptr;
            if (!data) continue;
            int consumed = 0;
            std::string path = file->ExtractStringData(data, size, &consumed);
            std::replace(path.begin(), path.end(), '\\', '/');
            if (IsCellFile(fs::path(path).filename().string())) files.push_back(path);
        }
        break;
    }
    // A catalogue may list them in any order.
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename().string() < fs::path(b).filename().string();
    });
    return files;
}

namespace {

// The cell files an exchange-set folder holds, bases before their updates.
std::vector<std::string> CellFilesOf(const std::string& folder) {
    std::vector<std::string> files = ListedCellFiles(folder);
    if (files.empty()) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (IsCellFile(it->path().filename().string())) files.push_back(it->path().filename().string());
    }
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename().string() < fs::path(b).filename().string();
    });
    return files;
}

class CatalogManager final : public ObjectBase<CatalogManager, ICatalogManager, ICatalogManager2> {
public:
    HRESULT SetDatabase(const std::string& name) override {
        if (name.empty()) return E_INVALIDARG;
        std::lock_guard lock(mu_);
        database_ = name;
        return S_OK;
    }
    HRESULT SetImportDate(double) override { return S_OK; }
    HRESULT SetIdentifier(const std::string&) override { return S_OK; }
    HRESULT SetOption(int32_t option, const Variant& value) override {
        std::lock_guard lock(mu_);
        options_[option] = value;
        return S_OK;
    }
    HRESULT PrepareForLoading() override { return S_OK; }
    HRESULT Abort() override {
        aborted_ = true;
        return S_OK;
    }
    HRESULT Advise(ICatalogManagerEvents* sink, uint32_t* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        std::lock_guard lock(mu_);
        *cookie = ++lastCookie_;
        sinks_.emplace_back(*cookie, sink);
        return S_OK;
    }
    HRESULT Unadvise(uint32_t cookie) override {
        std::lock_guard lock(mu_);
        const auto before = sinks_.size();
        std::erase_if(sinks_, [&](const auto& s) { return s.first == cookie; });
        return sinks_.size() < before ? S_OK : E_INVALIDARG;
    }

    HRESULT ImportFolder(const std::string& folder) override {
        aborted_ = false;
        std::string name;
        {
            std::lock_guard lock(mu_);
            name = database_;
        }
        if (name.empty()) return E_UNEXPECTED;
        if (!fs::is_directory(folder)) return E_INVALIDARG;
        ComPtr<IGeoDatabase> database;
        if (HRESULT hr = OpenOrCreate(name, &database); FAILED(hr)) return hr;
        ComPtr<IGeoDatabaseImport> import;
        if (HRESULT hr = database.As(&import); FAILED(hr)) return hr;
        std::string databaseFolder;
        database->GetFolder(&databaseFolder);

        bool notLoaded = false;
        for (const std::string& relative : CellFilesOf(folder)) {
            if (aborted_) return kImportCancelled;
            const std::string file = fs::path(relative).filename().string();
            int32_t answer = 0;
            RaiseLog(importlog::kFileStart, file, "", &answer);
            RaisePhase("S57 Verification");
            RaisePhase("CM93/3 Compilation");
            if (aborted_) return kImportCancelled;
            const std::string path = (fs::path(folder) / relative).string();
            // The producer faults of the base cell the import reads are told
            // before it is stored: a file the answer skips stays out.
            const std::string told = Findings(BaseCellRead(path, file, databaseFolder));
            if (!told.empty()) {
                answer = 0;
                RaiseLog(importlog::kWarnings, file, "Loading chart " + file + "\nNon critical errors found:\n" + told,
                         &answer);
                if (answer != 0) {
                    RaiseResult(file, importflag::kWarnings | importflag::kNotLoaded);
                    notLoaded = true;
                    if (answer == 2) return kImportStopped;
                    continue;
                }
            }
            std::string detail;
            const HRESULT hr = ImportOne(path, file, databaseFolder, database.Get(), import.Get(), &detail);
            int32_t flags = 0;
            bool stop = false;
            if (FAILED(hr)) {
                answer = 1;  // the file cannot be loaded: skip it
                RaiseLog(importlog::kErrors, file,
                         "Loading chart " + file + "\nCritical Errors found:\n" + detail + "\n", &answer);
                flags = importflag::kErrors | importflag::kNotLoaded |
                        (hr == KERNEL_E_IO ? importflag::kNotStored : 0);
                stop = answer == 2;
                notLoaded = true;
            } else if (hr == S_FALSE) {
                // The text begins with the findings told already; told again
                // only when it says more than that the cell took them.
                const std::string rest = detail.rfind(told, 0) == 0 ? detail.substr(told.size()) : detail;
                if (told.empty() || rest.find('\n') != std::string::npos ||
                    !rest.ends_with("with the warnings above")) {
                    answer = 0;
                    RaiseLog(importlog::kWarnings, file,
                             "Loading chart " + file + "\nNon critical errors found:\n" + detail + "\n", &answer);
                }
                flags = importflag::kWarnings;
                stop = answer == 2;
            }
            RaiseResult(file, flags);
            // Stop is not skip: the files after this one are not imported.
            if (stop) return kImportStopped;
        }
        return notLoaded ? E_INVALIDARG : S_OK;
    }

    HRESULT FinalizeDatabase(const std::string& name) override {
        if (name.empty()) return E_INVALIDARG;
        return Finalize(0, 0);
    }
    HRESULT Finalize(int32_t, int32_t) override {
        // Cells are stored whole at import. Finalizing completes a load: the
        // database is opened, which repairs what an import cut short left
        // (a database marked as being loaded is opened nowhere else).
        std::string name;
        {
            std::lock_guard lock(mu_);
            name = database_;
        }
        if (!name.empty()) {
            ComPtr<IGeoDatabase> database;
            if (HRESULT hr = CreateInstance(CLSID_GeoDatabase, &database); FAILED(hr)) return hr;
            // No database at all (an import that made none) has nothing to complete.
            if (HRESULT hr = database->Open(name.c_str()); FAILED(hr) && hr != KERNEL_E_NOTFOUND) return hr;
        }
        for (const char* percent : {"50", "100"}) {
            int32_t answer = 0;
            RaiseLog(importlog::kFinalizeProgress, "", percent, &answer);
        }
        return S_OK;
    }

private:
    static HRESULT OpenOrCreate(const std::string& name, ComPtr<IGeoDatabase>* database) {
        if (HRESULT hr = CreateInstance(CLSID_GeoDatabase, database); FAILED(hr)) return hr;
        if (SUCCEEDED((*database)->Open(name.c_str()))) return S_OK;
        ComPtr<IInstalledDatabases> installed;
        if (HRESULT hr = CreateInstance(CLSID_InstalledDatabases, &installed); FAILED(hr)) return hr;
        if (HRESULT hr = installed->Create(name); FAILED(hr)) return hr;
        return (*database)->Open(name.c_str());
    }

    // A base cell is imported from the folder; an update joins the files the
    // database keeps of its cell, which are imported again with it.
    static HRESULT ImportOne(const std::string& path, const std::string& file, const std::string& databaseFolder,
                             IGeoDatabase* database, IGeoDatabaseImport* import, std::string* detail) {
        GUID id{};
        HRESULT hr;
        if (file.compare(9, 3, "000") == 0) {
            hr = import->ImportCell(path, &id);
        } else {
            const fs::path kept = fs::path(databaseFolder) / "ENC" / file.substr(0, 8);
            const fs::path base = kept / (file.substr(0, 8) + ".000");
            std::error_code ec;
            if (!fs::is_regular_file(base, ec)) {
                *detail = file + ": the database holds no base cell " + file.substr(0, 8);
                return KERNEL_E_NOTFOUND;
            }
            if (!KeptFilesOfInstalled(database, kept.string(), file, detail)) return KERNEL_E_BADCELL;
            fs::copy_file(path, kept / file, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                *detail = file + ": cannot be copied into the database";
                return KERNEL_E_IO;
            }
            hr = import->ImportCell(base.string(), &id);
            // An update the cell does not take stays out of the database. A
            // cell loaded with warnings may have taken it all the same: its
            // update number tells.
            if (hr != S_OK && !UpdateTaken(database, id, file)) fs::remove(kept / file, ec);
        }
        if (hr != S_OK) *detail = database->LastError();
        return hr;
    }

    // Whether the files kept of the update's cell are those of the cell
    // installed: an update applied onto another edition or update (files an
    // import could not keep) would make another chart than its producer's.
    static bool KeptFilesOfInstalled(IGeoDatabase* database, const std::string& kept, const std::string& file,
                                     std::string* detail) {
        const std::string cell = file.substr(0, 8);
        ComPtr<IGeoDataSet> installed;
        DataSetInfo info;
        uint32_t edition = 0, update = 0;
        if (FAILED(database->GetDataSet(DataSetIdFromCellName(cell), installed.Put())) || !installed ||
            FAILED(installed->GetEdition(&edition, &update))) {
            *detail = file + ": the database holds no cell " + cell;
            return false;
        }
        info.edition = static_cast<uint16_t>(edition);
        info.update = static_cast<uint16_t>(update);
        const KeptCellFiles files = ReadKeptCellFiles(kept, cell, false);
        if (KeptFilesMatch(files, info)) return true;
        *detail = file + ": refused: the files the database keeps of " + cell + " (" + KeptFilesText(files) +
                  ") are not those of the installed edition " + std::to_string(edition) + " update " +
                  std::to_string(update) + "; import the cell " + cell + " again with its updates";
        return false;
    }

    // The base cell an import of the file reads: the file itself, or for an
    // update the base cell the database keeps.
    static std::string BaseCellRead(const std::string& path, const std::string& file,
                                    const std::string& databaseFolder) {
        if (file.compare(9, 3, "000") == 0) return path;
        const std::string cell = file.substr(0, 8);
        return (fs::path(databaseFolder) / "ENC" / cell / (cell + ".000")).string();
    }

    // The findings of the base cell's checks, a line each; empty for a sound
    // cell and for one that cannot be read (the import says why).
    static std::string Findings(const std::string& baseCell) {
        std::vector<char> bytes;
        std::string error, text;
        if (FAILED(ReadS57FileBytes(baseCell, &bytes, &error)) || FAILED(CheckIso8211Bytes(baseCell, bytes, &error)))
            return text;
        for (const std::string& line : CheckS57BaseCell(baseCell, bytes)) text += line + "\n";
        return text;
    }

    // Whether the cell stored under `id` is at the update of `file` or later.
    static bool UpdateTaken(IGeoDatabase* database, const GUID& id, const std::string& file) {
        ComPtr<IGeoDataSet> dataset;
        uint32_t edition = 0, update = 0;
        if (FAILED(database->GetDataSet(id, dataset.Put())) || !dataset ||
            FAILED(dataset->GetEdition(&edition, &update)))
            return false;
        return update >= static_cast<uint32_t>(std::stoul(file.substr(9, 3)));
    }

    std::vector<ICatalogManagerEvents*> Sinks() {
        std::lock_guard lock(mu_);
        std::vector<ICatalogManagerEvents*> out;
        for (const auto& s : sinks_) out.push_back(s.second);
        return out;
    }
    void RaisePhase(const std::string& phase) {
        for (ICatalogManagerEvents* sink : Sinks()) sink->OnImportPhase(phase);
    }
    void RaiseLog(int32_t kind, const std::string& file, const std::string& text, int32_t* answer) {
        for (ICatalogManagerEvents* sink : Sinks()) sink->OnImportLog(kind, file, text, answer);
    }
    // The result names the cell: the base name of the logs kept for it.
    void RaiseResult(const std::string& file, int32_t flags) {
        for (ICatalogManagerEvents* sink : Sinks()) sink->OnImportResult("", file.substr(0, 8), 0, flags);
    }

    std::mutex mu_;
    std::string database_;
    std::map<int32_t, Variant> options_;
    std::vector<std::pair<uint32_t, ICatalogManagerEvents*>> sinks_;
    uint32_t lastCookie_ = 0;
    std::atomic<bool> aborted_{false};
};

class AgencyNames final : public ObjectBase<AgencyNames, IAgencyNames> {
public:
    HRESULT GetValueText(const GUID* list, int32_t, uint32_t code, int32_t, int32_t, std::string* text) override {
        if (!list || !text) return E_POINTER;
        if (!(*list == kAgencyList)) return E_INVALIDARG;
        const auto& names = Names();
        const auto it = names.find(code);
        if (it == names.end()) return KERNEL_E_NOTFOUND;
        *text = it->second;
        return S_OK;
    }

private:
    // Code to name, from the third column on (names hold commas of their own).
    static const std::map<uint32_t, std::string>& Names() {
        static const std::map<uint32_t, std::string> names = [] {
            std::map<uint32_t, std::string> out;
            std::ifstream in(FindGdalTable("s57agencies.csv"));
            std::string line;
            while (std::getline(in, line)) {
                if (line.empty() || line[0] == '#') continue;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const std::vector<std::string> fields = SplitCsvLine(line);
                if (fields.size() < 4) continue;
                char* end = nullptr;
                const unsigned long code = std::strtoul(fields[2].c_str(), &end, 10);
                if (*end != 0 || fields[2].empty()) continue;
                std::string name = fields[3];
                for (size_t i = 4; i < fields.size(); ++i) name += "," + fields[i];
                out[static_cast<uint32_t>(code)] = name;
            }
            return out;
        }();
        return names;
    }
};

}  // namespace

HRESULT CreateCatalogManager(IUnknown** out) {
    ComPtr<CatalogManager> object = CatalogManager::Create();
    return object->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

HRESULT CreateAgencyNames(IUnknown** out) {
    ComPtr<AgencyNames> object = AgencyNames::Create();
    return object->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

}  // namespace chartkernel
