#pragma once

// A query's cells one at a time for drawing, so that a drawing of many
// cells need not hold them all (kernel-internal; the kernel's queries give
// it, other queries are drawn through IGeoDatabaseQuery alone).

#include <cstdint>
#include <functional>

#include "platform/chartkernel/geo_database.h"

namespace chartkernel {

// A cell of a query read after the pass that asked for it, on any thread,
// whatever the query selects by then (it holds the cell's database, not the
// query): the cell as GetDrawingCell gives it, with its stamp.
using DrawingCellReader =
    std::function<HRESULT(uint32_t displayScale, bool everyFeature, uint64_t* stamp, CellDataPtr* cell)>;

// IDrawingCells::KeepDrawingCell: the cell's small form is kept packed (the
// next portrayal decodes it rather than reading the cell).
constexpr HRESULT kDrawingCellKeptPacked = 2;

class IDrawingCells : public IUnknown {
public:
    static constexpr GUID kIID{0x6A1C52B0, 0x3E9D, 0x4F27, {0x9B, 0x41, 0x52, 0xC0, 0x7E, 0x18, 0xA3, 0x5D}};
    // How many selected cells there are; E_NOTIMPL when the query holds its
    // cells loaded already (GetCellsForDrawing gives those). Valid after Execute.
    virtual HRESULT GetDrawingCellCount(uint32_t* count) = 0;
    // The index-th cell's stamp and, when `cell` is given, the cell as drawn
    // at `displayScale` (as GetCellsForDrawing gives it; 0: the whole cell,
    // as GetSelectedCells). `everyFeature`: the display shows every object
    // whatever its SCAMIN, so a cell far beyond its scale comes with all of
    // them. A stamp stands for one content and form: the same stamp, the
    // same cell; 0 when none is known. A cell that cannot be read fails. A
    // drawing reads cells on several threads at once.
    virtual HRESULT GetDrawingCell(uint32_t index, uint32_t displayScale, bool everyFeature, uint64_t* stamp,
                                   CellDataPtr* cell) = 0;
    // The drawing shows the index-th cell from items it kept of an earlier
    // pass: what the query's database holds of the cell as drawn at
    // `displayScale` stays as needed by this pass (the next scale portrays
    // the cell again). S_OK where that is its small form kept made,
    // kDrawingCellKeptPacked where it is kept packed, S_FALSE where nothing
    // is held.
    virtual HRESULT KeepDrawingCell(uint32_t index, uint32_t displayScale, bool everyFeature) = 0;
    // The index-th cell for reading later (work done beside the passes).
    virtual HRESULT GetDrawingCellReader(uint32_t index, DrawingCellReader* reader) = 0;

protected:
    ~IDrawingCells() = default;
};

}  // namespace chartkernel
