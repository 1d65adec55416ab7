// Any bytes as a cell's stored form. Byte 0 picks how: even, the rest is the
// whole form as the disk or the catalogue holds it; odd, the rest is a
// payload that gets a sound header of the version byte 1 picks (so the
// decoding is reached past the checksum). A form that decodes encodes again
// to one that decodes to the same encoding. Read for a small-scale form
// (the scale from byte 1), it is refused exactly where the whole reading
// refuses it, and else gives the form the whole cell is made into.

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "fuzz/files/scratch_file.h"
#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/small_scale_form.h"

using fuzzfiles::Require;
namespace ck = chartkernel;

namespace {

void PutLe(std::vector<uint8_t>& out, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The header the store writes in front of a payload.
std::vector<uint8_t> WithHeader(const uint8_t* payload, size_t size, uint32_t version) {
    std::vector<uint8_t> form(ck::kCellStoreHeaderSize, 0);
    const char magic[] = "PLVCELL1";
    for (int i = 0; i < 8; ++i) form[i] = static_cast<uint8_t>(magic[i]);
    PutLe(form, 8, version, 4);
    PutLe(form, 12, ck::kCellStoreHeaderSize, 4);
    PutLe(form, 16, size, 8);
    PutLe(form, 24, crc32(0L, payload, static_cast<uInt>(size)), 4);
    form.insert(form.end(), payload, payload + size);
    return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 20)) return 0;
    std::vector<uint8_t> form = (data[0] & 1) ? WithHeader(data + 2, size - 2, 1 + data[1] % ck::kCellStoreVersion)
                                              : std::vector<uint8_t>(data + 1, data + size);
    ck::CellData cell;
    std::string error;
    const ck::HRESULT hr = ck::DecodeCell(form.data(), form.size(), &cell, &error);
    const uint32_t formScale = 1u << (10 + data[1] % 16);
    const ck::SmallFormSieve sieve(formScale, (data[1] & 0x80) != 0);
    ck::CellData sieved;
    std::string sievedError;
    const ck::HRESULT sievedHr = ck::DecodeCell(form.data(), form.size(), &sieved, &sievedError, &sieve);
    Require(ck::FAILED(hr) == ck::FAILED(sievedHr));
    if (ck::FAILED(hr)) {
        Require(!error.empty() && !sievedError.empty());
        return 0;
    }
    uint32_t leftOut = 0;
    const ck::CellDataPtr expected = ck::SmallScaleFormOf(cell, formScale, (data[1] & 0x80) != 0, &leftOut);
    Require(ck::EncodeCell(sieved) == ck::EncodeCell(*expected) && sieve.LeftOut() == leftOut);
    const std::vector<uint8_t> again = ck::EncodeCell(cell);
    ck::CellData back;
    Require(ck::SUCCEEDED(ck::DecodeCell(again.data(), again.size(), &back, &error)));
    Require(ck::EncodeCell(back) == again);
    return 0;
}
