#include "platform/chartkernel/recycled_cells.h"

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/small_form_packing.h"
#include "platform/chartkernel/small_scale_form.h"

namespace chartkernel {

RecycledCells& RecycledCells::Shared() {
    // Never destroyed: cells let go at the program's end still come back.
    static auto* cells = new RecycledCells;
    return *cells;
}

RecycledCells::RecycledCells(uint64_t mostBytes) : mostBytes_(mostBytes) { kept_.reserve(kMostCells); }

HRESULT RecycledCells::Decode(const uint8_t* data, size_t size, const std::string& where, CellDataPtr* out,
                              std::string* error) {
    return decode(DecodeCellInto, data, size, where, out, error);
}

HRESULT RecycledCells::DecodePacked(const uint8_t* data, size_t size, const std::string& where, CellDataPtr* out,
                                    std::string* error) {
    return decode(UnpackSmallFormInto, data, size, where, out, error);
}

HRESULT RecycledCells::decode(Decoder decoder, const uint8_t* data, size_t size, const std::string& where,
                              CellDataPtr* out, std::string* error) {
    if (!out) return E_POINTER;
    std::unique_ptr<CellData> room = take();
    std::string why;
    const HRESULT hr = decoder(data, size, room.get(), &why);
    if (FAILED(hr)) {
        // What a failed decoding left is not worth its room.
        if (error) *error = where + ": " + why;
        return hr;
    }
    // Its room counted now, while the cell is in the caches: when it comes
    // back, long after, a walk over its features would wait on memory.
    const uint64_t bytes = CellBytes(*room);
    *out = CellDataPtr(room.release(),
                       [this, bytes](const CellData* cell) { giveBack(const_cast<CellData*>(cell), bytes); });
    return S_OK;
}

std::unique_ptr<CellData> RecycledCells::take() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        ++decoded_;
        if (!kept_.empty()) {
            Kept last = std::move(kept_.back());
            kept_.pop_back();
            bytes_ -= last.bytes;
            ++reused_;
            return std::move(last.cell);
        }
    }
    return std::make_unique<CellData>();
}

void RecycledCells::giveBack(CellData* cell, uint64_t bytes) noexcept {
    std::unique_ptr<CellData> owned(cell);
    if (bytes <= mostBytes_ / 8) {
        std::lock_guard<std::mutex> lock(mu_);
        if (bytes_ + bytes <= mostBytes_ && kept_.size() < kept_.capacity()) {
            kept_.push_back({std::move(owned), bytes});  // within the room reserved: no allocation
            bytes_ += bytes;
        }
    }
    // One not kept is freed here, after the lock.
}

RecycledCells::Statistics RecycledCells::Stats() const {
    std::lock_guard<std::mutex> lock(mu_);
    return {kept_.size(), bytes_, reused_, decoded_};
}

}  // namespace chartkernel
