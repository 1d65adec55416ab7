#include "chart/view/property_table.h"

namespace chart::view {

using namespace chartkernel;

void SetInTable(PropertyTable& table, int32_t id, const Variant& value) {
    for (auto& [key, v] : table) {
        if (key == id) {
            v = value;
            return;
        }
    }
    table.emplace_back(id, value);
}

HRESULT GetFromTable(const PropertyTable& table, int32_t id, Variant* out) {
    if (!out) return E_INVALIDARG;
    *out = Variant();
    for (const auto& [key, v] : table) {
        if (key == id) {
            *out = v;
            return S_OK;
        }
    }
    return S_FALSE;
}

KernelTableView::KernelTableView(const PropertyTable& table) {
    ids_.reserve(table.size());
    values_.reserve(table.size());
    for (const auto& [id, v] : table) {
        ids_.push_back(id);
        values_.push_back(v);
    }
    params_.ids = ids_.data();
    params_.values = values_.data();
    params_.valueCount = params_.idCount = static_cast<uint32_t>(ids_.size());
}

}  // namespace chart::view
