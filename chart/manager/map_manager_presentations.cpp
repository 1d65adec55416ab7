// Presentations (symbolizations), their palettes and the colour schemes.
#include <exception>
#include <algorithm>
#include <cctype>

#include "chart/manager/colour_tables.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/program_folder.h"

namespace chart::manager {

namespace ck = chartkernel;

namespace {

constexpr ck::HRESULT kNoSymbolizations = static_cast<ck::HRESULT>(0x80040007u);

std::string LowerText(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Sub-key names of the topic's Pres key. The default topic falls back to the
// kernel's own two presentations when the store has no such key, so that a
// fresh installation still draws.
std::vector<std::string> TopicPresentationNames(const ck::GUID& topic, const std::string& store) {
    std::vector<std::string> names;
    RegReadLocalMachineKeyNames("\\SOFTWARE\\Z-Ivi\\Topics\\" + ck::GuidToString(topic) + "\\Pres", &names, store);
    if (names.empty() && topic == kDefaultTopicGuid) names = {"S52", "Z-Ivi"};
    return names;
}

}  // namespace

int32_t MapManager::FindSymbolization(const std::string& name, const ck::GUID& topic) const {
    for (size_t i = 0; i < symbolizations_.size(); ++i)
        if (symbolizations_[i].name == name && symbolizations_[i].topic == topic) return static_cast<int32_t>(i);
    return -1;
}

ck::HRESULT MapManager::LoadSymbolizations() {
    if (!EnsurePresentationLibrary()) return ck::S_FALSE;
    ReleaseSymbolizations();
    try {
        LoadTopicSymbolizations(kDefaultTopicGuid, false);
        for (const TMapGeoDatabase& r : databases_)
            if (r.database && !(r.topic == kDefaultTopicGuid)) LoadTopicSymbolizations(r.topic, false);
    } catch (const std::exception&) {}
    try {
        WritePaletteFiles();
    } catch (const std::exception&) {}
    SetColourScheme(colourScheme_, true);
    return symbolizations_.empty() ? kNoSymbolizations : ck::S_OK;
}

ck::HRESULT MapManager::LoadTopicSymbolizations(const ck::GUID& topic, bool attachToViews) {
    // No exception leaves the manager: a missing library is a result.
    if (!EnsurePresentationLibrary()) return ck::E_NOINTERFACE;
    ck::HRESULT last = ck::S_OK;
    for (const std::string& key : TopicPresentationNames(topic, registryFile_)) {
        const std::string name = LowerText(key) == "z-ivi" ? std::string("Z-Ivi") : key;
        // The presence test uses the stored name, so a topic loaded twice
        // is created once.
        if (FindSymbolization(name, topic) >= 0) continue;
        ck::ComPtr<ck::IUnknown> presentation;
        last = presentationLibrary_->CreatePresentation(topic, name.c_str(), symbolScaleA_, symbolScaleB_,
                                                        presentation.Put());
        if (ck::FAILED(last) || !presentation) continue;
        symbolizations_.push_back({presentation, name, nullptr, topic});
        if (attachToViews)
            for (MapViewLink* view : views_)
                if (view) {
                    try {
                        view->AddTopicPresentation(presentation.Get());
                    } catch (const std::exception&) {}
                }
    }
    if (!(topic == kDefaultTopicGuid)) EnsureS52Symbolization();
    return last;
}

ck::HRESULT MapManager::EnsureS52Symbolization() {
    for (const TMapSymbolization& s : symbolizations_)
        if (s.name == "S52") return ck::S_OK;
    if (!EnsurePresentationLibrary()) return ck::E_NOINTERFACE;
    ck::ComPtr<ck::IUnknown> presentation;
    ck::HRESULT hr = presentationLibrary_->CreatePresentation(kDefaultTopicGuid, "S52", symbolScaleA_, symbolScaleB_,
                                                              presentation.Put());
    if (ck::FAILED(hr))
        hr = presentationLibrary_->CreatePresentation(kDefaultTopicGuid, "Z-Ivi", symbolScaleA_, symbolScaleB_,
                                                      presentation.Put());
    if (ck::FAILED(hr) || !presentation) return ck::FAILED(hr) ? hr : ck::E_FAIL;
    symbolizations_.push_back({presentation, "S52", nullptr, kDefaultTopicGuid});
    return ck::S_OK;
}

ck::HRESULT MapManager::GetTopicPresentation(const std::string& name, ck::IUnknown** out) {
    if (!out || name.empty()) return ck::E_INVALIDARG;
    for (const TMapSymbolization& s : symbolizations_)
        if (s.name == name) {
            *out = s.presentation.Get();
            return ck::S_OK;
        }
    return ck::E_NOINTERFACE;
}

void MapManager::Symbs2View(MapViewLink* view, const TMapViewInitialValues* values) {
    if (!view) return;
    if (values) view->presentationName = values->presentationName;
    if (symbolizations_.empty()) return;
    view->BeginUpdate();
    try {
        bool anyS52 = std::any_of(symbolizations_.begin(), symbolizations_.end(),
                                  [](const TMapSymbolization& s) { return s.name == "S52"; });
        const char* second = anyS52 ? "S52" : "Z-Ivi";
        for (const TMapSymbolization& s : symbolizations_)
            if (s.name == second) view->SetKernelObject(viewobject::kSecondPresentation, s.presentation.Get());

        std::string wanted =
            values ? values->presentationName : (!view->presentationName.empty() ? view->presentationName : "S52");
        const TMapSymbolization* main = &symbolizations_.front();
        for (const TMapSymbolization& s : symbolizations_)
            if (s.name == wanted) main = &s;
        view->SetKernelObject(viewobject::kMainPresentation, main->presentation.Get());
        view->SetPalette(main->palette, colourScheme_);

        const ck::GUID mainTopic = main->topic;
        for (const TMapGeoDatabase& r : databases_) {
            ck::GUID topic;
            if (!r.database || r.database->GetTopic(&topic) != ck::S_OK || topic == mainTopic) continue;
            for (const TMapSymbolization& s : symbolizations_)
                if (s.topic == topic) view->AddTopicPresentation(s.presentation.Get());
        }
    } catch (const std::exception&) {
        view->EndUpdate(false);
        throw;
    }
    view->EndUpdate(false);
}

ck::HRESULT MapManager::SetViewPresentation(const std::string& name, MapViewLink* view) {
    if (!view || !view->IsReady() || !view->managerInitialised) return ck::S_FALSE;
    ck::GUID topic = kDefaultTopicGuid;
    ck::IGeoDatabase* first = nullptr;
    if (ck::SUCCEEDED(GetBase({}, &first, nullptr)) && first) {
        ck::GUID t;
        if (ck::SUCCEEDED(first->GetTopic(&t))) topic = t;
    }
    std::vector<std::string> names = TopicPresentationNames(topic, registryFile_);
    const std::string lower = LowerText(name);
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return LowerText(n) == lower; }))
        return ck::E_INVALIDARG;
    ck::IUnknown* presentation = nullptr;
    if (ck::FAILED(GetTopicPresentation(name, &presentation)) || !presentation) return ck::E_INVALIDARG;
    try {
        view->BeginUpdate();
        view->SetKernelObject(viewobject::kMainPresentation, presentation);
        view->presentationName = name;
        ck::PaletteHandle palette;
        GetSymbolizationPalette(presentation, &palette);
        view->SetPalette(palette, colourScheme_);
        view->EndUpdate(false);
    } catch (const std::exception&) { return ck::E_FAIL; }
    return ck::S_OK;
}

ck::HRESULT MapManager::GetSymbolizationPalette(ck::IUnknown* presentation, ck::PaletteHandle* out) {
    if (!out) return ck::E_POINTER;
    ck::ComPtr<ck::IGeoPresentation> identity;
    if (!presentation || ck::FAILED(ck::QueryAs(presentation, &identity)) || !identity) return ck::E_INVALIDARG;
    for (const TMapSymbolization& s : symbolizations_) {
        ck::ComPtr<ck::IGeoPresentation> other;
        if (s.presentation && ck::SUCCEEDED(s.presentation.As(&other)) && other.Get() == identity.Get()) {
            *out = s.palette;
            return ck::S_OK;
        }
    }
    return ck::E_INVALIDARG;
}

void MapManager::SetSymbolScale(int32_t a, int32_t b) {
    symbolScaleA_ = a;
    symbolScaleB_ = b;
    if (views_.empty()) return;
    for (MapViewLink* view : views_)
        if (view && view->IsReady()) {
            try {
                view->BeginUpdate();
                view->ReleasePresentations();
            } catch (const std::exception&) {}
        }
    LoadSymbolizations();
    for (MapViewLink* view : views_)
        if (view && view->IsReady()) {
            try {
                Symbs2View(view, nullptr);
                view->EndUpdate(false);
            } catch (const std::exception&) {}
        }
}

ck::HRESULT MapManager::GetLabel(std::string* out) {
    if (!out) return ck::E_POINTER;
    if (!libraryVersion_.empty()) {
        *out = libraryVersion_;
        return ck::S_OK;
    }
    out->clear();
    if (symbolizations_.empty()) return ck::E_FAIL;
    for (const TMapSymbolization& s : symbolizations_) {
        if (s.name != "S52" || !s.presentation) continue;
        ck::ComPtr<ck::IGeoProperties> props;
        ck::Variant value;
        if (ck::SUCCEEDED(s.presentation.As(&props)) && props && ck::SUCCEEDED(props->GetProperty(4, &value)) &&
            value.Type() == ck::VT_BSTR && !value.TextValue().empty()) {
            *out = value.TextValue();
            libraryVersion_ = *out;
            break;
        }
    }
    return out->empty() ? ck::S_FALSE : ck::S_OK;
}

void MapManager::WritePaletteFiles() {
    if (!win::ProgramFolderSet()) {
        Log("<MapManager::WritePaletteFiles> No program folder, palette files not written");
        return;
    }
    // The colour tables of every presentation, all schemes, one section per
    // topic name; the standard file and the product file.
    std::vector<std::pair<std::string, std::vector<std::vector<ck::tagCMColorEntry>>>> sections;
    for (const TMapSymbolization& s : symbolizations_) {
        ck::ComPtr<ck::ITopicPresentation> topic;
        std::string name;
        if (!s.presentation || ck::FAILED(s.presentation.As(&topic)) || !topic || ck::FAILED(topic->GetName(&name)))
            continue;
        if (std::any_of(sections.begin(), sections.end(), [&](const auto& e) { return e.first == name; })) continue;
        std::vector<std::vector<ck::tagCMColorEntry>> schemes;
        for (int32_t scheme = 0; scheme < 5; ++scheme) {
            symb_palette_t reader(scheme, {});
            std::vector<ck::tagCMColorEntry> colours;
            ck::ComPtr<ck::IColorTable> table;
            if (ck::FAILED(s.presentation.As(&table)) || !table) break;
            int32_t count = 0;
            if (ck::FAILED(table->GetCount(&count)) || count <= 0 || count > 65536) break;
            colours.resize(static_cast<size_t>(count));
            if (ck::FAILED(table->GetColours(scheme, count, colours.data()))) break;
            schemes.push_back(std::move(colours));
        }
        if (schemes.size() == 5) sections.emplace_back(name, std::move(schemes));
    }
    if (!sections.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(win::ProgramPath("\\Color"), ec);
        for (const char* file : {"\\Color\\Standard.pal", "\\Color\\Kestra.pal"})
            for (const auto& section : sections)
                WritePaletteSection(win::ProgramPath(file).string(), section.first, section.second);
    }
    if (writeCalibratedPalettes) writeCalibratedPalettes(symbolizations_);
}

ck::HRESULT MapManager::SetColourScheme(int32_t scheme, bool reload) {
    if (symbolizations_.empty()) {
        // Kept for the palettes made later, so a scheme chosen before the
        // presentations exist is not lost.
        if (scheme >= 0 && scheme <= 4) colourScheme_ = scheme;
        return ck::S_FALSE;
    }
    if (scheme < 0 || scheme > 4) return ck::E_INVALIDARG;
    const std::string file = win::ProgramPath(ownPalette_ ? "\\Color\\Kestra.pal" : "\\Color\\Standard.pal").string();
    symb_palette_t builder(scheme, file);

    ck::PaletteHandle templ;
    if (reload && presentationLibrary_) {
        ck::ComPtr<ck::IPaletteService> service;
        if (ck::SUCCEEDED(presentationLibrary_.As(&service)) && service) {
            std::error_code ec;
            std::u16string path = std::filesystem::path(file).u16string();
            if (!std::filesystem::is_regular_file(file, ec)) path.clear();
            service->UsePaletteFile(path);
            ck::PaletteHandle made;
            if (ck::SUCCEEDED(service->MakePalette(&made, scheme, 0, 0, 0, 0)) && made) templ = made;
        }
    }
    if (!templ) {
        for (const TMapSymbolization& s : symbolizations_) builder.AddPresentation(s.presentation.Get());
        templ = builder.MakePalette();
    }
    for (TMapSymbolization& s : symbolizations_) s.palette = std::make_shared<ck::ChartPalette>(*templ);
    colourScheme_ = scheme;

    for (MapViewLink* view : views_) {
        if (!view) continue;
        try {
            ck::IUnknown* main = view->MainPresentation();
            if (!main) continue;
            ck::ComPtr<ck::IGeoPresentation> mainIdentity;
            ck::QueryAs(main, &mainIdentity);
            for (const TMapSymbolization& s : symbolizations_) {
                ck::ComPtr<ck::IGeoPresentation> identity;
                if (s.presentation && ck::SUCCEEDED(s.presentation.As(&identity)) && identity == mainIdentity)
                    view->SetPalette(s.palette, scheme);
            }
        } catch (const std::exception&) {}
    }
    return ck::S_OK;
}

ck::HRESULT MapManager::SetOwnPalette(bool on) {
    if (ownPalette_ == on) return ck::S_OK;
    ownPalette_ = on;
    return initialised_ ? SetColourScheme(colourScheme_, true) : ck::S_OK;
}

bool MapManager::GetWindowColourTable(int32_t scheme, std::vector<uint32_t>* colours, bool s52) {
    if (!colours) return false;
    colours->resize(20, 0);
    // The calibrated table of the scheme must exist; without a calibration
    // bound, the colour table of the S-52 or the Z-Ivi presentation.
    bool available = false;
    if (calibratedTable) {
        CalibratedPairs pairs;
        available = calibratedTable(scheme, !s52, &pairs) && !pairs.empty();
    }
    for (const TMapSymbolization& s : symbolizations_) {
        if (calibratedTable) break;
        if (s.name != (s52 ? "S52" : "Z-Ivi") || !s.presentation) continue;
        ck::ComPtr<ck::IColorTable> table;
        int32_t count = 0;
        if (ck::SUCCEEDED(s.presentation.As(&table)) && table && ck::SUCCEEDED(table->GetCount(&count)) && count > 0 &&
            count <= 65536) {
            std::vector<ck::tagCMColorEntry> entries(static_cast<size_t>(count));
            available = ck::SUCCEEDED(table->GetColours(scheme, count, entries.data()));
        }
        break;
    }
    if (!available) {
        colours->clear();
        return false;
    }
    // System colours (0x80000000 plus the system colour index).
    constexpr uint32_t kWindow = 0x80000000u | 5, kWindowText = 0x80000000u | 8, kButtonFace = 0x80000000u | 15,
                       kButtonShadow = 0x80000000u | 16;
    for (size_t i = 0; i < colours->size(); ++i) {
        uint32_t c = kWindowText;
        if (i == 15 || i == 19) c = kWindow;
        if (i == 7 || i == 18) c = kButtonFace;
        if (i == 8 || i == 17) c = kButtonShadow;
        (*colours)[i] = c;
    }
    return true;
}

bool MapManager::CalibratedColours(int32_t palette, bool int1, CalibratedPairs* pairs) const {
    if (!pairs) return false;
    pairs->clear();
    if (!ColourCalibration()) return false;
    try {
        return calibratedTable(palette, int1, pairs) && !pairs->empty();
    } catch (const std::exception&) {
        pairs->clear();
        return false;
    }
}

bool MapManager::ApplyFonts(IControlAppearance* control) const {
    if (!control) return false;
    try {
        return control->SetFonts(fonts_.font3, fonts_.font2, fonts_.font1);
    } catch (const std::exception&) { return false; }
}

}  // namespace chart::manager
