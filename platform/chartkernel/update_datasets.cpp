// The update data sets of a database's cells, as the update companion and
// the database's data-set lookup hand them out: an update's changed, deleted
// and inserted objects, and the cell as it stood after any update (or in its
// base edition) for the previous versions of objects.

#include <algorithm>

#include "platform/chartkernel/database_objects.h"

namespace chartkernel {

namespace {

bool HoldsObject(const CellData& part, const GUID& guid) {
    return std::any_of(part.features.begin(), part.features.end(), [&](const Feature& f) { return f.guid == guid; });
}

class UpdateDataSet final : public ObjectBase<UpdateDataSet, IGeoDataSet> {
public:
    UpdateDataSet(GeoDatabase* db, CellDataPtr cell, int32_t version, CellDataPtr changes)
        : db_(db), cell_(std::move(cell)), version_(version), changes_(std::move(changes)) {}

    HRESULT GetDatabase(IGeoDatabase** out) override {
        if (!out) return E_POINTER;
        *out = db_.Get();
        db_->AddRef();
        return S_OK;
    }
    HRESULT GetName(std::string* cellName) override {
        if (!cellName) return E_POINTER;
        *cellName = changes_->info.cellName;
        return S_OK;
    }
    HRESULT GetId(GUID* id) override {
        if (!id) return E_POINTER;
        *id = changes_->info.id;
        return S_OK;
    }
    HRESULT GetCompilationScale(uint32_t* scale) override {
        if (!scale) return E_POINTER;
        *scale = changes_->info.compilationScale;
        return S_OK;
    }
    HRESULT GetUsageBand(int32_t* band) override {
        if (!band) return E_POINTER;
        *band = changes_->info.usageBand;
        return S_OK;
    }
    HRESULT GetEdition(uint32_t* edition, uint32_t* update) override {
        if (!edition && !update) return E_POINTER;
        if (edition) *edition = changes_->info.edition;
        if (update) *update = changes_->info.update;
        return S_OK;
    }
    HRESULT GetCover(GeoRect* rect) override {
        if (!rect) return E_POINTER;
        *rect = changes_->info.cover;
        return S_OK;
    }
    HRESULT GetHeader(std::vector<uint8_t>* block) override {
        if (!block) return E_POINTER;
        *block = BuildHeaderBlock(changes_->info);
        return S_OK;
    }
    HRESULT GetObjectCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<uint32_t>(changes_->features.size());
        return S_OK;
    }
    HRESULT GetCoverageParts(IGeoObjectIterator** out) override {
        if (!out) return E_POINTER;
        return ObjectIterator::Create(db_.Get(), std::vector<ObjRef>{}, this).CopyTo(out);
    }
    // The object as it stood after this data set's update: the version before
    // the first later update that touched it, else the cell's own.
    HRESULT GetObjectById(const GUID& guid, IGeoObject** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        for (const CellUpdate& u : cell_->updates) {
            if (u.number <= version_ || !u.changes || !HoldsObject(*u.changes, guid)) continue;
            if (u.before)
                for (uint32_t i = 0; i < u.before->features.size(); ++i)
                    if (u.before->features[i].guid == guid)
                        return GeoObject::Create(db_.Get(), ObjRef{u.before, i}).CopyTo(out);
            return KERNEL_E_NOTFOUND;  // inserted later
        }
        for (uint32_t i = 0; i < cell_->features.size(); ++i)
            if (cell_->features[i].guid == guid) return GeoObject::Create(db_.Get(), ObjRef{cell_, i}).CopyTo(out);
        return KERNEL_E_NOTFOUND;
    }
    HRESULT GetObjects(IGeoObjectIterator** out) override {
        if (!out) return E_POINTER;
        std::vector<ObjRef> refs(changes_->features.size());
        for (uint32_t i = 0; i < refs.size(); ++i) refs[i] = ObjRef{changes_, i};
        return ObjectIterator::Create(db_.Get(), std::move(refs), this).CopyTo(out);
    }
    HRESULT GetProperty(int32_t id, Variant* out) override { return DataSetPropertyOf(changes_->info, cell_, id, out); }
    HRESULT GetCellData(CellDataPtr* out) override {
        if (!out) return E_POINTER;
        *out = changes_;
        return S_OK;
    }

private:
    ComPtr<GeoDatabase> db_;
    CellDataPtr cell_;
    int32_t version_;
    CellDataPtr changes_;
};

class UpdateDataSetIterator final : public ObjectBase<UpdateDataSetIterator, IGeoDataSetIterator> {
public:
    UpdateDataSetIterator(GeoDatabase* db, std::vector<GUID> ids) : db_(db), ids_(std::move(ids)) {}

    HRESULT GetDatabase(IGeoDatabase** out) override {
        if (!out) return E_POINTER;
        *out = db_.Get();
        db_->AddRef();
        return S_OK;
    }
    HRESULT SetCover(const GeoCover*, uint32_t minScale, uint32_t maxScale) override {
        if (minScale > maxScale) return E_INVALIDARG;
        cursor_ = 0;
        return S_OK;
    }
    HRESULT NextIds(uint32_t n, GUID* ids, uint32_t* fetched) override {
        if (fetched) *fetched = 0;
        if (n > 0 && !ids) return E_POINTER;
        for (uint32_t i = 0; i < n; ++i) {
            if (cursor_ >= ids_.size()) return S_FALSE;
            ids[i] = ids_[cursor_++];
            if (fetched) ++*fetched;
        }
        return S_OK;
    }
    // Updates a stored cell does not hold are passed over.
    HRESULT Next(uint32_t n, IGeoDataSet** datasets, uint32_t* fetched) override {
        if (fetched) *fetched = 0;
        if (n > 0 && !datasets) return E_POINTER;
        for (uint32_t i = 0; i < n; ++i) {
            datasets[i] = nullptr;
            while (cursor_ < ids_.size() && FAILED(db_->GetDataSet(ids_[cursor_], &datasets[i]))) ++cursor_;
            if (cursor_ >= ids_.size()) return S_FALSE;
            ++cursor_;
            if (fetched) ++*fetched;
        }
        return S_OK;
    }
    HRESULT Skip(uint32_t n) override {
        if (n > ids_.size() - cursor_) {
            cursor_ = ids_.size();
            return S_FALSE;
        }
        cursor_ += n;
        return S_OK;
    }
    HRESULT Reset() override {
        cursor_ = 0;
        return S_OK;
    }
    HRESULT Clone(IGeoDataSetIterator** out) override {
        if (!out) return E_POINTER;
        auto copy = UpdateDataSetIterator::Create(db_.Get(), ids_);
        copy->cursor_ = cursor_;
        return copy.CopyTo(out);
    }
    HRESULT GetCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<uint32_t>(ids_.size());
        return S_OK;
    }

private:
    ComPtr<GeoDatabase> db_;
    std::vector<GUID> ids_;
    size_t cursor_ = 0;
};

// The database as the update companion shows it: its data sets are the
// updates of the cells; everything else is the database's own.
class UpdateDatabaseView final : public ObjectBase<UpdateDatabaseView, IGeoDatabase> {
public:
    explicit UpdateDatabaseView(GeoDatabase* db) : db_(db) {}

    HRESULT GetDictionary(IGeoDictionary** out) override { return db_->GetDictionary(out); }
    HRESULT GetTopic(GUID* topic) override { return db_->GetTopic(topic); }
    HRESULT Open(const char* name) override { return db_->Open(name); }
    HRESULT Close() override { return db_->Close(); }
    HRESULT GetDataSet(const GUID& id, IGeoDataSet** out) override { return db_->GetDataSet(id, out); }
    HRESULT GetDataSetHeader(const GUID& id, std::vector<uint8_t>* block) override {
        if (!block) return E_POINTER;
        ComPtr<IGeoDataSet> ds;
        HRESULT hr = db_->GetDataSet(id, ds.Put());
        return FAILED(hr) ? hr : ds->GetHeader(block);
    }
    HRESULT GetObject(const GUID& guid, IGeoObject** out) override { return db_->GetObject(guid, out); }
    HRESULT CreateQuery(IGeoDatabaseQuery** out) override { return db_->CreateQuery(out); }
    HRESULT GetDataSetCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<uint32_t>(db_->UpdateDataSetIds().size());
        return S_OK;
    }
    HRESULT GetFolder(std::string* folder) override { return db_->GetFolder(folder); }
    HRESULT GetCover(GeoRect* rect) override { return db_->GetCover(rect); }
    HRESULT GetDataSetIterator(IGeoDataSetIterator** out) override {
        if (!out) return E_POINTER;
        return UpdateDataSetIterator::Create(db_.Get(), db_->UpdateDataSetIds()).CopyTo(out);
    }
    HRESULT FindObjectsAt(const GeoPoint& point, int32_t radius, IGeoObjectIterator** out) override {
        return db_->FindObjectsAt(point, radius, out);
    }
    HRESULT FindObjectsInRect(const GeoRect& rect, IGeoObjectIterator** out) override {
        return db_->FindObjectsInRect(rect, out);
    }
    HRESULT GetName(std::string* name) override { return db_->GetName(name); }
    std::string LastError() override { return db_->LastError(); }

protected:
    HRESULT QueryExtra(const GUID& iid, void** out) override {
        if (iid == IGeoDatabaseCells::kIID) return db_->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }

private:
    ComPtr<GeoDatabase> db_;
};

}  // namespace

HRESULT CreateUpdateDataSet(GeoDatabase* db, const CellDataPtr& cell, int32_t version, IGeoDataSet** out) {
    if (!db || !cell || !out) return E_POINTER;
    *out = nullptr;
    CellDataPtr changes;
    if (version == -1) {
        // The base edition: no changes of its own.
        auto base = std::make_shared<CellData>();
        if (!cell->updates.empty() && cell->updates.front().before)
            base->info = cell->updates.front().before->info;
        else
            base->info = cell->info;
        base->info.id = UpdateDataSetId(-1, cell->info.id);
        base->info.objectCount = 0;
        changes = std::move(base);
    } else {
        for (const CellUpdate& u : cell->updates)
            if (u.number == version && u.changes) changes = u.changes;
    }
    if (!changes) return KERNEL_E_NOTFOUND;
    return UpdateDataSet::Create(db, cell, version, std::move(changes)).CopyTo(out);
}

HRESULT CreateUpdateDatabaseView(IGeoDatabase* database, IGeoDatabase** out) {
    if (!database || !out) return E_POINTER;
    *out = nullptr;
    auto* db = dynamic_cast<GeoDatabase*>(database);
    if (!db) return database->QueryInterface(IGeoDatabase::kIID, reinterpret_cast<void**>(out));
    return UpdateDatabaseView::Create(db).CopyTo(out);
}

}  // namespace chartkernel
