#include "platform/chartkernel/database_objects.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <system_error>

#include <unistd.h>

#include "platform/chartkernel/catalog_manager.h"
#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/folder_lock.h"
#include "platform/chartkernel/leftover_repair.h"
#include "platform/chartkernel/manual_updates.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/recycled_cells.h"
#include "platform/chartkernel/small_scale_form.h"
#include "platform/chartkernel/tide_calculators.h"

namespace chartkernel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCatalogueFile = "catalogue.db";
constexpr int32_t kStatusDamaged = 2;
// A stored form below this size is kept in the catalogue, written in the
// commit of the cell's row: one wait for the disk instead of three for a
// file of its own, its folder and the commit. Larger forms keep their file
// (read by mapping, written without a second copy in the catalogue's log).
constexpr size_t kFormInCatalogueBytes = 256 * 1024;

bool ValidCellName(const std::string& name) {
    if (name.empty() || name.size() > 31) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// A cell's files copied to keep: empty, or why they are not.
std::string CopyKept(const std::vector<std::string>& files, const std::string& into) {
    std::string why;
    if (CopyFilesDurably(files, into, &why)) return {};
    return why.empty() ? "cannot copy into " + into : why;
}

// Datasets first by usage band, most detailed first, then larger scale.
bool MoreDetailed(const DataSetInfo& a, const DataSetInfo& b) {
    if (a.usageBand != b.usageBand) return a.usageBand > b.usageBand;
    return a.compilationScale < b.compilationScale;
}

int KindRank(GeometryKind k) {
    switch (k) {
        case GeometryKind::Point: return 0;
        case GeometryKind::Sounding: return 1;
        case GeometryKind::Line: return 2;
        case GeometryKind::Area: return 3;
        default: return 4;
    }
}

}  // namespace

bool IsValidDatabaseName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

HRESULT DataSetPropertyOf(const DataSetInfo& info, const CellDataPtr& cell, int32_t id, Variant* out) {
    if (!out) return E_POINTER;
    switch (id) {
        case dsprop::kUpdateNumber: *out = Variant::UI4(info.update); return S_OK;
        case dsprop::kBand: *out = Variant::UI4(static_cast<uint32_t>(std::clamp(info.usageBand, 0, 255))); return S_OK;
        case dsprop::kCoverage: {
            if (!cell) return KERNEL_E_NOTFOUND;
            std::vector<int32_t> words{0, static_cast<int32_t>(cell->coverage.size())};
            for (const auto& ring : cell->coverage) {
                words.push_back(0);
                words.push_back(static_cast<int32_t>(ring.size()));
                for (const GeoPoint& p : ring) {
                    words.push_back(p.lon);
                    words.push_back(p.lat);
                }
            }
            *out = Variant::Int32Array(words);
            return S_OK;
        }
        case dsprop::kStatusFlags: *out = Variant::I4(0); return S_OK;
        case dsprop::kCellType: *out = Variant::I4(info.type); return S_OK;
        case dsprop::kUpdateIssueDate: {
            int32_t ymd = info.updateDate ? info.updateDate : info.issueDate;
            if (ymd <= 0) return KERNEL_E_NOTFOUND;
            *out = Variant::Date(OleDateFromCivil(ymd / 10000, (ymd / 100) % 100, ymd % 100));
            return S_OK;
        }
        case dsprop::kStatusValue: *out = Variant::I4(-1); return S_OK;
        default: out->Clear(); return E_INVALIDARG;
    }
}

GeoDatabase::~GeoDatabase() {
    std::lock_guard<std::mutex> lock(mu_);
    dropSmallForms();
}

HRESULT GeoDatabase::Fail(HRESULT hr, std::string text) {
    std::lock_guard<std::mutex> lock(errorMu_);
    lastError_ = std::move(text);
    return hr;
}

std::string GeoDatabase::LastError() {
    std::lock_guard<std::mutex> lock(errorMu_);
    return lastError_;
}

HRESULT GeoDatabase::QueryExtra(const GUID& iid, void** out) {
    if (iid == kIID_GeoDatabaseProperties) {
        *out = static_cast<IGeoProperties*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == IGeoDictionary::kIID) return CreateDictionary(reinterpret_cast<IGeoDictionary**>(out));
    return E_NOINTERFACE;
}

HRESULT GeoDatabase::GetDictionary(IGeoDictionary** out) {
    if (!out) return E_POINTER;
    return CreateDictionary(out);
}

HRESULT GeoDatabase::GetTopic(GUID* topic) {
    if (!topic) return E_POINTER;
    *topic = kS52TopicGuid;
    return S_OK;
}

HRESULT GeoDatabase::OpenFolder(const std::string& name, const std::string& folder) {
    std::string error;
    ChartCatalogue catalogue;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(folder) / kCatalogueFile, ec))
        return Fail(KERNEL_E_NOTFOUND, "no chart database \"" + name + "\" in " + ChartArea());
    // What an interrupted import left is repaired while no one writes the
    // folder (the entries read then are those it is judged by); while an
    // import is under way its files are no leftovers, and the next open
    // sees to them. Read-only media are not written.
    FolderLock alone;
    const bool judging = alone.TryAlone(folder);
    const bool writable = ::access(folder.c_str(), W_OK) == 0;
    HRESULT hr = catalogue.Open((fs::path(folder) / kCatalogueFile).string(), false, &error);
    std::vector<CatalogueEntry> entries;
    if (SUCCEEDED(hr)) hr = catalogue.LoadAll(&entries, &error);
    if (FAILED(hr)) return Fail(hr, name + ": " + error);
    LeftoverReport leftovers;
    std::vector<std::string> rowCells, rowForms;
    if (judging && SUCCEEDED(catalogue.RowFiles(&rowCells, &rowForms, &error)))
        leftovers = RepairLeftovers(folder, entries, rowCells, rowForms, writable);
    alone.Release();
    {
        std::lock_guard<std::mutex> lock(mu_);
        readers_.Close();
        catalogue_.Close();
        catalogue_.Open((fs::path(folder) / kCatalogueFile).string(), false, &error);
        if (catalogue_.IsOpen()) readers_.Open((fs::path(folder) / kCatalogueFile).string());
        entries_ = std::move(entries);
        forgetAllLoaded();
        name_ = name;
        folder_ = folder;
        open_ = true;
    }
    if (leftovers.repaired.empty() && leftovers.left.empty()) return S_OK;
    // Told in the import log (its file only where the folder is written) and,
    // for what is left, as the database's last error.
    std::string left;
    {
        std::lock_guard<std::mutex> lock(errorMu_);
        importLog_.clear();
    }
    for (const auto* lines : {&leftovers.repaired, &leftovers.left})
        for (const std::string& line : *lines) {
            if (writable) {
                Log(line);
            } else {
                std::lock_guard<std::mutex> lock(errorMu_);
                importLog_.push_back(line);
            }
        }
    for (const std::string& line : leftovers.left) left += (left.empty() ? "" : "\n") + line;
    Fail(S_OK, left);
    return S_OK;
}

HRESULT GeoDatabase::Open(const char* name) {
    std::string wanted = name ? name : "";
    if (wanted.empty()) {
        ComPtr<IInstalledDatabases> installed;
        HRESULT hr = CreateInstance(CLSID_InstalledDatabases, &installed);
        int32_t index = -1;
        if (SUCCEEDED(hr)) hr = installed->GetDefaultIndex(&index);
        if (FAILED(hr) || index < 0 || FAILED(installed->GetName(index, &wanted)))
            return Fail(KERNEL_E_NOTFOUND, "no chart database installed in " + ChartArea());
    }
    if (!IsValidDatabaseName(wanted)) return Fail(E_INVALIDARG, "invalid chart database name \"" + wanted + "\"");
    Fail(S_OK, "");
    return OpenFolder(wanted, (fs::path(ChartArea()) / wanted).string());
}

void GeoDatabase::forgetAllLoaded() {
    loaded_.clear();
    loadedBytes_ = 0;
    dropSmallForms();
    versions_.clear();
}

HRESULT GeoDatabase::Close() {
    std::lock_guard<std::mutex> lock(mu_);
    readers_.Close();  // first: the connection that writes closes last, and leaves no log
    catalogue_.Close();
    entries_.clear();
    forgetAllLoaded();
    open_ = false;
    logFile_.Close();
    return S_OK;
}

std::vector<DataSetInfo> GeoDatabase::Snapshot() {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<DataSetInfo> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.info);
    return out;
}

bool GeoDatabase::FindInfo(const GUID& id, DataSetInfo* out) {
    std::lock_guard<std::mutex> lock(mu_);
    for (const auto& e : entries_)
        if (e.info.id == id) {
            if (out) *out = e.info;
            return true;
        }
    return false;
}

std::string GeoDatabase::Name() {
    std::lock_guard<std::mutex> lock(mu_);
    return name_;
}

HRESULT GeoDatabase::LoadCell(const GUID& id, CellDataPtr* out, bool keep) {
    bool sieved = false;
    return loadCell(id, out, keep, nullptr, &sieved);
}

HRESULT GeoDatabase::LoadCellSieved(const GUID& id, const FeatureSieve& sieve, CellDataPtr* out, bool* sieved) {
    return loadCell(id, out, false, &sieve, sieved);
}

HRESULT GeoDatabase::loadCell(const GUID& id, CellDataPtr* out, bool keep, const FeatureSieve* sieve, bool* sieved) {
    *sieved = false;
    if (!out) return E_POINTER;
    std::string path, folder, storeFile;
    std::vector<uint8_t> form;
    bool inCatalogue = false;
    HRESULT hr = S_OK;
    std::string error;
    // The mariner's manual updates of the cell, read through the open
    // catalogue; an unreadable list leaves the cell as imported.
    std::vector<ManualUpdateRecord> updates;
    bool listed = false, catalogueOpen = false;
    uint64_t before = 0;  // the cell's stamp before the read: changed after it, what was read is not kept
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (!open_) return KERNEL_E_NOTOPEN;
        folder = folder_;
        auto hit = loaded_.find(id);
        if (hit != loaded_.end()) {
            hit->second.lastUse = ++useClock_;
            *out = hit->second.cell;
            return S_OK;
        }
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const CatalogueEntry& e) { return e.info.id == id; });
        if (it == entries_.end()) return KERNEL_E_NOTFOUND;
        if (it->info.status == kStatusDamaged)
            return Fail(KERNEL_E_CORRUPT, "dataset " + it->info.cellName + " is damaged and needs a new import");
        storeFile = it->storeFile;
        inCatalogue = storeFile.empty();
        path = inCatalogue ? it->info.cellName : (fs::path(folder_) / it->storeFile).string();
        catalogueOpen = catalogue_.IsOpen();
        before = stampOf(id, 0);
    }
    // The stored form and the updates are read beside the other loads and
    // outside the lock (a band worker's load waits for no one's read).
    if (catalogueOpen) {
        hr = readers_.Read(id, inCatalogue ? &form : nullptr, &updates, &listed, &error);
        if (hr == KERNEL_E_NOTOPEN) {
            // No connection of its own to be had: through the database's, under its lock.
            std::lock_guard<std::mutex> lock(mu_);
            hr = inCatalogue ? catalogue_.ReadForm(id, &form, &error) : S_OK;
            std::string ignored;
            if (SUCCEEDED(hr) && catalogue_.IsOpen())
                listed = SUCCEEDED(ListManualUpdates(catalogue_.Connection(), &id, &updates, &ignored));
        }
        if (FAILED(hr) && inCatalogue) error = path + ": " + error;
    } else if (inCatalogue) {
        hr = KERNEL_E_NOTOPEN;
        error = path + ": catalogue not open";
    }
    CellDataPtr cell;
    // A cell the mariner's updates change is read whole: they name its
    // objects (so is one whose updates are listed only after the read).
    if (!catalogueOpen || (listed && !updates.empty())) sieve = nullptr;
    if (SUCCEEDED(hr))
        hr = inCatalogue ? DecodeStoredCell(form.data(), form.size(), path, &cell, &error, sieve)
                         : ReadCellFile(path, &cell, &error, sieve);
    if (SUCCEEDED(hr) && sieve) {
        *sieved = true;
        *out = std::move(cell);
        return S_OK;
    }
    if (SUCCEEDED(hr)) {
        // A catalogue this database could not open for writing is read on its own.
        std::string ignored;
        if (!catalogueOpen)
            listed = SUCCEEDED(
                ManualUpdateStore((fs::path(folder) / kCatalogueFile).string()).List(&id, &updates, &ignored));
        if (listed) cell = ApplyManualUpdates(cell, updates);
    }
    // What it holds, counted before the lock (a whole cell's thousands of objects).
    const uint64_t held = SUCCEEDED(hr) && keep && cell ? CellBytes(*cell) : 0;
    std::unique_lock<std::mutex> lock(mu_);
    if (FAILED(hr)) {
        // Stored anew meanwhile (a file that was read may have gone to the
        // catalogue): the new form is read, the cell not marked damaged.
        // Removed meanwhile: not found, as a load after the removal.
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const CatalogueEntry& e) { return e.info.id == id; });
        if (it == entries_.end() || !open_) return open_ ? KERNEL_E_NOTFOUND : KERNEL_E_NOTOPEN;
        if (it->storeFile != storeFile || stampOf(id, 0) != before) {
            lock.unlock();
            return loadCell(id, out, keep, sieve, sieved);
        }
        it->info.status = kStatusDamaged;
        std::string ignored;
        catalogue_.SetStatus(id, kStatusDamaged, &ignored);
        return Fail(hr, error);
    }
    // Another thread may have loaded it meanwhile: the first one stays.
    auto hit = loaded_.find(id);
    if (hit != loaded_.end()) {
        hit->second.lastUse = ++useClock_;
        *out = hit->second.cell;
        return S_OK;
    }
    // Changed while it was read (a new import, the mariner's updates): the
    // caller has what it asked for, the next load reads the new content.
    if (keep && open_ && stampOf(id, 0) == before) keepLoaded(id, cell, held);
    *out = std::move(cell);
    return S_OK;
}

namespace {

// Stamps are unique in the process: a content never takes another's stamp,
// whichever database it is of.
std::atomic<uint64_t> lastVersion{0};

}  // namespace

uint64_t GeoDatabase::stampOf(const GUID& id, uint32_t formScale, bool everyFeature) {
    uint64_t& version = versions_[id];
    if (version == 0) version = ++lastVersion;
    // The form: 0 the whole cell, 1 + log2 of a small form's scale (up to
    // 32), and as many again past those for a form with every feature.
    constexpr uint64_t kForms = 33;
    uint64_t form = 0;
    for (uint32_t s = formScale; s != 0; s >>= 1) ++form;
    if (formScale != 0 && everyFeature) form += kForms;
    return version * (2 * kForms) + form;
}

uint64_t GeoDatabase::DrawingStamp(const GUID& id, uint32_t displayScale, bool everyFeature) {
    std::lock_guard<std::mutex> lock(mu_);
    if (!open_) return 0;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const CatalogueEntry& e) { return e.info.id == id; });
    if (it == entries_.end()) return 0;
    uint32_t formScale = SmallFormScale(it->info.compilationScale, displayScale);
    if (formScale != 0)
        if (auto hit = smallForms_.find(id); hit != smallForms_.end() && hit->second.Serves(displayScale, everyFeature))
            formScale = hit->second.scale;
    return stampOf(id, formScale, everyFeature);
}

void GeoDatabase::BeginDrawingPass(std::vector<GUID> viewCells) {
    std::lock_guard<std::mutex> lock(mu_);
    ++pass_;
    SmallFormRoom::Shared().BeginPass();
    passCells_ = std::move(viewCells);
}

void GeoDatabase::expectView(uint32_t displayScale) {
    if (passCells_.empty()) return;
    std::sort(passCells_.begin(), passCells_.end());
    uint64_t storeBytes = 0;
    for (const CatalogueEntry& e : entries_)
        if (SmallFormScale(e.info.compilationScale, displayScale) != 0 &&
            std::binary_search(passCells_.begin(), passCells_.end(), e.info.id))
            storeBytes += e.storeSize;
    passCells_.clear();
    SmallFormRoom::Shared().ExpectView(storeBytes);
}

bool GeoDatabase::KeepForDrawing(const GUID& id, uint32_t displayScale, bool everyFeature, bool* packed) {
    if (packed) *packed = false;
    std::lock_guard<std::mutex> lock(mu_);
    auto hit = smallForms_.find(id);
    if (hit == smallForms_.end() || !hit->second.Serves(displayScale, everyFeature)) return false;
    touchSmallForm(hit);
    if (packed) *packed = hit->second.cell == nullptr && hit->second.packed != nullptr;
    return hit->second.cell != nullptr;
}

void GeoDatabase::touchSmallForm(std::map<GUID, SmallForm>::iterator at) {
    SmallForm& form = at->second;
    formsByUse_.erase(form.lastUse);
    form.lastUse = ++useClock_;
    formsByUse_.emplace(form.lastUse, at);
    if (form.pass != pass_)
        SmallFormRoom::Shared().Note(form.bytes, form.packed != nullptr, form.storeBytes, form.madeBytes);
    form.pass = pass_;
}

HRESULT GeoDatabase::LoadCellForDrawing(const GUID& id, uint32_t displayScale, CellDataPtr* out, uint64_t* stamp,
                                        bool everyFeature) {
    if (!out) return E_POINTER;
    if (stamp) *stamp = 0;
    uint32_t formScale = 0;
    uint64_t before = 0;  // the stamp of the cell as it is before loading
    std::string cellName;
    uint64_t storeBytes = 0;
    {
        std::shared_ptr<const EncodedCell> packed;
        uint64_t packedStamp = 0;
        CellDataPtr toPack;  // a made form to be packed as it serves
        {
            std::lock_guard<std::mutex> lock(mu_);
            if (!open_) return KERNEL_E_NOTOPEN;
            auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const CatalogueEntry& e) { return e.info.id == id; });
            if (it != entries_.end()) {
                formScale = SmallFormScale(it->info.compilationScale, displayScale);
                cellName = it->info.cellName;
                storeBytes = it->storeSize;
            }
            if (formScale != 0) {
                expectView(displayScale);
                auto hit = smallForms_.find(id);
                if (hit != smallForms_.end() && hit->second.Serves(displayScale, everyFeature)) {
                    SmallForm& form = hit->second;
                    touchSmallForm(hit);
                    if (form.cell) {
                        *out = form.cell;
                        if (stamp) *stamp = stampOf(id, form.scale, everyFeature);
                        // A first drawing keeps its made forms while they
                        // fit; once the view passed the ceiling, those over
                        // the floor are packed as they serve (no cell read
                        // again for it).
                        SmallFormRoom& room = SmallFormRoom::Shared();
                        if (!room.Packing() || room.Fits(0)) return S_OK;
                        toPack = form.cell;
                    } else {
                        packed = form.packed;
                        packedStamp = stampOf(id, form.scale, everyFeature);
                    }
                }
            }
            if (it != entries_.end()) before = stampOf(id, formScale, everyFeature);
        }
        if (toPack) {
            // Packed after the lock, kept packed where the packed room takes
            // it, else let go (the pass holds the cell it draws).
            std::shared_ptr<const EncodedCell> made = PackSmallForm(*toPack);
            std::vector<CellDataPtr> letGo;  // after the lock
            std::lock_guard<std::mutex> lock(mu_);
            auto hit = smallForms_.find(id);
            if (hit == smallForms_.end() || hit->second.cell != toPack) return S_OK;
            SmallForm& form = hit->second;
            SmallFormRoom::Shared().Note(made->size, true);
            smallFormBytes_ -= form.bytes;
            SmallFormRoom::Shared().Release(form.bytes);
            form.cell = nullptr;
            form.bytes = 0;
            if (!makeRoom(made->size, true, &letGo)) {
                formsByUse_.erase(form.lastUse);
                smallForms_.erase(hit);
                return S_OK;
            }
            form.packed = std::move(made);
            form.bytes = form.packed->size;
            packedFormBytes_ += form.bytes;
            SmallFormRoom::Shared().Hold(form.bytes, true);
            return S_OK;
        }
        // A packed form decodes after the lock: the other readers of the pass
        // go on meanwhile. Into a cell's room let go after an earlier drawing.
        if (packed) {
            std::string why;
            CellDataPtr cell;
            if (SUCCEEDED(RecycledCells::Shared().DecodePacked(packed->data.get(), packed->size, cellName, &cell, &why))) {
                *out = std::move(cell);
                if (stamp) *stamp = packedStamp;
                SmallFormRoom::Shared().NoteUnpacked();
                return S_OK;
            }
            // Never so unless the memory is damaged: the form goes, and the cell is read again.
            std::lock_guard<std::mutex> lock(mu_);
            if (auto hit = smallForms_.find(id); hit != smallForms_.end() && hit->second.packed == packed)
                dropSmallForm(hit);
        }
    }
    CellDataPtr cell;
    const SmallFormSieve sieve(formScale, everyFeature);
    bool sieved = false;
    const HRESULT hr = formScale == 0 ? LoadCell(id, &cell) : LoadCellSieved(id, sieve, &cell, &sieved);
    if (FAILED(hr) || formScale == 0) {
        *out = std::move(cell);
        if (SUCCEEDED(hr) && stamp) {
            std::lock_guard<std::mutex> lock(mu_);
            // Changed while it loaded: no stamp, this content is not worth keeping anything of.
            *stamp = stampOf(id, 0) == before ? before : 0;
        }
        return hr;
    }
    SmallForm form;
    if (sieved) {
        form.cell = std::move(cell);
        form.leftOut = sieve.LeftOut();
    } else {
        form.cell = SmallScaleFormOf(std::move(cell), formScale, everyFeature, &form.leftOut);
    }
    form.scale = formScale;
    form.everyFeature = everyFeature;
    form.bytes = form.madeBytes = CellBytes(*form.cell);
    form.storeBytes = storeBytes;
    *out = form.cell;
    // What it packs into, told before the lock where it is likely packed
    // (every reader of the pass waits for the lock).
    SmallFormRoom& room = SmallFormRoom::Shared();
    const uint64_t estimate = room.Packing() ? PackedFormBytesEstimate(*form.cell) : 0;
    // The forms that make way go after the lock: a form is thousands of
    // blocks to free, and every reader of the pass waits for the lock.
    std::vector<CellDataPtr> letGo;
    std::unique_lock<std::mutex> lock(mu_);
    // The cell changed meanwhile (a new import or update): this form is of the old one.
    if (stampOf(id, formScale, everyFeature) != before) return S_OK;
    if (stamp) *stamp = before;
    if (keepSmallForm(id, form, &letGo)) return S_OK;
    // No room to keep it made: packed, if the packed room takes it. It is
    // packed after the lock, and kept if the cell did not change meanwhile.
    const uint64_t packedBytes = estimate != 0 ? estimate : PackedFormBytesEstimate(*form.cell);
    room.Note(packedBytes, true);
    if (!makeRoom(packedBytes, true, &letGo)) return S_OK;
    lock.unlock();
    form.packed = PackSmallForm(*form.cell, packedBytes);
    form.bytes = form.packed->size;
    form.cell = nullptr;
    lock.lock();
    if (stampOf(id, formScale, everyFeature) != before) return S_OK;
    if (makeRoom(form.bytes, true, &letGo)) holdSmallForm(id, std::move(form), &letGo);
    return S_OK;
}

void GeoDatabase::dropSmallForm(std::map<GUID, SmallForm>::iterator form, std::vector<CellDataPtr>* letGo) {
    const bool packed = form->second.packed != nullptr;
    (packed ? packedFormBytes_ : smallFormBytes_) -= form->second.bytes;
    SmallFormRoom::Shared().Release(form->second.bytes, packed);
    if (letGo && form->second.cell) letGo->push_back(std::move(form->second.cell));
    formsByUse_.erase(form->second.lastUse);
    smallForms_.erase(form);
}

void GeoDatabase::dropSmallForms() {
    SmallFormRoom::Shared().Release(smallFormBytes_);
    SmallFormRoom::Shared().Release(packedFormBytes_, true);
    smallForms_.clear();
    formsByUse_.clear();
    smallFormBytes_ = 0;
    packedFormBytes_ = 0;
}

// Room is made from the forms of earlier passes no one holds, least
// recently used first, of the kind (made or packed) the room is for. Those
// of the pass under way stay: a pass larger than the bound keeps its first
// cells, which the next pass of the same view finds again (least recently
// used alone would let each form go just before the next pass asks for it).
bool GeoDatabase::makeRoom(uint64_t bytes, bool packed, std::vector<CellDataPtr>* letGo) {
    SmallFormRoom& room = SmallFormRoom::Shared();
    // A first drawing keeps its made forms while they fit; once its view
    // passed the ceiling, no more than the floor of them stays made: those
    // over it no one holds go at once, the pass's own too.
    while (room.Packing() && !room.Fits(0)) {
        auto oldest = smallForms_.end();
        for (const auto& [use, at] : formsByUse_)
            if (at->second.cell && at->second.cell.use_count() == 1) {
                oldest = at;
                break;
            }
        if (oldest == smallForms_.end()) break;
        dropSmallForm(oldest, letGo);
    }
    while (!room.Fits(bytes, packed)) {
        auto oldest = smallForms_.end();
        for (const auto& [use, at] : formsByUse_) {
            const SmallForm& f = at->second;
            if (f.pass >= pass_) break;  // this pass's own, and after them only more of them
            const bool idle = packed ? f.packed && f.packed.use_count() == 1 : f.cell && f.cell.use_count() == 1;
            if (idle) {
                oldest = at;
                break;
            }
        }
        if (oldest == smallForms_.end()) return false;
        dropSmallForm(oldest, letGo);
    }
    return true;
}

bool GeoDatabase::keepSmallForm(const GUID& id, SmallForm& form, std::vector<CellDataPtr>* letGo) {
    if (auto old = smallForms_.find(id); old != smallForms_.end()) dropSmallForm(old, letGo);
    SmallFormRoom::Shared().Note(form.bytes, false, form.storeBytes);
    if (!makeRoom(form.bytes, false, letGo)) return false;
    holdSmallForm(id, std::move(form), letGo);
    return true;
}

void GeoDatabase::holdSmallForm(const GUID& id, SmallForm form, std::vector<CellDataPtr>* letGo) {
    if (auto old = smallForms_.find(id); old != smallForms_.end()) dropSmallForm(old, letGo);
    const bool packed = form.packed != nullptr;
    form.lastUse = ++useClock_;
    form.pass = pass_;
    (packed ? packedFormBytes_ : smallFormBytes_) += form.bytes;
    SmallFormRoom::Shared().Hold(form.bytes, packed);
    const auto at = smallForms_.emplace(id, std::move(form)).first;
    formsByUse_.emplace(at->second.lastUse, at);
}

void GeoDatabase::keepLoaded(const GUID& id, CellDataPtr cell, uint64_t bytes) {
    if (auto old = loaded_.find(id); old != loaded_.end()) {
        loadedBytes_ -= old->second.bytes;
        loaded_.erase(old);
    }
    loaded_[id] = {std::move(cell), bytes, ++useClock_};
    loadedBytes_ += bytes;
    // Over the bounds: the least recently used cells no one holds any more
    // are let go (they load again from their stored form when asked).
    while (loaded_.size() > kLoadedKept || loadedBytes_ > kLoadedBytes) {
        auto oldest = loaded_.end();
        for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
            if (it->first != id && it->second.cell.use_count() == 1 &&
                (oldest == loaded_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == loaded_.end()) break;  // every other cell is in use
        loadedBytes_ -= oldest->second.bytes;
        loaded_.erase(oldest);
    }
}

void GeoDatabase::forgetLoaded(const GUID& id) {
    versions_.erase(id);  // what loads next is a new content
    if (auto form = smallForms_.find(id); form != smallForms_.end()) dropSmallForm(form);
    auto it = loaded_.find(id);
    if (it == loaded_.end()) return;
    loadedBytes_ -= it->second.bytes;
    loaded_.erase(it);
}

void GeoDatabase::ForgetCell(const GUID& id) {
    std::lock_guard<std::mutex> lock(mu_);
    forgetLoaded(id);
}

GeoDatabase::LoadedCells GeoDatabase::KeptLoaded() {
    std::lock_guard<std::mutex> lock(mu_);
    return {loaded_.size(), loadedBytes_};
}

HRESULT GeoDatabase::GetDataSet(const GUID& id, IGeoDataSet** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    DataSetInfo info;
    if (FindInfo(id, &info)) return GeoDataSet::Create(this, info).CopyTo(out);
    // An update of a cell, or the cell as it stood in its base edition.
    int32_t version = 0;
    GUID cellId;
    if (!SplitUpdateDataSetId(id, &version, &cellId) || !FindInfo(cellId, &info)) return KERNEL_E_NOTFOUND;
    CellDataPtr cell;
    HRESULT hr = LoadCell(cellId, &cell);
    if (FAILED(hr)) return hr;
    return CreateUpdateDataSet(this, cell, version, out);
}

// Listed from the catalogue, without loading the cells: a caller opens only
// the updates of the cells it wants. An update the stored cell does not hold
// (stored before updates were kept) lists but does not open.
std::vector<GUID> GeoDatabase::UpdateDataSetIds() {
    std::vector<GUID> ids;
    for (const DataSetInfo& info : Snapshot()) {
        if (info.status != 0) continue;
        for (int32_t u = 1; u <= static_cast<int32_t>(info.update); ++u) ids.push_back(UpdateDataSetId(u, info.id));
    }
    return ids;
}

HRESULT GeoDatabase::GetDataSetHeader(const GUID& id, std::vector<uint8_t>* block) {
    if (!block) return E_POINTER;
    DataSetInfo info;
    if (FindInfo(id, &info)) {
        *block = BuildHeaderBlock(info);
        return S_OK;
    }
    // An update's data set (objects drawn by the update review name it).
    if (!SplitUpdateDataSetId(id, nullptr, nullptr)) return KERNEL_E_NOTFOUND;
    ComPtr<IGeoDataSet> update;
    HRESULT hr = GetDataSet(id, update.Put());
    return FAILED(hr) ? hr : update->GetHeader(block);
}

HRESULT GeoDatabase::GetObject(const GUID& guid, IGeoObject** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    uint8_t bytes[16];
    GuidToBytes(guid, bytes);
    uint8_t idBytes[16] = {};
    std::copy(bytes + 8, bytes + 16, idBytes);
    CellDataPtr cell;
    HRESULT hr = LoadCell(GuidFromBytes(idBytes), &cell);
    if (FAILED(hr)) return hr == KERNEL_E_NOTFOUND ? E_FAIL : hr;
    for (uint32_t i = 0; i < cell->features.size(); ++i)
        if (cell->features[i].guid == guid) return GeoObject::Create(this, ObjRef{cell, i}).CopyTo(out);
    return E_FAIL;
}

HRESULT GeoDatabase::CreateQuery(IGeoDatabaseQuery** out) {
    if (!out) return E_POINTER;
    return CreateGeoQuery(this, out);
}

HRESULT GeoDatabase::GetDataSetCount(uint32_t* count) {
    if (!count) return E_POINTER;
    std::lock_guard<std::mutex> lock(mu_);
    *count = static_cast<uint32_t>(entries_.size());
    return S_OK;
}

HRESULT GeoDatabase::GetFolder(std::string* folder) {
    if (!folder) return E_POINTER;
    std::lock_guard<std::mutex> lock(mu_);
    if (!open_) return KERNEL_E_NOTOPEN;
    *folder = folder_;
    return S_OK;
}

HRESULT GeoDatabase::GetCover(GeoRect* rect) {
    if (!rect) return E_POINTER;
    std::lock_guard<std::mutex> lock(mu_);
    if (entries_.empty()) return S_FALSE;
    std::vector<GeoRect> covers;
    for (const auto& e : entries_) covers.push_back(e.info.cover);
    *rect = RectsUnion(covers);
    return S_OK;
}

HRESULT GeoDatabase::GetDataSetIterator(IGeoDataSetIterator** out) {
    if (!out) return E_POINTER;
    return DataSetIterator::Create(this, Snapshot()).CopyTo(out);
}

template <class Test>
HRESULT GeoDatabase::Collect(const GeoRect& rect, Test test, std::vector<ObjRef>* out) {
    std::vector<DataSetInfo> infos = Snapshot();
    std::stable_sort(infos.begin(), infos.end(), MoreDetailed);
    for (const DataSetInfo& info : infos) {
        if (info.status != 0 || !RectsMeet(info.cover, rect)) continue;
        CellDataPtr cell;
        if (FAILED(LoadCell(info.id, &cell))) continue;  // a damaged cell does not stop the others
        for (uint32_t i = 0; i < cell->features.size(); ++i) {
            const Feature& f = cell->features[i];
            if (f.kind == GeometryKind::None || !RectsMeet(f.bounds, rect)) continue;
            if (test(f)) out->push_back(ObjRef{cell, i});
        }
    }
    return S_OK;
}

HRESULT GeoDatabase::MakeObjectIterator(std::vector<ObjRef> refs, IGeoObjectIterator** out) {
    return ObjectIterator::Create(this, std::move(refs), nullptr).CopyTo(out);
}

HRESULT GeoDatabase::FindObjectsAt(const GeoPoint& point, int32_t radius, IGeoObjectIterator** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (radius < 0) return E_INVALIDARG;
    // Longitudes wrap across 180 degrees; latitudes stop at the poles.
    GeoRect rect{static_cast<int32_t>(static_cast<uint32_t>(point.lon) - static_cast<uint32_t>(radius)),
                 static_cast<int32_t>(std::max<int64_t>(INT32_MIN, int64_t(point.lat) - radius)),
                 static_cast<int32_t>(static_cast<uint32_t>(point.lon) + static_cast<uint32_t>(radius)),
                 static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t(point.lat) + radius))};
    std::vector<ObjRef> refs;
    Collect(
        rect, [&](const Feature& f) { return FeatureNearPoint(f, point, radius); }, &refs);
    // Within each cell: points first, then soundings, lines and areas.
    std::stable_sort(refs.begin(), refs.end(), [](const ObjRef& a, const ObjRef& b) {
        if (a.cell != b.cell) return false;
        return KindRank(a.feature().kind) < KindRank(b.feature().kind);
    });
    return MakeObjectIterator(std::move(refs), out);
}

HRESULT GeoDatabase::FindObjectsInRect(const GeoRect& rect, IGeoObjectIterator** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // A west edge east of the east edge: the rectangle crosses 180 degrees.
    if (rect.south > rect.north) return E_INVALIDARG;
    std::vector<ObjRef> refs;
    Collect(
        rect, [&](const Feature& f) { return FeatureMeetsRect(f, rect); }, &refs);
    return MakeObjectIterator(std::move(refs), out);
}

HRESULT GeoDatabase::GetName(std::string* name) {
    if (!name) return E_POINTER;
    std::lock_guard<std::mutex> lock(mu_);
    if (!open_) return KERNEL_E_NOTOPEN;
    *name = name_;
    return S_OK;
}

HRESULT GeoDatabase::GetCellProperty(const GUID& cellId, int32_t id, Variant* out) {
    if (!out) return E_POINTER;
    DataSetInfo info;
    if (!FindInfo(cellId, &info)) return KERNEL_E_NOTFOUND;
    CellDataPtr cell;
    if (id == dsprop::kCoverage && FAILED(LoadCell(cellId, &cell))) return KERNEL_E_NOTFOUND;
    return DataSetPropertyOf(info, cell, id, out);
}

HRESULT GeoDatabase::DatabasesChanged() {
    std::lock_guard<std::mutex> lock(mu_);
    // The stores may have changed under us: every cell loads again (those
    // in use stay with their users), and what loads is a new content.
    dropSmallForms();
    loaded_.clear();
    loadedBytes_ = 0;
    versions_.clear();
    return S_OK;
}

void GeoDatabase::Log(const std::string& line) {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(errorMu_);
        importLog_.push_back(line);
    }
    if (FAILED(GetFolder(&folder))) return;
    logFile_.Append((fs::path(folder) / "import.log").string(), line);
}

HRESULT GeoDatabase::GetImportLog(std::vector<std::string>* lines) {
    if (!lines) return E_POINTER;
    std::lock_guard<std::mutex> lock(errorMu_);
    *lines = importLog_;
    return S_OK;
}

void GeoDatabase::ShareFolder(FolderLock* lock) {
    std::string folder;
    if (SUCCEEDED(GetFolder(&folder))) lock->Share(folder);
}

HRESULT GeoDatabase::ImportCell(const std::string& baseCellPath, GUID* datasetId) {
    {
        std::lock_guard<std::mutex> lock(errorMu_);
        importLog_.clear();
    }
    return ImportOneCell(baseCellPath, datasetId);
}

HRESULT GeoDatabase::ImportReadCell(const std::string& baseCellPath, CellData cell, const UpdateOutcome& outcome,
                                    GUID* datasetId) {
    FolderLock writing;  // no repair of leftovers meanwhile takes these files for some
    ShareFolder(&writing);
    {
        std::lock_guard<std::mutex> lock(errorMu_);
        importLog_.clear();
    }
    return ImportRead(baseCellPath, S_OK, {}, std::move(cell), outcome, datasetId);
}

struct GeoDatabase::CopyBegun {
    std::vector<std::string> files;  // the base cell, then its updates
    std::string into;                // the fresh folder
    BesideResult<std::string> done;  // empty: copied
};

HRESULT GeoDatabase::ImportOneCell(const std::string& baseCellPath, GUID* datasetId) {
    FolderLock writing;  // no repair of leftovers meanwhile takes these files for some
    ShareFolder(&writing);
    // The files to keep are copied while the cell is read, each wait for the
    // disk beside the read: most often every update found applies, and the
    // copy is the one kept (else the files applied are copied again).
    const std::vector<std::string> found = FindUpdateFiles(baseCellPath);
    CopyBegun begun;
    const std::string cellName = fs::path(baseCellPath).stem().string();
    std::string folder;
    if (ValidCellName(cellName) && SUCCEEDED(GetFolder(&folder))) {
        begun.files.push_back(baseCellPath);
        begun.files.insert(begun.files.end(), found.begin(), found.end());
        begun.into = (fs::path(folder) / "ENC" / (cellName + ".new")).string();
        begun.done = Beside(true, [&begun] { return CopyKept(begun.files, begun.into); });
    }
    CellData read;
    std::string error;
    UpdateOutcome updates;
    const HRESULT hr = ReadS57Cell(baseCellPath, &read, &error, &updates, &found);
    return ImportRead(baseCellPath, hr, error, std::move(read), updates, datasetId, &begun);
}

HRESULT GeoDatabase::ImportRead(const std::string& baseCellPath, HRESULT hr, const std::string& error, CellData read,
                                const UpdateOutcome& updates, GUID* datasetId, CopyBegun* begun) {
    const std::string file = fs::path(baseCellPath).filename().string();
    if (FAILED(hr)) Fail(hr, error);
    // Stored without a copy: the read cell becomes the database's.
    auto stored = std::make_shared<CellData>(std::move(read));
    const CellData& cell = *stored;
    // The cell files are kept beside the catalogue (ENC/<cell>/<cell>.000 and
    // the updates applied), for the updates to come. They are copied beside
    // the old ones (the source may be those files) and take the old ones'
    // place once the cell is stored; for a large cell, while it is stored.
    // The read tells the base cell's size; a cell read elsewhere may not.
    const bool large =
        updates.baseCellBytes ? LargeCell(static_cast<uintmax_t>(updates.baseCellBytes)) : LargeCell(baseCellPath);
    std::string folder;
    fs::path target, fresh;
    std::vector<std::string> names;  // of the files kept
    BesideResult<std::string> copied;  // empty: the files are copied
    if (SUCCEEDED(hr) && ValidCellName(cell.info.cellName) && SUCCEEDED(GetFolder(&folder))) {
        target = fs::path(folder) / "ENC" / cell.info.cellName;
        fresh = target;
        fresh += ".new";
        std::vector<std::string> files{baseCellPath};
        // The read names the files it applied; the folder is listed again
        // only for an outcome that does not.
        std::vector<std::string> listed;
        const std::vector<std::string>* applied = &updates.appliedFiles;
        if (static_cast<int>(applied->size()) != updates.applied) applied = &(listed = FindUpdateFiles(baseCellPath));
        const size_t count = std::min(applied->size(), static_cast<size_t>(std::max(updates.applied, 0)));
        files.insert(files.end(), applied->begin(), applied->begin() + static_cast<long>(count));
        for (const std::string& f : files) names.push_back(fs::path(f).filename().string());
        // Beside the store whatever the cell's size: the copies wait for the
        // disk as long as the commit does, so the two waits overlap. A copy
        // begun of other files is over before this one begins.
        if (begun && begun->done.valid() && begun->files == files && begun->into == fresh.string()) {
            copied = std::move(begun->done);
        } else {
            if (begun && begun->done.valid()) begun->done.get();
            copied = Beside(true, [files = std::move(files), into = fresh.string()] { return CopyKept(files, into); });
        }
    }
    // A copy begun for a cell whose files are not kept there goes.
    std::error_code ec;
    if (begun && !begun->into.empty() && begun->into != fresh.string()) {
        if (begun->done.valid()) begun->done.get();
        fs::remove_all(begun->into, ec);
    }
    // A large cell's kept files take the old ones' place while the catalogue
    // writes its row, the old ones held back until it has committed: the
    // swap's outcome is known before the commit, which a failed copy or swap
    // refuses, and a refused commit puts them back, so the files stay those
    // the catalogue describes. A small cell's take their place once it is
    // stored (no wait for the disk before its commit): should they fail, the
    // import says so.
    BesideResult<bool> kept;
    std::string keptWhy;  // written by the swap, read once it has answered
    bool keptKnown = false, keptOk = true;
    const auto keptOutcome = [&] {
        if (!keptKnown && kept.valid()) keptOk = kept.get();
        keptKnown = true;
        return keptOk;
    };
    FolderSwap swap;
    bool replacing = false;
    auto replace = [&] {
        replacing = true;
        kept = Beside(large, [&copied, &fresh, &target, &swap, &keptWhy] {
            std::string why = copied.get();
            if (why.empty()) swap.Swap(fresh.string(), target.string(), &why);
            keptWhy = why;
            return why.empty();
        });
    };
    const std::function<bool(std::string*)> keptBeforeCommit = [&](std::string* why) {
        if (keptOutcome()) return true;
        *why = cell.info.cellName + ": its source files cannot be kept for the updates to come (" + keptWhy +
               "); the database is left as it was";
        return false;
    };
    if (SUCCEEDED(hr))
        hr = StoreCell(stored, datasetId, baseCellPath,
                       copied.valid() ? std::function<void()>(replace) : std::function<void()>(),
                       copied.valid() && large ? keptBeforeCommit : std::function<bool(std::string*)>());
    // A small cell's files take the old ones' place only for a stored
    // cell; a large cell's swap may be under way whatever the store's
    // outcome. A copy under way is waited for before its folder goes.
    std::string notKept;
    if (replacing && (SUCCEEDED(hr) || large)) {
        const bool ok = keptOutcome();
        if (SUCCEEDED(hr) && ok) {
            swap.Keep(names);
        } else if (SUCCEEDED(hr)) {
            // Stored, its kept files those of before (or none): the next
            // update is refused until the cell is imported again.
            if (swap.Swapped()) swap.Keep(names);
            notKept = file + ": installed, but its files for the updates to come cannot be kept (" + keptWhy +
                      "); import it again before its next update";
        } else if (!swap.Undo()) {  // the old files are then under the fresh name: left for a look
            Fail(hr, LastError() + "; the kept files of " + cell.info.cellName + " could not be put back");
        }
        if (!swap.Swapped()) fs::remove_all(fresh, ec);
    } else if (!fresh.empty()) {
        copied.WaitIfUnderWay();
        fs::remove_all(fresh, ec);
    }
    if (FAILED(hr)) {
        Log(file + ": refused: " + LastError());
        return hr;
    }
    const std::string at =
        "edition " + std::to_string(cell.info.edition) + " update " + std::to_string(cell.info.update);
    // What the checks found comes first, each on a line of its own; the
    // line of the import ends the text.
    std::string warnings;
    for (const std::string& warning : updates.warnings) {
        Log(warning);
        warnings += warning + "\n";
    }
    if (!notKept.empty()) {
        Log(notKept);
        warnings += notKept + "\n";
    }
    if (updates.refusedFile.empty()) {
        Log(file + ": imported at " + at);
        if (warnings.empty()) return S_OK;
        Fail(S_FALSE, warnings + file + ": imported at " + at + " with the warnings above");
        return S_FALSE;
    }
    const int later = updates.found - updates.applied - 1;
    const std::string line = file + ": update " + fs::path(updates.refusedFile).filename().string() + " refused" +
                             (later > 0 ? " with the " + std::to_string(later) + " after it" : std::string()) + ": " +
                             updates.why + "; imported at " + at;
    Log(line);
    Fail(S_FALSE, warnings + line);
    return S_FALSE;
}

HRESULT GeoDatabase::ImportCellData(const CellData& input, GUID* datasetId) {
    FolderLock writing;  // no repair of leftovers meanwhile takes these files for some
    ShareFolder(&writing);
    return StoreCell(std::make_shared<CellData>(input), datasetId, {});
}

HRESULT GeoDatabase::StoreCell(std::shared_ptr<CellData> cell, GUID* datasetId, const std::string& source,
                               const std::function<void()>& written,
                               const std::function<bool(std::string*)>& filesKept) {
    if (!ValidCellName(cell->info.cellName))
        return Fail(E_INVALIDARG, "invalid cell name \"" + cell->info.cellName + "\"");
    DataSetInfo& info = cell->info;
    info.id = DataSetIdFromCellName(info.cellName);
    info.objectCount = static_cast<uint32_t>(cell->features.size());
    info.tideStations = 0;
    for (const Feature& f : cell->features) info.tideStations += IsTideOrStreamClass(f.classCode) ? 1 : 0;
    info.status = 0;
    uint8_t nameBytes[16];
    GuidToBytes(info.id, nameBytes);
    std::vector<GeoRect> bounds;
    for (uint32_t i = 0; i < cell->features.size(); ++i) {
        Feature& f = cell->features[i];
        uint64_t total = 0;
        for (uint32_t s : f.partSizes) total += s;
        if (!f.partSizes.empty() && total != f.points.size())
            return Fail(KERNEL_E_BADCELL, info.cellName + ": object " + std::to_string(i) + " has inconsistent parts");
        if (f.kind == GeometryKind::Area && f.ringFlags.size() != f.partSizes.size())
            f.ringFlags.assign(f.partSizes.size(), 0);
        // Object identifiers carry the cell name so that a lookup finds the cell.
        uint8_t g[16];
        GuidToBytes(f.guid, g);
        if (f.guid.IsNull())
            for (int b = 0; b < 4; ++b) g[b] = static_cast<uint8_t>((i + 1) >> (8 * b));
        std::copy(nameBytes, nameBytes + 8, g + 8);
        f.guid = GuidFromBytes(g);
        std::sort(f.attributes.begin(), f.attributes.end(),
                  [](const FeatureAttribute& a, const FeatureAttribute& b) { return a.code < b.code; });
        if (f.kind != GeometryKind::None) bounds.push_back(f.bounds);
    }
    if (info.cover == GeoRect{}) info.cover = RectsUnion(bounds);

    std::string name, folder;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (!open_) return Fail(KERNEL_E_NOTOPEN, "chart database not open");
        name = name_;
        folder = folder_;
        for (const auto& e : entries_)
            if (e.info.id == info.id && e.info.status == 0 &&
                (e.info.edition > info.edition || (e.info.edition == info.edition && e.info.update > info.update)))
                return Fail(KERNEL_E_BADCELL, info.cellName + ": edition " + std::to_string(info.edition) + " update " +
                                                  std::to_string(info.update) + " is older than the installed one");
    }
    ComPtr<INotifyManager> notify;
    GetNotifyManager(notify.Put());
    if (notify) notify->Announce(UpdatingTopic(name), kNotifyUpdating, 0);

    CatalogueEntry entry;
    entry.info = info;
    entry.source = source;
    const EncodedCell form = EncodeCellForm(*cell);
    const bool inCatalogue = form.size < kFormInCatalogueBytes;
    entry.storeSize = form.size;
    std::error_code ec;
    std::string error, oldFile;
    HRESULT hr = S_OK;
    std::lock_guard<std::mutex> storing(storeMu_);
    if (!inCatalogue) {
        // Never written over the file the installed entry reads: a refused
        // commit leaves that entry its own form.
        std::string installed;
        {
            std::lock_guard<std::mutex> lock(mu_);
            for (const auto& e : entries_)
                if (e.info.id == info.id) installed = e.storeFile;
        }
        entry.storeFile = "cells/" + info.cellName + ".pkc";
        if (installed == entry.storeFile) entry.storeFile = "cells/" + info.cellName + ".2.pkc";
        fs::create_directories(fs::path(folder) / "cells", ec);
        hr = WriteCellBytes((fs::path(folder) / entry.storeFile).string(), form.data.get(), form.size, &error);
        if (FAILED(hr)) return Fail(hr, error);
    }
    if (written) written();
    // Waited for here, not under the database's lock: a disk's wait holds
    // back no drawing that reads the cells meanwhile.
    if (std::string why; filesKept && !filesKept(&why)) {
        if (!inCatalogue) fs::remove(fs::path(folder) / entry.storeFile, ec);
        return Fail(KERNEL_E_IO, why);
    }
    const uint64_t held = CellBytes(*cell);
    {
        std::lock_guard<std::mutex> lock(mu_);
        hr = catalogue_.Put(entry, inCatalogue ? form.data.get() : nullptr, form.size, &error);
        if (FAILED(hr)) {
            if (!inCatalogue) fs::remove(fs::path(folder) / entry.storeFile, ec);
            return Fail(hr, error);
        }
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const CatalogueEntry& e) { return e.info.id == info.id; });
        // The file of an earlier form is no longer read: removed (should the
        // removal be lost, it stays unread).
        if (it != entries_.end() && !it->storeFile.empty() && it->storeFile != entry.storeFile)
            oldFile = it->storeFile;
        if (it != entries_.end())
            *it = entry;
        else
            entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry,
                                             [](const CatalogueEntry& a, const CatalogueEntry& b) {
                                                 return a.info.cellName < b.info.cellName;
                                             }),
                            entry);
        forgetLoaded(info.id);
        keepLoaded(info.id, cell, held);
    }
    if (!oldFile.empty()) fs::remove(fs::path(folder) / oldFile, ec);
    if (notify) notify->Announce(UpdatingTopic(name), kNotifyUpdated, 0);
    if (datasetId) *datasetId = info.id;
    Fail(S_OK, "");
    return S_OK;
}

namespace {

// The cell files the set's catalogue (in the folder or its ENC_ROOT) lists
// that the folder does not hold: missing, or placed outside it. By cell, as
// listed, bases first.
std::map<std::string, std::vector<std::string>> LackingListedFiles(const std::string& folder) {
    std::map<std::string, std::vector<std::string>> lacking;
    const fs::path root = fs::path(folder).lexically_normal();
    std::error_code ec;
    fs::path listing = root;
    if (!fs::exists(root / "CATALOG.031", ec) && !fs::exists(root / "CATALOG.030", ec)) listing = root / "ENC_ROOT";
    for (const std::string& listed : ListedCellFiles(listing.string())) {
        const fs::path path = (listing / listed).lexically_normal();
        const fs::path inside = path.lexically_relative(root);
        if (!inside.empty() && *inside.begin() != ".." && fs::is_regular_file(path, ec)) continue;
        lacking[path.stem().string()].push_back(listed);
    }
    return lacking;
}

}  // namespace

HRESULT GeoDatabase::ImportFolder(const std::string& folder, uint32_t* imported, uint32_t* failed) {
    uint32_t ok = 0, bad = 0;
    std::string firstError;
    std::error_code ec;
    std::vector<fs::path> cells;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".000") cells.push_back(it->path());
    if (ec && cells.empty()) return Fail(KERNEL_E_IO, "cannot read " + folder);
    std::sort(cells.begin(), cells.end());
    {
        std::lock_guard<std::mutex> lock(errorMu_);
        importLog_.clear();
    }
    const std::map<std::string, std::vector<std::string>> lacking = LackingListedFiles(folder);
    const auto told = [&](const std::string& line) {
        Log(line);
        if (firstError.empty()) firstError = line;
    };
    std::set<std::string> found;
    bool partial = false;
    for (const fs::path& p : cells) {
        const std::string cell = p.stem().string();
        found.insert(cell);
        if (SUCCEEDED(ImportOneCell(p.string(), nullptr))) {
            ++ok;
            // An update listed but lacking leaves the cell at the one before.
            const auto it = lacking.find(cell);
            if (it == lacking.end()) continue;
            std::string updates;
            for (const std::string& f : it->second)
                if (!f.ends_with(".000")) updates += (updates.empty() ? "" : ", ") + f;
            if (updates.empty()) continue;
            uint32_t edition = 0, update = 0;
            ComPtr<IGeoDataSet> dataset;
            if (SUCCEEDED(GetDataSet(DataSetIdFromCellName(cell), dataset.Put())) && dataset)
                dataset->GetEdition(&edition, &update);
            told(cell + ": the catalogue lists " + updates + ", which the exchange set lacks; imported at edition " +
                 std::to_string(edition) + " update " + std::to_string(update) + " without it");
            partial = true;
        } else {
            ++bad;
            if (firstError.empty()) firstError = LastError();
        }
    }
    // A base cell listed but lacking keeps its cell out.
    for (const auto& [cell, files] : lacking) {
        if (found.count(cell) || !files.front().ends_with(".000")) continue;
        std::string all;
        for (const std::string& f : files) all += (all.empty() ? "" : ", ") + f;
        ++bad;
        told(cell + ": the catalogue lists " + all + ", which the exchange set lacks; the cell is not imported");
    }
    if (imported) *imported = ok;
    if (failed) *failed = bad;
    if (bad || partial) {
        Fail(S_FALSE, firstError);
        return S_FALSE;
    }
    return S_OK;
}

HRESULT GeoDatabase::RemoveDataSet(const GUID& id) {
    FolderLock writing;  // no repair of leftovers meanwhile takes these files for some
    ShareFolder(&writing);
    std::string name, folder, storeFile, cellName, error;
    std::lock_guard<std::mutex> storing(storeMu_);
    {
        std::lock_guard<std::mutex> lock(mu_);
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const CatalogueEntry& e) { return e.info.id == id; });
        if (it == entries_.end()) return KERNEL_E_NOTFOUND;
        HRESULT hr = catalogue_.Remove(id, &error);
        if (FAILED(hr)) return Fail(hr, error);
        name = name_;
        folder = folder_;
        storeFile = it->storeFile;
        cellName = it->info.cellName;
        entries_.erase(it);
        forgetLoaded(id);
    }
    ComPtr<INotifyManager> notify;
    GetNotifyManager(notify.Put());
    if (notify) notify->Announce(UpdatingTopic(name), kNotifyUpdating, 0);
    std::error_code ec;
    if (!storeFile.empty()) fs::remove(fs::path(folder) / storeFile, ec);
    fs::remove_all(fs::path(folder) / "ENC" / cellName, ec);
    if (notify) notify->Announce(UpdatingTopic(name), kNotifyUpdated, 0);
    return S_OK;
}

HRESULT GeoDatabase::Verify(uint32_t* bad) {
    uint32_t count = 0;
    for (const DataSetInfo& info : Snapshot()) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            forgetLoaded(info.id);
        }
        CellDataPtr cell;
        if (FAILED(LoadCell(info.id, &cell))) ++count;
    }
    if (bad) *bad = count;
    return count ? S_FALSE : S_OK;
}

// The one supplementary product our databases can hold: the tides layer,
// offered while a cell holds tide or stream stations. It is always shown.
bool GeoDatabase::HoldsTideStations() {
    std::lock_guard<std::mutex> lock(mu_);
    for (const auto& e : entries_)
        if (e.info.tideStations > 0) return true;
    return false;
}
HRESULT GeoDatabase::ListCodes(int32_t maxCount, int32_t* codes, int32_t* count) {
    if (!count || (maxCount > 0 && !codes)) return E_POINTER;
    *count = 0;
    if (maxCount > 0 && HoldsTideStations()) {
        codes[0] = kTidesProduct;
        *count = 1;
    }
    return S_OK;
}
HRESULT GeoDatabase::GetCount(int32_t* count) {
    if (!count) return E_POINTER;
    *count = HoldsTideStations() ? 1 : 0;
    return S_OK;
}
HRESULT GeoDatabase::GetTitle(int32_t code, std::string* title) {
    if (!title) return E_POINTER;
    if (code != kTidesProduct || !HoldsTideStations()) return E_INVALIDARG;
    *title = "Tides";
    return S_OK;
}
HRESULT GeoDatabase::GetDescription(int32_t code, std::string* text) {
    if (!text) return E_POINTER;
    if (code != kTidesProduct || !HoldsTideStations()) return E_INVALIDARG;
    *text = "Tide and tidal stream stations of the charts.";
    return S_OK;
}
HRESULT GeoDatabase::Switch(int32_t code, int32_t on, int32_t) {
    // The layer cannot be switched off: the stations are part of the charts.
    return code == kTidesProduct && HoldsTideStations() && on ? S_OK : E_INVALIDARG;
}
HRESULT GeoDatabase::GetState(int32_t code, int32_t* stateFlags) {
    if (!stateFlags) return E_POINTER;
    if (code != kTidesProduct || !HoldsTideStations()) return E_INVALIDARG;
    *stateFlags = 1;
    return S_OK;
}

HRESULT GeoDatabase::SetProperty(int32_t id, const Variant& value) {
    if (id == dbprop::kExtraScale) return E_ACCESSDENIED;
    std::lock_guard<std::mutex> lock(mu_);
    properties_[id] = value;
    return S_OK;
}

HRESULT GeoDatabase::GetProperty(int32_t id, Variant* out) {
    if (!out) return E_POINTER;
    if (id == dbprop::kExtraScale) {
        *out = Variant::UI4(0);
        return S_OK;
    }
    std::lock_guard<std::mutex> lock(mu_);
    return GetMappedProperty(properties_, id, out);
}

}  // namespace chartkernel
