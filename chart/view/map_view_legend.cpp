// The chart legend's facts for the datasets the front scene shows: cell,
// edition and update with their dates, scales, quality, accuracy, magnetic
// variation, units, datums and the safety settings. The details come from
// the dataset header and the cell's meta objects (M_QUAL, M_ACCY, MAGVAR,
// M_UNIT, M_SDAT, M_VDAT, M_HDAT, M_CSCL, M_COVR).

#include <exception>
#include <cmath>
#include <cstring>
#include <limits>

#include "chart/dangers/zone_danger_objects.h"
#include "chart/manager/map_helpers.h"
#include "chart/view/legend_texts.h"
#include "chart/view/map_view.h"
#include "chart/view/view_properties.h"

namespace chart::view {

using namespace chartkernel;

namespace {

constexpr int32_t kLegendCoverageClass = 302;  // M_COVR
constexpr int32_t kLegendCoverageClassAlt = 53355;

// Attribute and class codes by acronym from the database's dictionary.
class LegendCodes {
public:
    explicit LegendCodes(IGeoDatabase* database) {
        if (database) database->GetDictionary(dictionary_.Put());
    }
    int32_t Class(const char* acronym) const {
        int32_t code = -1;
        if (!dictionary_ || FAILED(dictionary_->GetClassCode(acronym, &code))) return -1;
        return code;
    }
    int32_t Attribute(const char* acronym) const {
        int32_t code = -1;
        if (!dictionary_ || FAILED(dictionary_->GetAttributeCode(acronym, &code))) return -1;
        return code;
    }

private:
    ComPtr<IGeoDictionary> dictionary_;
};

const Feature* FirstOfClass(const CellData& cell, int32_t classCode) {
    if (classCode < 0) return nullptr;
    for (const Feature& f : cell.features)
        if (f.classCode == classCode) return &f;
    return nullptr;
}

bool FeatureNumber(const Feature* f, int32_t code, double* out) {
    return f && code >= 0 && f->Number(static_cast<uint16_t>(code), out);
}

std::string FeatureText(const Feature* f, int32_t code) {
    if (!f || code < 0) return {};
    const AttributeValue* v = f->Find(static_cast<uint16_t>(code));
    return v ? v->text : std::string();
}

std::string ZoneOfConfidenceText(double catzoc) {
    static const char* const kZones[] = {"A1", "A2", "B", "C", "D", "U"};
    const int n = static_cast<int>(catzoc);
    if (n < 1 || n > 6) return {};
    return std::string("Zone of confidence ") + kZones[n - 1];
}

std::string DepthUnitsName(double duni) {
    switch (static_cast<int>(duni)) {
        case 1: return "Meters";
        case 2: return "Fathoms and feet";
        case 3: return "Feet";
        case 4: return "Fathoms and fractions";
        default: return {};
    }
}

std::string HeightUnitsName(double huni) {
    switch (static_cast<int>(huni)) {
        case 1: return "Meters";
        case 2: return "Feet";
        default: return {};
    }
}

std::string HorizontalDatumName(const std::string& text) { return text == "2" ? "WGS 84" : text; }

bool ReadLegendHeaderInt16(const std::vector<uint8_t>& block, size_t offset, int32_t* out) {
    if (offset + 2 > block.size()) return false;
    *out = static_cast<int32_t>(static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8)));
    return true;
}

bool ReadLegendFileTime(const std::vector<uint8_t>& block, size_t offset, double* out) {
    if (offset + 8 > block.size()) return false;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | block[offset + static_cast<size_t>(i)];
    return OleDateFromFileTime(static_cast<int64_t>(v), out);
}

// Header fields common to both fills.
bool FillFromHeaderBlock(TMapLegendData* record, IGeoDatabase* database, IGeoDataSet* dataset) {
    GUID id;
    std::vector<uint8_t> block;
    if (FAILED(dataset->GetId(&id)) || FAILED(database->GetDataSetHeader(id, &block)) || block.size() < 92)
        return false;
    const char* name = reinterpret_cast<const char*>(block.data() + 60);
    record->cellName.assign(name, strnlen(name, 32));
    ReadLegendHeaderInt16(block, 24, &record->edition);
    ReadLegendHeaderInt16(block, 26, &record->updateNumber);
    ReadLegendFileTime(block, 36, &record->issueDate);
    ReadLegendFileTime(block, 28, &record->updateIssueDate);
    int32_t scale = 0;
    if (chart::manager::ReadHeaderInt32(block, 16, &scale)) record->compilationScale = scale;
    Variant v;
    uint32_t update = 0;
    if (SUCCEEDED(dataset->GetProperty(2, &v)) && v.Type() == VT_UI4 && v.ToUInt32(&update))
        record->updateNumber = static_cast<int32_t>(update);
    v.Clear();
    if (SUCCEEDED(dataset->GetProperty(260, &v)) && v.Type() == VT_DATE) {
        double date = 0;
        if (v.ToDouble(&date)) record->updateIssueDate = std::floor(date);
    }
    return true;
}

}  // namespace

bool MapView::FillLegendFromHeader(TMapLegendData* record, IGeoDatabase* database, IGeoDataSet* dataset) {
    if (!record || !database || !dataset || !owner || !initialised_ || !managerInitialised) return false;
    try {
        return FillFromHeaderBlock(record, database, dataset);
    } catch (const std::exception&) { return false; }
}

bool MapView::FillLegendDetails(TMapLegendData* record, IGeoDatabase* database, IGeoDataSet* dataset,
                                const GeoPoint& point, bool skipCoverage, bool atPointOnly) {
    if (!record || !database || !dataset || !owner || !initialised_ || !managerInitialised) return false;
    try {
        CellDataPtr cell;
        if (FAILED(dataset->GetCellData(&cell)) || !cell) return false;
        if (!FillFromHeaderBlock(record, database, dataset)) return false;
        const LegendCodes codes(database);
        record->agency = cell->info.producer;
        const Feature* units = FirstOfClass(*cell, codes.Class("M_UNIT"));
        double value = 0;
        if (FeatureNumber(units, codes.Attribute("DUNITS"), &value))
            record->depthUnits = LegendUnitsText(DepthUnitsName(value));
        if (FeatureNumber(units, codes.Attribute("HUNITS"), &value))
            record->heightUnits = LegendUnitsText(HeightUnitsName(value));
        record->soundingDatum = FeatureText(FirstOfClass(*cell, codes.Class("M_SDAT")), codes.Attribute("VERDAT"));
        record->verticalDatum = FeatureText(FirstOfClass(*cell, codes.Class("M_VDAT")), codes.Attribute("VERDAT"));
        record->horizontalDatum =
            HorizontalDatumName(FeatureText(FirstOfClass(*cell, codes.Class("M_HDAT")), codes.Attribute("HORDAT")));
        record->displayedScale = static_cast<int32_t>(state_.Position().init.scale);
        if (record->atPoint) {
            GUID id;
            dataset->GetId(&id);
            const uint32_t cscale = search_.GetCscaleAt(&point);
            if (cscale > 0 && static_cast<int32_t>(cscale) != record->compilationScale)
                record->compilationScale = static_cast<int32_t>(cscale);
            if (!atPointOnly) {
                const GeoPoint centre = PointOrCentre(nullptr);
                record->positionText = point.lon == centre.lon && point.lat == centre.lat ? "at centre" : "at own ship";
            }
            if (FeatureNumber(FirstOfClass(*cell, codes.Class("M_QUAL")), codes.Attribute("CATZOC"), &value))
                record->quality = ZoneOfConfidenceText(value);
            double accuracy = 0;
            FeatureNumber(FirstOfClass(*cell, codes.Class("M_ACCY")), codes.Attribute("POSACC"), &accuracy);
            record->positionAccuracy = PositionAccuracyText(accuracy);
            if (const Feature* magvar = FirstOfClass(*cell, codes.Class("MAGVAR"))) {
                const double none = 200000000.0;
                double variation = none, year = none, change = none;
                FeatureNumber(magvar, codes.Attribute("VALMAG"), &variation);
                FeatureNumber(magvar, codes.Attribute("RYRMGV"), &year);
                FeatureNumber(magvar, codes.Attribute("VALACM"), &change);
                record->magneticVariation =
                    MagneticVariationText(variation, year < 1e8 ? static_cast<int32_t>(year) : 200000000, change);
            }
        }
        if (!skipCoverage) {
            for (const Feature& f : cell->features) {
                if (f.classCode != kLegendCoverageClass && f.classCode != kLegendCoverageClassAlt) continue;
                record->coverageObject = f.guid;
                break;
            }
        }
        // The safety contour the front scene drew for this cell.
        record->displayedSafetyContour = -1.0;
        const ComPtr<IDisplayList> list = renderer_.FrontDisplayList();
        if (list) {
            GUID id;
            Variant shown;
            double contour = 0;
            if (SUCCEEDED(dataset->GetId(&id)) && SUCCEEDED(list->GetSafetyContour(database, id, &shown)) &&
                (shown.Type() == VT_R4 || shown.Type() == VT_R8) && shown.ToDouble(&contour) &&
                contour != std::numeric_limits<double>::max())
                record->displayedSafetyContour = contour;
        }
        return true;
    } catch (const std::exception&) { return false; }
}

bool MapView::GetLegendData(std::vector<TMapLegendData>* out, const GeoPoint* at, bool detail, bool atPointOnly) {
    const GeoPoint point = PointOrCentre(at);
    if (!out || !renderer_.FrontDisplayList()) return false;
    out->clear();
    double safetyDepth = -1.0, safetyContour = -1.0;
    if (detail) {
        Variant v;
        double d = 0;
        if (GetKernelProperty(viewprop::kSafetyDepth, &v) == S_OK && (v.Type() == VT_R4 || v.Type() == VT_R8) &&
            v.ToDouble(&d))
            safetyDepth = d;
        if (GetKernelProperty(viewprop::kSafetyContour, &v) == S_OK && (v.Type() == VT_R4 || v.Type() == VT_R8) &&
            v.ToDouble(&d))
            safetyContour = d;
    }
    const std::vector<DrawnDatasets> drawn = FrontSceneDatasets();
    if (drawn.empty()) return false;
    ComPtr<IGeoDatabase> pointDatabase;
    GUID pointDataset{};
    DrawnDatasetAt(point, &pointDatabase, &pointDataset);
    pointDatabase = nullptr;

    std::vector<TMapLegendData> records;
    bool result = false;
    for (const DrawnDatasets& entry : drawn) {
        std::string name;
        if (FAILED(entry.database->GetName(&name))) name.clear();
        for (const GUID& id : entry.datasets) {
            const bool isAtPoint = std::memcmp(&id, &pointDataset, sizeof(GUID)) == 0;
            if (atPointOnly && !isAtPoint) continue;
            try {
                std::vector<uint8_t> block;
                int32_t type = -1;
                if (FAILED(entry.database->GetDataSetHeader(id, &block)) || !chart::manager::ReadHeaderInt32(block, 56, &type) ||
                    (type != 0 && type != 189))
                    continue;
                ComPtr<IGeoDataSet> dataset;
                if (FAILED(entry.database->GetDataSet(id, dataset.Put())) || !dataset) continue;
                TMapLegendData record;
                record.databaseName = name;
                record.atPoint = isAtPoint ? 1 : 0;
                record.enc = chart::manager::IsDatasetHeaderUsable(entry.database.Get(), id) ? 1 : 0;
                record.chartInfoFlagged = chart::dangers::ObjectHasStatusProperty(dataset.Get()) ? 1 : 0;
                bool filled;
                if (detail) {
                    record.safetyDepth = safetyDepth;
                    record.safetyContour = safetyContour;
                    filled = FillLegendDetails(&record, entry.database.Get(), dataset.Get(), point,
                                               entry.datasets.size() == 1 || atPointOnly, atPointOnly);
                } else {
                    filled = FillLegendFromHeader(&record, entry.database.Get(), dataset.Get());
                }
                if (!filled) continue;
                if (record.atPoint)
                    records.insert(records.begin(), std::move(record));
                else
                    records.push_back(std::move(record));
                result = true;
            } catch (const std::exception&) { result = false; }
        }
    }
    *out = std::move(records);
    return result;
}

}  // namespace chart::view
