#pragma once

#include <functional>

// The kernel's database classes behind the interfaces of geo_database.h.
// Internal to the kernel layer: callers use the interfaces.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/chartkernel/append_log.h"
#include "platform/chartkernel/catalogue_readers.h"
#include "platform/chartkernel/chart_catalogue.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_services.h"
#include "platform/chartkernel/small_scale_form.h"

namespace chartkernel {

class FolderLock;

// One object of a loaded cell.
struct ObjRef {
    CellDataPtr cell;
    uint32_t index = 0;
    const Feature& feature() const { return cell->features[index]; }
};

class GeoDatabase final : public ObjectBase<GeoDatabase, IGeoDatabase, IGeoDatabaseCells, IGeoDatabaseImport,
                                            ISupplementaryProducts, IGeoProperties> {
public:
    GeoDatabase() = default;
    ~GeoDatabase();

    // IGeoDatabase
    HRESULT GetDictionary(IGeoDictionary** out) override;
    HRESULT GetTopic(GUID* topic) override;
    HRESULT Open(const char* name) override;
    HRESULT Close() override;
    HRESULT GetDataSet(const GUID& id, IGeoDataSet** out) override;
    HRESULT GetDataSetHeader(const GUID& id, std::vector<uint8_t>* block) override;
    HRESULT GetObject(const GUID& guid, IGeoObject** out) override;
    HRESULT CreateQuery(IGeoDatabaseQuery** out) override;
    HRESULT GetDataSetCount(uint32_t* count) override;
    HRESULT GetFolder(std::string* folder) override;
    HRESULT GetCover(GeoRect* rect) override;
    HRESULT GetDataSetIterator(IGeoDataSetIterator** out) override;
    HRESULT FindObjectsAt(const GeoPoint& point, int32_t radius, IGeoObjectIterator** out) override;
    HRESULT FindObjectsInRect(const GeoRect& rect, IGeoObjectIterator** out) override;
    HRESULT GetName(std::string* name) override;
    std::string LastError() override;

    // IGeoDatabaseCells
    HRESULT GetCellProperty(const GUID& cell, int32_t id, Variant* out) override;
    HRESULT DatabasesChanged() override;

    // IGeoDatabaseImport
    HRESULT ImportCell(const std::string& baseCellPath, GUID* datasetId) override;
    HRESULT ImportFolder(const std::string& folder, uint32_t* imported, uint32_t* failed) override;
    HRESULT RemoveDataSet(const GUID& id) override;
    HRESULT Verify(uint32_t* bad) override;
    HRESULT ImportCellData(const CellData& cell, GUID* datasetId) override;
    HRESULT GetImportLog(std::vector<std::string>* lines) override;
    HRESULT ImportReadCell(const std::string& baseCellPath, CellData cell, const UpdateOutcome& outcome,
                           GUID* datasetId) override;

    // ISupplementaryProducts (the tides layer, kTidesProduct, when stations are held)
    HRESULT ListCodes(int32_t maxCount, int32_t* codes, int32_t* count) override;
    HRESULT GetCount(int32_t* count) override;
    HRESULT GetTitle(int32_t code, std::string* title) override;
    HRESULT GetDescription(int32_t code, std::string* text) override;
    HRESULT Switch(int32_t code, int32_t on, int32_t flags) override;
    HRESULT GetState(int32_t code, int32_t* stateFlags) override;

    // IGeoProperties
    HRESULT SetProperty(int32_t id, const Variant& value) override;
    HRESULT GetProperty(int32_t id, Variant* out) override;

    // Inside the kernel.
    // keep: the cell joins those kept loaded (a cell read only to make its
    // small form does not: the form is kept instead).
    HRESULT LoadCell(const GUID& id, CellDataPtr* out, bool keep = true);
    // The cell for its small form alone: read through `sieve` (*sieved true)
    // where the whole cell is neither loaded nor changed by manual updates,
    // else whole (*sieved false), to be made into its form. Never kept.
    HRESULT LoadCellSieved(const GUID& id, const FeatureSieve& sieve, CellDataPtr* out, bool* sieved);
    // The cell as drawn at `displayScale`: its small-scale form when shown
    // far smaller than its compilation scale (kept, so that an overview of
    // many cells does not read them again at every pass), else the cell.
    // With `stamp`, the stamp of what it gives (DrawingStamp; 0 when the
    // cell changed while it loaded). `everyFeature`: the form keeps what
    // SCAMIN hides (a display showing every object).
    HRESULT LoadCellForDrawing(const GUID& id, uint32_t displayScale, CellDataPtr* out, uint64_t* stamp = nullptr,
                               bool everyFeature = false);
    // What LoadCellForDrawing would give now, told without loading it: the
    // same stamp, the same content and form; a stamp is never given to
    // another content in the process. 0 for a cell not in the database.
    uint64_t DrawingStamp(const GUID& id, uint32_t displayScale, bool everyFeature = false);
    // The pass under way draws the cell from items it kept of an earlier
    // one: the small form it would load stays as needed by this pass, so
    // that the next scale, which portrays the cell again, finds it.
    // Whether it is kept made (not packed); `packed`, when given, tells
    // whether it is kept packed.
    bool KeepForDrawing(const GUID& id, uint32_t displayScale, bool everyFeature = false, bool* packed = nullptr);
    // A pass over cells begins (a drawing, a query loading its selection):
    // the cells kept by the passes before give way first. `viewCells`: those
    // the pass draws, for the forms' room to tell early what their forms
    // come to (SmallFormRoom::ExpectView).
    void BeginDrawingPass(std::vector<GUID> viewCells = {});
    // The manual updates of the cell changed: the next load applies them.
    void ForgetCell(const GUID& id);
    // The whole cells kept loaded now, and the bytes they hold (CellBytes).
    struct LoadedCells {
        size_t cells = 0;
        uint64_t bytes = 0;
    };
    LoadedCells KeptLoaded();
    std::vector<DataSetInfo> Snapshot();
    bool FindInfo(const GUID& id, DataSetInfo* out);
    std::string Name();
    bool HoldsTideStations();
    // The ids of the update data sets of the usable cells (1 up to the
    // cell's update number), by cell name then update number.
    std::vector<GUID> UpdateDataSetIds();
    // Objects of usable cells meeting the rectangle (most detailed cells
    // first); with a test, only those it accepts.
    template <class Test>
    HRESULT Collect(const GeoRect& rect, Test test, std::vector<ObjRef>* out);

protected:
    HRESULT QueryExtra(const GUID& iid, void** out) override;

private:
    HRESULT Fail(HRESULT hr, std::string text);
    HRESULT OpenFolder(const std::string& name, const std::string& folder);
    HRESULT MakeObjectIterator(std::vector<ObjRef> refs, IGeoObjectIterator** out);
    HRESULT ImportOneCell(const std::string& baseCellPath, GUID* datasetId);
    // A copy of a cell's files to keep, begun while the cell is read.
    struct CopyBegun;
    // Stores a cell read from baseCellPath (read: ReadS57Cell's answer, with
    // its error) and keeps the files it was read from beside the catalogue
    // (the copy begun, when it holds just those).
    HRESULT ImportRead(const std::string& baseCellPath, HRESULT read, const std::string& error, CellData cell,
                       const UpdateOutcome& updates, GUID* datasetId, CopyBegun* begun = nullptr);
    // Checks, catalogues and stores a cell read from source (empty: given
    // in memory); the database keeps it as given.
    // A small cell's stored form goes into the catalogue in the commit of
    // its row, a large one's into a file of its own. `written` runs once
    // the form is ready (a file on the disk), before the commit;
    // `filesKept` after it, before the catalogue is written: false (with
    // why) refuses the store.
    HRESULT StoreCell(std::shared_ptr<CellData> cell, GUID* datasetId, const std::string& source,
                      const std::function<void()>& written = {},
                      const std::function<bool(std::string*)>& filesKept = {});
    void Log(const std::string& line);
    // The folder's lock held while its files are written (folder_lock.h).
    void ShareFolder(FolderLock* lock);

    std::mutex mu_;
    // One cell stored or removed at a time (taken before mu_): a form's
    // file, its row and the removal of an earlier form's file belong together.
    std::mutex storeMu_;
    bool open_ = false;
    std::string name_;
    std::string folder_;
    ChartCatalogue catalogue_;
    // The loads' reads of the catalogue, beside catalogue_ and outside mu_
    // (opened and closed under it, with catalogue_).
    CatalogueReaders readers_;
    std::vector<CatalogueEntry> entries_;  // by cell name
    // Cells loaded, kept for the next query: bounded, the least recently
    // used that no one else holds go first (a cell in use stays). Counted
    // by what they hold, not by their stored size: a harbour cell holds
    // about twice its stored form's bytes.
    struct LoadedCell {
        CellDataPtr cell;
        uint64_t bytes = 0;  // what it holds (CellBytes)
        uint64_t lastUse = 0;
    };
    static constexpr size_t kLoadedKept = 48;
    static constexpr uint64_t kLoadedBytes = 384ull << 20;
    HRESULT loadCell(const GUID& id, CellDataPtr* out, bool keep, const FeatureSieve* sieve, bool* sieved);
    // Under mu_; `bytes`: what the cell holds (CellBytes, counted before the lock).
    void keepLoaded(const GUID& id, CellDataPtr cell, uint64_t bytes);
    void forgetLoaded(const GUID& id);                  // under mu_
    void forgetAllLoaded();                             // under mu_: the cells read and their forms
    std::map<GUID, LoadedCell> loaded_;
    // Small-scale forms made, one a cell, within the room the databases share
    // (it follows what the passes need): those of earlier drawing passes no
    // one holds make way, least recently used first; a pass larger than the
    // room keeps its first cells, which the next pass of the same view finds
    // again.
    struct SmallForm {
        CellDataPtr cell;
        // The form packed instead, when the room keeps no more made (SmallFormRoom).
        std::shared_ptr<const EncodedCell> packed;
        uint32_t scale = 0;  // made for this display scale and smaller (SmallFormServes)
        uint32_t leftOut = 0;  // the largest SCAMIN of the features it left out
        bool everyFeature = false;
        uint64_t bytes = 0;
        uint64_t madeBytes = 0;   // what it holds made (packed: held before it was)
        uint64_t storeBytes = 0;  // of the cell it is the form of
        uint64_t lastUse = 0;
        uint64_t pass = 0;
        // Whether a pass at `displayScale` asking for that content draws from it.
        bool Serves(uint32_t displayScale, bool withEveryFeature) const {
            return everyFeature == withEveryFeature && SmallFormServes(scale, leftOut, displayScale);
        }
    };
    // Under mu_; the forms that make way go into letGo, to be let go after
    // it. Whether the form was kept: a made one without room is not, and
    // may be kept packed instead.
    bool keepSmallForm(const GUID& id, SmallForm& form, std::vector<CellDataPtr>* letGo);
    // Under mu_: the form kept, whatever the room (made for it already).
    void holdSmallForm(const GUID& id, SmallForm form, std::vector<CellDataPtr>* letGo);
    // Under mu_: the pass under way draws from the form (once a pass it counts towards the room).
    void touchSmallForm(std::map<GUID, SmallForm>::iterator form);
    // Under mu_: the first form of the pass tells the room the stored size
    // of the view's cells drawn in small forms at that scale.
    void expectView(uint32_t displayScale);
    // Under mu_: room in the made or the packed room, false when there is none to make.
    bool makeRoom(uint64_t bytes, bool packed, std::vector<CellDataPtr>* letGo);
    void dropSmallForm(std::map<GUID, SmallForm>::iterator form, std::vector<CellDataPtr>* letGo = nullptr);
    void dropSmallForms();  // under mu_
    std::map<GUID, SmallForm> smallForms_;
    // The same by their last use, oldest first (under mu_): room is made
    // from the oldest that may go, without a look at every form kept. Those
    // the pass under way used come after all others.
    std::map<uint64_t, std::map<GUID, SmallForm>::iterator> formsByUse_;
    uint64_t smallFormBytes_ = 0;
    uint64_t packedFormBytes_ = 0;
    uint64_t loadedBytes_ = 0;
    uint64_t useClock_ = 0;
    uint64_t pass_ = 0;
    std::vector<GUID> passCells_;  // the pass's view, until expectView told the room

    // Per cell, the version of its content (new when it changes); under mu_.
    std::map<GUID, uint64_t> versions_;
    uint64_t stampOf(const GUID& id, uint32_t formScale, bool everyFeature = false);  // under mu_
    PropertyMap properties_;
    std::mutex errorMu_;
    std::string lastError_;
    std::vector<std::string> importLog_;  // of the last import, under errorMu_
    AppendLog logFile_;                   // "import.log" in the folder, kept open
};

// A dataset of a database.
class GeoDataSet final : public ObjectBase<GeoDataSet, IGeoDataSet> {
public:
    GeoDataSet(GeoDatabase* db, const DataSetInfo& info) : db_(db), info_(info) {}

    HRESULT GetDatabase(IGeoDatabase** out) override;
    HRESULT GetName(std::string* cellName) override;
    HRESULT GetId(GUID* id) override;
    HRESULT GetCompilationScale(uint32_t* scale) override;
    HRESULT GetUsageBand(int32_t* band) override;
    HRESULT GetEdition(uint32_t* edition, uint32_t* update) override;
    HRESULT GetCover(GeoRect* rect) override;
    HRESULT GetHeader(std::vector<uint8_t>* block) override;
    HRESULT GetObjectCount(uint32_t* count) override;
    HRESULT GetCoverageParts(IGeoObjectIterator** out) override;
    HRESULT GetObjectById(const GUID& guid, IGeoObject** out) override;
    HRESULT GetObjects(IGeoObjectIterator** out) override;
    HRESULT GetProperty(int32_t id, Variant* out) override;
    HRESULT GetCellData(CellDataPtr* out) override;

private:
    ComPtr<GeoDatabase> db_;
    DataSetInfo info_;
};

// A chart object: one feature of a loaded cell.
class GeoObject final : public ObjectBase<GeoObject, IGeoObject> {
public:
    GeoObject(GeoDatabase* db, ObjRef ref) : db_(db), ref_(std::move(ref)) {}

    HRESULT GetDataSet(IGeoDataSet** out) override;
    HRESULT GetDatabase(IGeoDatabase** out) override;
    HRESULT GetGuid(GUID* out) override;
    HRESULT GetDataSetId(GUID* out) override;
    HRESULT GetClass(int32_t* code) override;
    HRESULT GetGeometryKind(int32_t* kind) override;
    HRESULT GetGeometry(std::vector<uint8_t>* out) override;
    HRESULT GetAttribute(int32_t code, IGeoAttribute** out) override;
    HRESULT GetAttributeCount(uint32_t* count) override;
    HRESULT GetAttributeByIndex(uint32_t index, IGeoAttribute** out) override;
    HRESULT GetAcronym(std::string* acronym) override;
    HRESULT GetProperty(int32_t id, Variant* out) override;
    HRESULT GetShape(IUnknown* projection, const PlaneRect* rect, TMapMetrics* out) override;
    HRESULT GetMetrics(std::vector<uint8_t>* out) override;
    const Feature* GetFeature() override { return &ref_.feature(); }

private:
    ComPtr<GeoDatabase> db_;
    ObjRef ref_;
};

// The packed geometry block of a feature (form 0).
std::vector<uint8_t> PackGeometry(const Feature& f);

class ObjectIterator final : public ObjectBase<ObjectIterator, IGeoObjectIterator> {
public:
    ObjectIterator(GeoDatabase* db, std::vector<ObjRef> refs, IGeoDataSet* dataset)
        : db_(db), refs_(std::move(refs)), dataset_(dataset) {}

    HRESULT GetDataSet(IGeoDataSet** out) override;
    HRESULT GetCount(uint32_t* count) override;
    HRESULT NextIds(uint32_t n, GUID* ids, uint32_t* fetched) override;
    HRESULT Next(uint32_t n, IGeoObject** objects, uint32_t* fetched) override;
    HRESULT Skip(uint32_t n) override;
    HRESULT Reset() override;
    HRESULT Clone(IGeoObjectIterator** out) override;

private:
    ComPtr<GeoDatabase> db_;
    std::vector<ObjRef> refs_;
    ComPtr<IGeoDataSet> dataset_;
    size_t cursor_ = 0;
};

class DataSetIterator final : public ObjectBase<DataSetIterator, IGeoDataSetIterator, IGeoProperties> {
public:
    DataSetIterator(GeoDatabase* db, std::vector<DataSetInfo> all);

    HRESULT GetDatabase(IGeoDatabase** out) override;
    HRESULT SetCover(const GeoCover* cover, uint32_t minScale, uint32_t maxScale) override;
    HRESULT NextIds(uint32_t n, GUID* ids, uint32_t* fetched) override;
    HRESULT Next(uint32_t n, IGeoDataSet** datasets, uint32_t* fetched) override;
    HRESULT Skip(uint32_t n) override;
    HRESULT Reset() override;
    HRESULT Clone(IGeoDataSetIterator** out) override;
    HRESULT GetCount(uint32_t* count) override;
    HRESULT SetProperty(int32_t id, const Variant& value) override;
    HRESULT GetProperty(int32_t id, Variant* out) override;

private:
    void Select();
    ComPtr<GeoDatabase> db_;
    std::vector<DataSetInfo> all_;
    std::vector<DataSetInfo> selected_;
    GeoCover cover_;
    bool haveCover_ = false;
    uint32_t minScale_ = 0;
    uint32_t maxScale_ = 0xFFFFFFFFu;
    int32_t product_ = -1;
    size_t cursor_ = 0;
};

HRESULT CreateGeoQuery(GeoDatabase* db, IGeoDatabaseQuery** out);
// The data set of a cell's update `version` (-1 the base edition).
HRESULT CreateUpdateDataSet(GeoDatabase* db, const CellDataPtr& cell, int32_t version, IGeoDataSet** out);
// The database as the update companion shows it; another database as it is.
HRESULT CreateUpdateDatabaseView(IGeoDatabase* database, IGeoDatabase** out);
HRESULT CreateDictionary(IGeoDictionary** out);

}  // namespace chartkernel

namespace chartkernel {
// Database folder names: one path component, no separators.
bool IsValidDatabaseName(const std::string& name);
HRESULT DataSetPropertyOf(const DataSetInfo& info, const CellDataPtr& cell, int32_t id, Variant* out);
}  // namespace chartkernel
