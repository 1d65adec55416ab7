#include "manualupdate/manual_update_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "manualupdate/containers/text.h"
#include "manualupdate/attribute_dates.h"
#include "manualupdate/chart_catalogue_tree.h"
#include "manualupdate/feature_reading.h"
#include "platform/chartkernel/manual_updates.h"
#include "platform/chartkernel/s57_catalogue.h"

namespace manualupdate {

using namespace chartkernel;
using containers::FormatText;

namespace {

const char* kNoSelection =
    "There is no selected object! \n\rTo select an object please select an update object on the history tree.";

// The cell name of a dataset key (bytes 8 to 15), cut at the first '.'.
std::string DatasetShortName(const GUID& key) {
    uint8_t b[16];
    GuidToBytes(key, b);
    std::string name;
    for (int i = 8; i < 16 && b[i] != 0; ++i) name += static_cast<char>(b[i]);
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsDatasetKey(const GUID& key) {
    uint8_t b[16];
    GuidToBytes(key, b);
    for (int i = 0; i < 8; ++i)
        if (b[i] != 0) return false;
    return !key.IsNull();
}

std::string DateText(double oleDate) {
    if (oleDate == DBL_MAX || !std::isfinite(oleDate)) return {};
    int y, m, d;
    if (!CivilFromOleDate(oleDate, &y, &m, &d)) return {};
    double dayPart = oleDate - std::floor(oleDate);
    int minutes = static_cast<int>(std::lround(dayPart * 1440.0));
    if (minutes >= 1440) minutes = 1439;
    return FormatText("%04d-%02d-%02d %02d:%02d", y, m, d, minutes / 60, minutes % 60);
}

std::string TextOf(const Feature& f, uint16_t code) {
    const AttributeValue* v = f.Find(code);
    return v && v->kind == AttributeValue::Kind::Text ? v->text : std::string();
}

std::string ClassName(int32_t code) {
    const S57ClassEntry* c = S57Catalogue::Instance().ClassByCode(code);
    return c ? c->name : std::to_string(code);
}

int GeometryImage(GeometryKind kind) {
    switch (kind) {
        case GeometryKind::Point: return kImagePoint;
        case GeometryKind::Line: return kImageLine;
        case GeometryKind::Area: return kImageArea;
        default: return kImageNoGeometry;
    }
}

const char* kRemovedSuffix = " (Removed from display)";

std::string ValueText(const Variant& v) {
    uint16_t vt = v.Type();
    if (vt & VT_ARRAY) {
        std::string out;
        for (uint8_t b : v.ByteArray()) {
            if (b == 0) continue;
            if (!out.empty()) out += ",";
            out += std::to_string(b);
        }
        return out;
    }
    switch (vt) {
        case VT_EMPTY: return {};
        case VT_BSTR: return v.TextValue();
        case VT_R4:
        case VT_R8: return FormatText("%.15g", v.RealValue());
        case VT_DATE: return DateText(v.RealValue());
        default: return std::to_string(v.IntegerValue());
    }
}

}  // namespace

ManualUpdateManager::ManualUpdateManager(ManualUpdateHost* host, const CatalogueDictionary* dictionary)
    : host_(host), dictionary_(dictionary ? dictionary : &S57Dictionary()) {}

bool ManualUpdateManager::LoadCatalogue(const std::string& programFolder, const std::string& kernelFolder) {
    namespace fs = std::filesystem;
    if (catalogue_.Load((fs::path(programFolder) / "ManUpdate.htm").string())) return true;
    std::string second = (fs::path(kernelFolder) / "SYSTEM" / "HTML" / "ManUpdate.htm").string();
    if (catalogue_.Load(second)) return true;
    if (host_) host_->ShowMessage(catalogue_.LastError());
    return false;
}

std::vector<std::string> ManualUpdateManager::Databases() const {
    if (!Ready()) return {};
    std::vector<std::string> names = host_->DatabaseNames();
    std::sort(names.begin(), names.end());
    return names;
}

// ---- History ------------------------------------------------------------------

bool ManualUpdateManager::RefreshHistory() {
    history_.clear();
    infoLines_.clear();
    if (!Ready() || database_.empty()) return false;
    ComPtr<IManualUpdate> mu;
    std::vector<GUID> datasets;
    if (FAILED(host_->GetManualUpdate(database_, &mu)) || !mu || FAILED(mu->EnumDatasets(&datasets))) return false;
    for (const GUID& datasetKey : datasets) {
        std::vector<ManualUpdateRecord> updates;
        if (FAILED(mu->EnumUpdates(datasetKey, &updates))) continue;
        auto dataset = std::make_unique<HistoryItem>();
        dataset->level = HistoryLevel::Dataset;
        dataset->key = datasetKey;
        dataset->text = DatasetShortName(datasetKey);
        dataset->image = kImageDataset;
        std::map<GUID, HistoryItem*> objectOfUpdate;  // update key -> its object item
        for (const ManualUpdateRecord& r : updates) {
            if (r.objectKey.IsNull() || r.classCode == -1) continue;
            HistoryItem* object = nullptr;
            std::function<HistoryItem*(HistoryItem&)> find = [&](HistoryItem& in) -> HistoryItem* {
                for (auto& c : in.children)
                    if (c->level == HistoryLevel::Object) {
                        if (c->key == r.objectKey) return c.get();
                        if (HistoryItem* deeper = find(*c)) return deeper;
                    }
                return nullptr;
            };
            object = find(*dataset);
            if (!object) {
                auto made = std::make_unique<HistoryItem>();
                made->level = HistoryLevel::Object;
                made->key = r.objectKey;
                made->text = ClassName(r.classCode);
                made->image = GeometryImage(r.object.kind);
                // The part of a complex object goes under the object.
                HistoryItem* under = dataset.get();
                if (auto p = objectOfUpdate.find(r.parentUpdateKey); !r.parentUpdateKey.IsNull() && p != objectOfUpdate.end())
                    under = p->second;
                made->parent = under;
                object = made.get();
                under->children.push_back(std::move(made));
            }
            objectOfUpdate[r.updateKey] = object;
            auto update = std::make_unique<HistoryItem>();
            update->level = HistoryLevel::Update;
            update->key = r.updateKey;
            update->status = r.status;
            if (const AttributeValue* d = r.object.Find(kMetaDate); d && d->kind == AttributeValue::Kind::Real)
                update->date = d->real;
            update->information = TextOf(r.object, kMetaInformation);
            update->source = TextOf(r.object, kMetaSource);
            update->user = TextOf(r.object, kMetaUser);
            struct Word {
                uint32_t bit;
                const char* text;
                int image;
            } words[] = {{kMuStatusAdded, "Added   ", kImageAdded},
                         {kMuStatusModified, "Modified   ", kImageModified},
                         {kMuStatusMoved, "Moved   ", kImageMoved},
                         {kMuStatusDeleted, "Deleted   ", kImageDeleted}};
            update->image = 0;
            for (const Word& w : words)
                if (r.status & w.bit) {
                    update->text += w.text;
                    update->image = w.image;
                }
            if (r.operation == kMuHide) update->text += "Hidden   ";
            if (r.operation == kMuShow) update->text += "Shown   ";
            update->text += DateText(update->date);
            if (!update->user.empty()) update->text += "   Updated by : " + update->user;
            // The last update of the object decides whether it is shown.
            bool removed = (r.status & kMuStatusHidden) != 0;
            bool has = object->text.size() >= std::strlen(kRemovedSuffix) &&
                       object->text.compare(object->text.size() - std::strlen(kRemovedSuffix), std::string::npos,
                                            kRemovedSuffix) == 0;
            if (removed && !has) object->text += kRemovedSuffix;
            if (!removed && has) object->text.resize(object->text.size() - std::strlen(kRemovedSuffix));
            update->parent = object;
            object->children.push_back(std::move(update));
        }
        history_.push_back(std::move(dataset));
    }
    return true;
}

HistoryItem* ManualUpdateManager::FindHistoryItem(const GUID& key) const {
    std::function<HistoryItem*(const std::vector<std::unique_ptr<HistoryItem>>&)> find =
        [&](const std::vector<std::unique_ptr<HistoryItem>>& list) -> HistoryItem* {
        for (const auto& item : list) {
            if (item->key == key) return item.get();
            if (HistoryItem* hit = find(item->children)) return hit;
        }
        return nullptr;
    };
    return key.IsNull() ? nullptr : find(history_);
}

HistoryItem* ManualUpdateManager::SelectHistory(HistoryItem* item) {
    if (!item) item = FindHistoryItem(selectedKey_);
    if (!item && !history_.empty()) item = history_.front().get();
    ShowSelectionInfo(item);
    currentObject_ = GUID{};
    if (host_) host_->HighlightObject(nullptr);
    return item;
}

void ManualUpdateManager::ShowSelectionInfo(HistoryItem* item) {
    infoLines_.clear();
    selectedUpdateKey_ = GUID{};
    captionObject_.clear();
    buttons_ = ButtonStates();
    if (!item) return;
    selectedKey_ = item->key;
    if (item->level == HistoryLevel::Dataset) {
        buttons_.reject = serviceMode_;
        if (item->text == "Extrascl") {
            infoLines_.push_back("Scale independent DataSet");
            return;
        }
        DescribeDataset(*item);
        return;
    }
    buttons_.highlight = true;
    buttons_.editAttributes = buttons_.editMetrics = buttons_.deleteObject = buttons_.showHide = true;
    useUpdateKey_ = false;
    const HistoryItem* newest = nullptr;
    std::string objectText;
    if (item->level == HistoryLevel::Object) {
        buttons_.reject = serviceMode_;
        if (!item->children.empty()) {
            // The newest update is the last one of the object.
            for (auto it = item->children.rbegin(); it != item->children.rend(); ++it)
                if ((*it)->level == HistoryLevel::Update) {
                    newest = it->get();
                    break;
                }
            objectText = item->text;
            if (newest) {
                useUpdateKey_ = true;
                if (!serviceMode_) {
                    // A local update may be rejected once it is 90 days old.
                    double now = 25569.0 + std::time(nullptr) / 86400.0;
                    buttons_.reject = newest->date != DBL_MAX && now - newest->date >= 90.0;
                }
            }
        }
    } else {
        HistoryItem* object = item->parent;
        if (object) {
            for (auto it = object->children.rbegin(); it != object->children.rend(); ++it)
                if ((*it)->level == HistoryLevel::Update) {
                    newest = it->get();
                    break;
                }
            objectText = object->text;
        }
    }
    if (newest) {
        selectedUpdateKey_ = newest->key;
        captionObject_ = objectText;
        if (newest->image == kImageDeleted || (newest->status & 0x1))
            buttons_.editAttributes = buttons_.editMetrics = buttons_.deleteObject = false;
        if (newest->status & 0x2) {
            buttons_.showHide = false;
            buttons_.hideMode = true;
        } else {
            buttons_.hideMode = (newest->status & kMuStatusHidden) == 0;
        }
        // A deleted object can be neither hidden nor shown.
        if (newest->status & kMuStatusDeleted) buttons_.showHide = false;
    }
    DescribeUpdate(*item);
}

void ManualUpdateManager::DescribeDataset(const HistoryItem& item) {
    ComPtr<IManualUpdate> mu;
    ComPtr<IGeoDatabase> db;
    if (FAILED(host_->GetManualUpdate(database_, &mu)) || !mu || FAILED(mu->GetDatabase(db.Put())) || !db) return;
    std::vector<uint8_t> block;
    if (FAILED(db->GetDataSetHeader(CellIdOfKey(item.key), &block)) || block.size() < header::kSize) return;
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, block.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) { return static_cast<unsigned>(block[at] | (block[at + 1] << 8)); };
    auto ymd = [&](size_t at) {
        int32_t v = i32(at);
        return v > 0 ? FormatText("%04d-%02d-%02d", v / 10000, v / 100 % 100, v % 100) : std::string();
    };
    auto text = [&](size_t at) {
        std::string s(reinterpret_cast<const char*>(block.data() + at), 32);
        return s.substr(0, s.find('\0'));
    };
    // The kernel keeps one agency per dataset (the cell's AGEN): it is both
    // the producing and the source producing agency, by name when known.
    const int32_t producer = i32(header::kProducer);
    const std::string agency = AgencyName(producer).empty() ? std::to_string(producer) : AgencyName(producer);
    const int32_t intendedUsage = i32(header::kUsageBand);
    std::string cell = text(header::kCellName);
    infoLines_.push_back("DataSet filename : " + cell + ".000");
    // The cell's name is its identification at its source.
    infoLines_.push_back("Source identification code : " + cell);
    infoLines_.push_back("Source producing agency : " + agency);
    infoLines_.push_back("Producing agency : " + agency);
    infoLines_.push_back(FormatText("Scale : %d", i32(header::kCompilationScale)));
    // The level is the catalogue's usage band (0 overview .. 7 plan).
    infoLines_.push_back(FormatText("Level : %d", std::max(UsageBandBit(intendedUsage), 0)));
    infoLines_.push_back(FormatText("Intended usage : %d", intendedUsage));
    infoLines_.push_back("Update application date : " + ymd(header::kUpdateYmd));
    infoLines_.push_back("Issue date : " + ymd(header::kIssueYmd));
    infoLines_.push_back(FormatText("Edition number : %u", u16(header::kEdition)));
    infoLines_.push_back(FormatText("Update number : %u", u16(header::kUpdate)));
}

void ManualUpdateManager::DescribeUpdate(const HistoryItem& item) {
    // The update described: the newest of an object, or the one chosen.
    const HistoryItem* update = &item;
    if (item.level == HistoryLevel::Object && !selectedUpdateKey_.IsNull()) update = FindHistoryItem(selectedUpdateKey_);
    if (!update || update->level != HistoryLevel::Update) return;
    const HistoryItem* object = update->parent;
    if (object) infoLines_.push_back("Object : " + object->text);
    infoLines_.push_back("Update : " + containers::TrimSpaces(update->text));
    infoLines_.push_back("Date : " + DateText(update->date));
    infoLines_.push_back("Information : " + update->information);
    infoLines_.push_back("Source (updates source) : " + update->source);
    infoLines_.push_back("User code : " + update->user);
    // What the object now is: its chart attributes by name, values named.
    Feature feature;
    if (!object || !LoadObject(object->key, &feature)) return;
    for (const FeatureAttribute& a : feature.attributes) {
        if (a.code >= kMetaDate) continue;  // the update's own record, shown above
        const S57AttributeEntry* entry = S57Catalogue::Instance().AttributeByCode(a.code);
        std::string value = a.value.text;
        std::string named;
        if (a.value.kind == AttributeValue::Kind::List) {
            named = ListValueText(a.code, a.value.text);
        } else if (a.value.kind == AttributeValue::Kind::Integer) {
            dictionary_->ValueName(a.code, a.value.integer, &named);
        }
        if (!named.empty()) value = named;
        infoLines_.push_back((entry ? entry->name : std::to_string(a.code)) + " : " + value);
    }
}

void ManualUpdateManager::HighlightSelected() {
    if (!Ready()) return;
    currentObject_ = useUpdateKey_ ? ObjectOfKey(selectedUpdateKey_) : ObjectOfKey(selectedKey_);
    host_->HighlightObject(&currentObject_);
}

// ---- Objects --------------------------------------------------------------------

GUID ManualUpdateManager::CurrentObjectKey() const {
    return !currentObject_.IsNull() ? currentObject_ : ObjectOfKey(selectedUpdateKey_.IsNull() ? selectedKey_ : selectedUpdateKey_);
}

GUID ManualUpdateManager::ObjectOfKey(const GUID& key) const {
    if (HistoryItem* item = FindHistoryItem(key)) {
        if (item->level == HistoryLevel::Update && item->parent) return item->parent->key;
        if (item->level == HistoryLevel::Object) return item->key;
        return GUID{};
    }
    return key;
}

bool ManualUpdateManager::LoadObject(const GUID& key, Feature* out) {
    ComPtr<IManualUpdate> mu;
    ComPtr<IGeoDatabase> db;
    if (key.IsNull() || FAILED(host_->GetManualUpdate(database_, &mu)) || !mu || FAILED(mu->GetDatabase(db.Put())) || !db)
        return false;
    ComPtr<IGeoObject> object;
    if (SUCCEEDED(db->GetObject(key, object.Put())) && object && object->GetFeature()) {
        *out = *object->GetFeature();
        return true;
    }
    // A hidden object is not on the chart: its last update holds it.
    std::vector<ManualUpdateRecord> updates;
    if (FAILED(mu->EnumUpdates(DatasetKeyOfCell(CellIdOfKey(key)), &updates))) return false;
    for (auto it = updates.rbegin(); it != updates.rend(); ++it)
        if (it->objectKey == key) {
            *out = it->object;
            out->guid = key;
            return true;
        }
    return false;
}

bool ManualUpdateManager::LoadObjectEntry(const GUID& key, FeatureEntry* out) {
    ComPtr<IManualUpdate> mu;
    ComPtr<IGeoDatabase> db;
    if (key.IsNull() || FAILED(host_->GetManualUpdate(database_, &mu)) || !mu || FAILED(mu->GetDatabase(db.Put())) ||
        !db)
        return false;
    ComPtr<IGeoObject> object;
    if (SUCCEEDED(db->GetObject(key, object.Put())) && object) return SUCCEEDED(ReadFeatureEntry(object.Get(), out));
    Feature hidden;
    if (!LoadObject(key, &hidden)) return false;
    FeatureEntryFromFeature(hidden, out);
    return true;
}

void ManualUpdateManager::LoadParts(GeoFeature* feature) {
    ComPtr<IManualUpdate> mu;
    if (!feature || feature->id.IsNull() || FAILED(host_->GetManualUpdate(database_, &mu)) || !mu) return;
    std::vector<ManualUpdateRecord> updates;
    if (FAILED(mu->EnumUpdates(DatasetKeyOfCell(CellIdOfKey(feature->id)), &updates))) updates.clear();
    // The parts are the chart's slaves of the object and those written with
    // its last update, each as it stands now; a part that was deleted since
    // is no part any more. Each object is taken once, however the relations
    // point at each other.
    std::set<GUID> taken;
    std::function<void(GeoFeature*, int)> load = [&](GeoFeature* into, int depth) {
        if (depth > 8 || !taken.insert(into->id).second) return;
        std::vector<GUID> parts;
        auto add = [&parts](const GUID& key) {
            if (!key.IsNull() && std::find(parts.begin(), parts.end(), key) == parts.end()) parts.push_back(key);
        };
        Feature self;
        if (LoadObject(into->id, &self))
            for (const GUID& key : self.parts) add(key);
        const auto last = std::find_if(updates.rbegin(), updates.rend(),
                                       [&](const ManualUpdateRecord& r) { return r.objectKey == into->id; });
        if (last != updates.rend())
            for (const ManualUpdateRecord& r : updates)
                if (!r.parentUpdateKey.IsNull() && r.parentUpdateKey == last->updateKey) add(r.objectKey);
        for (const GUID& key : parts) {
            const auto state = std::find_if(updates.rbegin(), updates.rend(),
                                            [&](const ManualUpdateRecord& r) { return r.objectKey == key; });
            if (state != updates.rend() && state->operation == kMuDelete) continue;
            auto part = std::make_unique<GeoFeature>();
            if (!LoadObjectEntry(key, part.get())) continue;
            part->id = key;
            load(part.get(), depth + 1);
            into->children.push_back(std::move(part));
        }
    };
    load(feature, 0);
}

EditState ManualUpdateManager::GetEditState(const GUID& key) {
    if (!Ready()) return EditState::Forbidden;
    ComPtr<IManualUpdate> mu;
    if (FAILED(host_->GetManualUpdate(database_, &mu)) || !mu) return EditState::Forbidden;
    std::vector<ManualUpdateRecord> updates;
    mu->EnumUpdates(DatasetKeyOfCell(CellIdOfKey(key)), &updates);
    for (auto it = updates.rbegin(); it != updates.rend(); ++it)
        if (it->objectKey == key) {
            if (it->status & kMuStatusDeleted) return EditState::Deleted;
            if (it->status & kMuStatusHidden) return EditState::HiddenUpdate;
            break;
        }
    Feature f;
    if (!LoadObject(key, &f)) return EditState::Forbidden;
    switch (f.classCode) {
        case 154:
        case 95:
        case 65:
        case 57:
        case 46:
        case 42: return EditState::Forbidden;  // areas the chart's safety rests on
        case 71:
            if (f.kind != GeometryKind::Point) return EditState::Forbidden;
            break;
        default: break;
    }
    std::string acronym;
    int row;
    if (!dictionary_->ClassAcronym(f.classCode, &acronym) || !catalogue_.FindClassByAcronym(acronym, &row))
        return EditState::Forbidden;
    return EditState::Editable;
}

void ManualUpdateManager::OnObjectSelected(const std::string& database, const GUID& key) {
    currentObject_ = key;
    std::vector<std::string> names = Databases();
    if (std::find(names.begin(), names.end(), database) != names.end()) database_ = database;
    if (key.IsNull()) return;
    buttons_ = ButtonStates();
    EditState state = GetEditState(key);
    bool editable = state == EditState::Editable;
    buttons_.editAttributes = buttons_.editMetrics = buttons_.deleteObject = buttons_.showHide = editable;
    buttons_.hideMode = true;
    Feature f;
    captionObject_ = LoadObject(key, &f) ? ClassName(f.classCode) : std::string();
}

ManualUpdateManager::ObjectTypeChoice ManualUpdateManager::SelectObjectType(int kind, Table* attributes) {
    ObjectTypeChoice choice;
    if (kind != 2 || !attributes) return choice;
    if (attributes->RowCount() > 0) {
        int32_t code = 0;
        if (!dictionary_ || !dictionary_->FindClass(catalogue_.ClassAcronym(attributes), &code)) {
            if (host_) host_->ShowMessage("Couldn't find Acronym in Database Dictionary");
            return choice;
        }
        // The first three letters, in order: each offers its geometry and checks it.
        const std::string letters = catalogue_.AllowedGeometries(attributes).substr(0, 3);
        for (char c : letters) {
            switch (std::tolower(static_cast<unsigned char>(c))) {
                case 'a': choice.area = true, choice.checked = VertexKind::Area; break;
                case 'l': choice.line = true, choice.checked = VertexKind::Line; break;
                case 'p': choice.point = true, choice.checked = VertexKind::Point; break;
                default: break;
            }
        }
    }
    choice.ok = true;
    return choice;
}

int ManualUpdateManager::FindObjectTypeNode(const std::vector<std::string>& texts, int start, const std::string& text) {
    if (text.empty() || texts.empty()) return -1;
    const int count = static_cast<int>(texts.size());
    if (start < 0 || start >= count) start = 0;
    const auto holds = [&](int i) {
        std::string lower = texts[static_cast<size_t>(i)];
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find(text) != std::string::npos;
    };
    for (int step = 1; step < count; ++step)
        if (const int i = (start + step) % count; holds(i)) return i;
    return holds(start) ? start : -1;
}

bool ManualUpdateManager::RejectUpdate(const GUID& key) {
    if (!Ready()) return false;
    if (key.IsNull()) {
        host_->ShowMessage(kNoSelection);
        return false;
    }
    ComPtr<IManualUpdate> mu;
    if (FAILED(host_->GetManualUpdate(database_, &mu)) || !mu) return false;
    HRESULT hr;
    if (!IsDatasetKey(key)) {
        if (!host_->Ask("Reject update ?")) return false;
        GUID dataset = DatasetKeyOfCell(CellIdOfKey(key));
        hr = mu->Reject(8, &dataset, &key);
    } else {
        if (!host_->Ask("Reject all updates from the DataSet?")) return false;
        hr = mu->Reject(0, &key, nullptr);
    }
    bool ok = SUCCEEDED(hr);
    if (!ok) host_->ShowMessage("Couldn't reject update.");
    host_->RedrawCharts();
    RefreshHistory();
    SelectHistory(nullptr);
    return ok;
}

bool ManualUpdateManager::DeleteObject(const GUID& key, GUID* outKey) {
    if (!Ready()) return false;
    if (key.IsNull()) {
        host_->ShowMessage(kNoSelection);
        return false;
    }
    auto tree = std::make_unique<GeoTree>();
    if (!LoadObjectEntry(key, &tree->root)) return false;
    tree_ = std::move(tree);
    return ApplyUpdate(kMuDelete, nullptr, VertexKind::Point, outKey);
}

bool ManualUpdateManager::HideObject(const GUID& key, GUID* outKey) {
    if (!Ready()) return false;
    if (key.IsNull()) {
        host_->ShowMessage(kNoSelection);
        return false;
    }
    tree_ = std::make_unique<GeoTree>();
    tree_->root.id = key;
    return ApplyUpdate(kMuHide, nullptr, VertexKind::Point, outKey);
}

bool ManualUpdateManager::ShowObject(const GUID& key, GUID* outKey) {
    if (!Ready()) return false;
    if (key.IsNull()) {
        host_->ShowMessage(kNoSelection);
        return false;
    }
    tree_ = std::make_unique<GeoTree>();
    tree_->root.id = key;
    return ApplyUpdate(kMuShow, nullptr, VertexKind::Point, outKey);
}

std::string ManualUpdateManager::EntryNameOf(const FeatureEntry& f) const {
    std::string name;
    catalogue_.FindObjectName(&name, f, *dictionary_);
    return name;
}

bool ManualUpdateManager::EditAttributes(const GUID& key) {
    if (!Ready()) return false;
    if (key.IsNull()) {
        host_->ShowMessage(kNoSelection);
        return false;
    }
    auto tree = std::make_unique<GeoTree>();
    if (!LoadObjectEntry(key, &tree->root)) {
        host_->ShowMessage("The object is not in the chart database.");
        return false;
    }
    tree_ = std::move(tree);
    LoadParts(&tree_->root);
    entryName_ = EntryNameOf(tree_->root);
    partName_.clear();
    if (entryName_.empty()) {
        tree_.reset();
        host_->ShowMessage("The object's class is not in the object catalogue.");
        return false;
    }
    editMode_ = kMuModifyAttributes;
    return true;
}

bool ManualUpdateManager::EditMetrics(const GUID& key, std::vector<GeoPoint>* vertices, VertexKind* kind) {
    if (!EditAttributes(key)) return false;
    editMode_ = kMuModifyMetrics;
    vertices->clear();
    const MetricsEntry& m = tree_->root.geometry;
    switch (m.Type()) {
        case kMetricsPoint:
            *kind = VertexKind::Point;
            vertices->push_back(m.Node()->position);
            break;
        case kMetricsLine:
            *kind = VertexKind::Line;
            if (!m.Edges().empty()) *vertices = m.Edges().front().points;
            break;
        case kMetricsArea:
            *kind = VertexKind::Area;
            if (!m.Faces().empty() && !m.Faces().front().rings.empty() && !m.Faces().front().rings.front().edges.empty())
                *vertices = m.Faces().front().rings.front().edges.front().points;
            if (vertices->size() > 1 && vertices->front() == vertices->back()) vertices->pop_back();
            break;
        default:
            DiscardEdit();
            host_->ShowMessage("The object has no geometry to edit.");
            return false;
    }
    return true;
}

bool ManualUpdateManager::StartNewObject(const std::string& entry, const std::string& part, VertexKind kind,
                                         bool local, const GUID& noticeDataset, const std::string& noticeSource) {
    if (!Ready()) return false;
    auto tree = std::make_unique<GeoTree>();
    if (!catalogue_.SetDefaultAttributes(entry, part, &tree->root, *dictionary_) || tree->root.classCode < 0) {
        host_->ShowMessage("The object type is not in the object catalogue.");
        return false;
    }
    RowCursor c;
    catalogue_.LocateAttributeTable(&c, entry, part);
    std::string allowed = catalogue_.AllowedGeometries(c.GetTable());
    const char letter = kind == VertexKind::Point ? 'P' : kind == VertexKind::Line ? 'L' : 'A';
    if (!allowed.empty() && allowed.find(letter) == std::string::npos) {
        host_->ShowMessage("The object type does not allow this geometry.");
        return false;
    }
    tree_ = std::move(tree);
    tree_->root.geometry.SetType(kind == VertexKind::Point ? kMetricsPoint : kind == VertexKind::Line ? kMetricsLine : kMetricsArea);
    if (!local && !noticeSource.empty()) tree_->root.attributes.Replace(kMetaSource, Variant::Text(noticeSource));
    tree_->root.attributes.Replace(kMetaUpdateType, Variant::I4(local ? 0 : 1));
    entryName_ = entry;
    partName_ = part;
    localObject_ = local;
    newObjectDataset_ = local ? GUID{} : noticeDataset;
    editMode_ = kMuAdd;
    return true;
}

FeatureEntry* ManualUpdateManager::AttrFeature() const {
    if (!tree_) return nullptr;
    if (attrNode_ > 0 && attrNode_ < static_cast<int>(complexNodes_.size())) {
        const int child = complexNodes_[attrNode_].child;
        if (child >= 0 && child < static_cast<int>(tree_->root.children.size())) return tree_->root.children[child].get();
    }
    return &tree_->root;
}

std::string ManualUpdateManager::AttrPart() const {
    if (attrNode_ > 0 && attrNode_ < static_cast<int>(complexNodes_.size())) return complexNodes_[attrNode_].part;
    return partName_;
}

bool ManualUpdateManager::BuildComplexTree() {
    complexNodes_.clear();
    attrNode_ = 0;
    if (!tree_ || ComplexPartTypes().empty()) return false;
    complexNodes_.push_back({entryName_, {}, -1});
    for (size_t i = 0; i < tree_->root.children.size(); ++i) {
        std::string part;
        if (catalogue_.FindObjectNameInEntry(&part, entryName_, *tree_->root.children[i], *dictionary_) && !part.empty())
            complexNodes_.push_back({part, part, static_cast<int>(i)});
    }
    return true;
}

std::vector<std::string> ManualUpdateManager::ComplexPartTypes() const { return catalogue_.PartNames(entryName_); }

int ManualUpdateManager::AddComplexPart(const std::string& typeText) {
    const std::string type = containers::TrimSpaces(typeText);
    if (!tree_ || complexNodes_.empty() || type.empty()) return -1;
    const bool light = containers::CompareNoCase(type, "light") == 0;
    for (const ComplexNode& node : complexNodes_)
        if (node.child >= 0 && !light && containers::CompareNoCase(containers::TrimSpaces(node.text), type) == 0) return -1;
    auto part = std::make_unique<GeoFeature>();
    if (!catalogue_.SetDefaultAttributes(entryName_, type, part.get(), *dictionary_)) return -1;
    tree_->root.children.push_back(std::move(part));
    complexNodes_.push_back({type, type, static_cast<int>(tree_->root.children.size()) - 1});
    attrNode_ = static_cast<int>(complexNodes_.size()) - 1;
    return attrNode_;
}

bool ManualUpdateManager::DeleteComplexPart(int index) {
    if (!tree_ || index <= 0 || index >= static_cast<int>(complexNodes_.size())) return false;
    const ComplexNode node = complexNodes_[index];
    if (node.child < 0 || !host_->Ask("Do you really want to delete the " + node.text + " ?")) return false;
    auto& parts = tree_->root.children;
    if (node.child < static_cast<int>(parts.size())) parts.erase(parts.begin() + node.child);
    complexNodes_.erase(complexNodes_.begin() + index);
    for (ComplexNode& n : complexNodes_)
        if (n.child > node.child) --n.child;
    attrNode_ = 0;
    return true;
}

void ManualUpdateManager::SelectComplexNode(int node) {
    attrNode_ = node > 0 && node < static_cast<int>(complexNodes_.size()) ? node : 0;
}

std::vector<NoticeAgency> ManualUpdateManager::NoticeAgenciesOf(const std::string& database) const {
    ComPtr<IManualUpdate> mu;
    ComPtr<IGeoDatabase> db;
    std::vector<CatalogueCell> cells;
    if (!host_ || FAILED(host_->GetManualUpdate(database, &mu)) || !mu || FAILED(mu->GetDatabase(db.Put())) || !db ||
        !ReadCatalogueCells(db.Get(), &cells, nullptr))
        return {};
    return NoticeAgencies(cells);
}

bool ManualUpdateManager::StartNoticeObject(const std::string& entry, const std::string& part, VertexKind kind,
                                            const NoticeChoice& choice) {
    if (!Ready()) return false;
    if (const std::string missing = MissingNoticeValues(choice.notice, choice.agencyText, choice.chart); !missing.empty()) {
        host_->ShowMessage(missing);
        return false;
    }
    if (choice.database.empty()) return false;
    SetDatabase(choice.database);
    RefreshHistory();
    GUID cell;
    if (!FindNoticeChart(NoticeAgenciesOf(choice.database), choice.agency, choice.chart, &cell)) {
        host_->ShowMessage("Couldn't find the Chart");
        return false;
    }
    if (!host_->Ask("Do you want to add an object to the Chart '" + choice.chart + "'?")) return false;
    std::string shownDatabase, shownCell;
    int32_t shownAgency = -1;
    const bool shown = host_->CurrentChart(&shownDatabase, &shownAgency, &shownCell) &&
                       shownDatabase == choice.database && shownAgency == choice.agency && shownCell == choice.chart;
    if (!shown && !host_->ShowChart(choice.database, cell)) {
        host_->ShowMessage("Couldn't find the Chart");
        return false;
    }
    return StartNewObject(entry, part, kind, false, DatasetKeyOfCell(cell), choice.notice);
}

bool ManualUpdateManager::LegendChart(std::string* database, int32_t* agency, std::string* cell) const {
    return host_ && host_->CurrentChart(database, agency, cell);
}

bool ManualUpdateManager::ShowNoticeChart(const std::string& database, int32_t agency, const std::string& chart) {
    GUID cell;
    if (!Ready()) return false;
    if (!FindNoticeChart(NoticeAgenciesOf(database), agency, chart, &cell) || !host_->ShowChart(database, cell)) {
        host_->ShowMessage("Couldn't find the Chart");
        return false;
    }
    return true;
}

std::vector<AttributeRow> ManualUpdateManager::AttributeRows() const {
    std::vector<AttributeRow> rows;
    if (!tree_) return rows;
    const FeatureEntry* feature = AttrFeature();
    for (const std::string& acronym : catalogue_.AttributeAcronyms(entryName_, AttrPart())) {
        AttributeRow row;
        if (!dictionary_->FindAttribute(acronym, &row.code)) continue;
        row.acronym = acronym;
        const S57AttributeEntry* a = S57Catalogue::Instance().AttributeByCode(row.code);
        row.name = a ? a->name : acronym;
        dictionary_->AttributeType(row.code, &row.type);
        row.periodic = row.type == VT_DATE && IsPeriodicDateAttribute(acronym);
        if (const AttributeEntry* held = feature->attributes.Find(row.code)) {
            AttributeDate date;
            if (held->value.Type() == VT_DATE && ReadFlaggedDate(held->value.RealValue(), &date))
                row.value = S57DateText(date);
            else
                row.value = ValueText(held->value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool ManualUpdateManager::SetAttributeText(int32_t code, const std::string& text, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!tree_) return fail("no object is edited");
    uint16_t vt;
    if (!dictionary_->AttributeType(code, &vt)) return fail("the attribute is not in the dictionary");
    FeatureEntry* feature = AttrFeature();
    std::string t = containers::TrimSpaces(text);
    if (t.empty()) {
        feature->attributes.Remove(code);
        return true;
    }
    Variant value;
    if (vt & VT_ARRAY) {
        std::vector<uint8_t> bytes;
        for (const std::string& piece : containers::SplitTokens(t, ",")) {
            std::string p = containers::TrimSpaces(piece);
            char* end = nullptr;
            long v = std::strtol(p.c_str(), &end, 10);
            if (p.empty() || *end != 0 || v < 1 || v > 255) return fail("\"" + p + "\" is not a value of the list");
            bytes.push_back(static_cast<uint8_t>(v));
        }
        value = Variant::Array(vt & 0x0FFF, std::move(bytes));
    } else if (vt == VT_DATE) {
        std::string acronym;
        dictionary_->AttributeAcronym(code, &acronym);
        const bool periodic = IsPeriodicDateAttribute(acronym);
        AttributeDate date;
        if (!ParseS57Date(t, periodic, &date))
            return fail("\"" + t + "\" is not a date (" + (periodic ? "CCYYMMDD, --MMDD, --MM or ---DD" : "CCYYMMDD") + ")");
        value = Variant::Date(FlaggedDate(date));
    } else if (vt == VT_R4 || vt == VT_R8) {
        char* end = nullptr;
        errno = 0;
        double d = std::strtod(t.c_str(), &end);
        if (*end != 0 || errno == ERANGE || !std::isfinite(d)) return fail("\"" + t + "\" is not a number");
        value = Variant::R8(d);
    } else if (vt == VT_I2 || vt == VT_I4 || vt == VT_I1 || vt == VT_UI4 || vt == VT_UI1 || vt == VT_UI2) {
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(t.c_str(), &end, 10);
        if (*end != 0 || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return fail("\"" + t + "\" is not a whole number");
        value = Variant::Integer(vt, v);
    } else {
        value = Variant::Text(t);
    }
    feature->attributes.Replace(code, value);
    return true;
}

std::vector<ValueItem> ManualUpdateManager::ValueChoices(int32_t code) const {
    std::vector<ValueItem> items;
    std::string acronym;
    int selected = -1;
    if (tree_ && dictionary_->AttributeAcronym(code, &acronym))
        catalogue_.ValueItems(entryName_, AttrPart(), acronym, -1, *dictionary_, &items, &selected);
    return items;
}

std::string ManualUpdateManager::ShownValueText(const AttributeRow& row) const {
    if (row.value.empty()) return row.value;
    if (row.type & VT_ARRAY) return ListValueText(row.code, row.value);
    if (row.type == VT_UI1 || row.type == VT_UI2) {
        int32_t v = 0;
        const std::string p = containers::TrimSpaces(row.value);
        std::string name;
        if (std::from_chars(p.data(), p.data() + p.size(), v).ec == std::errc() && dictionary_->ValueName(row.code, v, &name))
            return name;
    }
    return row.value;
}

std::string ManualUpdateManager::ListValueText(int32_t code, const std::string& value) const {
    std::string out;
    for (const std::string& piece : containers::SplitTokens(value, ",")) {
        int32_t v = 0;
        const std::string p = containers::TrimSpaces(piece);
        if (std::from_chars(p.data(), p.data() + p.size(), v).ec != std::errc()) continue;
        std::string name;
        if (!dictionary_->ValueName(code, v, &name)) continue;
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

bool ManualUpdateManager::SaveEdit(std::vector<GeoPoint>* vertices, VertexKind kind, GUID* outKey) {
    return ApplyUpdate(editMode_, vertices, kind, outKey);
}

void ManualUpdateManager::DiscardEdit() {
    newObjectDataset_ = GUID{};
    complexNodes_.clear();
    attrNode_ = 0;
    tree_.reset();
}

bool ManualUpdateManager::BuildGeometry(std::vector<GeoPoint>* vertices, VertexKind kind, MetricsEntry* out) {
    if (!vertices) return false;
    if (vertices->empty()) {
        host_->ShowMessage("Sorry, but it's impossible to save object without coordinates");
        return false;
    }
    const MetricsEntry& old = tree_->root.geometry;
    switch (kind) {
        case VertexKind::Point:
            *out = MetricsEntry(kMetricsPoint);
            out->Node()->position = vertices->front();
            return true;
        case VertexKind::Line: {
            if (vertices->size() < 2) {
                host_->ShowMessage("Sorry, but it's impossible to save line object with less than two coordinates");
                return false;
            }
            // The vertices are the first part; further parts stay as they were.
            *out = old.Type() == kMetricsLine ? old : MetricsEntry(kMetricsLine);
            EdgeEntry edge(kLineEdgeFlags, *vertices, nullptr, nullptr, 512);
            if (out->Edges().empty()) out->Edges().push_back(std::move(edge));
            else out->Edges().front() = std::move(edge);
            return true;
        }
        case VertexKind::Area: {
            if (vertices->size() < 3) {
                host_->ShowMessage("Sorry, but it's impossible to save area object with less than three coordinates");
                return false;
            }
            if (!(vertices->front() == vertices->back())) vertices->push_back(vertices->front());
            std::vector<GeoPoint> ring = *vertices;
            if (RingOrientation(ring.data(), static_cast<int32_t>(ring.size())) == 0) std::reverse(ring.begin(), ring.end());
            // The vertices are the outer ring of the first face; holes and
            // further faces stay as they were.
            *out = old.Type() == kMetricsArea ? old : MetricsEntry(kMetricsArea);
            if (out->Faces().empty()) out->Faces().emplace_back();
            FaceEntry& face = out->Faces().front();
            RingEntry outer;
            outer.edges.emplace_back(kAreaEdgeFlags, std::move(ring), nullptr, nullptr, 512);
            outer.CalcBounds();
            if (face.rings.empty()) face.rings.push_back(std::move(outer));
            else face.rings.front() = std::move(outer);
            return true;
        }
    }
    return false;
}

bool ManualUpdateManager::ApplyUpdate(int32_t operation, std::vector<GeoPoint>* vertices, VertexKind kind,
                                      GUID* outKey) {
    if (outKey) *outKey = GUID{};
    if (!Ready() || !tree_) return false;
    bool hideOrShow = operation == kMuHide || operation == kMuShow;
    if (!hideOrShow) {
        std::string respondent, information;
        if (!host_->AskRespondent(&respondent, &information)) return false;
        tree_->root.attributes.Replace(kMetaInformation, Variant::Text(information.empty() ? "<none>" : information));
        tree_->root.attributes.Replace(kMetaUser, Variant::Text(respondent));
    }
    // The geometry first: a refused one keeps the edit open.
    Feature object;
    bool withObject = operation == kMuAdd || operation == kMuModifyAttributes || operation == kMuModifyMetrics ||
                      operation == kMuDelete;
    if (withObject) {
        FeatureEntry entry = {tree_->root.id, tree_->root.classCode, tree_->root.attributes, tree_->root.geometry};
        if (operation == kMuAdd || operation == kMuModifyMetrics) {
            MetricsEntry geometry;
            if (!BuildGeometry(vertices, kind, &geometry)) return false;
            entry.geometry = std::move(geometry);
        }
        std::string why;
        if (!FeatureFromEntry(entry, &object, &why)) {
            host_->ShowMessage("Couldn't update the object: " + why);
            return false;
        }
    }
    ComPtr<IManualUpdate> mu;
    if (FAILED(host_->GetManualUpdate(database_, &mu)) || !mu) {
        host_->ShowMessage("Couldn't update the object: the chart database is not available");
        return false;
    }
    GUID dataset;
    if (operation == kMuAdd) {
        dataset = localObject_ ? GUID{} : newObjectDataset_;
    } else {
        dataset = DatasetKeyOfCell(CellIdOfKey(tree_->root.id));
        newObjectDataset_ = dataset;
    }
    const GUID* datasetArg = dataset.IsNull() ? nullptr : &dataset;
    GUID updateKey;
    auto failed = [&](const std::string& message) {
        // Nothing of a failed update is written: the staged parts go too.
        // The edit stays open so the mariner's work is not lost with it.
        std::string why;
        mu->GetLastError(&why);
        mu->Discard();
        host_->ShowMessage(why.empty() ? message : message + ": " + why);
        return false;
    };
    if (FAILED(mu->Update(datasetArg, tree_->root.id, operation, withObject ? &object : nullptr, &updateKey)))
        return failed("Couldn't update the object");
    for (const auto& part : tree_->root.children) {
        int32_t partOperation = part->id.IsNull() ? kMuAdd : operation;
        if (hideOrShow && part->id.IsNull()) continue;
        Feature partObject;
        std::string why;
        // A part added here stands where its object stands.
        MetricsEntry partGeometry = part->geometry;
        if (partGeometry.Type() == kMetricsNone && withObject && object.kind == GeometryKind::Point)
            partGeometry = MetricsFromFeature(object);
        FeatureEntry entry = {part->id, part->classCode, part->attributes, partGeometry};
        if (partOperation != kMuHide && partOperation != kMuShow && !FeatureFromEntry(entry, &partObject, &why))
            return failed("Couldn't update the object");
        GUID partKey;
        if (FAILED(mu->Update(datasetArg, part->id, partOperation, hideOrShow ? nullptr : &partObject, &partKey)))
            return failed("Couldn't update the object");
        if (FAILED(mu->AddRelation(datasetArg, updateKey, partKey)))
            return failed("Couldn't add relation to the updated object");
    }
    if (FAILED(mu->Commit(datasetArg))) return failed("Couldn't write the update");
    DiscardEdit();
    if (outKey) *outKey = updateKey;
    host_->RedrawCharts();
    RefreshHistory();
    SelectHistory(FindHistoryItem(updateKey));
    return true;
}

}  // namespace manualupdate
