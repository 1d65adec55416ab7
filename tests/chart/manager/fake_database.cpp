#include "fake_database.h"

using namespace chartkernel;

FakeDatabaseSettings& FakeSettings() {
    static FakeDatabaseSettings settings;
    return settings;
}

namespace {

class FakeDatabase final : public ObjectBase<FakeDatabase, IGeoDatabase, ISupplementaryProducts> {
public:
    FakeDatabase() : inner_(GeoDatabase::Create()) { ++FakeSettings().live; }
    ~FakeDatabase() { --FakeSettings().live; }

    HRESULT GetDictionary(IGeoDictionary** out) override { return inner_->GetDictionary(out); }
    HRESULT GetTopic(GUID* topic) override { return inner_->GetTopic(topic); }
    HRESULT Open(const char* name) override {
        HRESULT hr = inner_->Open(name);
        if (SUCCEEDED(hr)) inner_->GetName(&name_);
        return hr;
    }
    HRESULT Close() override { return inner_->Close(); }
    HRESULT GetDataSet(const GUID& id, IGeoDataSet** out) override { return inner_->GetDataSet(id, out); }
    HRESULT GetDataSetHeader(const GUID& id, std::vector<uint8_t>* block) override {
        return inner_->GetDataSetHeader(id, block);
    }
    HRESULT GetObject(const GUID& guid, IGeoObject** out) override { return inner_->GetObject(guid, out); }
    HRESULT CreateQuery(IGeoDatabaseQuery** out) override { return inner_->CreateQuery(out); }
    HRESULT GetDataSetCount(uint32_t* count) override { return inner_->GetDataSetCount(count); }
    HRESULT GetFolder(std::string* folder) override { return inner_->GetFolder(folder); }
    HRESULT GetCover(GeoRect* rect) override { return inner_->GetCover(rect); }
    HRESULT GetDataSetIterator(IGeoDataSetIterator** out) override { return inner_->GetDataSetIterator(out); }
    HRESULT FindObjectsAt(const GeoPoint& p, int32_t r, IGeoObjectIterator** out) override {
        return inner_->FindObjectsAt(p, r, out);
    }
    HRESULT FindObjectsInRect(const GeoRect& rect, IGeoObjectIterator** out) override {
        return inner_->FindObjectsInRect(rect, out);
    }
    HRESULT GetName(std::string* name) override { return inner_->GetName(name); }
    std::string LastError() override { return inner_->LastError(); }

    HRESULT ListCodes(int32_t maxCount, int32_t* codes, int32_t* count) override {
        *count = 0;
        for (const auto& [code, state] : Table()) {
            if (*count >= maxCount) break;
            codes[(*count)++] = code;
        }
        return S_OK;
    }
    HRESULT GetCount(int32_t* count) override {
        *count = static_cast<int32_t>(Table().size());
        return S_OK;
    }
    HRESULT GetTitle(int32_t code, std::string* title) override {
        *title = "Product " + std::to_string(code);
        return S_OK;
    }
    HRESULT GetDescription(int32_t, std::string* text) override {
        *text = "test";
        return S_OK;
    }
    HRESULT Switch(int32_t code, int32_t on, int32_t) override {
        auto& table = Table();
        if (!table.count(code)) return E_INVALIDARG;
        table[code] = on ? 1 : 0;
        return S_OK;
    }
    HRESULT GetState(int32_t code, int32_t* state) override {
        auto& table = Table();
        if (!table.count(code)) return E_INVALIDARG;
        *state = table[code];
        return S_OK;
    }

protected:
    HRESULT QueryExtra(const GUID& iid, void** out) override {
        if (iid == IGeoDatabaseCells::kIID && FakeSettings().noSecondary) return E_NOINTERFACE;
        return inner_->QueryInterface(iid, out);
    }

private:
    std::map<int32_t, int32_t>& Table() { return FakeSettings().products[name_]; }
    ComPtr<GeoDatabase> inner_;
    std::string name_;
};

HRESULT MakeFake(IUnknown** out) {
    *out = static_cast<IGeoDatabase*>(FakeDatabase::Create().Detach());
    return S_OK;
}

HRESULT MakeReal(IUnknown** out) {
    *out = static_cast<IGeoDatabase*>(GeoDatabase::Create().Detach());
    return S_OK;
}

}  // namespace

FakeDatabaseScope::FakeDatabaseScope() {
    FakeSettings() = FakeDatabaseSettings();
    RegisterKernelClass(CLSID_GeoDatabase, &MakeFake);
}

FakeDatabaseScope::~FakeDatabaseScope() {
    RegisterKernelClass(CLSID_GeoDatabase, &MakeReal);
    FakeSettings().noSecondary = false;
    FakeSettings().products.clear();
}
