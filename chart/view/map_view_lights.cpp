// The lights the display shows in (and around) the window: their names and
// positions for the light list, and one record per light for the sector and
// rhythm drawing. Runs on every timer tick while lights are shown, so every
// count is bounded.

#include <exception>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <map>

#include "chart/view/map_view.h"

namespace chart::view {

using namespace chartkernel;

namespace {

constexpr int32_t kLightsGroup = 27070;
constexpr int32_t kMaxExamined = 10001;
constexpr size_t kMaxStored = 1500;

bool ReadText(IGeoObject* object, int32_t code, std::string* out) {
    ComPtr<IGeoAttribute> attribute;
    if (FAILED(object->GetAttribute(code, attribute.Put())) || !attribute) return false;
    return SUCCEEDED(attribute->GetText(out));
}

double ReadDouble(IGeoObject* object, int32_t code) {
    ComPtr<IGeoAttribute> attribute;
    Variant value;
    if (FAILED(object->GetAttribute(code, attribute.Put())) || !attribute || FAILED(attribute->GetValue(&value)))
        return kLightAbsentValue;
    double v = 0;
    if (value.ToDouble(&v) && std::isfinite(v)) return v;
    Variant real;
    if (SUCCEEDED(value.ChangeType(VT_R8, &real)) && real.ToDouble(&v) && std::isfinite(v)) return v;
    return kLightAbsentValue;
}

// A list attribute ("1,3") as its values; false when the light has none.
bool ReadList(IGeoObject* object, int32_t code, std::vector<int32_t>* out) {
    out->clear();
    std::string text;
    if (!ReadText(object, code, &text)) return false;
    const char* p = text.c_str();
    while (*p && out->size() < 64) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        if (v >= 0 && v <= 0xFFFF) out->push_back(static_cast<int32_t>(v));
        p = end;
    }
    return !out->empty();
}

LightAttributes ReadLightAttributes(IGeoObject* object) {
    LightAttributes a;
    ReadList(object, attr::COLOUR, &a.colours);
    std::vector<int32_t> character;
    if (ReadList(object, attr::LITCHR, &character)) {
        a.hasCharacter = true;
        a.character = character.front();
    }
    ReadList(object, attr::CATLIT, &a.categories);
    a.sector1 = ReadDouble(object, attr::SECTR1);
    a.sector2 = ReadDouble(object, attr::SECTR2);
    a.hasSignalGroup = ReadText(object, attr::SIGGRP, &a.signalGroup);
    a.period = ReadDouble(object, attr::SIGPER);
    a.range = ReadDouble(object, attr::VALNMR);
    a.height = ReadDouble(object, attr::HEIGHT);
    ReadList(object, attr::STATUS, &a.status);
    return a;
}

// Names of the structures lights stand on: the named point objects of a
// cell other than lights, by position (a light's master shares its node).
using StructureNames = std::map<std::pair<int32_t, int32_t>, std::string>;

StructureNames NamedStructures(const CellData& cell) {
    StructureNames names;
    for (const Feature& f : cell.features) {
        if (f.kind != GeometryKind::Point || f.classCode == objclass::LIGHTS || f.points.empty()) continue;
        const AttributeValue* name = f.Find(attr::OBJNAM);
        if (!name || name->text.empty()) continue;
        names.emplace(std::make_pair(f.points.front().lon, f.points.front().lat), name->text);
    }
    return names;
}

// The name of the structure under a light, looked up once per cell and call.
bool MasterName(IGeoObject* light, const GeoPoint& at, std::map<GUID, StructureNames>* cache, std::string* name) {
    GUID set{};
    if (FAILED(light->GetDataSetId(&set))) return false;
    auto it = cache->find(set);
    if (it == cache->end()) {
        StructureNames names;
        ComPtr<IGeoDataSet> dataSet;
        CellDataPtr cell;
        if (SUCCEEDED(light->GetDataSet(dataSet.Put())) && dataSet && SUCCEEDED(dataSet->GetCellData(&cell)) && cell)
            names = NamedStructures(*cell);
        it = cache->emplace(set, std::move(names)).first;
    }
    const auto found = it->second.find(std::make_pair(at.lon, at.lat));
    if (found == it->second.end()) return false;
    *name = found->second;
    return true;
}

}  // namespace

int32_t MapViewSearch::GetLights(TMapLightRecord* records, int32_t* recordCount, std::vector<std::string>* names,
                                 GeoPoint* positions, int32_t* nameCount, float enlargement) {
    if (!view_.window_ || !records || !recordCount || !names || !positions || !nameCount) return 0;
    std::vector<TMapLightSector> stored;
    stored.reserve(kMaxLightRecords);
    *recordCount = 0;
    *nameCount = 0;
    names->clear();

    if (!view_.lightsFilter_) return 0;
    {
        ordan::util::cLock lock(view_.viewingGroupLock_.get());
        if (!view_.viewingGroups_.IsOn(kLightsGroup, false)) return 0;
    }
    if (!view_.presentation_ || !view_.canvasProjection_) return 0;

    // Search area: the window, grown along one diagonal towards own ship.
    const ClientRect client = view_.WindowClient();
    ClientRect area{0, 0, client.Width(), client.Height()};
    GeoRect visibleRect{};
    bool haveVisible = false;
    if (enlargement != 1.0f) {
        haveVisible = view_.GetVisibleGeoRect(&visibleRect);
        const OwnShipState ship = view_.state_.OwnShip();
        if (ship.set) {
            double bearing = std::fmod(ship.bearing, 360.0);
            if (bearing < 0) bearing += 360.0;
            const bool rising = (bearing >= 0 && bearing < 90) || (bearing >= 180 && bearing < 270);
            // Corners of the diagonal: a from bottom-left or bottom-right, b the opposite top corner.
            const int32_t ax = rising ? area.left : area.right, ay = area.bottom;
            const int32_t bx = rising ? area.right : area.left, by = area.top;
            GeoPoint a{}, b{};
            if (view_.ToGeo(ax, ay, &a) && view_.ToGeo(bx, by, &b)) {
                double length = 0, bearingAB = 0, bearingBA = 0, back = 0;
                InvPosComputation(a, b, &length, &bearingAB);
                InvPosComputation(b, a, &back, &bearingBA);
                const double grow = (enlargement * length - length) * 0.5;
                GeoPoint a2 = a, b2 = b;
                DirPosComputation(a, &a2, bearingBA, grow);
                DirPosComputation(b, &b2, bearingAB, grow);
                int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                if (view_.ToScreen(a2, &x1, &y1) && view_.ToScreen(b2, &x2, &y2)) {
                    area.left = std::min(x1, x2);
                    area.right = std::max(x1, x2);
                    area.top = std::min(y1, y2);
                    area.bottom = std::max(y1, y2);
                }
            }
        }
    }
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    const ClientRect deviceRect{-(w / 2), -(h / 2), w / 2, h / 2};
    const PlaneRect device{static_cast<double>(deviceRect.left), static_cast<double>(deviceRect.top),
                           static_cast<double>(deviceRect.right), static_cast<double>(deviceRect.bottom)};
    PlaneRect plane = device;
    if (view_.canvasViewport_) view_.canvasViewport_->DeviceRectToPlane(&device, &plane);

    int32_t examined = 0;
    int32_t slot = 0;
    GeoPoint lastNamed{0, 0};
    std::map<GUID, StructureNames> structures;
    bool failed = false;
    HRESULT hr = S_OK;
    try {
        hr = EnumerateVisibleObjects(3, plane, deviceRect, nullptr, nullptr, "GetLights", [&](const VisibleObject& v) {
            ComPtr<IGeoObject> object;
            if (FAILED(v.database->GetObject(v.drawn.object, object.Put())) || !object) return true;
            Variant status;
            uint32_t bits = 0;
            if (SUCCEEDED(object->GetProperty(0, &status)) && status.Type() == VT_UI4 && status.ToUInt32(&bits) &&
                (bits & 3u))
                return true;
            if (++examined > kMaxExamined) return false;
            if (!stored.empty() && stored.size() % kMaxLightRecords == 0) {
                if (stored.size() >= kMaxStored) return false;
                stored.reserve(stored.size() + kMaxLightRecords);
            }
            if (v.drawn.classCode != objclass::LIGHTS) return true;

            TMapLightSector light;
            std::vector<uint8_t> bytes;
            GeometrySummary summary;
            if (SUCCEEDED(object->GetGeometry(&bytes)) && ParseGeometrySummary(bytes, &summary) && summary.type == 1) {
                light.lon = summary.point.lon;
                light.lat = summary.point.lat;
                light.visible = haveVisible ? (cross__GeoPoint_GeoRect(summary.point, visibleRect) ? 1 : 0) : 1;
                int32_t x = 0, y = 0;
                if (view_.ToScreen(summary.point, &x, &y)) {
                    light.screenX = x;
                    light.screenY = y;
                }
            }
            const GeoPoint at{light.lon, light.lat};
            // The same light of a less detailed cell under this one is not shown.
            if (summary.type == 1 && v.coveredAt && v.coveredAt(at)) return true;
            if (slot < kMaxLightRecords && (at.lon != lastNamed.lon || at.lat != lastNamed.lat)) {
                std::string name;
                if (!ReadText(object.Get(), attr::OBJNAM, &name) || name.empty()) {
                    name.clear();
                    MasterName(object.Get(), at, &structures, &name);
                }
                if (!name.empty()) {
                    positions[slot] = at;
                    lastNamed = at;
                    if (light.visible) {
                        names->push_back(name);
                        ++slot;
                        *nameCount = slot;
                    }
                }
            }
            FillLightSector(ReadLightAttributes(object.Get()), &light);
            if (stored.size() < static_cast<size_t>(kMaxLightRecords) || light.visible) stored.push_back(light);
            return true;
        });
    } catch (const std::exception&) { failed = true; }
    // An exception inside the enumeration keeps the names found so far.
    if (failed || hr == static_cast<HRESULT>(0x80020009)) {
        *recordCount = 0;
        return 0;
    }
    if (FAILED(hr)) {
        *recordCount = 0;
        *nameCount = 0;
        names->clear();
        return 0;
    }
    const bool few = stored.size() < static_cast<size_t>(kMaxLightRecords);
    int32_t count = 0;
    for (const TMapLightSector& light : stored) {
        if (count >= kMaxLightRecords) break;
        if (!(few || light.visible) || light.character == kLightFlood) continue;
        records[count++] = MakeLightRecord(light);
    }
    // A full list means lights were left out: none is better than a wrong list.
    *recordCount = count == kMaxLightRecords ? 0 : count;
    if (*nameCount == kMaxLightRecords) {
        *nameCount = 0;
        names->clear();
    }
    return 1;
}

}  // namespace chart::view
