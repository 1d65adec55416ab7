#pragma once

// The chart's point symbols other than buoys, beacons, lights and dangers,
// each a short drawing in tenths of a millimetre around its point (y down).
// Drawings are words separated by blanks:
//   c<TOKEN>  ink of that S-52 colour token; c alone: the item's colour
//   w<n>      pen width in tenths of a millimetre
//   m x,y     start a figure       l x,y   line to
//   a x,y,r,from,to  arc about x,y, bearings in degrees clockwise from up
//   o x,y,r   circle               z       close the figure
//   s         stroke the figures   f       fill them   (either ends them)
//   t x,y,h,TEXT  letters h high, centred on x with their baseline at y

#include <cstdint>
#include <string_view>

class QPainter;
class QPointF;
class QColor;

namespace chartkernel {

enum Glyph : uint8_t {
    kGlyphPosition,  // small circle: position of a landmark, generic point object
    kGlyphDot,       // pile, elevation point
    kGlyphTank,      // tank, conspicuous
    kGlyphSilo,      // silo
    kGlyphPlatform,  // offshore platform
    kGlyphMagneticVariation,
    kGlyphMarineFarm,
    kGlyphAnchorage,    // anchorage (magenta anchor)
    kGlyphAnchorBerth,  // anchor berth (anchor in a circle)
    kGlyphBuilding,
    kGlyphChurch,
    kGlyphTower,
    kGlyphChimney,
    kGlyphMast,
    kGlyphWindmill,
    kGlyphWindTurbine,
    kGlyphMonument,
    kGlyphFlagstaff,
    kGlyphRadioStation,
    kGlyphRadarStation,
    kGlyphRadarBeacon,
    kGlyphRadarReflector,
    kGlyphFogSignal,
    kGlyphCoastguard,
    kGlyphRescue,
    kGlyphPilotBoarding,
    kGlyphSignalStation,
    kGlyphCurrent,  // arrow turned by the item's angle
    kGlyphTideStation,
    kGlyphStreamStation,
    kGlyphSpring,
    kGlyphTree,
    kGlyphKelp,
    kGlyphSandWave,
    kGlyphTurbulence,
    kGlyphCrane,
    kGlyphDolphin,
    kGlyphBollard,
    kGlyphGate,
    kGlyphFishingFacility,
    kGlyphInformation,  // magenta "i": areas with a note, dumping grounds
    kGlyphDistanceMark,
    kGlyphCheckpoint,
    kGlyphSmallCraft,
    kGlyphAirport,
    kGlyphTunnel,
    kGlyphPylon,
    kGlyphHulk,
    kGlyphNewObject,
    kGlyphTrafficArrow,  // traffic lane direction, turned
    kGlyphTrackArrow,    // recommended direction, turned
    kGlyphCallingPoint,
    kGlyphHarbour,
    kGlyphRapids,
    kGlyphSeaplane,
    kGlyphProduction,
    kGlyphDaymark,     // a board in the item's colours
    kGlyphTopmark,     // a topmark alone (shape in angle2)
    kGlyphCaution,     // magenta "!": caution area
    kGlyphRestricted,  // magenta "T"-bar: restricted area, entry prohibited
    kGlyphFerry,
    kGlyphCount
};

// The drawing of a glyph.
std::string_view GlyphDrawing(Glyph glyph);

// Draws a glyph at a point, `pixelsPerMm` large, turned by `degrees`
// clockwise; `ink` stands for the bare "c".
void PaintGlyph(QPainter& painter, Glyph glyph, const QPointF& at, double pixelsPerMm, double degrees,
                const QColor& ink, int scheme);

}  // namespace chartkernel
