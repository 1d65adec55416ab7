#include "chart/viewing_group.h"

#include <exception>
#include <memory>

#include "platform/chartkernel/kernel_result.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/win/ini_file.h"

namespace chart {

namespace {

struct DefaultGroupRow {
    int32_t id;
    int32_t parent;
    int32_t level;
    const char* name;
    const char* description;
};

// The default S-52 tree below the root, depth-first: every group follows
// its parent, siblings in display order. Texts are Windows-1252.
const DefaultGroupRow kDefaultGroups[] = {
    {10000, 0, 1, "Display base", ""},
    {11050, 10000, 2, "No data area", "11050 No data, unsurveyed, incompletely surveyed area"},
    {12000, 10000, 2, "Coastline", "12000 Land area"},
    {12010, 12000, 3, "Land area", "12010 Land area"},
    {12410, 12000, 3, "Shoreline",
     "12410 Coastline, ice shelf, glacier, shoreline construction, tie-up wall, dolphin, gate, pile, crib, wellhead, "
     "ice boom, floating dock, hulk, pontoon, oil boom, log boom, flood barrage"},
    {12420, 12000, 3, "Dock, lock, canal, river", "12420 Dock, lock, canal, river"},
    {13000, 10000, 2, "Safety contour", "13000 Safety Contour"},
    {13010, 13000, 3, "Safety Contour", "13010 Safety Contour"},
    {13030, 13000, 3, "Depth area, dredged area", "13030 Depth area, dredged area"},
    {14010, 10000, 2, "Isolated underwater dangers",
     "14010 Isolated underwater dangers in water deeper than the displayed safety contour"},
    {14050, 10000, 2, "Always dry dangers", "14050 Rocks, wrecks and obstructions which are 'always dry'"},
    {12210, 10000, 2, "Dangers above water",
     "12210 bridge, pylon, overhead cable, conveyor, overhead pipeline, offshore platform"},
    {20000, 0, 1, "Standard display", ""},
    {22010, 20000, 2, "Drying line", "22010 Lake, sloping ground, slope top, dyke, causeway, dam"},
    {27000, 20000, 2, "Buoys, beacons, aids to navigation", ""},
    {19, 27000, 3, "Buoys, beacons, structures", ""},
    {21020, 19, 4, "Generic object", "21020 Generic object"},
    {22210, 19, 4, "Radar conspicuous landmark", "22210 Radar conspicuous object"},
    {22220, 19, 4, "Visually conspicuous landmark", "22220 Visually conspicuous object"},
    {22240, 19, 4, "Built-up area", "22240 Built-up area"},
    {27010, 19, 4, "Buoy", "27010 Buoy, light float, mooring buoy"},
    {27011, 19, 4, "Light vessel", "27011 Light vessel"},
    {27020, 19, 4, "Beacon", "27020 Beacon"},
    {27025, 19, 4, "Daymark", "27025 Daymark"},
    {27030, 19, 4, "Distance mark", "27030 Distance mark"},
    {27040, 19, 4, "IALA buoyage directions", "27040 Direction of buoyage IALA buoyage regions"},
    {27050, 19, 4, "Topmark", "27050 Topmarks"},
    {27060, 19, 4, "Gridiron", "27060 Gridiron"},
    {27080, 19, 4, "Fog signal, Retro-reflector", "27080 Fog signal, Retro-reflector"},
    {27210, 19, 4, "Racon", "27210 Racon"},
    {27230, 19, 4, "Radar reflector", "27230 Radar reflector"},
    {27070, 27000, 3, "Lights", "27070 Light"},
    {4, 20000, 2, "Boundaries and limits", ""},
    {23030, 4, 3, "Swept area", "23030 Swept area"},
    {26050, 4, 3, "Fairway", "26050 Fairway"},
    {26220, 4, 3, "Anchorage area, anchor berth", "26220 Anchorage area, anchor berth"},
    {26240, 4, 3, "Dumping ground", "26240 Dumping ground"},
    {26250, 4, 3, "Cargo transhipment, incineration", "26250 Cargo transhipment, incineration"},
    {26000, 20000, 2, "Prohibited and restricted areas", "26000 Restricted and Cautionary Areas"},
    {26010, 26000, 3, "Restricted area", "26010 Restricted area"},
    {26040, 26000, 3, "Prohibited and restricted areas",
     "26040 Submarine transit lane, military practice area, sea plane landing area, offshore production area"},
    {21030, 20000, 2, "Chart scale boundaries", "21030 Chart scale boundary, overscale data"},
    {26150, 20000, 2, "Cautionary notes", "26150 Caution area"},
    {25000, 20000, 2, "Ships' routeing systems and ferry routes", "25000 Routes and tracks"},
    {25010, 25000, 3, "Traffic separation scheme",
     "25010 Leading line, clearing line, traffic lane, deep water route, traffic separation area, traffic separation "
     "line, traffic roundabout, traffic crossing, precautionary area, traffic separation scheme boundary, deep water "
     "route centre line, two way route part, inshore traffic zone"},
    {25020, 25000, 3, "Recommended route",
     "25020 Recommended track, recommended traffic lane, recommended route centreline"},
    {25030, 25000, 3, "Ferry route", "25030 Ferry route"},
    {25040, 25000, 3, "Radar line/range", "25040 Radar line, limit of shore radar"},
    {25060, 25000, 3, "Radio calling in point", "25060 Radio calling in point"},
    {26260, 20000, 2, "Archipelagic Sea Lanes", "26260 Archipelagic Sea Lanes"},
    {10, 20000, 2, "Miscellaneous", ""},
    {21060, 10, 3, "Geographic names", "21060 Place-holder for geographic names"},
    {24010, 10, 3, "Moorings, seabed tunnel, sandwaves", "24010 Mooring cables, tunnel on seabed, sandwaves"},
    {26210, 10, 3, "Fishing/marine farm areas", "26210 Fishing ground, marine farm, fishing facility"},
    {28010, 10, 3, "Pilot boarding point", "28010 Pilot boarding point"},
    {28020, 10, 3, "Signal stations", "28020 Signal station, traffic, sig. stn. warning"},
    {30000, 0, 1, "Other", ""},
    {33010, 30000, 2, "Spot soundings", "33010 Soundings"},
    {12, 30000, 2, "Submarine cables and pipelines", ""},
    {34030, 12, 3, "Pipeline area, cable area", "34030 Pipeline area, cable area"},
    {34070, 12, 3, "Submarine cable, submarine pipeline", "34070 Submarine cable, submarine pipeline"},
    {13, 30000, 2, "All isolated dangers", ""},
    {34050, 13, 3, "Non-danger rock, wreck, obstruction",
     "34050 Rocks, wrecks, obstructions, which are not a danger to own-ship's navigation"},
    {34051, 13, 3, "Non-danger with sounding",
     "34051 Non-dangerous rocks, wrecks and obstructions which have a sounding and are not a danger to own-ship\x92"
     "s navigation"},
    {31080, 30000, 2, "Magnetic variation", "31080 Magnetic variation, local magnetic anomaly"},
    {33020, 30000, 2, "Depth contours",
     "33020 depth contours other than the safety contour, 33021 Label for the safety contour, 33022 Label for contours "
     "other than the safety contour"},
    {33021, 33020, 3, "Label for the safety contour", "33021 Label for the safety contour"},
    {33022, 33020, 3, "Label for other contours", "33022 Label for contours other than the safety contour"},
    {16, 30000, 2, "Seabed", ""},
    {34010, 16, 3, "Nature of seabed", "34010 Nature of seabed"},
    {34020, 16, 3, "Spring, sea weed", "34020 Spring, sea weed"},
    {33040, 16, 3, "Water turbulence", "33040 Water turbulence"},
    {17, 30000, 2, "Tidal", ""},
    {33050, 17, 3, "Tidal information", "33050 Tidal information"},
    {33060, 17, 3, "Current, tidal stream information", "33060 Current and tidal stream information"},
    {18, 30000, 2, "Miscellaneous", ""},
    {31000, 18, 3, "General information", "31000 Information about the Chart Display"},
    {31020, 31000, 4, "Nautical publication", "31020 Nautical publication"},
    {31040, 31000, 4, "Data scale and coverage", "31040 Data scale and coverage"},
    {32000, 18, 3, "Natural features", "32000 Natural Features"},
    {32010, 32000, 4, "Land elevation", "32010 Dunes, hills, ridge, clifftop, contours and elevation"},
    {32030, 32000, 4, "Vegetation", "32030 Trees , vegetation, mangrove, marsh"},
    {32050, 32000, 4, "Inland waters", "32050 river or lake; also rapids, waterfall"},
    {32070, 32000, 4, "Tideway", "32070 Tideway"},
    {32200, 18, 3, "Shore Structures", "32200 Shore Structures"},
    {32220, 32200, 4, "Non-conspicuous structure",
     "32220 Non-conspicuous landmark, building, tank, silo, water tower, wall"},
    {32240, 32200, 4, "Airport, runway", "32240 Airport, runway"},
    {32250, 32200, 4, "Roads and Railways", "32250 Railway, road, tunnel, control point"},
    {32270, 32200, 4, "Shore facilities",
     "32270 Quarry, refinery, power station, tank farm, wind farm, factory, timber yard"},
    {32400, 18, 3, "Port features", "32400 Port features"},
    {32410, 32400, 4, "Port facilities", "32410 harbour type, customs check point"},
    {32440, 32400, 4, "Berths / docks", "32410 berth number, mooring facility, gate, dry dock, crane"},
    {36000, 18, 3, "Administrative areas", "36000 Administrative areas"},
    {36010, 36000, 4, "Continental shelf", "36010 Continental shelf"},
    {36020, 36000, 4, "Harbour, free port, customs zone", "36020 Harbour area, free port area, customs zone"},
    {36040, 36000, 4, "Fishery zone", "36040 Fishery zone"},
    {36050, 36000, 4, "Territorial areas",
     "36050 contiguous zone, exclusive economic zone, national territorial area, territorial sea, territorial sea "
     "baseline, administration area"},
    {38000, 18, 3, "Services", "38000 Services"},
    {38010, 38000, 4, "Radar/radio stations", "38010 Radar station, radio station"},
    {38030, 38000, 4, "Coastguard/rescue stations", "38030 Coastguard station, rescue station"},
    {38210, 38000, 4, "Small craft facilities", "38210 Small craft facilities"},
    {1000, 0, 1, "Text", ""},
    {1100, 1000, 2, "Important text", "11 Important text"},
    {1200, 1000, 2, "Other text", "20-49 Other text"},
    {1210, 1200, 3, "Names", "21 Name for position reporting, 26 Geographic name, 29 Berth number"},
    {1211, 1210, 4, "Name for position reporting",
     "21 Name or number of buoy, beacon, daymark, light vessel, light float or offshore platform"},
    {1212, 1210, 4, "Geographic name", "26 Geographic name"},
    {1213, 1210, 4, "Berth number", "29 Berth number"},
    {1220, 1200, 3, "Light description", "23 Light description string"},
    {1230, 1200, 3, "All other",
     "24 Note on chart data or nautical publication, 25 Nature of seabed, 27 Value of magnetic variation and sewpt "
     "depth, 28 Height of islet or land feature, 30 Current velocity"},
    {1231, 1230, 4, "Note on chart data", "24 Note on chart data or nautical publication"},
    {1232, 1230, 4, "Nature of seabed", "25 Nature of seabed"},
    {1233, 1230, 4, "Magnetic variation, swept depth", "27 Value of magnetic variation and swept depth"},
    {1234, 1230, 4, "Height of land feature", "28 Height of islet or land feature"},
    {1235, 1230, 4, "Current velocity", "30 Current velocity"},
    {1236, 1000, 2, "National language", "31 National language text"},
    {2000, 0, 1, "Independent Mariner Selections", ""},
    {21010, 2000, 2, "Unknown object", "21010 Unknown object"},
    {24020, 2000, 2, "Shallow water dangers", "24020 Isolated dangers in shallow water"},
    {24050, 2000, 2, "Above water dangers", "24050 Above water dangers"},
    {31010, 2000, 2, "Quality and accuracy", "31010 Accuracy of data, survey reliability, quality of data"},
    {31011, 2000, 2, "Low accuracy symbol", "31011 Symbol identifying low accuracy data"},
    {31030, 2000, 2, "Additional Information", "31030 Additional Information"},
    {31031, 2000, 2, "Additional Documents", "31031 Additional Documents"},
};

constexpr int32_t kDisplayBaseId = 10000;
constexpr int32_t kMaxDefaultLevel = 4;

struct TextFlagRow {
    int32_t id;
    uint32_t bit;
};

// Text groups that switch a kind of chart text in the kernel's text display.
constexpr TextFlagRow kTextFlags[] = {
    {1100, 0x2},  {1211, 0x4},   {1230, 0x8},   {1220, 0x10},  {1231, 0x20},  {1232, 0x40},
    {1212, 0x80}, {1233, 0x100}, {1234, 0x200}, {1213, 0x400}, {1235, 0x800},
};

bool IsTextGroup(int32_t id) { return id >= 1000 && id <= 1999; }

}  // namespace

bool TMapViewingGroup::IsKernelGroup(int32_t groupId) {
    if (groupId < 10000) return false;
    int zeros = 0;
    for (int32_t v = groupId; v % 10 == 0; v /= 10) ++zeros;
    return zeros <= 1;
}

bool TMapViewingGroup::AnyDescendantOn() const {
    for (const TMapViewingGroup& child : children)
        if (child.on || child.AnyDescendantOn()) return true;
    return false;
}

bool TMapViewingGroup::AllDescendantsOff() const {
    for (const TMapViewingGroup& child : children)
        if (child.on || !child.AllDescendantsOff()) return false;
    return true;
}

bool TMapViewingGroup::IsOn(int32_t groupId, bool anyDescendant) const {
    if (groupId == -1 || groupId == id) {
        if (!anyDescendant || on) return on;
        return AnyDescendantOn();
    }
    for (const TMapViewingGroup& child : children)
        if (child.IsOn(groupId, anyDescendant)) return true;
    return false;
}

bool TMapViewingGroup::IsOff(int32_t groupId, bool allDescendants) const {
    if (groupId == -1 || groupId == id) {
        if (!allDescendants || on) return !on;
        return AllDescendantsOff();
    }
    for (const TMapViewingGroup& child : children)
        if (child.IsOff(groupId, allDescendants)) return true;
    return false;
}

bool TMapViewingGroup::SwitchOn(int32_t groupId, bool withDescendants, bool withAncestors) {
    if (groupId == -1 || groupId == id) {
        on = true;
        if (withDescendants)
            for (TMapViewingGroup& child : children) child.SwitchOn(-1, true, false);
        return true;
    }
    for (TMapViewingGroup& child : children) {
        if (!child.SwitchOn(groupId, withDescendants, withAncestors)) continue;
        if (!withAncestors) return true;
        // An ancestor comes on only once its whole subtree is on.
        if (AnyOff(id)) return false;
        on = true;
        return true;
    }
    return false;
}

bool TMapViewingGroup::SwitchOff(int32_t groupId, bool withDescendants, bool withAncestors) {
    if (groupId == -1 || groupId == id) {
        on = false;
        if (withDescendants)
            for (TMapViewingGroup& child : children) child.SwitchOff(-1, true, false);
        return true;
    }
    for (TMapViewingGroup& child : children) {
        if (!child.SwitchOff(groupId, withDescendants, withAncestors)) continue;
        if (withAncestors) on = false;
        return true;
    }
    return false;
}

bool TMapViewingGroup::AnyOff(int32_t groupId) const {
    if (groupId == -1 || groupId == id) {
        for (const TMapViewingGroup& child : children) {
            if (child.AnyOff(-1)) return true;
        }
        return groupId == -1 && !on;
    }
    for (const TMapViewingGroup& child : children) {
        if (child.AnyOff(groupId)) return true;
    }
    return false;
}

bool TMapViewingGroup::LoadNode(win::IniFile& ini, const std::string& section) {
    if (!userSelectable) return true;
    on = ini.ReadBool(section, std::to_string(id), on);
    for (TMapViewingGroup& child : children)
        if (!child.LoadNode(ini, section)) return false;
    return true;
}

bool TMapViewingGroup::SaveNode(win::IniFile& ini, const std::string& section) const {
    if (!userSelectable) return true;
    ini.WriteString(section, std::to_string(id), on ? "1" : "0");
    for (const TMapViewingGroup& child : children)
        if (!child.SaveNode(ini, section)) return false;
    return true;
}

bool TMapViewingGroup::LoadFromIni(const std::string& fileName, const std::string& section, win::IniFile* ini) {
    if (!userSelectable) return true;
    try {
        if (ini) return LoadNode(*ini, section);
        win::IniFile own(fileName);
        return LoadNode(own, section);
    } catch (const std::exception&) { return false; }
}

bool TMapViewingGroup::SaveToIni(const std::string& fileName, const std::string& section, win::IniFile* ini) {
    if (!userSelectable) return true;
    try {
        if (ini) return SaveNode(*ini, section);
        win::IniFile own(fileName);
        if (!SaveNode(own, section)) return false;
        // A file that cannot be written is a failure, not a silent loss.
        return own.UpdateFile();
    } catch (const std::exception&) { return false; }
}

int32_t TMapViewingGroup::ApplyNode(chartkernel::IViewingGroupFilter* filter) const {
    int32_t result = chartkernel::S_OK;
    if (IsKernelGroup(id)) {
        result = filter->Switch(on ? 1 : 0, id, 0);
        if (result < 0) return result;
    }
    for (const TMapViewingGroup& child : children) {
        result = child.ApplyNode(filter);
        if (result < 0) return result;
    }
    return result;
}

int32_t TMapViewingGroup::ApplyToPresentation(chartkernel::IViewingGroupFilter* filter) const {
    if (!filter) return chartkernel::E_INVALIDARG;
    try {
        return ApplyNode(filter);
    } catch (const std::exception&) { return chartkernel::E_UNEXPECTED; }
}

uint32_t TMapViewingGroup::CollectTextFlags(uint32_t mask) const {
    if (on) {
        for (const TextFlagRow& row : kTextFlags)
            if (row.id == id) mask |= row.bit;
    }
    for (const TMapViewingGroup& child : children)
        if (IsTextGroup(child.id)) mask = child.CollectTextFlags(mask);
    return mask;
}

uint32_t TMapViewingGroup::GetTextFlags() const {
    if (id != 0) return 0;
    uint32_t mask = 0;
    for (const TMapViewingGroup& child : children)
        if (IsTextGroup(child.id)) mask = child.CollectTextFlags(mask);
    return mask | 0x1;
}

void TMapViewingGroup::BuildDefaultTree() {
    if (id != 0) return;
    *this = TMapViewingGroup();
    name = "Viewing Groups";
    // path[n] is the last group appended at level n (0 the root).
    TMapViewingGroup* path[kMaxDefaultLevel + 1] = {this};
    for (const DefaultGroupRow& row : kDefaultGroups) {
        TMapViewingGroup group;
        group.id = row.id;
        group.name = row.name;
        group.description = row.description;
        group.userSelectable = row.id != kDisplayBaseId;
        TMapViewingGroup* parent = path[row.level - 1];
        parent->children.push_back(std::move(group));
        path[row.level] = &parent->children.back();
    }
}

bool TMapViewingGroup::FillEmptyStandardTree() {
    if (id != 0 || !children.empty()) return false;
    for (const DefaultGroupRow& row : kDefaultGroups) {
        if (row.level != 1 || (row.id != 10000 && row.id != 20000 && row.id != 30000)) continue;
        TMapViewingGroup group;
        group.id = row.id;
        group.name = row.name;
        group.userSelectable = row.id != kDisplayBaseId;
        group.on = row.id != 30000;
        children.push_back(std::move(group));
    }
    return true;
}

}  // namespace chart
