// Display settings of a view: the display-parameter block and the fixed
// values entered into the kernel property table, the display category and
// viewing groups, the object-class filter, colours and display flags, and
// the update review and display times.

#include <exception>
#include <algorithm>
#include <cstring>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/display_param_block.h"
#include "chart/view/property_table.h"
#include "chart/view/view_properties.h"

namespace chart::view {

using namespace chartkernel;

namespace {

enum class SlotKind { Float, Int, Date, None };

struct DisplaySlot {
    int32_t slot;
    SlotKind kind;
    int32_t property;
    double defaultValue;
};

// Slot, type, kernel property and default of the display-parameter block.
constexpr DisplaySlot kDisplaySlots[] = {
    {0, SlotKind::Float, 0, 30.0}, {1, SlotKind::Float, 1, 30.0}, {2, SlotKind::Float, 2, 30.0},
    {3, SlotKind::Float, 7, 30.0}, {4, SlotKind::Float, 23, 2.0}, {5, SlotKind::Float, 31, 0},
    {6, SlotKind::Int, 3, 0},      {7, SlotKind::Int, 4, 0},      {8, SlotKind::Int, 5, 0},
    {9, SlotKind::Int, 6, 0},      {10, SlotKind::Int, 8, 1},     {11, SlotKind::Int, 9, 0},
    {12, SlotKind::Int, 10, 2},    {13, SlotKind::Int, 11, 0},    {14, SlotKind::Int, 12, 0},
    {15, SlotKind::Int, 14, 0},    {16, SlotKind::None, -1, 0},   {17, SlotKind::Int, 16, 0},
    {18, SlotKind::Int, 17, 0},    {19, SlotKind::Int, 18, 0},    {20, SlotKind::Int, 19, 0},
    {21, SlotKind::Int, 20, 0},    {22, SlotKind::Int, 21, 0},    {23, SlotKind::Int, 22, 0},
    {24, SlotKind::Int, 24, 1},    {25, SlotKind::Int, 26, 0},    {26, SlotKind::Int, 27, 0},
    {27, SlotKind::Int, 34, 0},    {28, SlotKind::Int, 37, 0},    {29, SlotKind::Int, 39, 0},
    {30, SlotKind::Int, 40, 0},    {31, SlotKind::Int, 41, 0},    {32, SlotKind::Int, 49, 0},
    {33, SlotKind::Int, 60, 0},    {34, SlotKind::Int, 54, 1},    {35, SlotKind::Int, 55, 1},
    {36, SlotKind::Int, 64, 0},    {37, SlotKind::Int, 43, 0},    {38, SlotKind::None, -1, 0},
    {39, SlotKind::Int, 62, 0},    {40, SlotKind::Int, 66, 0},    {41, SlotKind::Int, 74, 0},
    {42, SlotKind::Int, 75, 0},    {43, SlotKind::Int, 44, 1},    {44, SlotKind::Int, 46, 0},
    {45, SlotKind::Int, 50, 0},    {46, SlotKind::Date, 51, 2.0}, {48, SlotKind::Date, 52, 401769.0},
    {50, SlotKind::Int, 57, 0},    {51, SlotKind::Int, 58, 0},    {52, SlotKind::Int, 65, 0},
    {53, SlotKind::Int, 76, 0},    {54, SlotKind::None, -1, 0},   {55, SlotKind::Int, 78, 0},
    {56, SlotKind::None, -1, 0},   {57, SlotKind::Int, 42, 0},    {58, SlotKind::Int, 72, 0},
    {59, SlotKind::Int, 81, 0},    {60, SlotKind::Int, 82, 0},    {61, SlotKind::Int, 83, 0},
    {62, SlotKind::Int, 84, 0},    {63, SlotKind::Int, 86, 0},    {64, SlotKind::Int, 88, 1},
    {65, SlotKind::Int, 87, 0},    {66, SlotKind::Int, 92, 0},    {67, SlotKind::Int, 99, 0},
    {68, SlotKind::Int, 100, 0},
};

// The order in which the properties are entered.
constexpr int32_t kPropertyOrderA[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14};
constexpr int32_t kPropertyOrderB[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 37, 39, 40, 31, 34, 41, 49, 60,
                                       5,  54, 55, 64, 43, 62, 66, 74, 75, 44, 46, 50, 51, 52, 57, 58, 65, 76};
constexpr int32_t kPropertyOrderC[] = {42, 72, 81, 82, 83, 84, 86, 88, 87, 92, 99, 100};

// Values entered after the block's own, whatever the block says (81 ends 0
// whatever slot 59 holds).
struct FixedProperty {
    int32_t id;
    int32_t value;
};
constexpr FixedProperty kFixedProperties[] = {{108, 1}, {110, 0}, {111, 1}, {112, 1}, {113, 1}, {114, 1},
                                              {115, 1}, {116, 1}, {81, 0},  {124, 1}, {125, 0}, {130, 1}};

const DisplaySlot* SlotOfProperty(int32_t property) {
    for (const DisplaySlot& s : kDisplaySlots)
        if (s.property == property) return &s;
    return nullptr;
}

Variant SlotValue(const chart::manager::TMapDisplayParams& p, const DisplaySlot& s) {
    switch (s.kind) {
        case SlotKind::Float: return Variant::R4(p.values[s.slot].f);
        case SlotKind::Date: {
            double d = 0;
            std::memcpy(&d, &p.values[s.slot], sizeof d);
            return Variant::R8(d);
        }
        default: return Variant::I4(p.values[s.slot].i);
    }
}

// Code ranges of the object-class filter block, in slot order.
struct ClassRange {
    int32_t first;
    int32_t last;
};
constexpr ClassRange kClassRanges[] = {{1, 163},       {301, 312},     {400, 402},     {500, 500},
                                       {504, 504},     {17000, 17001}, {17005, 17016}, {17018, 17018},
                                       {17050, 17065}, {53354, 53355}, {53357, 53357}};

}  // namespace

int32_t MapView::ObjectClassSlot(int32_t code) {
    int32_t slot = 0;
    for (const ClassRange& r : kClassRanges) {
        if (code >= r.first && code <= r.last) return slot + code - r.first;
        slot += r.last - r.first + 1;
    }
    return -1;
}

void MapView::ApplyDisplayParamsToTable(const chart::manager::TMapDisplayParams& p) {
    auto put = [&](int32_t property) {
        if (const DisplaySlot* s = SlotOfProperty(property)) SetKernelProperty(property, SlotValue(p, *s));
    };
    for (int32_t id : kPropertyOrderA) put(id);
    keptDisplayFlag_ = p.values[16].i != 0;
    for (int32_t id : kPropertyOrderB) put(id);
    SetKernelProperty(77, Variant::I4(0));
    put(78);
    SetKernelProperty(79, Variant::I4(0));
    for (int32_t id : kPropertyOrderC) put(id);
    // A kernel above 5.0 takes the other-text switch as a property of its own.
    if (chart::manager::MapManager::KernelVersion() > 500) {
        SetKernelProperty(viewprop::kNewerKernel, Variant::I4(1));
        SetKernelProperty(viewprop::kOtherTexts, Variant::I4(p.values[11].i));
    }
    for (const FixedProperty& f : kFixedProperties) SetKernelProperty(f.id, Variant::I4(f.value));
    SetKernelProperty(viewprop::kS52Presentation,
                      Variant::I4(presentationName == "S52" || presentationName.empty() ? 1 : 0));
    SetKernelProperty(viewprop::kDisplayTimeFirst, Variant::Date(displayTime1_));
    SetKernelProperty(viewprop::kDisplayTimeSecond, Variant::Date(displayTime2_));
    SetKernelProperty(viewprop::kDisplayFlagThree, Variant::I4(displayFlags_[3] ? 1 : 0));
    SetKernelProperty(70, Variant::I4(0));
    SetKernelProperty(viewprop::kPalette, Variant::UI4(static_cast<uint32_t>(state_.KernelPalette())));
    SetKernelProperty(80, Variant::Unknown(nullptr));
    SetKernelProperty(25, Variant::I4(0));
    SetKernelProperty(32, Variant::I4(0x7FFFFFFF));
    SetKernelProperty(33, Variant::I4(0x7FFFFFFF));
}

int32_t MapView::SetDisplayParams(const chart::manager::TMapDisplayParams* params) {
    if (!params) return 1;
    BeginUpdate();
    ApplyDisplayParamsToTable(*params);
    return EndUpdate(false);
}

void MapView::GetDefaultDisplayParams(chart::manager::TMapDisplayParams* out) const {
    if (!out) return;
    for (const DisplaySlot& s : kDisplaySlots) {
        if (s.kind == SlotKind::Float) {
            out->values[s.slot].f = static_cast<float>(s.defaultValue);
        } else if (s.kind == SlotKind::Date) {
            const double d = s.defaultValue;
            std::memcpy(&out->values[s.slot], &d, sizeof d);
        } else {
            out->values[s.slot].i = static_cast<int32_t>(s.defaultValue);
        }
    }
}

int32_t MapView::SetDisplayCategory(int32_t category) {
    category = std::clamp(category, 0, 2);
    state_.SetDisplayCategory(category);
    ordan::util::AutoLockCritSection lock(*viewingGroupLock_);
    if (viewingGroups_.id == 0) {
        viewingGroups_.SwitchOn(10000, true, false);
        if (category >= 1)
            viewingGroups_.SwitchOn(20000, true, false);
        else
            viewingGroups_.SwitchOff(20000, true, false);
        if (category >= 2)
            viewingGroups_.SwitchOn(30000, true, false);
        else
            viewingGroups_.SwitchOff(30000, true, false);
    }
    return 1;
}

void MapView::SetObjectClassFilter(const int32_t* block) {
    if (!IsReady() || !block) return;
    // The kernel asks FilterObject on the drawing thread while a query runs:
    // the slots (a fixed block) are written one by one as atomics.
    bool any = false;
    for (size_t i = 0; i < 228 && i < classFilter_.size(); ++i) {
        std::atomic_ref<int32_t>(classFilter_[i]).store(block[i], std::memory_order_relaxed);
        any = any || block[i] != 0;
    }
    classFilterActive_ = any;
}

void MapView::SetViewingGroups(const chart::TMapViewingGroup* tree) {
    if (!IsReady() || !tree) return;
    ordan::util::AutoLockCritSection lock(*viewingGroupLock_);
    viewingGroups_ = *tree;
}

int32_t MapView::GetViewingGroups(chart::TMapViewingGroup* out) const {
    if (!out) return 0;
    try {
        ordan::util::AutoLockCritSection lock(*viewingGroupLock_);
        *out = viewingGroups_;
        return 1;
    } catch (const std::exception&) { return 0; }
}

int32_t MapView::ApplyViewingGroups(int32_t* textMask) {
    if (!mainFilter_) return 1;
    ordan::util::AutoLockCritSection lock(*viewingGroupLock_);
    try {
        HRESULT hr = mainFilter_->Reset();
        if (SUCCEEDED(hr)) {
            hr = viewingGroups_.ApplyToPresentation(mainFilter_.Get());
            if (viewingGroups_.id != 0)
                state_.SetDisplayCategory(-1);
            else if (viewingGroups_.IsOn(30000, true))
                state_.SetDisplayCategory(2);
            else if (viewingGroups_.IsOn(20000, true))
                state_.SetDisplayCategory(1);
            else
                state_.SetDisplayCategory(0);
            if (textMask) *textMask = static_cast<int32_t>(viewingGroups_.GetTextFlags());
        }
        return hr;
    } catch (const std::exception&) { return E_UNEXPECTED; }
}

// The chart manager's scheme is shared by every view it serves, with its
// palette file and calibration: a change through one view reloads them all.
// Without a manager the view takes the palette from its own library.
bool MapView::SetColourScheme(int32_t scheme) {
    if (!IsReady()) return false;
    scheme = std::clamp(scheme, 0, 2);
    const int32_t palette = scheme == 0 ? 0 : scheme == 1 ? 3 : 4;
    if (owner) return owner->SetColourScheme(palette, true) == S_OK;
    if (!library_) return false;
    ComPtr<IPaletteService> service;
    if (FAILED(library_->QueryInterface(IPaletteService::kIID, reinterpret_cast<void**>(service.Put()))) || !service)
        return false;
    PaletteHandle handle;
    if (FAILED(service->MakePalette(&handle, palette, 0, 0, 0, 0)) || !handle) return false;
    return SUCCEEDED(SetPalette(handle, palette));
}

bool MapView::ReadColourTable(int32_t palette, bool int1, uint8_t out[189]) {
    if (!out || !presentation_) return false;
    ComPtr<IColorTable> table;
    if (FAILED(presentation_->QueryInterface(IColorTable::kIID, reinterpret_cast<void**>(table.Put()))) || !table)
        return false;
    int32_t count = 0;
    if (FAILED(table->GetCount(&count)) || count <= 0) return false;
    std::vector<tagCMColorEntry> entries(static_cast<size_t>(std::min(count, 4096)));
    if (FAILED(table->GetColours(palette, static_cast<int32_t>(entries.size()), entries.data()))) return false;
    chart::manager::MapManager::CalibratedPairs calibrated;
    if (owner && owner->CalibratedColours(palette, int1, &calibrated))
        for (const auto& [index, colour] : calibrated)
            if (index >= 0 && static_cast<size_t>(index) < entries.size()) entries[static_cast<size_t>(index)].colour = colour;
    for (size_t i = 0; i < 63; ++i) {
        const uint32_t c = i < entries.size() ? entries[i].colour : 0;
        out[i * 3] = static_cast<uint8_t>(c & 0xFF);
        out[i * 3 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
        out[i * 3 + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
    }
    return true;
}

uint32_t MapView::GetPaletteColour(int32_t index, int32_t palette) {
    if (!initialised_ || index < 0 || index > 62) return 0;
    uint8_t table[189];
    // The INT 1 calibration goes with any symbolization other than S-52.
    const bool int1 = !(presentationName == "S52" || presentationName.empty());
    if (!ReadColourTable(palette >= 0 ? palette : state_.PaletteScheme(), int1, table)) return 0;
    return table[index * 3] | (table[index * 3 + 1] << 8) | (table[index * 3 + 2] << 16);
}

void MapView::SetDisplayFlags(const uint8_t* flags) {
    if (!flags) return;
    for (int i = 0; i < 9; ++i) displayFlags_[i] = flags[i] != 0;
    northArrow_ = flags[1] != 0;
    decorationOff_ = flags[2] == 0;
    clearBeforePresent_ = flags[5] != 0;
    BeginUpdate();
    EndUpdate(false);
}

void MapView::SetPaletteBrightness(int32_t first, int32_t second) {
    if (!IsReady() || !owner) return;
    owner->SetSymbolScale(first, second);
}

// ---- view table ---------------------------------------------------------------------------

void MapView::SetKernelProperty(int32_t id, const Variant& value) {
    std::lock_guard lock(viewTableLock_);
    SetInTable(viewTable_, id, value);
}

HRESULT MapView::GetKernelProperty(int32_t id, Variant* out) const {
    std::lock_guard lock(viewTableLock_);
    return GetFromTable(viewTable_, id, out);
}

PropertyTable MapView::ViewTable() const {
    std::lock_guard lock(viewTableLock_);
    return viewTable_;
}

// ---- per-object filter -------------------------------------------------------------------

HRESULT MapView::FilterObject(IGeoObject* object, int32_t* decision) {
    if (renderer_.IsStopping()) {
        if (decision) *decision = kFilterStop;
        return S_OK;
    }
    if (!object) return E_INVALIDARG;
    if (!decision) return E_POINTER;
    const bool piracyLayer = supplementaryProducts_ || piracy.load();
    if (!classFilterActive_ && !piracyLayer) return S_OK;
    int32_t code = 0;
    if (FAILED(object->GetClass(&code))) return S_OK;
    if (classFilterActive_) {
        const int32_t slot = ObjectClassSlot(code);
        const int32_t value =
            slot >= 0 && static_cast<size_t>(slot) < classFilter_.size()
                ? std::atomic_ref<int32_t>(classFilter_[static_cast<size_t>(slot)]).load(std::memory_order_relaxed)
                : 0;
        if (value == 1) {
            *decision = kFilterKeep;
        } else if (value == -1) {
            *decision = kFilterLeaveOut;
            if (code == 38 || code == 61 || code == 80) {
                int32_t second = 0;
                if (SUCCEEDED(object->GetGeometryKind(&second)) && second != 1) *decision = kFilterKeep;
            }
        }
    }
    if (code == 58600 && *decision == kFilterKeep && piracyLayer)
        *decision = IsDateObjectShown(object) ? kFilterKeep : kFilterLeaveOut;
    return S_OK;
}

void MapView::SetDateFilter(double firstDate, double lastDate, const bool categories[8]) {
    const std::lock_guard lock(dateFilterLock_);
    dateFirst_ = firstDate;
    dateLast_ = lastDate;
    if (categories) std::copy(categories, categories + 8, dateCategories_);
}

void MapView::GetDateFilter(double* firstDate, double* lastDate, bool categories[8]) const {
    const std::lock_guard lock(dateFilterLock_);
    if (firstDate) *firstDate = dateFirst_;
    if (lastDate) *lastDate = dateLast_;
    if (categories) std::copy(dateCategories_, dateCategories_ + 8, categories);
}

bool MapView::IsDateObjectShown(IGeoObject* object) {
    double first = 0, last = 0;
    bool categories[8];
    GetDateFilter(&first, &last, categories);
    bool shown = true;
    try {
        ComPtr<IGeoAttribute> attribute;
        Variant value;
        if (SUCCEEDED(object->GetAttribute(86, attribute.Put())) && attribute &&
            SUCCEEDED(attribute->GetValue(&value))) {
            double date = 0;
            if (value.ToDouble(&date) && (date < first || date > last)) shown = false;
        }
        if (shown) {
            ComPtr<IGeoAttribute> category;
            Variant cv;
            if (SUCCEEDED(object->GetAttribute(58603, category.Put())) && category &&
                SUCCEEDED(category->GetValue(&cv))) {
                int32_t c = 0;
                if (cv.ToInt32(&c)) {
                    const int16_t k = static_cast<int16_t>(c);
                    shown = k >= 1 && k <= 8 && categories[k - 1];
                }
            }
        }
    } catch (const std::exception&) {}
    if (shown) dateObjectsShown_.fetch_add(1);
    return shown;
}

bool SetDisplayParam(chart::manager::TMapDisplayParams& block, int32_t parameter, double value) {
    const DisplaySlot* s = SlotOfProperty(parameter);
    if (!s) return false;
    switch (s->kind) {
        case SlotKind::Float: block.values[s->slot].f = static_cast<float>(value); break;
        case SlotKind::Date: std::memcpy(&block.values[s->slot], &value, sizeof value); break;
        default: block.values[s->slot].i = static_cast<int32_t>(value);
    }
    return true;
}

bool GetDisplayParam(const chart::manager::TMapDisplayParams& block, int32_t parameter, double* value) {
    const DisplaySlot* s = SlotOfProperty(parameter);
    if (!s || !value) return false;
    switch (s->kind) {
        case SlotKind::Float: *value = block.values[s->slot].f; break;
        case SlotKind::Date: std::memcpy(value, &block.values[s->slot], sizeof *value); break;
        default: *value = block.values[s->slot].i;
    }
    return true;
}

}  // namespace chart::view
