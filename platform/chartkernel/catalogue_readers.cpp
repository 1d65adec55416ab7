#include "platform/chartkernel/catalogue_readers.h"

#include <algorithm>

#include "platform/chartkernel/chart_catalogue.h"

namespace chartkernel {

// A connection with what it last knew of the cells that hold updates: a
// cell outside them is read with no query of its updates, until another
// connection commits (the file's data version tells it).
struct CatalogueReaders::Reader {
    ChartCatalogue catalogue;
    int64_t dataVersion = -1;
    bool cellsKnown = false;
    std::vector<GUID> updatedCells;  // sorted

    // Whether the cell may hold updates (true when that cannot be told).
    bool MayHoldUpdates(const GUID& id) {
        const int64_t version = catalogue.DataVersion();
        if (version < 0 || version != dataVersion || !cellsKnown) {
            std::string ignored;
            cellsKnown = SUCCEEDED(ListUpdatedCells(catalogue.Connection(), &updatedCells, &ignored));
            std::sort(updatedCells.begin(), updatedCells.end());
            // Read after the version: a commit between the two is read again next time.
            dataVersion = cellsKnown ? version : -1;
        }
        return !cellsKnown || std::binary_search(updatedCells.begin(), updatedCells.end(), id);
    }
};

CatalogueReaders::CatalogueReaders() = default;

CatalogueReaders::~CatalogueReaders() { Close(); }

void CatalogueReaders::Open(const std::string& file) {
    Close();
    std::lock_guard lock(mu_);
    file_ = file;
}

void CatalogueReaders::Close() {
    std::vector<std::unique_ptr<Reader>> closing;
    {
        std::unique_lock lock(mu_);
        ++generation_;
        file_.clear();
        idle_.wait(lock, [&] { return busy_ == 0; });
        closing = std::move(kept_);
        kept_.clear();
    }
}

std::unique_ptr<CatalogueReaders::Reader> CatalogueReaders::take(uint64_t* generation) {
    std::string file;
    {
        std::lock_guard lock(mu_);
        if (file_.empty()) return nullptr;
        *generation = generation_;
        ++busy_;
        if (!kept_.empty()) {
            std::unique_ptr<Reader> reader = std::move(kept_.back());
            kept_.pop_back();
            return reader;
        }
        file = file_;
    }
    // Opened outside the lock: the other reads take and give back meanwhile.
    auto reader = std::make_unique<Reader>();
    std::string ignored;
    if (FAILED(reader->catalogue.OpenForReading(file, &ignored))) {
        giveBack(nullptr, *generation);
        return nullptr;
    }
    return reader;
}

void CatalogueReaders::giveBack(std::unique_ptr<Reader> reader, uint64_t generation) {
    std::unique_ptr<Reader> closing;  // closed after the lock
    {
        std::lock_guard lock(mu_);
        if (reader && generation == generation_ && kept_.size() < kKept)
            kept_.push_back(std::move(reader));
        else
            closing = std::move(reader);
        --busy_;
    }
    closing.reset();
    idle_.notify_all();
}

HRESULT CatalogueReaders::Read(const GUID& id, std::vector<uint8_t>* form, std::vector<ManualUpdateRecord>* updates,
                               bool* listed, std::string* error) {
    *listed = false;
    updates->clear();
    uint64_t generation = 0;
    std::unique_ptr<Reader> reader = take(&generation);
    if (!reader) return KERNEL_E_NOTOPEN;
    HRESULT hr = form ? reader->catalogue.ReadForm(id, form, error) : S_OK;
    if (SUCCEEDED(hr)) {
        std::string ignored;
        *listed = !reader->MayHoldUpdates(id) ||
                  SUCCEEDED(ListManualUpdates(reader->catalogue.Connection(), &id, updates, &ignored));
    }
    giveBack(std::move(reader), generation);
    return hr;
}

}  // namespace chartkernel
