#pragma once

// The catalogue of the mariner's chart display settings: 34 settings, each a
// bool, an integer or a double, most tied to an S-52 viewing group or a
// kernel display property, the rest read by the program itself. One
// catalogue per display mode; each keeps its values in one INI section.
// Callers address a setting by its id (0..33), never by its position.
//
// A catalogue switches viewing groups in the tree of its own display mode
// only (attached with AttachTree), so loading or synchronising a mode that is
// not the current one never touches the current mode's tree.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/chartkernel/variant.h"

namespace chart {
class TMapViewingGroup;
}  // namespace chart
namespace chart::manager {
class ObjectClassFilter;
}
namespace chart::view {
class MapView;
}  // namespace chart::view
namespace win {
class IniFile;
}

namespace display {

enum TMapConfigLinkKind : int32_t {
    lkNone = 0,
    lkDisplayParameter = 1,
    lkInvertedDisplayParameter = 2,
    lkViewingGroup = 3,
    lkHideObjectClass = 4,
    lkShowObjectClass = 5,
};

enum TMapConfigValueType : int32_t { vtBool = 0, vtInteger = 1, vtDouble = 2, vtString = 3 };

// Setting ids.
namespace cfg {
constexpr int32_t kDangersShallow = 0, kDangersAll = 1, kSoundingsAll = 2, kDepthContours = 3, kCablesAndPipes = 4,
                  kImportantText = 5, kOtherText = 6, kPosReportNames = 7, kBerthNumber = 8, kNationalLanguage = 9,
                  kGridLines = 10, kLightsCharacter = 11, kLightsCursor = 12, kLightsActive = 13,
                  kLightsLeadSectors = 14, kScaleMin = 15, kSimplifiedSymbols = 16, kPlainBoundaries = 17,
                  kAccuracySymbols = 18, kHighlightInfo = 19, kHighlightDocument = 20, kFullLightLines = 21,
                  kUnknownShown = 22, kShallowPattern = 23, kHighlightDateDependent = 24, kShallowContour = 25,
                  kDeepContour = 26, kDateDepIndex = 27, kDateDepDateStart = 28, kDateDepDateStop = 29,
                  kUpdRevIndex = 30, kUpdRevDateStart = 31, kUpdRevDateStop = 32, kFourShades = 33;
constexpr int32_t kCount = 34;
}  // namespace cfg

struct TMapConfigSubToggle {
    int32_t Kind = lkNone;
    int32_t Code = 0;
};

struct TMapConfigValue {
    int32_t Id = 0;
    int32_t LinkKind = lkNone;
    int32_t LinkCode = 0;
    std::vector<TMapConfigSubToggle> SubToggles;
    int32_t ValueType = vtBool;
    uint8_t BoolValue = 0;
    int32_t IntValue = 0;
    double DoubleValue = 0;
    std::string StringValue;
    std::string Key;
    std::string TextSection;
    std::string CaptionKey;
    std::string DescriptionKey;
    std::string Caption;
    std::string Description;

    bool ReadFromIni(const win::IniFile& ini, const std::string& section);
    bool WriteToIni(win::IniFile& ini, const std::string& section) const;
    bool ReadTexts(const win::IniFile& languageFile);
};

// What a catalogue tells the program around it.
class MapConfigObserver {
public:
    virtual ~MapConfigObserver() = default;
    // The viewing-groups dialog is applying a click on its own tree: the
    // catalogue then leaves the groups alone.
    virtual bool ViewGroupsClickInProgress() const { return false; }
    // A group was switched by a setting: a shown viewing-groups dialog reloads its tree.
    virtual void ViewGroupsSwitched() {}
    // A value changed: mark the settings for saving and re-apply them to the chart soon.
    virtual void SettingChanged() {}
};

// A kernel display property handed to a chart view.
using KernelPropertySink = std::function<void(int32_t id, const chartkernel::Variant& value)>;

class TMapConfig {
public:
    TMapConfig();

    // The tree of this catalogue's display mode (not owned; null for none).
    void AttachTree(chart::TMapViewingGroup* tree) { tree_ = tree; }
    void SetObserver(MapConfigObserver* observer) { observer_ = observer; }

    bool Load(const std::string& fileName, const std::string& section);
    bool Save(const std::string& fileName, const std::string& section) const;
    // The same on an open file (the caller writes it).
    bool Load(const win::IniFile& ini, const std::string& section);
    bool Save(win::IniFile& ini, const std::string& section) const;
    bool LoadTexts(const win::IniFile* languageFile);

    bool GetBool(int32_t id) const;
    int32_t GetInt(int32_t id) const;
    double GetDouble(int32_t id) const;
    void SetBool(int32_t id, bool value);
    void SetInt(int32_t id, int32_t value);
    void SetDouble(int32_t id, double value);
    std::string GetCaption(int32_t id) const;
    std::string GetDescription(int32_t id) const;

    bool SyncFromViewingGroups(const chart::TMapViewingGroup& tree);
    bool ApplyObjectClassFilter(chart::manager::ObjectClassFilter& filter) const;
    bool ApplyDisplayParameters(const KernelPropertySink& sink) const;
    bool ApplyDisplayParameters(chart::view::MapView* view) const;

    // Every value back to its built-in default, texts kept; marks as SetBool does.
    void RestoreDefaults();
    // Copies the values (not the texts, tree or observer) of another catalogue.
    void CopyValuesFrom(const TMapConfig& other);
    bool SameValues(const TMapConfig& other) const;

    const std::vector<TMapConfigValue>& Values() const { return Values_; }
    // The setting with the id; null for an id outside 0..33.
    const TMapConfigValue* Find(int32_t id) const;

private:
    TMapConfigValue* Slot(int32_t id);
    void SwitchLinkedGroups(const TMapConfigValue& value, bool on);
    void Changed();

    std::vector<TMapConfigValue> Values_;
    int32_t IndexById_[cfg::kCount] = {};
    chart::TMapViewingGroup* tree_ = nullptr;
    MapConfigObserver* observer_ = nullptr;
};

}  // namespace display
