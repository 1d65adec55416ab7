#include "display/map_config.h"

#include <cstdio>

#include "chart/manager/object_class_filter.h"
#include "chart/view/map_view.h"
#include "chart/viewing_group.h"
#include "display/map_config_table.h"
#include "platform/win/ini_file.h"

namespace display {

namespace {

// Properties the kernel takes as doubles (dates and times); the other
// double settings go as single precision.
bool IsDoubleProperty(int32_t code) {
    switch (code) {
        case 13: case 47: case 51: case 52: case 63: case 128: case 129: return true;
        default: return false;
    }
}

// General notation, up to 15 significant digits: 10 and 10.25.
std::string DoubleText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

TMapConfigValue FromRow(const MapConfigRow& row) {
    TMapConfigValue v;
    v.Id = row.id;
    v.LinkKind = row.link.kind;
    v.LinkCode = row.link.code;
    for (const MapConfigLinkRow& f : row.further)
        if (f.kind != lkNone) v.SubToggles.push_back({f.kind, f.code});
    v.ValueType = row.type;
    v.BoolValue = row.type == vtBool && row.defaultValue != 0 ? 1 : 0;
    v.IntValue = row.type == vtInteger ? static_cast<int32_t>(row.defaultValue) : 0;
    v.DoubleValue = row.type == vtDouble ? row.defaultValue : 0;
    v.Key = row.key;
    v.TextSection = "ChartSettings";
    v.CaptionKey = row.captionKey;
    v.DescriptionKey = std::string("h") + row.captionKey;
    v.Caption = row.caption;
    v.Description = row.description;
    return v;
}

}  // namespace

bool TMapConfigValue::ReadFromIni(const win::IniFile& ini, const std::string& section) {
    if (Key.empty()) return false;
    switch (ValueType) {
        case vtBool: BoolValue = ini.ReadBool(section, Key, BoolValue != 0) ? 1 : 0; break;
        case vtInteger: IntValue = ini.ReadInteger(section, Key, IntValue); break;
        case vtDouble: DoubleValue = ini.ReadFloat(section, Key, DoubleValue); break;
        case vtString: StringValue = ini.ReadString(section, Key, StringValue); break;
        default: return false;
    }
    return true;
}

bool TMapConfigValue::WriteToIni(win::IniFile& ini, const std::string& section) const {
    if (Key.empty()) return false;
    switch (ValueType) {
        case vtBool: ini.WriteBool(section, Key, BoolValue != 0); break;
        case vtInteger: ini.WriteInteger(section, Key, IntValue); break;
        case vtDouble: ini.WriteString(section, Key, DoubleText(DoubleValue)); break;
        case vtString: ini.WriteString(section, Key, StringValue); break;
        default: return false;
    }
    return true;
}

bool TMapConfigValue::ReadTexts(const win::IniFile& languageFile) {
    if (TextSection.empty() || CaptionKey.empty() || DescriptionKey.empty()) return false;
    Caption = languageFile.ReadString(TextSection, CaptionKey, Caption);
    Description = languageFile.ReadString(TextSection, DescriptionKey, Description);
    return true;
}

TMapConfig::TMapConfig() {
    Values_.reserve(cfg::kCount);
    for (const MapConfigRow& row : kMapConfigRows) Values_.push_back(FromRow(row));
    for (size_t i = 0; i < Values_.size(); ++i) IndexById_[Values_[i].Id] = static_cast<int32_t>(i);
}

const TMapConfigValue* TMapConfig::Find(int32_t id) const {
    if (id < 0 || id >= cfg::kCount) return nullptr;
    return &Values_[static_cast<size_t>(IndexById_[id])];
}

TMapConfigValue* TMapConfig::Slot(int32_t id) { return const_cast<TMapConfigValue*>(Find(id)); }

bool TMapConfig::Load(const std::string& fileName, const std::string& section) {
    const win::IniFile ini(fileName);
    return Load(ini, section);
}

bool TMapConfig::Load(const win::IniFile& ini, const std::string& section) {
    for (TMapConfigValue& v : Values_)
        if (!v.ReadFromIni(ini, section)) return false;
    return true;
}

bool TMapConfig::Save(const std::string& fileName, const std::string& section) const {
    win::IniFile ini(fileName);
    const bool written = Save(ini, section);
    return ini.UpdateFile() && written;
}

bool TMapConfig::Save(win::IniFile& ini, const std::string& section) const {
    for (const TMapConfigValue& v : Values_)
        if (!v.WriteToIni(ini, section)) return false;
    return true;
}

bool TMapConfig::LoadTexts(const win::IniFile* languageFile) {
    if (!languageFile) return false;
    for (TMapConfigValue& v : Values_)
        if (!v.ReadTexts(*languageFile)) return false;
    return true;
}

bool TMapConfig::GetBool(int32_t id) const {
    const TMapConfigValue* v = Find(id);
    return v && v->BoolValue != 0;
}

int32_t TMapConfig::GetInt(int32_t id) const {
    const TMapConfigValue* v = Find(id);
    return v ? v->IntValue : 0;
}

double TMapConfig::GetDouble(int32_t id) const {
    const TMapConfigValue* v = Find(id);
    return v ? v->DoubleValue : 0;
}

std::string TMapConfig::GetCaption(int32_t id) const {
    const TMapConfigValue* v = Find(id);
    return v ? v->Caption : std::string();
}

std::string TMapConfig::GetDescription(int32_t id) const {
    const TMapConfigValue* v = Find(id);
    return v ? v->Description : std::string();
}

void TMapConfig::SwitchLinkedGroups(const TMapConfigValue& v, bool on) {
    if (!tree_ || (observer_ && observer_->ViewGroupsClickInProgress())) return;
    auto switchGroup = [&](int32_t code) {
        if (on)
            tree_->SwitchOn(code, true, true);
        else
            tree_->SwitchOff(code, true, false);
    };
    if (v.LinkKind == lkViewingGroup && v.LinkCode != 0) switchGroup(v.LinkCode);
    for (const TMapConfigSubToggle& s : v.SubToggles)
        if (s.Kind == lkViewingGroup && s.Code != 0) switchGroup(s.Code);
    if (observer_) observer_->ViewGroupsSwitched();
}

void TMapConfig::Changed() {
    if (observer_) observer_->SettingChanged();
}

void TMapConfig::SetBool(int32_t id, bool value) {
    TMapConfigValue* v = Slot(id);
    if (!v) return;
    const uint8_t old = v->BoolValue;
    v->BoolValue = value ? 1 : 0;
    // The groups follow even when the value stays: the tree may have drifted.
    SwitchLinkedGroups(*v, value);
    if (old != v->BoolValue) Changed();
}

void TMapConfig::SetInt(int32_t id, int32_t value) {
    TMapConfigValue* v = Slot(id);
    if (!v) return;
    const int32_t old = v->IntValue;
    v->IntValue = value;
    if (old != value) Changed();
}

void TMapConfig::SetDouble(int32_t id, double value) {
    TMapConfigValue* v = Slot(id);
    if (!v) return;
    const double old = v->DoubleValue;
    v->DoubleValue = value;
    if (old != value) Changed();
}

bool TMapConfig::SyncFromViewingGroups(const chart::TMapViewingGroup& tree) {
    bool changed = false;
    for (const TMapConfigValue& v : Values_) {
        if (v.ValueType != vtBool || v.LinkKind != lkViewingGroup || v.LinkCode == 0) continue;
        bool on = tree.IsOn(v.LinkCode, false);
        for (const TMapConfigSubToggle& s : v.SubToggles) {
            if (!on) break;
            if (s.Kind == lkViewingGroup && s.Code != 0 && !tree.IsOn(s.Code, false)) on = false;
        }
        if (on != (v.BoolValue != 0)) {
            SetBool(v.Id, on);
            changed = true;
        }
    }
    return changed;
}

bool TMapConfig::ApplyObjectClassFilter(chart::manager::ObjectClassFilter& filter) const {
    bool written = false;
    auto apply = [&](int32_t kind, int32_t code) {
        if ((kind == lkHideObjectClass || kind == lkShowObjectClass) && code != 0) {
            filter.SlotOf(code) = kind == lkHideObjectClass ? -1 : 1;
            written = true;
        }
    };
    for (const TMapConfigValue& v : Values_) {
        if (v.ValueType != vtBool || !v.BoolValue) continue;
        apply(v.LinkKind, v.LinkCode);
        for (const TMapConfigSubToggle& s : v.SubToggles) apply(s.Kind, s.Code);
    }
    return written;
}

bool TMapConfig::ApplyDisplayParameters(const KernelPropertySink& sink) const {
    if (!sink) return false;
    using chartkernel::Variant;
    bool passed = false;
    auto isParameter = [](int32_t kind) { return kind == lkDisplayParameter || kind == lkInvertedDisplayParameter; };
    for (const TMapConfigValue& v : Values_) {
        if (isParameter(v.LinkKind) && v.ValueType != vtString) {
            const bool inverted = v.LinkKind == lkInvertedDisplayParameter;
            switch (v.ValueType) {
                case vtBool: sink(v.LinkCode, Variant::I4((v.BoolValue != 0) != inverted ? 1 : 0)); break;
                case vtInteger: sink(v.LinkCode, Variant::I4(v.IntValue)); break;
                default:
                    sink(v.LinkCode, IsDoubleProperty(v.LinkCode)
                                         ? Variant::R8(v.DoubleValue)
                                         : Variant::R4(static_cast<float>(v.DoubleValue)));
            }
            passed = true;
        }
        if (v.ValueType != vtBool) continue;
        for (const TMapConfigSubToggle& s : v.SubToggles) {
            if (!isParameter(s.Kind)) continue;
            const bool inverted = s.Kind == lkInvertedDisplayParameter;
            sink(s.Code, Variant::I4((v.BoolValue != 0) != inverted ? 1 : 0));
            passed = true;
        }
    }
    return passed;
}

bool TMapConfig::ApplyDisplayParameters(chart::view::MapView* view) const {
    if (!view) return false;
    return ApplyDisplayParameters([view](int32_t id, const chartkernel::Variant& value) {
        view->SetKernelProperty(id, value);
    });
}

void TMapConfig::RestoreDefaults() {
    for (const MapConfigRow& row : kMapConfigRows) {
        switch (row.type) {
            case vtBool: SetBool(row.id, row.defaultValue != 0); break;
            case vtInteger: SetInt(row.id, static_cast<int32_t>(row.defaultValue)); break;
            default: SetDouble(row.id, row.defaultValue);
        }
    }
}

void TMapConfig::CopyValuesFrom(const TMapConfig& other) {
    for (size_t i = 0; i < Values_.size(); ++i) {
        Values_[i].BoolValue = other.Values_[i].BoolValue;
        Values_[i].IntValue = other.Values_[i].IntValue;
        Values_[i].DoubleValue = other.Values_[i].DoubleValue;
        Values_[i].StringValue = other.Values_[i].StringValue;
    }
}

bool TMapConfig::SameValues(const TMapConfig& other) const {
    for (size_t i = 0; i < Values_.size(); ++i) {
        const TMapConfigValue& a = Values_[i];
        const TMapConfigValue& b = other.Values_[i];
        if (a.BoolValue != b.BoolValue || a.IntValue != b.IntValue || a.DoubleValue != b.DoubleValue ||
            a.StringValue != b.StringValue)
            return false;
    }
    return true;
}

}  // namespace display
