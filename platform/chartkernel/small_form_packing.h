#pragma once

// A small-scale form packed: what a view too large to keep its forms made
// keeps of each of them (SmallFormRoom), and decodes at each pass that draws
// the cell. About a third of the cell store's block of the same form and a
// fifth of the form made: at 2 000 harbour cells the packed forms were 1.2 GB
// as the store's block.
//
// - A point is its difference from the one before, in units of the largest
//   power of two that divides every difference of the object (a form's lines
//   are snapped to one), each number in the bytes the object's largest needs
//   (1, 2 or 4): a harbour cell's form takes two or three bytes a point, not
//   eight, and decodes without a branch on each.
// - An object's identifier leaves out the cell's name, which it carries
//   (the import puts it there); class acronyms are named once a form.
// - Numbers take the bytes their size needs; a real that is its integer, or
//   0, takes none.
// The form's updates are not carried (a form has none). The block never
// leaves the process, so it has no checksum; still every count and length is
// checked against the bytes left, and a damaged block is refused, never read
// past.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

// The form packed, in a block of its exact size.
// `estimate`: PackedFormBytesEstimate of the form when the caller has it (0: worked out here).
std::shared_ptr<const EncodedCell> PackSmallForm(const CellData& form, size_t estimate = 0);
// About the bytes PackSmallForm makes of the form, over most.
size_t PackedFormBytesEstimate(const CellData& form);
// A packed form decoded into `room`: a fresh cell, or one let go before
// whose objects keep their room (RecycledCells), every field written anew.
// KERNEL_E_CORRUPT and why when the block is damaged; `room` then holds no
// cell worth reading.
HRESULT UnpackSmallFormInto(const uint8_t* data, size_t size, CellData* room, std::string* error);

}  // namespace chartkernel
