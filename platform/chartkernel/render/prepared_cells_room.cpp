// The prepared cells and the cells' outlines kept for later passes, in
// rooms that follow what the drawing passes need.

#include "platform/chartkernel/render/cell_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QThread>

#include "platform/chartkernel/danger_surroundings.h"
#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/plain_list.h"
#include "platform/chartkernel/render/portrayal_table.h"
#include "platform/chartkernel/room_for_need.h"
#include "platform/chartkernel/render/vertex_table.h"
#include "platform/chartkernel/render/kept_bands.h"

namespace chartkernel {

using namespace kept_bands;

namespace {

// The bytes of the bands kept that no prepared cell holds.
size_t IdleKeptBandBytes() {
    KeptBands& k = keptBands();
    std::lock_guard lock(k.lock);
    size_t bytes = 0;
    for (const auto& [key, e] : k.entries)
        if (!e.geometry || e.geometry.use_count() == 1) bytes += e.bytes;
    return bytes;
}

// Lets go of idle kept bands, least recently used first, until `bytes` are
// gone or none is left; what went, to be freed after the caller's lock.
size_t DropIdleKeptBands(size_t bytes, std::vector<std::shared_ptr<const void>>& letGo) {
    KeptBands& k = keptBands();
    std::lock_guard lock(k.lock);
    std::vector<std::pair<uint64_t, BandKey>> idle;
    for (const auto& [key, e] : k.entries)
        if (!e.geometry || e.geometry.use_count() == 1) idle.emplace_back(e.lastUse, key);
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t dropped = 0;
    for (const auto& [use, key] : idle) {
        if (dropped >= bytes) break;
        auto it = k.entries.find(key);
        dropped += it->second.bytes;
        if (it->second.geometry) letGo.push_back(std::move(it->second.geometry));
        k.entries.erase(it);
    }
    return dropped;
}

struct CacheEntry {
    std::weak_ptr<const CellData> cell;
    std::shared_ptr<const PreparedCell> prepared;
    uint64_t lastUse = 0;
};

// Prepared cells beyond the room give way, least recently used first (cells
// being drawn stay). The room follows what the view needs: the forms the
// next passes of the view portray from (see the drawing pass), a harbour's
// cells or the small forms of an overview's hundreds, which the next step of
// a zoom portrays again. The ceiling takes a view of the largest cells
// twice, and the small forms of some five hundred harbour cells.
constexpr size_t kPreparedFloorBytes = size_t{64} << 20;
constexpr size_t kPreparedCeilingBytes = size_t{1536} << 20;

std::mutex& cacheLock() {
    static std::mutex m;
    return m;
}
// Under cacheLock: the room, and the forms the pass under way noted.
RoomForNeed& preparedRoom() {
    static RoomForNeed room(kPreparedFloorBytes, kPreparedCeilingBytes);
    return room;
}
std::unordered_set<const PreparedCell*>& notedThisPass() {
    static std::unordered_set<const PreparedCell*> noted;
    return noted;
}
size_t BudgetBytes() { return preparedRoom().Room(); }
std::unordered_map<const CellData*, CacheEntry>& cache() {
    static std::unordered_map<const CellData*, CacheEntry> c;
    return c;
}

// The prepared forms whose cells went, by their content's stamp: a view too
// large to keep its small forms made decodes each anew at every step into a
// new band (KeptBands keeps its bands), and preparing it again was a third
// of such a step (500 harbour cells). Set aside only while the largest
// need of the room's last passes comes to no more than this: a larger view
// (2 000 harbour cells with every object shown) visits each of its forms
// once a pass, so that any part of them set aside would go round the room,
// let go before it is asked for again.
constexpr size_t kParkedNeedBytes = size_t{640} << 20;
std::atomic<size_t> parkedNeedBound{kParkedNeedBytes};  // 0: none set aside

struct ParkedForm {
    std::shared_ptr<const PreparedCell> prepared;
    uint64_t lastUse = 0;
};
// Under cacheLock.
std::unordered_map<uint64_t, ParkedForm>& parked() {
    static std::unordered_map<uint64_t, ParkedForm> p;
    return p;
}
bool Parking() {
    const size_t bound = parkedNeedBound.load(std::memory_order_relaxed);
    return bound != 0 && preparedRoom().LargestNeed() <= bound;
}

// The forms dropped under the lock, let go after it: a form is large
// arrays and many blocks to free, and every reader of a pass waits for
// the lock.
using LetGo = std::vector<std::shared_ptr<const void>>;

// Past this many bytes let go at once, the heaps give their free pages
// back to the system afterwards (GiveHeapPagesBack).
constexpr size_t kGiveBackBytes = size_t{64} << 20;

// What a sweep let go when the room fell after a view of hundreds of cells
// (an overview, then a harbour) is hundreds of megabytes in blocks under a
// megabyte (the forms' boxes, briefs, texts and bands), which the heaps
// keep when freed and the passes at the new scale reuse little of (500
// harbour cells: 470-580 MB held freed through the rest of a walk): the
// heaps give their free pages back on a thread of their own. The forms
// themselves are freed where they were before: freed beside, their bands
// stayed held meanwhile, and the sweeps let go of kept bands the next pass drew.

// Lets go of what a pass's first sweep dropped (after the cache's lock),
// and has the heaps give back their free pages when it was much: the room
// fell, and the pass draws fewer cells than those before.
void LetGoOf(LetGo& letGo, size_t bytes) {
    letGo.clear();
    if (bytes >= kGiveBackBytes) GiveHeapPagesBack();
}

// The form of a cell that went (under cacheLock): set aside by its stamp
// where the view's forms are few enough and nothing else holds it (nothing
// reads its cell then), else let go. Returns the bytes let go.
size_t ParkOrLetGo(std::shared_ptr<const PreparedCell>&& form, uint64_t lastUse, LetGo& letGo) {
    const bool alone = form.use_count() == 1;
    if (alone && form->Stamp() != 0 && Parking()) {
        ParkedForm& slot = parked()[form->Stamp()];
        if (slot.prepared) letGo.push_back(std::move(slot.prepared));
        slot = {std::move(form), lastUse};
        return 0;
    }
    const size_t bytes = alone ? form->Bytes() : 0;
    letGo.push_back(std::move(form));
    return bytes;
}

// The form set aside for this content, taken for `cell` (under cacheLock);
// none when there is none, something else holds it meanwhile, or it is not
// of as many features as the cell (a stamp given twice: never read past).
std::shared_ptr<const PreparedCell> TakeParked(uint64_t stamp, const CellData& cell, LetGo& letGo) {
    if (stamp == 0) return nullptr;
    auto it = parked().find(stamp);
    if (it == parked().end()) return nullptr;
    std::shared_ptr<const PreparedCell> form = std::move(it->second.prepared);
    parked().erase(it);
    // Another holder: a band worker's, let it finish; the cell is prepared anew.
    if (form.use_count() == 1 && form->Exact().shapes.size() == cell.features.size()) return form;
    letGo.push_back(std::move(form));
    return nullptr;
}

// Entries of cells nobody holds any more are dropped now and then, and the
// least recently used ones while the cache is over its budget.
// Returns the bytes it dropped.
size_t sweep(LetGo& letGo) {
    auto& c = cache();
    size_t total = 0, dropped = 0;
    for (auto it = c.begin(); it != c.end();) {
        if (it->second.cell.expired()) {
            dropped += ParkOrLetGo(std::move(it->second.prepared), it->second.lastUse, letGo);
            it = c.erase(it);
        } else {
            total += it->second.prepared->Bytes();
            ++it;
        }
    }
    // The bands kept by stamp that no prepared cell holds make way first,
    // then the forms set aside, least recently used first (all of them once
    // the view's forms are too many to set aside).
    total += IdleKeptBandBytes();
    if (total > BudgetBytes()) {
        const size_t bands = DropIdleKeptBands(total - BudgetBytes(), letGo);
        dropped += bands;
        total -= std::min(total, bands);
    }
    auto& p = parked();
    std::vector<std::pair<uint64_t, uint64_t>> byUse;  // last use, stamp
    byUse.reserve(p.size());
    for (const auto& [stamp, form] : p) {
        total += form.prepared->Bytes();
        byUse.emplace_back(form.lastUse, stamp);
    }
    const bool parking = Parking();
    if (!parking || total > BudgetBytes()) {
        std::sort(byUse.begin(), byUse.end());
        for (const auto& [use, stamp] : byUse) {
            if (parking && total <= BudgetBytes()) break;
            auto it = p.find(stamp);
            const size_t bytes = it->second.prepared->Bytes();
            total -= std::min(total, bytes);
            if (it->second.prepared.use_count() == 1) dropped += bytes;
            letGo.push_back(std::move(it->second.prepared));
            p.erase(it);
        }
    }
    while (total > BudgetBytes()) {
        auto oldest = c.end();
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it->second.prepared.use_count() == 1 &&
                (oldest == c.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == c.end()) break;
        total -= oldest->second.prepared->Bytes();
        dropped += oldest->second.prepared->Bytes();
        letGo.push_back(std::move(oldest->second.prepared));
        c.erase(oldest);
    }
    return dropped;
}

// Outlines of the cells drawn, by stamp: enough for some thousand cells.
constexpr size_t kOutlineBudgetBytes = size_t{32} << 20;

struct OutlineCache {
    struct Entry {
        std::shared_ptr<const CellOutline> outline;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    std::mutex lock;
    std::unordered_map<uint64_t, Entry> entries;
    size_t bytes = 0;
    uint64_t clock = 0;
};

OutlineCache& outlines() {
    static OutlineCache c;
    return c;
}

}  // namespace

// ---- The process-wide cache -------------------------------------------------



std::shared_ptr<const PreparedCell> PreparedCell::Of(const CellDataPtr& cell, uint64_t stamp) {
    if (!cell) return nullptr;
    static uint64_t calls = 0;
    LetGo letGo;
    std::shared_ptr<const PreparedCell> found;
    {
        std::lock_guard lock(cacheLock());
        if (++calls % 256 == 0) sweep(letGo);
        auto it = cache().find(cell.get());
        if (it != cache().end() && !it->second.cell.expired()) {
            it->second.lastUse = calls;
            found = it->second.prepared;
        }
    }
    // Dropped while a pass is under way (a first drawing of more cells than
    // the room): the pages stay with the heaps, which the pass is filling.
    letGo.clear();
    if (found) return found;
    // The forms of cells let go go with them at once, or are set aside: a
    // pass streaming many cells would otherwise hold hundreds until the
    // next sweep.
    auto dropGone = [&] {
        auto& c = cache();
        for (auto it = c.begin(); it != c.end();) {
            if (!it->second.cell.expired()) {
                ++it;
                continue;
            }
            ParkOrLetGo(std::move(it->second.prepared), it->second.lastUse, letGo);
            it = c.erase(it);
        }
    };
    {
        std::lock_guard lock(cacheLock());
        dropGone();
        // The same content's form, set aside when its cell went, now this one's.
        if (auto form = TakeParked(stamp, *cell, letGo)) {
            auto& entry = cache()[cell.get()];
            if (entry.prepared && !entry.cell.expired()) {
                letGo.push_back(std::move(form));
                return entry.prepared;
            }
            form->cell_.store(cell.get(), std::memory_order_relaxed);
            entry = {cell, form, calls};
            return form;
        }
    }
    // Made outside the lock: two threads may both make one, the first kept wins.
    auto made = std::make_shared<const PreparedCell>(*cell, stamp);
    std::lock_guard lock(cacheLock());
    dropGone();
    auto& entry = cache()[cell.get()];
    if (entry.prepared && !entry.cell.expired()) return entry.prepared;
    entry = {cell, made, calls};
    return made;
}

void SetParkedFormsBound(size_t viewNeedBytes) { parkedNeedBound.store(viewNeedBytes, std::memory_order_relaxed); }

void BeginPreparedCellPass() {
    LetGo letGo;
    size_t dropped = 0;
    {
        std::lock_guard lock(cacheLock());
        preparedRoom().BeginPass();
        notedThisPass().clear();
        dropped = sweep(letGo);
    }
    LetGoOf(letGo, dropped);
}

void NotePreparedCellNeeded(const PreparedCell& form) {
    std::lock_guard lock(cacheLock());
    if (notedThisPass().insert(&form).second) preparedRoom().Note(form.Bytes());
}

std::shared_ptr<const CellOutline> KeptCellOutline(uint64_t stamp) {
    if (stamp == 0) return nullptr;
    OutlineCache& c = outlines();
    std::lock_guard lock(c.lock);
    auto it = c.entries.find(stamp);
    if (it == c.entries.end()) return nullptr;
    it->second.lastUse = ++c.clock;
    return it->second.outline;
}

void KeepCellOutline(uint64_t stamp, std::shared_ptr<const CellOutline> outline) {
    if (stamp == 0 || !outline) return;
    OutlineCache& c = outlines();
    const size_t bytes = outline->Bytes();
    std::lock_guard lock(c.lock);
    if (auto old = c.entries.find(stamp); old != c.entries.end()) {
        c.bytes -= old->second.bytes;
        c.entries.erase(old);
    }
    // Over the budget, the least recently used make way (a stamp once
    // replaced is never asked for again, so those go in time too).
    while (c.bytes + bytes > kOutlineBudgetBytes && !c.entries.empty()) {
        auto oldest = c.entries.begin();
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        c.bytes -= oldest->second.bytes;
        c.entries.erase(oldest);
    }
    c.bytes += bytes;
    c.entries[stamp] = {std::move(outline), bytes, ++c.clock};
}

PreparedCellStatistics PreparedCellCacheStatistics() {
    LetGo letGo;
    std::vector<std::shared_ptr<const PreparedCell>> held;
    {
        std::lock_guard lock(cacheLock());
        sweep(letGo);
        for (const auto& [key, entry] : cache()) held.push_back(entry.prepared);
    }
    letGo.clear();  // their bands are kept ones no prepared cell holds now
    PreparedCellStatistics s;
    {
        std::lock_guard lock(cacheLock());
        s.room = preparedRoom().Room();
    }
    s.cells = held.size();
    for (const auto& p : held) {
        s.bytes += p->Bytes();
        s.bandBytes += p->BandBytes();
    }
    s.keptBandBytes = IdleKeptBandBytes();
    s.bytes += s.keptBandBytes;
    {
        std::lock_guard lock(cacheLock());
        s.parkedCells = parked().size();
        for (const auto& [stamp, form] : parked()) s.parkedBytes += form.prepared->Bytes();
    }
    s.bytes += s.parkedBytes;
    return s;
}

}  // namespace chartkernel
