// The AIO notice inspector's model: list, details, attachments, status
// report and notice search.

#include "aio/aio_notice_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/geodesy/geodesy.h"

namespace razava {

using namespace sdk;
using aio_info::Attribute;
using aio_info::AttributeBlob;
using aio_info::Feature;

namespace {

constexpr int32_t kObjnam = 116, kInform = 102, kSorind = 148, kEncaff = 22284, kTxtdsc = 158, kPicrep = 120;
constexpr int32_t kTypePseudo = 191;
const int32_t kAttributeOrder[] = {kObjnam, kTypePseudo, kInform, kSorind, kEncaff, kTxtdsc, kPicrep};

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::u16string Decimal(int64_t v) { return Wide(std::to_string(v)); }

std::u16string AnyText(const SDKAny& a) {
    const SDKString* s = AnyStringPointer(a);
    return s && s->text ? std::u16string(s->text, static_cast<size_t>(s->length)) : std::u16string();
}

// Property 1 of a class or listed value when it is a string.
bool EntryText(const SDKRefPtr<gdb::IClassCatalogEntry>& entry, std::u16string* out) {
    if (entry.IsNull()) return false;
    SDKAnyHandler v;
    if (entry->GetProperty(1, v.GetAny()) != 0 || v.GetAny()->tag != anytag::kString || !AnyStringPointer(*v.GetAny()))
        return false;
    *out = AnyText(*v.GetAny());
    return true;
}

// The general number format with six significant digits.
std::u16string General(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", v);
    return Wide(buffer);
}

// Splits a list of names at blanks, commas and semicolons; empty names dropped.
std::vector<std::u16string> SplitNames(std::u16string text) {
    std::vector<std::u16string> names;
    while (!text.empty()) {
        const size_t cut = text.find_first_of(u" ,;");
        const std::u16string name = text.substr(0, cut);
        text = cut == std::u16string::npos ? std::u16string() : text.substr(cut + 1);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}

}  // namespace

AioInspectorPanel::AioInspectorPanel(AioInspectorChart* chart, AioPictureViewPort* pictureView)
    : chart_(chart), pictureView_(pictureView) {
    ResetFeatureGrid();
}

AioInspectorPanel::~AioInspectorPanel() = default;

// ---- list and selection ----------------------------------------------------------------------

bool AioInspectorPanel::ShowFeatureList(const std::vector<SDKRefPtr<gdb::IFeature>>& features, gdb::ObjectID selectId) {
    Reset();
    for (const auto& f : features) AddFeature(f);
    std::sort(features_.begin(), features_.end(), aio_info::FeatureLess);
    int32_t select = 0;
    if (!features_.empty()) {
        grid_.cells.resize(features_.size() + 1);
        grid_.rowObject.assign(features_.size() + 1, 0);
        for (size_t i = 0; i < features_.size(); ++i) {
            const int32_t r = static_cast<int32_t>(i + 1);
            const Feature& f = features_[i];
            if (f.objectId == selectId) select = r;
            auto& row = grid_.cells[size_t(r)];
            row.fill(u"");
            for (const Attribute& a : f.attributes) {
                switch (a.code) {
                    case kObjnam: row[0] = a.valueText; break;
                    case kInform: row[1] = a.valueText; break;
                    case kTxtdsc: row[2] = u"X"; break;
                    case kPicrep: row[3] = u"X"; break;
                    case kSorind: row[4] = a.valueText; break;
                    default: break;
                }
            }
            grid_.rowObject[size_t(r)] = static_cast<int32_t>(i);
        }
    }
    grid_.selectedRow = select ? select : 1;
    if (grid_.selectedRow < grid_.visibleRows)
        grid_.topRow = 1;
    else
        grid_.topRow = grid_.selectedRow - grid_.visibleRows + 1;
    return true;
}

bool AioInspectorPanel::SelectRow(int32_t row) {
    if (row <= 0 || row >= static_cast<int32_t>(grid_.cells.size())) return false;
    const uint32_t i = static_cast<uint32_t>(grid_.rowObject[size_t(row)]);
    if (i >= features_.size()) return false;
    const Feature& f = features_[i];
    grid_.selectedRow = row;
    if (f.code == currentFeature_.code && f.objectId == currentFeature_.objectId) return true;
    currentFeature_ = f;
    ShowFeatureDetails(currentFeature_);
    int32_t t = lastTabIndex_;
    if (t >= static_cast<int32_t>(tabs_.size())) {
        t = static_cast<int32_t>(tabs_.size()) - 1;
        lastTabIndex_ = t;
    }
    if (t >= 0) SelectTab(t);
    if (chart_ && chart_->HasMainView()) chart_->SelectAioFeature(currentFeature_.objectId);
    return true;
}

void AioInspectorPanel::SelectTab(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(tabs_.size())) return;
    selectedTab_ = index;
    lastTabIndex_ = index;
    ShowCurrentTab();
}

void AioInspectorPanel::ShowCurrentTab() {
    if (selectedTab_ < 0 || selectedTab_ >= static_cast<int32_t>(tabs_.size())) return;
    const int32_t n = tabs_[size_t(selectedTab_)].object;
    if (n < 0) return;
    if (n >= 1000) {
        if (size_t(n - 1000) < pictureEntries_.size()) {
            currentPictureEntry_ = size_t(n - 1000);
            ShowCurrentPicture();
        }
    } else if (size_t(n) < textEntries_.size()) {
        currentTextEntry_ = size_t(n);
        ShowCurrentText();
    }
}

// ---- reading features --------------------------------------------------------------------------

void AioInspectorPanel::Reset() {
    if (chart_ && chart_->HasMainView()) chart_->ClearAioFeatureSelection();
    currentFeature_ = Feature{};
    features_.clear();
    blobs_.clear();
    blobIndex_.clear();
    ResetFeatureGrid();
}

void AioInspectorPanel::ResetFeatureGrid() {
    grid_.cells.assign(2, {});
    grid_.cells[0] = {u"Name", u"Description", u"Text", u"Image", u"Source"};
    grid_.rowObject.assign(2, 0);
    grid_.selectedRow = 1;
    grid_.topRow = 1;
}

void AioInspectorPanel::ClearAttachments() {
    textLines_.clear();
    tabs_.clear();
    selectedTab_ = -1;
}

void AioInspectorPanel::ClearInspector() {
    attributeRows_.clear();
    ResetFeatureGrid();
    ClearAttachments();
}

void AioInspectorPanel::AddFeature(const SDKRefPtr<gdb::IFeature>& feature) {
    if (feature.IsNull()) return;
    gdb::ObjectID id;
    int32_t code = 0;
    if (feature->GetObjectID(&id) != 0 || feature->GetClassCode(&code) != 0) return;
    SDKRefPtr<gdb::IFeatureDataset> dataset;
    if (feature->GetDataset(dataset.GetAddressOf()) != 0 || dataset.IsNull()) return;
    auto plain = QueryAs<gdb::IDataset>(dataset, gdb::IDataset::kName);
    SDKRefPtr<gdb::IWorkspace> workspace;
    if (plain.IsNull() || plain->GetWorkspace(workspace.GetAddressOf()) != 0 || workspace.IsNull()) return;
    SDKAnyHandler selector;
    if (plain->GetProperty(gdb::kDatasetPropertyCatalogue, selector.GetAny()) != 0) return;
    int64_t number = 0;
    if (!selector.GetInteger(&number)) return;
    SDKRefPtr<gdb::IClassCatalog> catalogue;
    if (workspace->GetClassCatalog(static_cast<uint32_t>(number), catalogue.GetAddressOf()) != 0 || catalogue.IsNull())
        return;
    std::u16string className;
    SDKRefPtr<gdb::IClassCatalogEntry> objectClass;
    if (catalogue->GetClass(0, code, objectClass.GetAddressOf()) == 0) EntryText(objectClass, &className);
    const std::u16string classText = className.empty() ? Decimal(code) : className;
    Feature f;
    f.code = code;
    f.name = classText;
    f.objectId = id;
    SDKRefPtr<gdb::IAttributeCollection> attrs;
    if (feature->GetAttributes(attrs.GetAddressOf()) == 0 && !attrs.IsNull()) {
        for (int32_t c : kAttributeOrder) {
            if (c == kTypePseudo) {
                Attribute a;
                a.code = kTypePseudo;
                a.name = u"Type";
                a.valueText = classText;
                f.attributes.push_back(a);
                continue;
            }
            SDKRefPtr<gdb::IAttribute> attribute;
            if (attrs->GetAttributeByCode(c, attribute.GetAddressOf()) == 0 && !attribute.IsNull())
                AddAttribute(attribute, catalogue, workspace, f);
        }
    }
    features_.push_back(std::move(f));
}

bool AioInspectorPanel::AddAttribute(const SDKRefPtr<gdb::IAttribute>& attribute, const SDKRefPtr<gdb::IClassCatalog>& catalogue,
                                     const SDKRefPtr<gdb::IWorkspace>& workspace, Feature& f) {
    int32_t code = 0;
    if (attribute->GetCode(&code) != 0) return false;
    SDKRefPtr<gdb::IClassCatalogEntry> attributeClass;
    std::u16string name;
    if (catalogue.IsNull() || catalogue->GetClass(1, code, attributeClass.GetAddressOf()) != 0 ||
        !EntryText(attributeClass, &name))
        name = Decimal(code);
    Attribute a;
    a.code = code;
    a.name = name;
    if (!FormatAttributeValue(attribute, attributeClass, a)) return false;
    if (code == kPicrep || code == kTxtdsc) LoadAttributeFiles(workspace, a);
    f.attributes.push_back(a);
    if (code == kPicrep) f.pictureBlobs = a.blobIndices;
    if (code == kTxtdsc) f.textBlobs = a.blobIndices;
    if (code == kObjnam) f.nameIndex = static_cast<int32_t>(f.attributes.size() - 1);
    return true;
}

bool AioInspectorPanel::FormatAttributeValue(const SDKRefPtr<gdb::IAttribute>& attribute,
                                             const SDKRefPtr<gdb::IClassCatalogEntry>& attributeClass, Attribute& a) {
    SDKAnyHandler value;
    if (attribute->GetValue(value.GetAny()) != 0) return false;
    SDKAny& v = *value.GetAny();
    auto asAttributeClass = QueryAs<gdb::IAttributeClass>(attributeClass, gdb::IAttributeClass::kName);
    std::u16string text;
    switch (v.tag) {
        case 1: text = u"Undefined"; break;
        case 2:
        case 3:
        case 4:
        case 5: {
            int64_t n = 0;
            AnyToInteger(v, &n);
            const uint64_t u = v.tag == 2 ? uint8_t(n) : v.tag == 3 ? uint16_t(n) : v.tag == 4 ? uint32_t(n) : uint64_t(n);
            SDKAnyClear(&v);
            v.tag = 5;
            std::memcpy(v.value, &u, sizeof(u));
            int32_t kind = 0;
            std::u16string listed;
            SDKRefPtr<gdb::IClassCatalogEntry> entry;
            if (!asAttributeClass.IsNull() && asAttributeClass->GetValueKind(&kind) == 0 && kind == 2 &&
                asAttributeClass->GetListedValue(static_cast<uint32_t>(u), static_cast<uint32_t>(u >> 32), entry.GetAddressOf()) == 0 &&
                EntryText(entry, &listed))
                text = listed;
            else
                text = Wide(std::to_string(u));
            break;
        }
        case 6:
        case 7:
        case 8:
        case 9: {
            int64_t n = 0;
            std::memcpy(&n, v.value, 8);
            if (v.tag == 6) n = int8_t(v.value[0]);
            if (v.tag == 7) { int16_t s; std::memcpy(&s, v.value, 2); n = s; }
            if (v.tag == 8) { int32_t s; std::memcpy(&s, v.value, 4); n = s; }
            SDKAnyClear(&v);
            v.tag = 9;
            std::memcpy(v.value, &n, sizeof(n));
            text = Decimal(n);
            break;
        }
        case 10: {
            float f;
            std::memcpy(&f, v.value, 4);
            text = General(f);
            break;
        }
        case 11: {
            double d;
            std::memcpy(&d, v.value, 8);
            text = General(d);
            break;
        }
        case 13: {
            uint64_t mask = 0x3F;
            attribute->GetTimeMask(&mask);
            SDKAny copy;
            SDKAnyInit(&copy);
            SDKAnyDuplicate(&v, &copy);
            text = FormatSDKTime(copy, mask);
            break;
        }
        case 14: text = AnyText(v); break;
        case kAnyList: {
            const SDKArray* array = nullptr;
            std::memcpy(&array, v.value, sizeof(array));
            SDKArrayHandler items(array);
            const SDKArray* copy = items.Get();
            std::vector<uint32_t> numbers;
            if (copy->elements && (copy->type == 2 || copy->type == 3)) {
                for (uint64_t i = 0; i < copy->count; ++i)
                    numbers.push_back(copy->type == 2 ? static_cast<const uint8_t*>(copy->elements)[i]
                                                      : static_cast<const uint16_t*>(copy->elements)[i]);
            }
            if (!asAttributeClass.IsNull()) {
                for (uint32_t n : numbers) {
                    if (!text.empty()) text += u", ";
                    SDKRefPtr<gdb::IClassCatalogEntry> entry;
                    std::u16string listed;
                    if (asAttributeClass->GetListedValue(n, 0, entry.GetAddressOf()) == 0 && EntryText(entry, &listed))
                        text += listed;
                    else
                        text += Decimal(n);
                }
            }
            // The array belongs to the SDK attribute: the record keeps no pointer to it.
            std::memset(v.value, 0, sizeof(v.value));
            break;
        }
        default: text = u"Unknown"; break;
    }
    a.valueText = text;
    SDKAnyClear(&a.value);
    SDKAnyDuplicate(&v, &a.value);
    return true;
}

void AioInspectorPanel::LoadAttributeFiles(const SDKRefPtr<gdb::IWorkspace>& workspace, Attribute& a) {
    for (const std::u16string& name : SplitNames(a.valueText)) {
        auto known = blobIndex_.find(name);
        if (known != blobIndex_.end()) {
            a.blobIndices.push_back(known->second);
            continue;
        }
        if (workspace.IsNull()) continue;
        std::vector<uint8_t> bytes;
        SDKStringHandler file(name);
        if (workspace->ReadStoredFile(file, &bytes) != 0) continue;  // not held: no tab
        AttributeBlob blob;
        blob.fileName = name;
        blob.kind = bytes.empty() ? 0 : (a.code == kPicrep ? 1 : 2);
        blob.data = std::move(bytes);
        const uint32_t index = static_cast<uint32_t>(blobs_.size());
        a.blobIndices.push_back(index);
        blobIndex_[name] = index;
        blobs_.push_back(std::move(blob));
    }
}

// ---- details ---------------------------------------------------------------------------------------

void AioInspectorPanel::ShowFeatureDetails(const Feature& f) {
    textLines_.clear();
    ShowAttributes(f.attributes);
    // A notice without attributes shows an empty attribute list, not the previous one's.
    if (f.attributes.empty()) attributeRows_.clear();
    ShowTexts(f);
    ShowPictures(f);
    BuildDetailTabs();
}

void AioInspectorPanel::ShowAttributes(const std::vector<Attribute>& attributes) {
    if (attributes.empty()) return;
    attributeRows_.clear();
    for (const Attribute& a : attributes) {
        std::u16string value = a.valueText.substr(0, a.valueText.find(u'\0'));
        if (value.find(u' ') == std::u16string::npos) {
            std::u16string spaced;
            for (char16_t c : value) {
                spaced.push_back(c);
                if (c == u',') spaced.push_back(u' ');
            }
            value = spaced;
        }
        attributeRows_.push_back({a.name, value});
    }
}

void AioInspectorPanel::ShowTexts(const Feature& f) {
    const std::vector<uint32_t> list = f.attributes.empty() ? std::vector<uint32_t>() : f.textBlobs;
    textEntries_.clear();
    currentTextEntry_ = 0;
    if (list.empty()) return;
    for (uint32_t i : list)
        if (i < blobs_.size()) textEntries_.push_back(TXTEntry{blobs_[i].data});
    currentTextEntry_ = 0;
    ShowCurrentText();
}

void AioInspectorPanel::ShowPictures(const Feature& f) {
    const std::vector<uint32_t> list = f.attributes.empty() ? std::vector<uint32_t>() : f.pictureBlobs;
    ClearPicture();
    pictureEntries_.clear();
    currentPictureEntry_ = 0;
    for (uint32_t i : list)
        if (i < blobs_.size() && blobs_[i].kind == 1) pictureEntries_.push_back(TifEntry{blobs_[i].data, {}, {}});
    ShowCurrentPicture();
}

void AioInspectorPanel::BuildDetailTabs() {
    tabs_.clear();
    tabs_.push_back(Tab{u"Attributes", -1});
    for (size_t i = 0; i < textEntries_.size(); ++i)
        tabs_.push_back(Tab{textEntries_.size() == 1 ? u"Text" : Wide("Text " + std::to_string(i)), static_cast<int32_t>(i)});
    for (size_t i = 0; i < pictureEntries_.size(); ++i)
        tabs_.push_back(Tab{pictureEntries_.size() == 1 ? u"Image" : Wide("Image " + std::to_string(i + 1)),
                            static_cast<int32_t>(1000 + i)});
    selectedTab_ = std::min<int32_t>(std::max<int32_t>(selectedTab_, 0), static_cast<int32_t>(tabs_.size()) - 1);
}

void AioInspectorPanel::ShowCurrentText() {
    textLines_.clear();
    if (currentTextEntry_ >= textEntries_.size()) return;
    const std::vector<uint8_t>& data = textEntries_[currentTextEntry_].data;
    size_t end = std::find(data.begin(), data.end(), uint8_t(0)) - data.begin();
    const bool cut = end > kMaxTextBytes;
    end = std::min(end, kMaxTextBytes);
    std::string line;
    for (size_t i = 0; i < end; ++i) {
        if (data[i] == '\n') {
            textLines_.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(data[i]));
        }
    }
    if (!line.empty()) textLines_.push_back(line);
    if (cut) textLines_.push_back("[The text is longer than 1 MB and is cut here.]");
}

void AioInspectorPanel::ClearPicture() {
    if (pictureView_) pictureView_->LoadFile(u"");
}

int32_t AioInspectorPanel::Scheme() const {
    int32_t scheme = 0;
    return chart_ && chart_->ColourScheme(&scheme) ? scheme : -1;
}

void AioInspectorPanel::RefreshPicture() {
    if (Scheme() != shownScheme_) ShowCurrentPicture();
}

void AioInspectorPanel::ShowCurrentPicture() {
    shownScheme_ = Scheme();
    ClearPicture();
    if (!pictureView_ || currentPictureEntry_ >= pictureEntries_.size()) return;
    TifEntry& e = pictureEntries_[currentPictureEntry_];
    if (e.tempFilePath.empty()) {
        SDKRefPtr<base::ISDKResource> resource;
        if (SDKFailed(SDKGetResource(u"file-system-temporary", u"entity", u"aio_tif", 0, 0, resource.GetAddressOf())) ||
            resource.IsNull())
            return;
        SDKRefPtr<base::ISDKStream> stream;
        if (SDKFailed(resource->GetStream(2, 0, stream.GetAddressOf())) || stream.IsNull()) return;
        if (SDKFailed(stream->Write(e.data.data(), e.data.size()))) return;
        SDKRefPtr<base::ISDKResourceInfo> info;
        if (SDKFailed(resource->GetInfo(info.GetAddressOf())) || info.IsNull()) return;
        SDKString path;
        SDKStringInit(&path);
        const bool ok = !SDKFailed(info->GetPath(&path)) && path.length > 0 && path.text;
        const std::u16string text = ok ? std::u16string(path.text, size_t(path.length)) : std::u16string();
        SDKStringDelete(&path);
        if (!ok) return;
        e.resource = resource;
        e.tempFilePath = text;
    }
    if (!pictureView_->LoadFile(e.tempFilePath)) return;
    int32_t scheme = 0;
    if (chart_ && chart_->ColourScheme(&scheme)) {
        const int32_t shading[] = {0, 75, 90, 75, 90};
        if (scheme >= 0 && scheme <= 4) pictureView_->SetShading(0, shading[scheme]);
    }
}

void AioInspectorPanel::ZoomInPicture() {
    int32_t z = 0;
    if (pictureView_ && pictureView_->Zoom(&z)) pictureView_->SetZoom(z + 10);
}

void AioInspectorPanel::ZoomOutPicture() {
    int32_t z = 0;
    if (pictureView_ && pictureView_->Zoom(&z)) pictureView_->SetZoom(z - 10);
}

int32_t AioInspectorPanel::GetPictureZoom() {
    int32_t z = 0;
    return pictureView_ && pictureView_->Zoom(&z) ? z : 0;
}

// ---- status report ----------------------------------------------------------------------------------

void AioInspectorPanel::Line(const std::string& text) {
    statusLines_.push_back(text);
    if (onStatusLine) onStatusLine(text);
}

namespace {

template <class T>
SDKResult ReadProperty(const SDKRefPtr<gdb::IFeatureDataset>& d, int32_t n, T* out) {
    if (d.IsNull()) return SDK_E_BAD_ARGUMENT;
    auto plain = QueryAs<gdb::IDataset>(d, gdb::IDataset::kName);
    if (plain.IsNull()) return SDK_E_GENERAL;
    SDKAnyHandler v;
    const SDKResult r = plain->GetProperty(n, v.GetAny());
    if (r != 0) return r;
    int64_t value = 0;
    if (v.GetAny()->tag == 0 || !AnyToInteger(*v.GetAny(), &value)) return SDK_E_NOT_CREATED;
    *out = static_cast<T>(value);
    return 0;
}

}  // namespace

SDKResult GetDatasetPropertyInt(const SDKRefPtr<gdb::IFeatureDataset>& d, int32_t n, int32_t* out) { return ReadProperty(d, n, out); }
SDKResult GetDatasetPropertyU16(const SDKRefPtr<gdb::IFeatureDataset>& d, int32_t n, uint16_t* out) { return ReadProperty(d, n, out); }
SDKResult GetDatasetPropertyTime(const SDKRefPtr<gdb::IFeatureDataset>& d, int32_t n, SDKAny* out) {
    if (d.IsNull()) return SDK_E_BAD_ARGUMENT;
    auto plain = QueryAs<gdb::IDataset>(d, gdb::IDataset::kName);
    if (plain.IsNull()) return SDK_E_GENERAL;
    SDKAnyHandler v;
    const SDKResult r = plain->GetProperty(n, v.GetAny());
    if (r != 0) return r;
    if (v.GetAny()->tag != kAnyTime) return SDK_E_NOT_CREATED;
    *out = *v.GetAny();
    return 0;
}

bool AioInspectorPanel::DatasetEnumerator(SDKRefPtr<gdb::IEnumDataset>* out, bool report) {
    auto write = [&](const std::string& t) {
        if (report) Line(t);
    };
    auto manager = RazavaAIOManager::Instance();
    if (manager.IsNull()) {
        write("AIO is disabled");
        return false;
    }
    SDKRefPtr<RazavaAIOWorkspaceProvider> provider;
    const SDKResult pr = manager->GetWorkspaceProvider(provider);
    if (SDKFailed(pr) || provider.IsNull()) {
        char text[96];
        std::snprintf(text, sizeof(text), "Failed to obtain AIO workspace provider from AIO manager (%#08x)", static_cast<uint32_t>(pr));
        write(text);
        return false;
    }
    SDKRefPtr<gdb::IWorkspace> ws;
    const SDKResult wr = provider->GetWorkspace(ws);
    if (wr != 0 || ws.IsNull()) {
        // A damaged database says so; a missing one leaves the report empty.
        if (SDKFailed(wr) && !gdb::LastOpenError().empty()) write("AIO chart database cannot be read: " + gdb::LastOpenError());
        return false;
    }
    SDKRefPtr<gdb::IWorkspaceFactory> factory;
    if (SDKFailed(ws->GetFactory(factory.GetAddressOf())) || factory.IsNull()) {
        write("Failed to obtain factory from workspace");
        return false;
    }
    auto util = QueryAs<gdb::IWorkspaceFactoryUtil>(factory, gdb::IWorkspaceFactoryUtil::kName);
    if (util.IsNull()) {
        write("Failed to obtain Util interface from workspace factory");
        return false;
    }
    SDKRefPtr<gdb::IQueryParameters> params;
    if (SDKFailed(util->CreateQueryParameters(params.GetAddressOf())) || params.IsNull()) {
        write("Failed to create new query parameters");
        return false;
    }
    SDKAny eighty;
    SDKAnyInit(&eighty);
    eighty.tag = anytag::kUInt32b;
    const int64_t v = 80;
    std::memcpy(eighty.value, &v, sizeof(v));
    if (SDKFailed(params->SetValue(0, &eighty))) {
        write("Failed to set new parameter to dataset parameters filter");
        return false;
    }
    const SDKResult r = ws->GetDatasets(nullptr, params.Get(), out->GetAddressOf());
    if (SDKFailed(r) && r != SDK_E_NOTHING_FOUND) {
        write("Failed to obtain AIO datasets enumerator");
        if (!report) return false;
    }
    return true;
}

void AioInspectorPanel::ShowDatasetStatus() {
    statusLines_.clear();
    SDKRefPtr<gdb::IEnumDataset> datasets;
    if (!DatasetEnumerator(&datasets, true)) return;
    if (datasets.IsNull()) {
        Line("AIO chart database is empty");
        return;
    }
    datasets->Reset();
    Line("The AIO chart database contains the following cells:");
    Line("");
    for (;;) {
        SDKRefPtr<gdb::IDataset> dataset;
        const SDKResult r = datasets->Next(dataset.GetAddressOf());
        if (SDKFailed(r)) {
            Line("Failed to obtain next AIO dataset from enumerator");
            return;
        }
        if (dataset.IsNull()) return;
        auto featureDataset = QueryAs<gdb::IFeatureDataset>(dataset, gdb::IFeatureDataset::kName);
        if (featureDataset.IsNull()) {
            Line("AIO dataset is not a feature dataset");
            return;
        }
        AppendDatasetLine(featureDataset);
    }
}

void AioInspectorPanel::AppendDatasetLine(const SDKRefPtr<gdb::IFeatureDataset>& dataset) {
    if (dataset.IsNull()) {
        Line("Empty dataset pointer");
        return;
    }
    auto plain = QueryAs<gdb::IDataset>(dataset, gdb::IDataset::kName);
    SDKString nameText;
    SDKStringInit(&nameText);
    const SDKResult nr = plain.IsNull() ? SDK_E_GENERAL : plain->GetName(&nameText);
    const std::string name = SDKStringToText(&nameText);
    SDKStringDelete(&nameText);
    if (nr != 0) return Line("Failed to get dataset name.");
    SDKRefPtr<gdb::IWorkspace> ws;
    if (plain->GetWorkspace(ws.GetAddressOf()) != 0) return Line("Failed to get the workspace.");
    int32_t prsp = 0;
    if (GetDatasetPropertyInt(dataset, gdb::kDatasetPropertyCatalogue, &prsp) != 0) return Line("Failed to get dataset prsp.");
    SDKRefPtr<gdb::IClassCatalog> catalogue;
    if (ws->GetClassCatalog(static_cast<uint32_t>(prsp), catalogue.GetAddressOf()) != 0)
        return Line("Failed to get a feature catalog.");
    SDKRefPtr<gdb::IWorkspaceFactory> factory;
    if (ws->GetFactory(factory.GetAddressOf()) != 0) return Line("Failed to get the workspace factory.");
    auto util = QueryAs<gdb::IWorkspaceFactoryUtil>(factory, gdb::IWorkspaceFactoryUtil::kName);
    if (util.IsNull()) return Line("Failed to get the workspace factory utils.");
    SDKRefPtr<gdb::ICatalog> producers;
    if (util->OpenProducerCodesCatalog(0, producers.GetAddressOf()) != 0)
        return Line("Failed to open data producer codes catalog.");
    auto number = [&](const char* label, int32_t n) {
        uint16_t v = 0;
        char text[64];
        if (GetDatasetPropertyU16(dataset, n, &v) == 0)
            std::snprintf(text, sizeof(text), "%s: %d", label, int(v));
        else
            std::snprintf(text, sizeof(text), "%s: ?", label);
        return std::string(text);
    };
    auto date = [&](const char* label, int32_t n) {
        SDKAny t;
        SDKAnyInit(&t);
        SDKTimeStruct parts;
        char text[64];
        if (GetDatasetPropertyTime(dataset, n, &t) == 0 && SDKTimeToSDKTimeStruct(t.value, &parts) == 0)
            std::snprintf(text, sizeof(text), "%s: %d.%d.%d", label, int(parts.day), int(parts.month), int(parts.year));
        else
            std::snprintf(text, sizeof(text), "%s: ?", label);
        return std::string(text);
    };
    Line(name + " (" + number("Edition", 6) + ", " + number("Update", 7) + ", " + date("Issued", 9) + ", " +
         date("Updated", 8) + ")");
}

// ---- notice search -----------------------------------------------------------------------------------

bool AioInspectorPanel::FindNotice(const std::string& text, double* lon, double* lat, const std::vector<std::string>& shipCells,
                                   std::vector<std::string>* affectedCells, bool t, bool p, bool ep) {
    affectedCells->clear();
    if (shipCells.empty()) return false;
    SDKRefPtr<gdb::IEnumDataset> datasets;
    if (!DatasetEnumerator(&datasets, false) || datasets.IsNull()) return false;
    const std::u16string wanted = Wide(text);
    datasets->Reset();
    for (;;) {
        SDKRefPtr<gdb::IDataset> dataset;
        if (SDKFailed(datasets->Next(dataset.GetAddressOf())) || dataset.IsNull()) return false;
        auto featureDataset = QueryAs<gdb::IFeatureDataset>(dataset, gdb::IFeatureDataset::kName);
        if (featureDataset.IsNull()) return false;
        SDKRefPtr<gdb::IEnumFeature> features;
        const SDKResult r = featureDataset->GetFeatures(nullptr, 0, 0, features.GetAddressOf());
        if ((SDKFailed(r) && r != SDK_E_NOTHING_FOUND) || features.IsNull()) continue;
        features->Reset();
        for (;;) {
            SDKRefPtr<gdb::IFeature> feature;
            if (features->Next(feature.GetAddressOf()) != 0 || feature.IsNull()) break;
            int32_t code = 0;
            if (feature->GetClassCode(&code) != 0) continue;
            if (code == 21385 ? !t : code == 21386 ? !(p || ep) : true) continue;
            SDKRefPtr<gdb::IAttributeCollection> attrs;
            SDKRefPtr<gdb::IAttribute> nameAttr;
            SDKAnyHandler nameValue;
            if (feature->GetAttributes(attrs.GetAddressOf()) != 0 || attrs.IsNull() ||
                attrs->GetAttributeByCode(kObjnam, nameAttr.GetAddressOf()) != 0 || nameAttr.IsNull() ||
                nameAttr->GetValue(nameValue.GetAny()) != 0 || nameValue.GetAny()->tag != anytag::kString)
                continue;
            const std::u16string name = AnyText(*nameValue.GetAny());
            if (name.find(wanted) == std::u16string::npos) continue;
            if (!p && name.find(u"(P)") != std::u16string::npos) continue;
            if (!ep && name.find(u"(EP)") != std::u16string::npos) continue;
            SDKRefPtr<gdb::IAttribute> encaff;
            if (attrs->GetAttributeByCode(kEncaff, encaff.GetAddressOf()) != 0 || encaff.IsNull()) continue;
            SDKAnyHandler cells;
            // A notice whose ENCAFF is no text is left out; the search goes on.
            if (encaff->GetValue(cells.GetAny()) != 0 || cells.GetAny()->tag != anytag::kString) continue;
            bool match = false;
            for (const std::u16string& cell : SplitNames(AnyText(*cells.GetAny()))) {
                const std::string narrow = Narrow(cell);
                affectedCells->push_back(narrow);
                if (std::find(shipCells.begin(), shipCells.end(), narrow) != shipCells.end()) match = true;
            }
            if (!match) {
                affectedCells->clear();
                continue;
            }
            SDKRefPtr<geometry::IEnvelope> envelope;
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (feature->GetEnvelope(envelope.GetAddressOf()) != 0 || envelope.IsNull() ||
                envelope->GetBounds(geometry::kFormatNormalised, &x1, &y1, &x2, &y2) != 0)
                return false;
            const double unit = 360.0 / 4294967296.0;
            EnvelopeCentre(x1 * unit, y1 * unit, x2 * unit, y2 * unit, lon, lat);
            gdb::ObjectID id;
            if (feature->GetObjectID(&id) != 0 || id == gdb::kNoObject) return false;
            ShowFeatureList({feature}, id);
            SelectRow(grid_.selectedRow);
            return true;
        }
    }
}

}  // namespace razava
