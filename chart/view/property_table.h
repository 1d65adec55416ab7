#pragma once

// A kernel property table as the view keeps it (the view table, the pass
// table): (id, value) pairs in the order they were first set.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/variant.h"

namespace chart::view {

using PropertyTable = std::vector<std::pair<int32_t, chartkernel::Variant>>;

// Overwrites the value of a present id, else appends the pair.
void SetInTable(PropertyTable& table, int32_t id, const chartkernel::Variant& value);
// S_OK with a copy of the value, S_FALSE (and an empty out) when the id is
// absent, E_INVALIDARG for a null out.
chartkernel::HRESULT GetFromTable(const PropertyTable& table, int32_t id, chartkernel::Variant* out);

// A table as the kernel's drawing calls take it; the arrays live as long as the holder.
class KernelTableView {
public:
    explicit KernelTableView(const PropertyTable& table);
    KernelTableView(const KernelTableView&) = delete;
    KernelTableView& operator=(const KernelTableView&) = delete;
    const chartkernel::CMDispParams& Params() const { return params_; }

private:
    std::vector<int32_t> ids_;
    std::vector<chartkernel::Variant> values_;
    chartkernel::CMDispParams params_;
};

}  // namespace chart::view
