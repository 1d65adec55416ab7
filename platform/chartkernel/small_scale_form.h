#pragma once

// The small-scale form of a chart cell: what a cell shown far smaller than
// its compilation scale still draws. Features whose SCAMIN hides them at the
// form's scale and smaller are left out (depth areas, depth contours, lights
// and the coverage stay: the safety contour, the dangers' surrounding water
// and the light descriptions are worked out from them). Lines and areas
// are snapped to a fiftieth of a millimetre at the form's scale, finer than
// any scale it serves can show, which leaves an overview fewer of a
// harbour cell's points to prepare; the prepared form simplifies them per
// scale band as for any cell. A view of hundreds of harbour cells at an overview scale draws them
// without reading the cells again.

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/room_for_need.h"
#include "platform/chartkernel/small_form_packing.h"

namespace chartkernel {

// A cell shown at this many times its compilation scale or smaller draws
// from its small-scale form.
constexpr uint32_t kSmallFormFactor = 8;

// The scale a small form made for drawing at `displayScale` is made for
// (it serves every smaller scale too): the power of two at or under it; 0
// when the cell is drawn whole there.
uint32_t SmallFormScale(uint32_t compilationScale, uint32_t displayScale);

// The form of `cell` for drawing at `formScale` and smaller. The features
// keep their order, identifiers and the attributes drawing reads (not those
// that tell where the data came from, SORDAT, SORIND, RECDAT and RECIND, nor
// SCAMIN, which each feature carries as a number: a third of a harbour
// cell's form); the cell's updates are not carried. Each rock, wreck and
// obstruction carries the depth of the water around it as the cell's own
// depth areas give it (danger_surroundings.h), found before they are snapped. `everyFeature`: for a
// display that shows every object whatever its SCAMIN, the form keeps them
// all and is only snapped.
// `leftOut`, when given, takes the largest SCAMIN of the features the form
// leaves out (0 none): at a scale larger than that, none of them shows.
CellDataPtr SmallScaleFormOf(const CellData& cell, uint32_t formScale, bool everyFeature = false,
                             uint32_t* leftOut = nullptr);
// The same from a cell read for the form alone: when nothing else holds it,
// its features move to the form instead of being copied.
CellDataPtr SmallScaleFormOf(CellDataPtr cell, uint32_t formScale, bool everyFeature = false,
                             uint32_t* leftOut = nullptr);

// What SmallScaleFormOf keeps of a cell and how, for a cell read for its
// form alone (DecodeCell's sieve): the objects left out are never made, and
// the kept ones' lines are snapped as they are read. Of one reading.
class SmallFormSieve : public FeatureSieve {
public:
    SmallFormSieve(uint32_t formScale, bool everyFeature);
    bool Keeps(uint16_t classCode, int32_t scamin) const override;
    void Shape(Feature& f, std::vector<GeoPoint>& points, std::vector<FeatureAttribute>& attributes) const override;
    void Finish(CellData& cell) const override;
    // The largest SCAMIN of the objects left out so far (0 none), as SmallScaleFormOf's `leftOut`.
    uint32_t LeftOut() const { return leftOut_; }

private:
    uint32_t formScale_;
    bool everyFeature_;
    mutable uint32_t leftOut_ = 0;
};

// Whether a form made for `formScale`, which left out features of SCAMIN up
// to `leftOut`, draws what a form made for `displayScale` would: at its
// scale and smaller it does; at up to twice its scale it does too when none
// of what it left out shows there (its lines are snapped a fiftieth of a
// millimetre at its scale, a twenty-fifth at twice it: far under a pixel).
// A zoom in from an overview then needs a new form at every fourth step of
// two, not every second, for cells whose SCAMIN lie under the overview.
bool SmallFormServes(uint32_t formScale, uint32_t leftOut, uint32_t displayScale);

// About the bytes a cell holds on the heap, blocks' headers and rounding
// included (for the bounds of what is kept loaded).
uint64_t CellBytes(const CellData& cell);

// What the databases of the process keep of small forms now, and their room.
struct SmallFormStatistics {
    uint64_t bytes = 0;
    uint64_t room = 0;
    uint64_t packedBytes = 0;  // of bytes, the forms kept as their stored block (SmallFormRoom)
    uint64_t unpacked = 0;     // packed forms drawn from, over the process
};
SmallFormStatistics SmallFormCacheStatistics();

// The small-scale forms' room, shared by the databases of the process. A
// form serves the passes that portray its cell; an overview's redraws take
// the cells' kept items instead, so the forms serve a visit to another
// scale. A form serves a factor of two of scales, so the room follows what
// the passes need (twice the largest of the last ones): each step of a zoom
// at an overview of hundreds of harbour cells draws from their forms,
// prepared already, instead of reading every cell again. The floor and the
// ceiling are fixed, so that a view costs the same on every machine of the
// memory the program needs (README).
//
// A view whose forms made pass the made ceiling (below the ceiling) keeps
// no more than the floor of them made, and the rest packed
// (small_form_packing.h): each form as one block of about a fifth of its bytes, which decodes in under half the time a
// reading of the cell takes (no snapping, nothing left out to skip). The
// packed room follows the packed forms' need the same way, within what
// the ceiling leaves over the floor: made and packed together stay under
// the ceiling.
class SmallFormRoom {
public:
    // Never destroyed: a database a static holds lets its forms go at exit.
    static SmallFormRoom& Shared();
    SmallFormRoom(uint64_t floorBytes = kFloor, uint64_t ceilingBytes = kCeiling,
                  uint64_t madeCeilingBytes = kMadeCeiling);
    // Tests reach a view of gigabytes with small bounds; the program keeps the fixed ones.
    // The made ceiling is never above the ceiling.
    void SetBounds(uint64_t floorBytes, uint64_t ceilingBytes, uint64_t madeCeilingBytes = kMadeCeiling);

    void BeginPass();
    // A form the pass under way draws from (once a pass). The room for
    // made forms grows at once: a first drawing keeps the forms of its
    // whole view where they fit, so that the first step of scale after it
    // draws from them instead of reading every cell again (some 5 s at 500
    // harbour cells, against some 2 s more for the first drawing to let its
    // heaps grow by them). The packed room grows at once as well: a first
    // drawing past the made ceiling packs the forms it cannot keep made, which
    // the first step into a new band then decodes instead of reading every
    // cell again (2 000 harbour cells: the step's final picture 1.0-1.4 s
    // against 2.3-2.8 s, for some 0.3 s more on the first drawing, whose
    // readers pack them).
    // `storeBytes`: the stored size of the cell the form is of, so that
    // the pass learns early what its whole view's forms come to.
    // `madeBytes`: what a packed form held made. A view drawn from packed
    // forms is told by what they come to made, as one whose forms are made.
    // Counted by their packed bytes alone, a return to an overview of 2 000
    // harbour cells after a few passes at a harbour was judged a view whose
    // forms fit: its packed forms had no room, its kept items whose forms
    // went were refused, and its made room kept the harbour's finer forms,
    // which drew the overview under their own stamps until the room let
    // them go a pass or two later; those cells' items kept then served no
    // more (10-18 cells portrayed again, more than half the step's time).
    void Note(uint64_t bytes, bool packed = false, uint64_t storeBytes = 0, uint64_t madeBytes = 0);
    // The stored size of the cells the pass under way draws in small forms.
    // Once the forms noted cover a part of it (kViewSample), the view's
    // forms are told by their bytes per stored byte: a view whose forms
    // would pass the made ceiling keeps no more than the floor made from
    // there on, instead of once it has made the made ceiling's worth (at
    // 2 000 harbour cells, 3.3 GB held and let go by a first drawing, 1.5 s
    // of it).
    void ExpectView(uint64_t storeBytes);
    bool Fits(uint64_t bytes, bool packed = false);
    // The bytes of the forms a database keeps, and lets go.
    void Hold(uint64_t bytes, bool packed = false);
    void Release(uint64_t bytes, bool packed = false);
    // A packed form was decoded for a drawing.
    void NoteUnpacked();
    // Whether the view's forms pass the made ceiling: kept packed beyond the
    // floor, a form is decoded for each pass, and its prepared form goes
    // with the pass where the view's preparations are too many to set
    // aside (PreparedCell::Of).
    bool Packing();
    SmallFormStatistics Statistics();

    static constexpr uint64_t kFloor = uint64_t{64} << 20;
    static constexpr uint64_t kCeiling = uint64_t{1536} << 20;
    // Past this the view's forms are kept packed: 500 harbour cells' forms
    // made take 750 MB, with their preparations and kept items 2.05 GB at
    // that view; packed they take 150 MB (the view 1.5 GB with the
    // preparations set aside for the next decoding, PreparedCell::Of),
    // for some 40 ms more on a step into a new band (each form decoded
    // again) and no more on a pan or a redraw, which draw from the kept
    // items.
    static constexpr uint64_t kMadeCeiling = uint64_t{640} << 20;
    // The part of the view's stored bytes the noted forms cover before
    // their bytes tell the view's.
    static constexpr uint64_t kViewSample = 32;

private:
    // A view whose forms pass the made ceiling keeps no more than the floor
    // of them made: kept in part, its forms would only go round the room, each
    // made on one reader and freed on another (every heap's lock taken in
    // turn), which costs a pass more than reading the cells again. A packed
    // form is one block, which goes round the room at no such cost.
    bool packing() const;
    uint64_t room() const;
    uint64_t packedRoom() const;
    // What the forms of the pass's view come to, told by those noted (0
    // until they cover the sample).
    uint64_t viewNeed() const;

    std::mutex mu_;
    uint64_t floor_ = 0, ceiling_ = 0, madeCeiling_ = 0;
    RoomForNeed room_{0, 0};
    RoomForNeed packed_{0, 0};
    // The forms the passes drew from, made and packed, as their bytes made
    // (only its needs are read: whether the view passes the made ceiling).
    RoomForNeed asMade_{0, 0};
    uint64_t held_ = 0;        // by every database, made
    uint64_t packedHeld_ = 0;  // and packed
    uint64_t unpacked_ = 0;
    // The pass's view: its cells' stored bytes, and those of the cells whose
    // made forms were noted, with the forms' bytes.
    uint64_t viewStore_ = 0, notedStore_ = 0, notedMade_ = 0;
};

}  // namespace chartkernel
