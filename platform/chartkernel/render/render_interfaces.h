#pragma once

// The drawing side of the chart kernel as its callers see it: projection and
// viewport, the drawing context (GeoCanvas) and its property table, the
// display list, the drawing object with its draw-stage events, the
// presentation library with presentations, topic presentations, colour
// tables and the palette service, and the viewing-group filter.
//
// As on the database side, methods are declared in table order (slot 3 is
// the first after IUnknown) with reserved slots where no role is known;
// render_slots.h lists the roles by slot. Out interface pointers carry one
// reference for the caller.
//
// Units: a projection's plane is in pixels of an unrotated chart, origin at
// the projection centre, y up. The device (logical units of a scene) has its
// origin at the centre of the client area, y up; a viewport turns one into
// the other by its rotation.

#include <QPainter>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/variant.h"

namespace chartkernel {

class IGeoDraw;
class IGeoProjection;
class IMapViewport;
class IDisplayList;

// ---- Kernel classes -------------------------------------------------------

constexpr GUID CLSID_GeoProjection{0x253F1342, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
constexpr GUID CLSID_MapViewport{0x253F1341, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
constexpr GUID CLSID_DisplayList{0xEB52EF12, 0xDB03, 0x11D3, {0xB2, 0x53, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3}};
constexpr GUID CLSID_PresentationLibrary{0xBCE1A010, 0xC667, 0x11D2, {0x9B, 0x94, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3}};
constexpr GUID CLSID_ViewingGroupFilter{0x7490F5CB, 0x81C1, 0x4A75, {0x89, 0xB1, 0x6A, 0x65, 0x29, 0x41, 0xA1, 0x42}};
// The default presentation topic (S-52).
constexpr GUID kDefaultPresentationTopic{0x4C0D7C80, 0xBE95, 0x11D2, {0x8D, 0x71, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3}};

// ---- Drawing context and property table -------------------------------------

// The kernel's property table as the callers hand it to drawing calls:
// parallel arrays of ids and values (the view owns them).
struct CMDispParams {
    Variant* values = nullptr;
    int32_t* ids = nullptr;
    uint32_t valueCount = 0;
    uint32_t idCount = 0;  // when 0 the value count is used
};
// The value of a property id, or null.
const Variant* FindDispParam(const CMDispParams* params, int32_t id);

// Presentation properties the drawing reads from the table.
namespace dispprop {
constexpr int32_t kShallowContour = 0;  // VT_R4 metres
constexpr int32_t kSafetyContour = 1;
constexpr int32_t kDeepContour = 2;
constexpr int32_t kFourShades = 3;      // VT_I4
constexpr int32_t kShallowPattern = 4;  // VT_I4
constexpr int32_t kSafetyDepth = 7;     // VT_R4 metres
constexpr int32_t kImportantText = 8;
constexpr int32_t kOtherText = 9;
constexpr int32_t kLightText = 11;
// The view's two display times (VT_DATE): the date-dependent objects shown
// are those in force on some day between them.
constexpr int32_t kDisplayTimeFirst = 13;
constexpr int32_t kDisplayTimeSecond = 63;
constexpr int32_t kApplyScamin = 65;  // hide objects beyond their SCAMIN
constexpr int32_t kPalette = 85;      // colour scheme 0..4
constexpr int32_t kTextFlags = 131;   // viewing-group text mask
// Highlights of the update review: the object as an update left it (120),
// an earlier state of it (121).
constexpr int32_t kReviewLater = 120;
constexpr int32_t kReviewEarlier = 121;
}  // namespace dispprop

// The kernel's drawing context, passed by pointer to the drawing calls. The
// device context is the scene's painter; its transform maps logical units
// (centre origin, y up) to the scene's pixels.
struct GeoCanvas {
    QPainter* dc = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    IGeoDraw* draw = nullptr;
    IGeoProjection* projection = nullptr;
    IMapViewport* viewport = nullptr;
    void* reserved1 = nullptr;
    void* reserved2 = nullptr;
    IDisplayList* displayList = nullptr;
};

// The painter transform that maps logical units onto an image of the given
// size: origin at (width >> 1, height >> 1), y up.
QTransform SceneLogicalTransform(int width, int height);

// Draw-stage events carry the device context as a 32-bit integer: a handle
// valid while the drawing that fired the event runs.
QPainter* DrawContextFromHandle(int32_t handle);

// ---- Projection and viewport ------------------------------------------------

class IGeoProjection : public IUnknown {
public:
    static constexpr GUID kIID{0x253F130B, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    virtual HRESULT GetInit(TGeoProjectionInit* out) = 0;                    // 3: the set-up as in force
    virtual HRESULT SetInit(const TGeoProjectionInit* init) = 0;             // 4
    virtual HRESULT GetCentre(GeoPoint* out) = 0;                            // 5
    virtual HRESULT GetScale(uint32_t* out) = 0;                             // 6
    virtual HRESULT PlaneToGeo(const PlanePoint* point, GeoPoint* out) = 0;  // 7
    // 8: the plane rectangle the projection can show (the Mercator world).
    virtual HRESULT GetRect(PlaneRect* out) = 0;
    CHARTKERNEL_RESERVED_SLOT(9)
    virtual HRESULT GeoToPlane(const GeoPoint* point, PlanePoint* out) = 0;  // 10
    CHARTKERNEL_RESERVED_SLOT(11)
    // 12: the plane rectangle of a geographic one; S_FALSE with an empty
    // rectangle when the area is empty.
    virtual HRESULT GeoRectToPlane(const GeoRect* rect, PlaneRect* out) = 0;
    // 13: the geographic rectangle of a plane rectangle. The caller starts
    // *inOut from a rectangle (the whole world); with flag bit 0 the result is
    // clipped to it.
    virtual HRESULT PlaneRectToGeo(const PlaneRect* rect, GeoRect* inOut, int32_t flags) = 0;
    CHARTKERNEL_RESERVED_SLOT(14)
    CHARTKERNEL_RESERVED_SLOT(15)
    CHARTKERNEL_RESERVED_SLOT(16)
    CHARTKERNEL_RESERVED_SLOT(17)
    // 18: count points to the plane at once (a ring or a point group).
    virtual HRESULT GeoPointsToPlane(const GeoPoint* points, int32_t count, PlanePoint* out) = 0;

protected:
    ~IGeoProjection() = default;
};

class IMapViewport : public IUnknown {
public:
    static constexpr GUID kIID{0x253F130C, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    CHARTKERNEL_RESERVED_SLOT(3)
    CHARTKERNEL_RESERVED_SLOT(4)
    virtual HRESULT GetAngle(double* radians) = 0;  // 5
    CHARTKERNEL_RESERVED_SLOT(6)
    virtual HRESULT GetRotation(double* degrees) = 0;                              // 7
    virtual HRESULT SetRotation(double degrees) = 0;                               // 8: any value, kept in [0, 360)
    virtual HRESULT DeviceToPlane(const PlanePoint* device, PlanePoint* out) = 0;  // 9
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    CHARTKERNEL_RESERVED_SLOT(14)
    CHARTKERNEL_RESERVED_SLOT(15)
    // 16: count plane points to device units (one point, a part, a group).
    virtual HRESULT PlaneToDevice(const PlanePoint* plane, int32_t count, PlanePoint* out) = 0;
    virtual HRESULT DeviceRectToPlane(const PlaneRect* device, PlaneRect* out) = 0;  // 17
    virtual HRESULT PlaneRectToDevice(const PlaneRect* plane, PlaneRect* out) = 0;   // 18

protected:
    ~IMapViewport() = default;
};

// ---- Display list --------------------------------------------------------------

// What a drawing pass drew, for finding objects at a point and the
// databases they came from.
class IDisplayList : public IUnknown {
public:
    static constexpr GUID kIID{0xEB52EF11, 0xDB03, 0x11D3, {0xB2, 0x53, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3}};
    virtual HRESULT GetDatabaseCount(int32_t* count) = 0;  // 3: databases drawn from
    // 4: up to count of them (each with a reference for the caller), in the
    // order they were first drawn; fetched says how many.
    virtual HRESULT GetDatabases(int32_t count, IUnknown** out, int32_t* fetched) = 0;
    // 5: how many cells of the database the scene drew.
    virtual HRESULT GetDataSetCount(IUnknown* database, int32_t* count) = 0;
    // 6: up to count of their ids, in draw order (less detailed first).
    virtual HRESULT GetDataSets(IUnknown* database, int32_t count, GUID* ids, int32_t* fetched) = 0;
    // 7: the id of the database's cell that shows at a scene pixel (the
    // most detailed one there); S_FALSE and a null id when none.
    virtual HRESULT GetDataSetAt(IUnknown* database, int32_t x, int32_t y, GUID* id) = 0;
    // 8: a data set's coverage as region data (VT_ARRAY|VT_UI1). This list
    // keeps none: the array holds a single zero word and the result is
    // S_FALSE, so callers take the coverage from the data set.
    virtual HRESULT GetDataSetCoverage(IUnknown* database, const GUID& dataSet, Variant* out) = 0;
    // 9: the safety contour (VT_R8 metres) shown where the cell was drawn;
    // the largest double with S_FALSE when the cell was not drawn or the
    // scene shows no safety contour.
    virtual HRESULT GetSafetyContour(IUnknown* database, const GUID& dataSet, Variant* out) = 0;
    // 10: objects drawn within radius pixels of a scene pixel, topmost first.
    virtual HRESULT HitTest(int32_t x, int32_t y, int32_t radius, std::vector<DrawnObject>* out) = 0;
    virtual HRESULT GetCount(uint32_t* items) = 0;  // 11
    virtual HRESULT Clear() = 0;                    // 12

    // Direct access for the drawing object (same thread as the pass).
    virtual DisplayItems& Items() = 0;
    // Empties the list as Clear does and hands its room to `pending`, the
    // items of the pass that will move here, when that holds none yet (its
    // own room is freed): the pass's items grow in this list's room, and a
    // view keeps the room of the list shown and the list drawn, not of a
    // third besides.
    virtual void ClearInto(DisplayItems& pending) = 0;

protected:
    ~IDisplayList() = default;
};

// ---- Drawing object and its events ------------------------------------------

// Receiver of the draw-stage events (dispatch interface): event 1 with
// (VT_I4 device context handle, VT_I4 stage) before each display priority
// is painted, stages growing within a pass (StageOfPriority); event 2 with
// no arguments when the pass has been painted.
class IGeoDrawEvents : public IUnknown {
public:
    static constexpr GUID kIID{0x3FC20127, 0xB784, 0x11D1, {0x8E, 0x21, 0x00, 0xA0, 0x24, 0x13, 0x3A, 0x16}};
    virtual HRESULT Invoke(int32_t eventId, const Variant* args, int32_t argCount) = 0;  // 3

protected:
    ~IGeoDrawEvents() = default;
};
constexpr int32_t kDrawEventStage = 1;
constexpr int32_t kDrawEventEnd = 2;

// The presentation library's drawing object. Presentations portray objects
// into its pending items; Play paints them and hands them to the scene's
// display list. Answers IGeoProperties (drawing properties 1 to 4 of the
// view; kPaintedItemsProperty, read only) and IDrawnObjects.
//
// Play keeps the chart layer it painted (without labels and the overlays of
// single objects): when the next pass shows the same chart moved by whole
// pixels and no stage events are listened to, it copies the kept layer and
// paints only the strips that came into view.
// How many chart items the last Play painted (VT_I4): all of them, or the
// ones in the strips a move brought into view.
constexpr int32_t kPaintedItemsProperty = 100;

class IGeoDraw : public IUnknown {
public:
    static constexpr GUID kIID{0x3FC20126, 0xB784, 0x11D1, {0x8E, 0x21, 0x00, 0xA0, 0x24, 0x13, 0x3A, 0x16}};
    // 3: connects an event sink; the cookie undoes it. The sink is held.
    virtual HRESULT Advise(IGeoDrawEvents* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;  // 4
    CHARTKERNEL_RESERVED_SLOT(5)
    // 6: paints the pending items into the canvas's device context with the
    // table's colour scheme, firing the stage events, and moves them into the
    // canvas's display list (when it has one).
    virtual HRESULT Play(GeoCanvas* canvas, const CMDispParams* params) = 0;
    // 7: ends the pass: pending items are dropped, the record of what was
    // drawn starts afresh.
    virtual HRESULT Finish() = 0;

    // Direct access for the presentations (the drawing thread's own object).
    virtual DisplayItems& PendingItems() = 0;
    // The region (scene pixels) the objects of a data set are limited to,
    // when an entry of the data-set clip is set for the pair.
    virtual bool DataSetClipPath(uintptr_t database, const GUID& dataSet, QPainterPath* out) = 0;

protected:
    ~IGeoDraw() = default;
};

// The tag a database is known by in drawing: its identity as IUnknown.
uintptr_t DatabaseTag(IUnknown* database);

// One entry of the data-set clip: the data set and its region as RGNDATA
// bytes (32-byte header, rectangle count at 8, then left, top, right,
// bottom of each rectangle as int32, device pixels).
struct DataSetClipEntry {
    GUID dataSet;
    std::vector<uint8_t> regionData;
};

// The drawing object's data-set clip (asked of IGeoDraw): while an entry is
// set for a (database, data set) pair, objects of that data set drawn
// through a presentation are limited to the entry's region. Callers set an
// entry around a drawing and put the previous one back afterwards.
class IDataSetClip : public IUnknown {
public:
    static constexpr GUID kIID{0x7F78AC01, 0x4714, 0x4F12, {0xA7, 0xAC, 0x55, 0x10, 0xAF, 0xF6, 0x9D, 0xB1}};
    // 3: the pair's entry; S_FALSE with an empty region when none is set.
    virtual HRESULT GetEntry(IUnknown* database, const GUID& dataSet, DataSetClipEntry* out) = 0;
    // 4: puts an entry (as GetEntry gave it) back for its data set.
    virtual HRESULT PutEntry(IUnknown* database, const DataSetClipEntry* entry) = 0;
    CHARTKERNEL_RESERVED_SLOT(5)
    // 6: sets the pair's region from RGNDATA bytes in a one-dimensional byte
    // array (VT_ARRAY | VT_I1 or VT_UI1); null or empty clears the entry.
    // E_INVALIDARG for a block whose header or counts do not fit.
    virtual HRESULT SetEntry(IUnknown* database, const GUID& dataSet, const Variant* regionData) = 0;

protected:
    ~IDataSetClip() = default;
};

// Which objects a pass portrayed.
class IDrawnRecord : public IUnknown {
public:
    static constexpr GUID kIID{0x6B1F3A52, 0x2C4D, 0x4E8F, {0x9D, 0x17, 0x51, 0xC0, 0x7E, 0x3A, 0x88, 0x24}};
    virtual int32_t WasDrawn(IGeoObject* object) = 0;  // 3: 1 when the object was drawn, else 0

    virtual bool Contains(const GUID& object) const = 0;

protected:
    ~IDrawnRecord() = default;
};

// The record of what the drawing object portrayed since its last Finish.
class IDrawnObjects : public IUnknown {
public:
    static constexpr GUID kIID{0xAA0A15D4, 0x9B70, 0x4C79, {0xB1, 0x47, 0x39, 0x31, 0xA6, 0x24, 0xC4, 0x77}};
    virtual HRESULT GetDrawnRecord(IDrawnRecord** out) = 0;  // 3

protected:
    ~IDrawnObjects() = default;
};

// ---- Palettes and colour tables ---------------------------------------------

// A logical palette (the GDI palette of the callers): COLORREF entries.
struct ChartPalette {
    uint16_t version = 0x300;
    std::vector<uint32_t> entries;
};
using PaletteHandle = std::shared_ptr<ChartPalette>;

// One colour of a presentation's colour table: COLORREF and a second value.
struct tagCMColorEntry {
    uint32_t colour = 0;
    int32_t value = 0;
};
static_assert(sizeof(tagCMColorEntry) == 8);

// A presentation's colour table: one colour per token per scheme, and the
// palette index each token is drawn with.
class IColorTable : public IUnknown {
public:
    static constexpr GUID kIID{0x3FC20122, 0xB784, 0x11D1, {0x8E, 0x21, 0x00, 0xA0, 0x24, 0x13, 0x3A, 0x16}};
    CHARTKERNEL_RESERVED_SLOT(3)
    virtual HRESULT GetCount(int32_t* count) = 0;  // 4: tokens
    // 5: colours of a scheme (0..4); count at most GetCount.
    virtual HRESULT GetColours(int32_t scheme, int32_t count, tagCMColorEntry* out) = 0;
    CHARTKERNEL_RESERVED_SLOT(6)
    virtual HRESULT GetIndexMap(int32_t count, int16_t* out) = 0;        // 7: palette index per token
    virtual HRESULT SetIndexMap(int32_t count, const int16_t* map) = 0;  // 8

protected:
    ~IColorTable() = default;
};

// The library's palette service.
class IPaletteService : public IUnknown {
public:
    static constexpr GUID kIID{0x2AE61B9C, 0x9BD0, 0x489D, {0xBE, 0xAE, 0x93, 0x5A, 0xB2, 0x05, 0x13, 0xB4}};
    // 3: the palette of a scheme: the palette file's table when one is in use
    // and holds the scheme, else the built-in S-52 colours.
    virtual HRESULT MakePalette(PaletteHandle* out, int32_t scheme, int32_t, int32_t, int32_t, int32_t) = 0;
    // 4: the palette file to use (empty: none).
    virtual HRESULT UsePaletteFile(const std::u16string& path) = 0;

protected:
    ~IPaletteService() = default;
};

// ---- Presentations ----------------------------------------------------------

// A presentation (symbolization) of a topic. Answers IGeoProperties:
// property 4 the library version (text), property 5 the highlight switch
// (VT_I4 1: objects drawn with DrawObject are highlighted).
class IGeoPresentation : public IUnknown {
public:
    static constexpr GUID kIID{0x3FC20121, 0xB784, 0x11D1, {0x8E, 0x21, 0x00, 0xA0, 0x24, 0x13, 0x3A, 0x16}};
    // 3: portrays one object into the canvas's drawing object (played later).
    virtual HRESULT DrawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params) = 0;
    virtual HRESULT GetName(std::string* name) = 0;              // 4
    virtual HRESULT GetSymbolScale(int32_t* a, int32_t* b) = 0;  // 5
    virtual HRESULT GetTopic(GUID* topic) = 0;                   // 6
    CHARTKERNEL_RESERVED_SLOT(7)
    // 8: fills a closed polygon (logical units) with an area style: 22 the
    // no-data ground, 23 its hatch.
    virtual HRESULT FillArea(int32_t style, QPainter* dc, const PlanePoint* points, int32_t count, int32_t, int32_t,
                             int32_t) = 0;

protected:
    ~IGeoPresentation() = default;
};

// The topic side of a presentation.
class ITopicPresentation : public IUnknown {
public:
    static constexpr GUID kIID{0xE9B0A510, 0x3D42, 0x4D35, {0xAA, 0xBE, 0xA8, 0x76, 0xE7, 0xA1, 0x71, 0x81}};
    CHARTKERNEL_RESERVED_SLOT(3)
    CHARTKERNEL_RESERVED_SLOT(4)
    virtual HRESULT GetClassText(std::string* guidText) = 0;  // 5: the topic GUID in braces
    CHARTKERNEL_RESERVED_SLOT(6)
    virtual HRESULT GetName(std::string* name) = 0;  // 7: the presentation's name ("S52")

protected:
    ~ITopicPresentation() = default;
};

// The catalogue side of a presentation: draws the objects of queries into
// a canvas's display list.
class IPresentationCatalogue : public IUnknown {
public:
    static constexpr GUID kIID{0x5D0C7E21, 0x8B0F, 0x4F0E, {0x9A, 0x4C, 0x3E, 0x61, 0x0B, 0x52, 0x7C, 0x18}};
    CHARTKERNEL_RESERVED_SLOT(3)
    CHARTKERNEL_RESERVED_SLOT(4)
    CHARTKERNEL_RESERVED_SLOT(5)
    CHARTKERNEL_RESERVED_SLOT(6)
    CHARTKERNEL_RESERVED_SLOT(7)
    CHARTKERNEL_RESERVED_SLOT(8)
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    // 14: portrays the objects of the executed queries (draw order as given)
    // into the canvas's drawing object with the table's settings.
    virtual HRESULT DrawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                                const CMDispParams* params) = 0;

protected:
    ~IPresentationCatalogue() = default;
};

class IPresentationLibrary : public IUnknown {
public:
    static constexpr GUID kIID{0x3FC20120, 0xB784, 0x11D1, {0x8E, 0x21, 0x00, 0xA0, 0x24, 0x13, 0x3A, 0x16}};
    CHARTKERNEL_RESERVED_SLOT(3)
    // 4: a presentation of a topic by name ("S52" or "Z-Ivi" of the default
    // topic); E_INVALIDARG for any other.
    virtual HRESULT CreatePresentation(const GUID& topic, const char* name, int32_t symbolScaleA, int32_t symbolScaleB,
                                       IUnknown** out) = 0;
    virtual HRESULT GetDrawObject(IGeoDraw** out) = 0;  // 5: a new drawing object per call

protected:
    ~IPresentationLibrary() = default;
};

// ---- Viewing-group filter ----------------------------------------------------

// The S-52 viewing groups a query's objects are drawn with.
class IViewingGroupFilter : public IUnknown {
public:
    static constexpr GUID kIID{0x58789AB6, 0x85C0, 0x4040, {0xAB, 0xE9, 0xE5, 0x1D, 0x8F, 0x11, 0xF5, 0x45}};
    virtual HRESULT IsOn(int32_t group, int32_t* on) = 0;  // 3
    CHARTKERNEL_RESERVED_SLOT(4)
    CHARTKERNEL_RESERVED_SLOT(5)
    CHARTKERNEL_RESERVED_SLOT(6)
    virtual HRESULT Init(IUnknown* database) = 0;  // 7: E_INVALIDARG for null
    // 8: mode 0 the group alone, 1 the group and those numbered under it,
    // 4 every group. E_UNEXPECTED before Init.
    virtual HRESULT Switch(int32_t on, int32_t group, int32_t mode) = 0;
    virtual HRESULT Reset() = 0;  // 9: every group on
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    // 12: the filter's display properties; E_NOTIMPL (the view then uses its
    // own table alone).
    virtual HRESULT GetPropertyObject(IUnknown** out) = 0;
    virtual HRESULT AttachToQuery(IGeoDatabaseQuery* query) = 0;    // 13
    virtual HRESULT DetachFromQuery(IGeoDatabaseQuery* query) = 0;  // 14

protected:
    ~IViewingGroupFilter() = default;
};

// ---- Creation -----------------------------------------------------------------

HRESULT CreateGeoProjection(IGeoProjection** out);
HRESULT CreateMapViewport(IMapViewport** out);
HRESULT CreateDisplayList(IDisplayList** out);
HRESULT CreatePresentationLibrary(IPresentationLibrary** out);
HRESULT CreateViewingGroupFilter(IViewingGroupFilter** out);

// Registers the classes above with the kernel factory (CreateInstance).
void RegisterRenderClasses();

}  // namespace chartkernel
