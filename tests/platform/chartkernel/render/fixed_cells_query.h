#pragma once

// A query that hands out fixed cells, as the database's query does after
// Execute: lets a drawing pass run over cells built in code. Used by the
// drawing tests and the benchmark.

#include <utility>
#include <vector>

#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel::testing {

class FixedCellsQuery final : public ObjectBase<FixedCellsQuery, IGeoDatabaseQuery> {
public:
    explicit FixedCellsQuery(std::vector<CellDataPtr> cells) : cells_(std::move(cells)) {}
    HRESULT GetDatabase(IGeoDatabase** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT SetArea(const GeoCover&, uint32_t, uint32_t, int32_t) override { return S_OK; }
    HRESULT GetArea(GeoCover*) override { return E_NOTIMPL; }
    HRESULT SetDataSets(const std::vector<GUID>&) override { return S_OK; }
    HRESULT SetFilter(IGeoDatabaseQueryFilter*) override { return S_OK; }
    HRESULT ResetSelection(int32_t, int32_t) override { return S_OK; }
    HRESULT Execute() override { return S_OK; }
    HRESULT Close() override { return S_OK; }
    HRESULT GetObjects(IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT GetObjectCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT SetClasses(const std::vector<uint16_t>&) override { return S_OK; }
    HRESULT GetDataSetIterator(IGeoDataSetIterator**) override { return E_NOTIMPL; }
    HRESULT SetAreaBands(const GeoCover&, int32_t, int32_t, int32_t) override { return S_OK; }
    HRESULT GetSelectedCells(std::vector<CellDataPtr>* out) override {
        *out = cells_;
        return S_OK;
    }

private:
    std::vector<CellDataPtr> cells_;
};

}  // namespace chartkernel::testing
