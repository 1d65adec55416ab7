// Portrayal of the AIO manager: the SDL symbol-set catalogue built from the
// PCT and PSC files the SDK configuration names, with the chart's own S-52
// colours for day, dusk and night, and the symbolizer in the current palette.

#include <cmath>

#include "aio/aio_chart_host.h"
#include "aio/aio_manager.h"
#include "platform/chartsdk/chart_versions.h"

namespace razava {

namespace {

// A configuration value that must be a string; false otherwise.
bool ConfigText(const sdk::ConfigRef& config, const std::string& key, std::u16string* out) {
    sdk::SDKStringHandler name(key);
    SDKAny value;
    SDKAnyInit(&value);
    bool ok = false;
    if (!SDKFailed(config->GetValue(name, &value)) && value.tag == sdk::anytag::kString) {
        const SDKString* s = sdk::AnyStringPointer(value);
        if (s) {
            out->assign(s->text ? s->text : u"", s->text ? static_cast<size_t>(s->length) : 0);
            ok = true;
        }
    }
    SDKAnyClear(&value);
    return ok;
}

// A file as stream and the folder that holds it.
bool OpenResource(const std::u16string& path, sdk::SDKRefPtr<sdk::base::ISDKStream>* stream, std::u16string* folder) {
    sdk::SDKRefPtr<sdk::base::ISDKResource> resource;
    if (SDKFailed(SDKGetResource(u"file-system", u"entity", path.c_str(), 0, 0, resource.GetAddressOf())) ||
        resource.IsNull())
        return false;
    if (SDKFailed(resource->GetStream(1, 0, stream->GetAddressOf())) || stream->IsNull()) return false;
    sdk::SDKRefPtr<sdk::base::ISDKResourceInfo> info;
    if (SDKFailed(resource->GetInfo(info.GetAddressOf())) || info.IsNull()) return false;
    SDKString text;
    SDKStringInit(&text);
    const bool ok = !SDKFailed(info->GetFolderPath(&text)) && text.length > 0 && text.text;
    if (ok) folder->assign(text.text, static_cast<size_t>(text.length));
    SDKStringDelete(&text);
    return ok;
}

}  // namespace

SDKResult RazavaAIOManager::Initialize(sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog>& out) {
    ordan::util::cLock lock(lock_);
    out = symbolSetCatalogue_;
    if (!out.IsNull()) return 0;
    sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalogFactory> factory;
    sdk::CreateComponent("SDLCatalogFactoryID", sdk::vis::sdl::ISymbolSetCatalogFactory::kName, &factory);
    if (factory.IsNull()) return sdk::SDK_E_FACTORY;
    sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> catalogue;
    if (SDKFailed(factory->CreateCatalog(catalogue.GetAddressOf())) || catalogue.IsNull()) return sdk::SDK_E_GENERAL;
    std::map<SDLSymbolizations, std::u16string> ids;
    sdk::ConfigRef config;
    if (SDKFailed(SDKGetConfig(0, nullptr, 0, 0, config.GetAddressOf())) || config.IsNull()) return sdk::SDK_E_GENERAL;
    std::u16string root, part;
    if (!ConfigText(config, "global/program_files/root_path", &part)) return sdk::SDK_E_GENERAL;
    root = part + u"/";
    if (!ConfigText(config, "portrayal/root_path", &part)) return sdk::SDK_E_GENERAL;
    root += part + u"/";
    for (const auto& [key, info] : symbolSetInit_) {
        std::u16string relative;
        if (!ConfigText(config, "portrayal/" + info.name + "/path", &relative)) return sdk::SDK_E_GENERAL;
        sdk::SDKRefPtr<sdk::base::ISDKStream> pct;
        std::u16string pctFolder;
        if (!OpenResource(root + relative, &pct, &pctFolder)) return sdk::SDK_E_GENERAL;
        sdk::SDKRefPtr<sdk::ISDKComponent> reader;
        if (SDKFailed(SDKCreateResourceReader(pct.Get(), 1, reader.GetAddressOf())) || reader.IsNull())
            return sdk::SDK_E_GENERAL;
        auto node = sdk::QueryAs<sdk::base::ISDKXMLNode>(reader, sdk::base::ISDKXMLNode::kName);
        if (node.IsNull()) return sdk::SDK_E_GENERAL;
        const std::vector<std::string> pathNames = ChartSdkLevel >= 153
                                                       ? std::vector<std::string>{"portrayal", "symbol_set", "path"}
                                                       : std::vector<std::string>{"portrayal", "symbol_sets_path"};
        for (const std::string& name : pathNames) {
            sdk::SDKRefPtr<sdk::base::ISDKXMLNode> child;
            sdk::SDKStringHandler element(name);
            if (SDKFailed(node->GetChild(element, child.GetAddressOf())) || child.IsNull()) return sdk::SDK_E_GENERAL;
            node = child;
        }
        SDKString text;
        SDKStringInit(&text);
        std::u16string pscName;
        if (!SDKFailed(node->GetText(&text)) && text.text) pscName.assign(text.text, static_cast<size_t>(text.length));
        SDKStringDelete(&text);
        if (pscName.empty()) return sdk::SDK_E_GENERAL;
        sdk::SDKRefPtr<sdk::base::ISDKStream> psc;
        std::u16string pscFolder;
        if (!OpenResource(pctFolder + u"/" + pscName, &psc, &pscFolder)) return sdk::SDK_E_GENERAL;
        sdk::SDKStringHandler folder(pscFolder + u"/");
        SDKString id;
        SDKStringInit(&id);
        const SDKResult registered = catalogue->RegisterSymbolSet(folder, psc.Get(), &id);
        std::u16string idText = id.text ? std::u16string(id.text, static_cast<size_t>(id.length)) : std::u16string();
        SDKStringDelete(&id);
        if (SDKFailed(registered)) return sdk::SDK_E_GENERAL;
        ids[key] = idText;
    }
    sdk::SDKRefPtr<sdk::vis::sdl::IPaletteManager> palettes;
    if (SDKFailed(catalogue->GetPaletteManager(palettes.GetAddressOf())) || palettes.IsNull()) return sdk::SDK_E_GENERAL;
    const std::shared_ptr<AioChartHost> host = GetAioChartHost();
    const bool hasView = host && host->HasMainView();
    s52Mode_ = !hasView || host->SymbolizationKind() == "S52";
    sdk::SDKStringHandler s52Id(ids[S52Symbols]);
    for (const auto& [palette, paletteName] : paletteNames_) {
        sdk::SDKStringHandler name(paletteName);
        for (const auto& [index, token] : colourTokens_) {
            const uint32_t ref = hasView ? host->PaletteColour(index, palette) : 0;
            const uint32_t argb = 0xFF000000u + (ref & 0xFF) * 0x10000u + ((ref >> 8) & 0xFF) * 0x100u + ((ref >> 16) & 0xFF);
            sdk::SDKStringHandler tokenText(token);
            if (SDKFailed(palettes->SetColour(name, s52Id, tokenText, argb))) return sdk::SDK_E_GENERAL;
        }
    }
    symbolSetCatalogue_ = catalogue;
    out = catalogue;
    symbolSetIds_ = ids;
    return 0;
}

SDKResult RazavaAIOManager::GetSymbolSetCatalog(sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog>& out) {
    out.Release();
    ordan::util::cLock lock(lock_);
    const std::shared_ptr<AioChartHost> host = GetAioChartHost();
    if (!symbolSetCatalogue_.IsNull() && host && host->HasMainView()) {
        const bool s52 = host->SymbolizationKind() == "S52";
        if (s52Mode_ != s52) {
            symbolSetCatalogue_.Release();
            symbolizer_.Release();
        }
    }
    if (symbolSetCatalogue_.IsNull()) {
        sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> built;
        if (SDKFailed(Initialize(built)) || built.IsNull()) return sdk::SDK_E_GENERAL;
        symbolSetCatalogue_ = built;
    }
    out = symbolSetCatalogue_;
    return 0;
}

SDKResult RazavaAIOManager::GetSymbolizer(sdk::SDKRefPtr<sdk::vis::sdl::ISymbolizer>& out) {
    out.Release();
    ordan::util::cLock lock(lock_);
    if (symbolizer_.IsNull()) {
        sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> catalogue;
        if (SDKFailed(GetSymbolSetCatalog(catalogue)) || catalogue.IsNull()) return sdk::SDK_E_GENERAL;
        if (SDKFailed(catalogue->CreateSymbolizer(symbolizer_.GetAddressOf())) || symbolizer_.IsNull())
            return sdk::SDK_E_GENERAL;
    }
    const std::shared_ptr<AioChartHost> host = GetAioChartHost();
    if (host && host->HasManager()) {
        sdk::SDKStringHandler palette(PaletteNameOfScheme(host->ColourScheme()), 0);
        if (SDKFailed(symbolizer_->SetCurrentPalette(palette))) return sdk::SDK_E_GENERAL;
    }
    out = symbolizer_;
    return 0;
}

SDKResult RazavaAIOManager::GetSymbolizationName(const SDLSymbolizations& key, std::u16string& out) {
    out.clear();
    ordan::util::cLock lock(lock_);
    auto it = symbolSetIds_.find(key);
    if (it == symbolSetIds_.end()) return sdk::SDK_E_NOTHING_FOUND;
    out = it->second;
    return 0;
}

SDKResult RazavaAIOManager::GetS52Colour(const int32_t& index, sdk::gfx::Colour& out) {
    const std::shared_ptr<AioChartHost> host = GetAioChartHost();
    const uint32_t ref = host && host->HasMainView() ? host->PaletteColour(index, -1) : 0;
    out.r = static_cast<float>(ref & 0xFF) / 255.0f;
    out.g = static_cast<float>((ref >> 8) & 0xFF) / 255.0f;
    out.b = static_cast<float>((ref >> 16) & 0xFF) / 255.0f;
    out.a = 1.0f;
    return 0;
}

}  // namespace razava
