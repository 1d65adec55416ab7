#include "platform/chartkernel/render/portrayal_table.h"

#include <algorithm>
#include <array>

namespace chartkernel {

namespace {

using C = Colour;
using D = DisplayCategory;
using R = DrawRule;
using M = LineMark;
using A = AreaPattern;

constexpr Qt::PenStyle kDash = Qt::DashLine;
constexpr Qt::PenStyle kDot = Qt::DotLine;

// Looks: a point symbol; an area outlined with its symbol inside; lines.
constexpr ClassLook Sym(Glyph g) { return {.glyph = g}; }
constexpr ClassLook SymTurned(Glyph g) { return {.glyph = g, .areaSymbol = true, .turned = true}; }
constexpr ClassLook Bound(Qt::PenStyle pen, uint8_t width = 3, M mark = M::None) {
    return {.pen = pen, .width = width, .mark = mark};
}
constexpr ClassLook BoundSym(Glyph g, Qt::PenStyle pen, uint8_t width = 3, M mark = M::None) {
    return {.glyph = g, .pen = pen, .width = width, .mark = mark, .areaSymbol = true};
}
constexpr ClassLook Filled(C fill, uint8_t width = 3, Glyph g = kGlyphCount) {
    return {.glyph = g, .width = width, .fill = true, .fillColour = fill};
}
constexpr ClassLook Patterned(A pattern, Qt::PenStyle pen, Glyph g = kGlyphCount) {
    return {.glyph = g, .pen = pen, .pattern = pattern, .areaSymbol = g != kGlyphCount};
}
constexpr ClassLook TextOnly() { return {.boundary = false}; }

// Sorted by code. Viewing groups as the default viewing-group tree names
// them; priorities: 0-2 area fills, 3-4 boundaries and routes, 5 hazards and
// contours, 6 lines of the shore and soundings, 7 coastline and landmarks,
// 8 aids to navigation, lights and structures above water.
constexpr ClassPortrayal kRows[] = {
    {1, "ADMARE", D::Other, 36050, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {2, "AIRARE", D::Other, 32240, R::Generic, 3, C::LANDF, BoundSym(kGlyphAirport, Qt::SolidLine, 2)},
    {3, "ACHBRT", D::Standard, 26220, R::Generic, 6, C::CHMGF, BoundSym(kGlyphAnchorBerth, kDash, 3)},
    {4, "ACHARE", D::Standard, 26220, R::Generic, 3, C::CHMGF, BoundSym(kGlyphAnchorage, kDash, 3, M::Anchor)},
    {5, "BCNCAR", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {6, "BCNISD", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {7, "BCNLAT", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {8, "BCNSAW", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {9, "BCNSPP", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {10, "BERTHS", D::Other, 32440, R::Generic, 3, C::CHGRD, Sym(kGlyphPosition)},
    {11, "BRIDGE", D::Base, 12210, R::Generic, 8, C::CHGRD, Filled(C::CHGRF, 8)},
    {12, "BUISGL", D::Other, 32220, R::Landmark, 7, C::LANDF, Filled(C::CHBRN, 2, kGlyphBuilding)},
    {13, "BUAARE", D::Standard, 22240, R::Generic, 2, C::LANDF, Filled(C::CHBRN, 2, kGlyphPosition)},
    {14, "BOYCAR", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {15, "BOYINB", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {16, "BOYISD", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {17, "BOYLAT", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {18, "BOYSAW", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {19, "BOYSPP", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {20, "CBLARE", D::Other, 34030, R::Generic, 3, C::CHMGF, BoundSym(kGlyphInformation, kDash, 3, M::Cable)},
    {21, "CBLOHD", D::Base, 12210, R::Generic, 8, C::CHGRD, Bound(kDash, 4)},
    {22, "CBLSUB", D::Other, 34070, R::Generic, 3, C::CHMGF, Bound(kDash, 3, M::Cable)},
    {23, "CANALS", D::Base, 12420, R::Generic, 2, C::CHGRD, Filled(C::DEPVS, 2)},
    {24, "CANBNK", D::Standard, 22010, R::Generic, 6, C::CSTLN, Bound(Qt::SolidLine, 3)},
    {25, "CTSARE", D::Standard, 26250, R::Generic, 3, C::CHMGF, BoundSym(kGlyphInformation, kDash)},
    {26, "CAUSWY", D::Standard, 22010, R::Generic, 6, C::CSTLN, Filled(C::LANDA, 6)},
    {27, "CTNARE", D::Standard, 26150, R::Generic, 3, C::CHMGD, BoundSym(kGlyphCaution, kDash)},
    {28, "CHKPNT", D::Other, 32250, R::Generic, 7, C::CHBLK, BoundSym(kGlyphCheckpoint, Qt::SolidLine, 2)},
    {29, "CGUSTA", D::Other, 38030, R::Generic, 7, C::CHBLK, Sym(kGlyphCoastguard)},
    {30, "COALNE", D::Base, 12410, R::Coastline, 7, C::CSTLN},
    {31, "CONZNE", D::Other, 36050, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {32, "COSARE", D::Other, 36010, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {33, "CTRPNT", D::Other, 32250, R::Generic, 7, C::CHBLK, Sym(kGlyphPosition)},
    {34, "CONVYR", D::Base, 12210, R::Generic, 8, C::CHGRD, Filled(C::CHGRF, 5)},
    {35, "CRANES", D::Other, 32440, R::Generic, 7, C::CHBLK, BoundSym(kGlyphCrane, Qt::SolidLine, 2)},
    {36, "CURENT", D::Other, 33060, R::Generic, 7, C::CHGRD, SymTurned(kGlyphCurrent)},
    {37, "CUSZNE", D::Other, 36020, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {38, "DAMCON", D::Standard, 22010, R::Generic, 6, C::CSTLN, Filled(C::CHBRN, 6, kGlyphPosition)},
    {39, "DAYMAR", D::Standard, 27025, R::Generic, 8, C::CHBLK, Sym(kGlyphDaymark)},
    {40, "DWRTCL", D::Standard, 25010, R::Generic, 6, C::TRFCD, Bound(kDash, 3, M::Arrow)},
    {41,
     "DWRTPT",
     D::Standard,
     25010,
     R::Generic,
     6,
     C::TRFCD,
     {.glyph = kGlyphTrafficArrow, .pen = kDash, .areaSymbol = true, .turned = true}},
    {42, "DEPARE", D::Base, 13030, R::DepthArea, 1, C::DEPDW},
    {43, "DEPCNT", D::Other, 33020, R::DepthContour, 5, C::DEPCN},
    {44, "DISMAR", D::Standard, 27030, R::Generic, 7, C::CHBLK, Sym(kGlyphDistanceMark)},
    {45, "DOCARE", D::Base, 12420, R::Generic, 2, C::CHBLK, Filled(C::DEPVS, 2)},
    {46, "DRGARE", D::Base, 13030, R::DepthArea, 1, C::DEPDW},
    {47, "DRYDOC", D::Other, 32440, R::Generic, 6, C::CSTLN, Filled(C::LANDA, 3)},
    {48, "DMPGRD", D::Standard, 26240, R::Generic, 3, C::CHMGF, BoundSym(kGlyphInformation, kDash)},
    {49, "DYKCON", D::Standard, 22010, R::Generic, 6, C::CSTLN, Filled(C::LANDA, 5)},
    {50, "EXEZNE", D::Other, 36050, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {51, "FAIRWY", D::Standard, 26050, R::Generic, 3, C::CHGRD, Bound(kDash)},
    {52, "FNCLNE", D::Other, 32220, R::Generic, 6, C::LANDF, Bound(Qt::SolidLine, 2, M::Tee)},
    {53, "FERYRT", D::Standard, 25030, R::Generic, 4, C::CHMGD, BoundSym(kGlyphFerry, kDash)},
    {54, "FSHZNE", D::Other, 36040, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {55, "FSHFAC", D::Standard, 26210, R::Generic, 4, C::CHGRD, BoundSym(kGlyphFishingFacility, kDash, 3, M::Fish)},
    {56, "FSHGRD", D::Standard, 26210, R::Generic, 1, C::CHGRD, Bound(kDash, 3, M::Fish)},
    {57, "FLODOC", D::Base, 12410, R::Generic, 8, C::CSTLN, Filled(C::CHBRN, 5)},
    {58, "FOGSIG", D::Standard, 27080, R::Generic, 8, C::CHMGD, Sym(kGlyphFogSignal)},
    {59, "FORSTC", D::Other, 32220, R::Landmark, 7, C::LANDF, Filled(C::CHBRN, 3, kGlyphTower)},
    {60, "FRPARE", D::Other, 36020, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {61, "GATCON", D::Base, 12410, R::Generic, 7, C::CSTLN, Filled(C::CHBRN, 5, kGlyphGate)},
    {62, "GRIDRN", D::Standard, 27060, R::Generic, 6, C::CHGRD, Patterned(A::Hatch, Qt::SolidLine, kGlyphDolphin)},
    {63, "HRBARE", D::Other, 36020, R::Generic, 1, C::CHGRF, Bound(kDash)},
    {64, "HRBFAC", D::Other, 32410, R::Generic, 7, C::CHBLK, BoundSym(kGlyphHarbour, Qt::SolidLine, 2)},
    {65, "HULKES", D::Base, 12410, R::Generic, 6, C::CSTLN, Filled(C::CHBRN, 4, kGlyphHulk)},
    {66, "ICEARE", D::Other, 32050, R::Generic, 2, C::CHGRF, Patterned(A::Stipple, kDash)},
    {67, "ICNARE", D::Other, 36050, R::Generic, 3, C::CHMGF, BoundSym(kGlyphInformation, kDash)},
    {68, "ISTZNE", D::Standard, 25010, R::Generic, 4, C::TRFCD, BoundSym(kGlyphInformation, kDash)},
    {69, "LAKARE", D::Standard, 22010, R::Generic, 2, C::CHBLK, Filled(C::DEPVS, 2)},
    {70, "LAKSHR", D::Other, 32050, R::Generic, 6, C::CHBLK, Bound(Qt::SolidLine, 2)},
    {71, "LNDARE", D::Base, 12010, R::Land, 1, C::LANDA},
    {72, "LNDELV", D::Other, 32010, R::Generic, 5, C::LANDF, {.glyph = kGlyphDot, .width = 2}},
    {73, "LNDRGN", D::Standard, 21060, R::Generic, 3, C::CHBLK, {.glyph = kGlyphPosition, .boundary = false}},
    {74, "LNDMRK", D::Other, 32220, R::Landmark, 7, C::LANDF, Filled(C::CHBRN, 3, kGlyphPosition)},
    {75, "LIGHTS", D::Standard, 27070, R::Light, 8, C::LITYW},
    {76, "LITFLT", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {77, "LITVES", D::Standard, 27011, R::Buoy, 8, C::CHBLK},
    {78, "LOCMAG", D::Other, 31080, R::Generic, 4, C::CHMGD, BoundSym(kGlyphMagneticVariation, kDash)},
    {79, "LOKBSN", D::Base, 12420, R::Generic, 2, C::CHBLK, Filled(C::DEPVS, 2)},
    {80, "LOGPON", D::Other, 32440, R::Generic, 4, C::CHGRD, BoundSym(kGlyphPosition, kDash)},
    {81, "MAGVAR", D::Other, 31080, R::Generic, 4, C::CHMGD, BoundSym(kGlyphMagneticVariation, kDash)},
    {82, "MARCUL", D::Standard, 26210, R::Generic, 4, C::CHGRD, Patterned(A::Farm, kDash, kGlyphMarineFarm)},
    {83, "MIPARE", D::Standard, 26040, R::Generic, 3, C::CHMGD, BoundSym(kGlyphInformation, kDash, 3, M::Cross)},
    {84, "MORFAC", D::Base, 12410, R::Mooring, 7, C::CHBLK, Filled(C::CHBRN, 3, kGlyphDolphin)},
    {85, "NAVLNE", D::Standard, 25010, R::Generic, 4, C::CHGRD, Bound(kDash, 3)},
    {86, "OBSTRN", D::Other, 34050, R::Obstruction, 5, C::CHBLK},
    {87, "OFSPLF", D::Base, 12210, R::Generic, 7, C::CSTLN, Filled(C::CHBRN, 3, kGlyphPlatform)},
    {88, "OSPARE", D::Standard, 26040, R::Generic, 3, C::CHMGD, BoundSym(kGlyphInformation, kDash)},
    {89, "OILBAR", D::Base, 12410, R::Generic, 6, C::CHBLK, Bound(Qt::SolidLine, 4, M::Tee)},
    {90, "PILPNT", D::Base, 12410, R::Generic, 7, C::CHBLK, Sym(kGlyphDot)},
    {91, "PILBOP", D::Standard, 28010, R::Generic, 6, C::CHMGD, BoundSym(kGlyphPilotBoarding, kDash)},
    {92, "PIPARE", D::Other, 34030, R::Generic, 3, C::CHGRD, BoundSym(kGlyphInformation, kDash, 3, M::Pipe)},
    {93, "PIPOHD", D::Base, 12210, R::Generic, 8, C::CHGRD, Bound(Qt::SolidLine, 4)},
    {94, "PIPSOL", D::Other, 34070, R::Generic, 3, C::CHGRD, {.glyph = kGlyphPosition, .pen = kDash, .mark = M::Pipe}},
    {95, "PONTON", D::Base, 12410, R::Generic, 6, C::CSTLN, Filled(C::CHBRN, 3)},
    {96, "PRCARE", D::Standard, 25010, R::Generic, 6, C::TRFCD, BoundSym(kGlyphCaution, kDash)},
    {97, "PRDARE", D::Other, 32270, R::Generic, 3, C::LANDF, BoundSym(kGlyphProduction, Qt::SolidLine, 2)},
    {98, "PYLONS", D::Base, 12210, R::Generic, 8, C::CSTLN, Filled(C::CHBRN, 3, kGlyphPylon)},
    {99, "RADLNE", D::Standard, 25040, R::Generic, 6, C::TRFCD, Bound(kDash, 2)},
    {100, "RADRNG", D::Standard, 25040, R::Generic, 3, C::TRFCD, Bound(kDash, 2)},
    {101, "RADRFL", D::Standard, 27230, R::Generic, 7, C::CHMGD, Sym(kGlyphRadarReflector)},
    {102, "RADSTA", D::Other, 38010, R::Generic, 7, C::CHMGD, Sym(kGlyphRadarStation)},
    {103, "RTPBCN", D::Standard, 27210, R::Generic, 8, C::CHMGD, Sym(kGlyphRadarBeacon)},
    {104,
     "RDOCAL",
     D::Standard,
     25060,
     R::Generic,
     6,
     C::CHMGD,
     {.glyph = kGlyphCallingPoint, .pen = kDash, .mark = M::Arrow, .turned = true}},
    {105, "RDOSTA", D::Other, 38010, R::Generic, 7, C::CHMGD, Sym(kGlyphRadioStation)},
    {106, "RAILWY", D::Other, 32250, R::Generic, 6, C::CHGRD, Bound(Qt::SolidLine, 3, M::Rail)},
    {107, "RAPIDS", D::Other, 32050, R::Generic, 6, C::CHGRD, BoundSym(kGlyphRapids, Qt::SolidLine, 2)},
    {108, "RCRTCL", D::Standard, 25020, R::Generic, 6, C::CHGRD, Bound(kDash, 3, M::Arrow)},
    {109, "RECTRC", D::Standard, 25020, R::Generic, 6, C::CHGRD, Bound(Qt::SolidLine, 3, M::Arrow)},
    {110,
     "RCTLPT",
     D::Standard,
     25020,
     R::Generic,
     6,
     C::CHGRD,
     {.glyph = kGlyphTrackArrow, .pen = kDash, .areaSymbol = true, .turned = true}},
    {111, "RSCSTA", D::Other, 38030, R::Generic, 7, C::CHMGD, Sym(kGlyphRescue)},
    {112, "RESARE", D::Standard, 26010, R::Restriction, 3, C::CHMGD, BoundSym(kGlyphInformation, kDash, 3, M::Tee)},
    {113, "RETRFL", D::Standard, 27080, R::Generic, 7, C::CHBLK, Sym(kGlyphRadarReflector)},
    {114, "RIVERS", D::Base, 12420, R::Generic, 2, C::CHGRD, Filled(C::DEPVS, 2)},
    {115, "RIVBNK", D::Other, 32050, R::Generic, 6, C::CSTLN, Bound(Qt::SolidLine, 2)},
    {116, "ROADWY", D::Other, 32250, R::Generic, 5, C::LANDF, {.glyph = kGlyphPosition, .width = 3}},
    {117, "RUNWAY", D::Other, 32240, R::Generic, 5, C::CHGRD, Filled(C::CHGRF, 4, kGlyphAirport)},
    {118, "SNDWAV", D::Standard, 24010, R::Generic, 4, C::CHGRD, Patterned(A::Dots, kDash, kGlyphSandWave)},
    {119, "SEAARE", D::Standard, 21060, R::Generic, 3, C::CHBLK, TextOnly()},
    {120, "SPLARE", D::Standard, 26040, R::Generic, 6, C::CHMGD, BoundSym(kGlyphSeaplane, kDash)},
    {121, "SBDARE", D::Other, 34010, R::Generic, 4, C::CHGRD, {.pen = kDash, .boundary = false}},
    {122, "SLCONS", D::Base, 12410, R::Coastline, 7, C::CSTLN},
    {123, "SISTAT", D::Standard, 28020, R::Generic, 7, C::CHBLK, Sym(kGlyphSignalStation)},
    {124, "SISTAW", D::Standard, 28020, R::Generic, 7, C::CHBLK, Sym(kGlyphSignalStation)},
    {125, "SILTNK", D::Other, 32220, R::Landmark, 7, C::LANDF, Filled(C::CHBRN, 3, kGlyphTank)},
    {126, "SLOTOP", D::Standard, 22010, R::Generic, 6, C::CHGRD, Bound(Qt::SolidLine, 2)},
    {127,
     "SLOGRD",
     D::Standard,
     22010,
     R::Generic,
     3,
     C::CHGRD,
     {.glyph = kGlyphPosition, .pen = kDash, .pattern = A::Stipple}},
    {128, "SMCFAC", D::Other, 38210, R::Generic, 7, C::CHMGD, BoundSym(kGlyphSmallCraft, kDash)},
    {129, "SOUNDG", D::Other, 33010, R::Soundings, 6, C::SNDG1},
    {130, "SPRING", D::Other, 34020, R::Generic, 6, C::CHBLK, Sym(kGlyphSpring)},
    {131, "SQUARE", D::Other, 32220, R::Generic, 3, C::LANDF, {.glyph = kGlyphPosition, .width = 2}},
    {132, "STSLNE", D::Other, 36050, R::Generic, 1, C::CHGRD, Bound(kDot, 2)},
    {133, "SUBTLN", D::Standard, 26040, R::Generic, 3, C::CHMGD, BoundSym(kGlyphInformation, kDash)},
    {134, "SWPARE", D::Standard, 23030, R::Generic, 3, C::CHGRD, Bound(kDash)},
    {135, "TESARE", D::Other, 36050, R::Generic, 1, C::CHGRD, Bound(kDash)},
    {136, "TS_PRH", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
    {137, "TS_PNH", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
    {138, "TS_PAD", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
    {139, "TS_TIS", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
    {140, "T_HMON", D::Other, 33050, R::Generic, 7, C::CHMGD, BoundSym(kGlyphTideStation, kDash)},
    {141, "T_NHMN", D::Other, 33050, R::Generic, 7, C::CHMGD, BoundSym(kGlyphTideStation, kDash)},
    {142, "T_TIMS", D::Other, 33050, R::Generic, 7, C::CHMGD, BoundSym(kGlyphTideStation, kDash)},
    {143, "TIDEWY", D::Other, 32070, R::Generic, 3, C::CHGRD, Bound(kDash)},
    {144, "TOPMAR", D::Standard, 27050, R::Topmark, 8, C::CHBLK},
    {145, "TSELNE", D::Standard, 25010, R::Generic, 6, C::TRFCF, Bound(Qt::SolidLine, 12)},
    {146, "TSSBND", D::Standard, 25010, R::Generic, 6, C::TRFCD, Bound(kDash, 5)},
    {147, "TSSCRS", D::Standard, 25010, R::Generic, 6, C::TRFCD, BoundSym(kGlyphCaution, kDash, 5)},
    {148,
     "TSSLPT",
     D::Standard,
     25010,
     R::Generic,
     6,
     C::TRFCD,
     {.glyph = kGlyphTrafficArrow, .pen = kDash, .width = 5, .areaSymbol = true, .turned = true}},
    {149, "TSSRON", D::Standard, 25010, R::Generic, 6, C::TRFCD, Bound(kDash, 5)},
    {150,
     "TSEZNE",
     D::Standard,
     25010,
     R::Generic,
     4,
     C::TRFCF,
     {.fill = true, .fillColour = C::TRFCF, .boundary = false}},
    {151, "TUNNEL", D::Other, 32250, R::Generic, 5, C::CHGRD, BoundSym(kGlyphTunnel, kDash, 2)},
    {152,
     "TWRTPT",
     D::Standard,
     25010,
     R::Generic,
     6,
     C::TRFCD,
     {.glyph = kGlyphTrafficArrow, .pen = kDash, .width = 5, .areaSymbol = true, .turned = true}},
    {153, "UWTROC", D::Other, 34050, R::Rock, 5, C::CHBLK},
    {154, "UNSARE", D::Base, 11050, R::NoDataArea, 1, C::NODTA},
    {155, "VEGATN", D::Other, 32030, R::Generic, 3, C::LANDF, Patterned(A::Reeds, Qt::SolidLine, kGlyphTree)},
    {156, "WATTUR", D::Other, 33040, R::Generic, 4, C::CHGRD, BoundSym(kGlyphTurbulence, kDash)},
    {157, "WATFAL", D::Other, 32050, R::Generic, 6, C::CHGRD, BoundSym(kGlyphRapids, Qt::SolidLine)},
    {158, "WEDKLP", D::Other, 34020, R::Generic, 4, C::CHGRD, BoundSym(kGlyphKelp, kDash)},
    {159, "WRECKS", D::Other, 34050, R::Wreck, 5, C::CHBLK},
    {160, "TS_FEB", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
    {161, "ARCSLN", D::Standard, 26260, R::Generic, 3, C::CHMGD, Bound(kDash, 3, M::Arrow)},
    {162, "ASLXIS", D::Standard, 26260, R::Generic, 3, C::CHMGD, Bound(kDash, 2)},
    {163, "NEWOBJ", D::Standard, 21020, R::Generic, 5, C::CHMGD, BoundSym(kGlyphNewObject, kDash)},
    // The meta objects that S-52 shows: the quality of the data.
    {308, "M_QUAL", D::Other, 31010, R::Generic, 3, C::CHGRD, {.pen = kDot, .width = 2}},
    // The kernel's tide and stream station classes (tidal information groups).
    {53360, "TS_PRH", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
    {53361, "TS_PNH", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
    {53362, "T_HMON", D::Other, 33050, R::Generic, 7, C::CHMGD, BoundSym(kGlyphTideStation, kDash)},
    {53363, "TS_PAD", D::Other, 33060, R::Generic, 7, C::CHMGD, BoundSym(kGlyphStreamStation, kDash)},
};

constexpr ClassPortrayal kUnknown{0, "", D::Standard, vg::kUnknownObject, R::Unknown, 5, C::CHMGD};
constexpr ClassPortrayal kHidden{0, "", D::Other, 0, R::Hidden, 0, C::CHBLK};

constexpr bool sortedByCode() {
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].code >= kRows[i].code) return false;
    return true;
}
static_assert(sortedByCode());

}  // namespace

const ClassPortrayal& PortrayalOf(uint16_t classCode) {
    const auto* end = std::end(kRows);
    const auto* it = std::lower_bound(std::begin(kRows), end, classCode,
                                      [](const ClassPortrayal& row, uint16_t code) { return row.code < code; });
    if (it != end && it->code == classCode) return *it;
    return (classCode < 300 || classCode >= 17000) ? kUnknown : kHidden;
}

const ClassPortrayal* PortrayalRows(size_t* count) {
    if (count) *count = std::size(kRows);
    return kRows;
}

DisplayCategory CategoryOfGroup(int32_t viewingGroup) {
    if (viewingGroup >= 10000 && viewingGroup < 20000) return DisplayCategory::Base;
    if (viewingGroup >= 20000 && viewingGroup < 30000) return DisplayCategory::Standard;
    return DisplayCategory::Other;
}

}  // namespace chartkernel
