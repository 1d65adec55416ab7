#pragma once
// The SDK's resources (files as streams, their folders, XML nodes) and its
// SDL portrayal: symbol-set catalogues registered from PSC files, the
// palette manager that takes colours by palette, symbol set and S-52 token,
// SDL command parsing, scripts with parameter collections, and the
// symbolizer that draws visual objects onto a render target
// ("SDLCatalogFactoryID").
//
// A PSC file of ours is XML:
//   <symbol_set name="aio">
//     <symbol name="AP_AOI_NOTICE" kind="area">
//       <parameter name="WIDTH" default="0"/> <parameter name="COLOR" default="s52.CHMGD"/>
//     </symbol> ...
//   </symbol_set>
// Symbol kinds: "area" (a light wash of COLOR, stronger with WIDTH; nothing
// for width 0), "line" (the outline with a cosmetic pen of 0.4 pixel per
// WIDTH unit, at least one), "point_query" (a question mark at
// the outline's centre), "line_query" (a dashed outline with question
// marks), "text" (STRING at the origin, SIZE points, COLOR on a HALO).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartsdk/geodatabase_read_base.h"
#include "platform/chartsdk/graphics_context.h"

namespace sdk {

namespace base {
class ISDKStream : public ISDKComponent {
public:
    static constexpr const char* kName = "ISDKStream";
    virtual SDKResult ReadAll(std::string* bytes) = 0;
    // Writing streams only (a resource opened in mode 2).
    virtual SDKResult Write(const void* bytes, uint64_t count) = 0;
};
class ISDKResourceInfo : public ISDKComponent {
public:
    static constexpr const char* kName = "ISDKResourceInfo";
    virtual SDKResult GetFolderPath(SDKString* folder) = 0;
    virtual SDKResult GetPath(SDKString* path) = 0;
};
class ISDKResource : public ISDKComponent {
public:
    static constexpr const char* kName = "ISDKResource";
    virtual SDKResult GetStream(int32_t mode, int32_t reserved, ISDKStream** out) = 0;
    virtual SDKResult GetInfo(ISDKResourceInfo** out) = 0;
};
class ISDKXMLNode : public ISDKComponent {
public:
    static constexpr const char* kName = "ISDKXMLNode";
    // The first child element of that name.
    virtual SDKResult GetChild(const SDKString* name, ISDKXMLNode** out) = 0;
    virtual SDKResult GetText(SDKString* text) = 0;
};
// A stream over bytes held in memory.
SDKRefPtr<ISDKStream> MakeMemoryStream(std::string bytes);
}  // namespace base

namespace vis::sdl {

class IVisualObject : public ISDKComponent {
public:
    static constexpr const char* kName = "IVisualObject";
};
class IDrawingContext : public ISDKComponent {
public:
    static constexpr const char* kName = "IDrawingContext";
};
class ISDLParametersCollection : public ISDKComponent {
public:
    static constexpr const char* kName = "ISDLParametersCollection";
    virtual SDKResult Add(uint16_t parameterId, const SDKAny* value) = 0;
    virtual SDKResult Serialize(base::ISDKStream** out) = 0;
};
class ISDLScript : public ISDKComponent {
public:
    static constexpr const char* kName = "ISDLScript";
    virtual SDKResult CreateParameters(ISDLParametersCollection** out) = 0;
};
class IPaletteManager : public ISDKComponent {
public:
    static constexpr const char* kName = "IPaletteManager";
    virtual SDKResult SetColour(const SDKString* palette, const SDKString* symbolSet, const SDKString* token,
                                uint32_t argb) = 0;
    // 0 and the colour, or SDK_E_NOTHING_FOUND.
    virtual SDKResult GetColour(const SDKString* palette, const SDKString* token, uint32_t* argb) = 0;
};
class ISymbolizer : public ISDKComponent {
public:
    static constexpr const char* kName = "ISymbolizer";
    virtual SDKResult SetCurrentPalette(const SDKString* palette) = 0;
    virtual SDKResult CreateVisualObject(uint16_t commandId, gfx::I2DRenderTarget* target, float scale,
                                         base::ISDKStream* parameters, IVisualObject** out) = 0;
    // geometry: an I2DGeometryPath (its ISDKComponent view) or null.
    virtual SDKResult Symbolize(IVisualObject* object, gfx::I2DRenderTarget* target, ISDKComponent* geometry,
                                const float matrix[6], IDrawingContext* context) = 0;
};
class ISymbolSetCatalog : public ISDKComponent {
public:
    static constexpr const char* kName = "ISymbolSetCatalog";
    // folder: the PSC file's folder with "/"; id: the identifier given.
    virtual SDKResult RegisterSymbolSet(const SDKString* folder, base::ISDKStream* psc, SDKString* id) = 0;
    virtual SDKResult GetPaletteManager(IPaletteManager** out) = 0;
    // "SDL(set.SYMBOL;NAME:name=\"value\";...)" to a command id and its parameters.
    virtual SDKResult ParseCommand(int32_t reserved, const SDKString* text, uint16_t* commandId,
                                   base::ISDKStream** parameters) = 0;
    virtual SDKResult CreateSymbolizer(ISymbolizer** out) = 0;
    virtual SDKResult GetSymbolSetId(const SDKString* idText, uint16_t* setId) = 0;
    virtual SDKResult GetSymbolId(uint16_t setId, const SDKString* name, uint16_t* symbolId) = 0;
    virtual SDKResult GetParameterId(uint16_t setId, uint16_t symbolId, const SDKString* name, uint16_t* parameterId) = 0;
    virtual SDKResult CreateScript(ISDLScript** out) = 0;
};
class ISymbolSetCatalogFactory : public ISDKComponent {
public:
    static constexpr const char* kName = "ISymbolSetCatalogFactory";
    virtual SDKResult CreateCatalog(ISymbolSetCatalog** out) = 0;
};

}  // namespace vis::sdl

void RegisterSymbolizerComponents();

}  // namespace sdk

// kind "file-system", sub-kind "entity": a file by its path; kind
// "file-system-temporary": a new temporary file named after the path,
// removed when the resource is released.
SDKResult SDKGetResource(const char16_t* kind, const char16_t* subKind, const char16_t* path, int32_t reserved1,
                         int32_t reserved2, sdk::base::ISDKResource** out);
// An XML reader over a stream; the component answers "ISDKXMLNode" (the document).
SDKResult SDKCreateResourceReader(sdk::base::ISDKStream* stream, int32_t kind, sdk::ISDKComponent** out);
