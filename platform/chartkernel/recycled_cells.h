#pragma once

// Cells decoded for one drawing and let go after it (a small form kept
// packed is decoded at each pass that draws it): each is thousands of
// blocks to allocate and as many to free, and the drawing threads' heaps
// spent more time on them than on the decoding itself. A cell let go comes
// back here whole, and the next decoding writes into its objects' room.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

class RecycledCells {
public:
    // The cells kept for their room: at most this many bytes (CellBytes,
    // the room as allocated), none larger than an eighth of it (README).
    static constexpr uint64_t kMostBytes = uint64_t{96} << 20;
    // And at most this many (their list's room is made at the start, so
    // that a cell let go never needs memory to come back).
    static constexpr size_t kMostCells = 256;

    static RecycledCells& Shared();
    explicit RecycledCells(uint64_t mostBytes = kMostBytes);

    // A stored form decoded into the room of a cell let go before, or into
    // a new one; the cell comes back here when its last holder lets it go.
    // `where` names the form in the error, as DecodeStoredCell.
    HRESULT Decode(const uint8_t* data, size_t size, const std::string& where, CellDataPtr* out,
                   std::string* error);
    // The same of a packed small form (small_form_packing.h).
    HRESULT DecodePacked(const uint8_t* data, size_t size, const std::string& where, CellDataPtr* out,
                         std::string* error);

    struct Statistics {
        uint64_t cells = 0;    // kept now for their room
        uint64_t bytes = 0;    // their room
        uint64_t reused = 0;   // decodings into a kept cell's room, over the process
        uint64_t decoded = 0;  // decodings, over the process
    };
    Statistics Stats() const;

private:
    using Decoder = HRESULT (*)(const uint8_t* data, size_t size, CellData* room, std::string* error);
    HRESULT decode(Decoder decoder, const uint8_t* data, size_t size, const std::string& where, CellDataPtr* out,
                   std::string* error);
    std::unique_ptr<CellData> take();
    // `bytes`: its room as decoded (CellBytes); a decoded cell is not changed.
    void giveBack(CellData* cell, uint64_t bytes) noexcept;

    struct Kept {
        std::unique_ptr<CellData> cell;
        uint64_t bytes = 0;
    };
    const uint64_t mostBytes_;
    mutable std::mutex mu_;
    std::vector<Kept> kept_;
    uint64_t bytes_ = 0, reused_ = 0, decoded_ = 0;
};

}  // namespace chartkernel
