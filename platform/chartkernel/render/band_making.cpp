// The simplified bands of the prepared cells made and kept: at once or on
// the band workers below the drawing's priority, a neighbouring band
// standing in meanwhile, and kept by the cell's stamp for the cell's next
// preparation.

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

void KeepBandByStamp(uint64_t stamp, int band, std::shared_ptr<const BandGeometry> geometry) {
    KeptBands& k = keptBands();
    const size_t bytes = sizeof(KeptBand) + (geometry ? GeometryBytes(*geometry) : 0);
    std::shared_ptr<const BandGeometry> old;  // let go after the lock
    std::lock_guard lock(k.lock);
    KeptBand& entry = k.entries[{stamp, band}];
    old = std::move(entry.geometry);
    entry = {std::move(geometry), bytes, ++k.clock};
}

// The band kept for the content, and whether one is: `exact` when the exact geometry serves.
bool KeptBandByStamp(uint64_t stamp, int band, std::shared_ptr<const BandGeometry>* geometry, bool* exact) {
    KeptBands& k = keptBands();
    std::lock_guard lock(k.lock);
    auto it = k.entries.find({stamp, band});
    if (it == k.entries.end()) return false;
    it->second.lastUse = ++k.clock;
    *geometry = it->second.geometry;
    *exact = !it->second.geometry;
    return true;
}

// The drawing passes under way in the process (DrawingPassUnderWay).
std::atomic<int> passesUnderWay{0};

std::atomic<uint64_t> standInsDrawn{0};
std::atomic<uint64_t> bandsMadeBeside{0};

// Threads of their own make the bands asked for, for every prepared cell,
// below the drawing passes' priority. Never destroyed, so that a job still
// running at exit finds it.
class BandWorker {
public:
    static BandWorker& Instance() {
        static BandWorker* worker = new BandWorker;
        return *worker;
    }
    // `beside`: work beside the passes for a view (DrawnWhileMadeBeside).
    void Post(std::function<void()> job, bool beside = false) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({std::move(job), beside});
            ++pending_;
        }
        // One worker of each kind: a worker between passes, woken while a
        // pass is under way, sleeps on, and the one behind the passes takes
        // the job; waking them all for each of a first pass's thousand jobs
        // took the posting thread's core from it.
        wakeBehind_.notify_one();
        if (passesUnderWay.load(std::memory_order_acquire) == 0) wakeBetween_.notify_one();
    }
    size_t Pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }
    uint64_t Listen(std::function<void()> made) {
        std::lock_guard lock(listenersMutex_);
        listeners_.emplace_back(++lastListener_, std::move(made));
        return lastListener_;
    }
    size_t Listeners() {
        std::lock_guard lock(listenersMutex_);
        return listeners_.size();
    }
    void Unlisten(uint64_t token) {
        bool none = false;
        {
            // Waits for a call under way: once this returns, the listener is not called again.
            std::lock_guard lock(listenersMutex_);
            std::erase_if(listeners_, [&](const auto& l) { return l.first == token; });
            none = listeners_.empty();
        }
        if (none) dropBeside();
    }

private:
    BandWorker() {
        // Behind the passes: two on a machine of eight cores (those the
        // process may run on); a pass's own readers make what they cannot
        // wait for. Between passes: as many as the paint workers.
        const int cores = QThread::idealThreadCount();
        for (int t = 0; t < std::max(1, cores / 4); ++t) std::thread([this] { Run(false); }).detach();
        for (int t = 0; t < std::clamp(cores - 1, 1, 7); ++t) std::thread([this] { Run(true); }).detach();
    }

public:
    // The last pass under way ended: the workers between passes take up the work.
    void PassesEnded() {
        { std::lock_guard lock(mutex_); }
        wakeBetween_.notify_all();
    }

private:
    // `betweenPasses`: the thread takes work only while no drawing pass is
    // under way, at the program's own priority, so that the final picture
    // (every cell from its own band) does not wait for cores a busy machine
    // never leaves idle: at a load of 20 on 15 cores, the idle workers alone
    // brought a step's final picture 30 s after its first. The others run
    // behind the drawing passes and the program's own threads, on the cores
    // they leave, passes or not: at nice 5 they took a tenth of the cores
    // from the strips of the pass that posted them, and its slowest steps
    // came a tenth later (an idle thread still gets a share on a machine
    // kept busy, a weight of 3 against a drawing thread's 1024). A job under
    // way when a pass starts (one cell's) ends first.
    void Run(bool betweenPasses) {
        if (!betweenPasses) {
            const sched_param none{};
            if (sched_setscheduler(0, SCHED_IDLE, &none) != 0)
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
        }
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                (betweenPasses ? wakeBetween_ : wakeBehind_).wait(lock, [&] {
                    return !jobs_.empty() && (!betweenPasses || passesUnderWay.load(std::memory_order_acquire) == 0);
                });
                job = std::move(jobs_.front());
                jobs_.pop_front();
                if (job.beside) ++besideRunning_;
            }
            try {
                job.run();
            } catch (...) {
                // The band (or the cell's items) not made: the cell goes on
                // drawing from what stands in, and the fault is counted as a
                // drawing call's.
                SharedDrawingFaults().failedCalls.Add(win::CurrentFailure().kind);
            }
            job.run = nullptr;  // what it holds goes before it counts as done
            bool last = false;
            {
                std::lock_guard lock(mutex_);
                last = --pending_ == 0;
                if (job.beside) --besideRunning_;
            }
            if (job.beside) besideEnded_.notify_all();
            if (last) {
                {
                    std::lock_guard lock(listenersMutex_);
                    for (const auto& l : listeners_) l.second();
                }
                // The cells read again and prepared beside the passes are
                // let go as their jobs end, after the pass's own give-back.
                GiveHeapPagesBackIfGrown();
            }
        }
    }
    // The work beside the passes ends with the last view that draws (whose
    // drawing thread listens): what waits goes (each job tells its cell
    // done as it goes) and the one under way is waited for, so that nothing
    // is portrayed once the program's windows are gone.
    void dropBeside() {
        std::vector<Job> dropped;
        {
            std::unique_lock lock(mutex_);
            for (auto it = jobs_.begin(); it != jobs_.end();) {
                if (!it->beside) {
                    ++it;
                    continue;
                }
                dropped.push_back(std::move(*it));
                it = jobs_.erase(it);
                --pending_;
            }
            besideEnded_.wait(lock, [&] { return besideRunning_ == 0; });
        }
        dropped.clear();  // outside the lock: a job tells its cell done as it goes
    }

    struct Job {
        std::function<void()> run;
        bool beside = false;
    };
    // Where idle scheduling is refused (a container's policy): the lowest nice level.
    static constexpr int kBackgroundNice = 19;
    std::mutex mutex_;
    std::condition_variable wakeBehind_;   // the workers behind the passes wait here
    std::condition_variable wakeBetween_;  // and those between passes here
    std::deque<Job> jobs_;
    size_t pending_ = 0;  // posted and not finished
    size_t besideRunning_ = 0;
    std::condition_variable besideEnded_;
    std::mutex listenersMutex_;
    std::vector<std::pair<uint64_t, std::function<void()>>> listeners_;
    uint64_t lastListener_ = 0;
};

}  // namespace

void PreparedCell::keepBand(int b, std::shared_ptr<const BandGeometry> made) const {
    // Called for a band not made yet (each caller looks under the lock):
    // once made, a band is never put back, a portrayal holds it by reference.
    // Little gained: draw the exact geometry instead of keeping a copy.
    const bool exact = made->points.size() * 10 > exact_.points.size() * 6;
    if (stamp_ != 0) KeepBandByStamp(stamp_, b, exact ? nullptr : made);
    if (exact) {
        ready_[b].store(&exact_, std::memory_order_release);
        return;
    }
    bands_[b] = std::move(made);
    ready_[b].store(bands_[b].get(), std::memory_order_release);
}

bool PreparedCell::takeKeptBand(int b) const {
    std::shared_ptr<const BandGeometry> kept;
    bool exact = false;
    if (stamp_ == 0 || !KeptBandByStamp(stamp_, b, &kept, &exact)) return false;
    if (exact) {
        ready_[b].store(&exact_, std::memory_order_release);
    } else {
        bands_[b] = std::move(kept);
        ready_[b].store(bands_[b].get(), std::memory_order_release);
    }
    return true;
}

void PreparedCell::makeBand(int b) const {
    // Made at once meanwhile (a pass, the work beside the passes): the band
    // drawn stays, a portrayal may be reading it.
    if (ready_[b].load(std::memory_order_acquire)) return;
    auto made = std::make_shared<const BandGeometry>(simplify(GridOfBand(b)));
    {
        std::lock_guard lock(bandLock_);
        if (ready_[b].load(std::memory_order_acquire)) return;
        keepBand(b, std::move(made));
    }
    bandsMadeBeside.fetch_add(1, std::memory_order_relaxed);
}

DrawingPassUnderWay::DrawingPassUnderWay() { passesUnderWay.fetch_add(1, std::memory_order_acq_rel); }
DrawingPassUnderWay::~DrawingPassUnderWay() {
    if (passesUnderWay.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    BandWorker::Instance().PassesEnded();
    GiveHeapPagesBackIfGrown();
}

size_t BandsPending() { return BandWorker::Instance().Pending(); }
void DrawnWhileMadeBeside(std::function<bool()> make) {
    standInsDrawn.fetch_add(1, std::memory_order_relaxed);
    if (!make) return;
    BandWorker::Instance().Post(
        [make = std::move(make)] {
            if (make()) bandsMadeBeside.fetch_add(1, std::memory_order_relaxed);
        },
        true);
}
void PrepareBeside(std::function<void()> prepare) {
    if (prepare) BandWorker::Instance().Post(std::move(prepare), true);
}
uint64_t StandInsDrawn() { return standInsDrawn.load(std::memory_order_relaxed); }
uint64_t BandsMadeBeside() { return bandsMadeBeside.load(std::memory_order_relaxed); }
uint64_t AddBandsMadeListener(std::function<void()> made) { return BandWorker::Instance().Listen(std::move(made)); }
void RemoveBandsMadeListener(uint64_t token) { BandWorker::Instance().Unlisten(token); }
size_t BandsMadeListeners() { return BandWorker::Instance().Listeners(); }

const BandGeometry& PreparedCell::GeometryFor(double pixelsPerRadian, bool* standIn, bool atOnce) const {
    if (standIn) *standIn = false;
    const bool drawnBefore = drawn_.exchange(true, std::memory_order_relaxed);
    const int b = bandOf(pixelsPerRadian);
    if (b < 0) return exact_;
    if (const BandGeometry* ready = ready_[b].load(std::memory_order_acquire)) return *ready;
    std::shared_ptr<const PreparedCell> self = weak_from_this().lock();
    std::lock_guard lock(bandLock_);
    if (const BandGeometry* ready = ready_[b].load(std::memory_order_acquire)) return *ready;
    if (takeKeptBand(b)) return *ready_[b].load(std::memory_order_acquire);
    // A band made one step either side (a finer one first): an overview's
    // hundreds of cells draw from it while their own bands are made, lines
    // within a pixel of where their own band puts them (a pixel at most for
    // the coarser one) and no feature larger than a pixel left out. Far
    // more than that, such as the exact geometry, would take more memory
    // and time than the band.
    const int nearBand = atOnce ? nearBandOf(b) : -2;
    const BandGeometry* near = nearBand >= 0 ? ready_[nearBand].load(std::memory_order_acquire) : nullptr;
    // A form drawn for the first time makes its band at once (a form the
    // cache let go is made again), as does an overview's with no band near.
    if (!self || !drawnBefore || (atOnce && !near)) {
        keepBand(b, std::make_shared<const BandGeometry>(simplify(GridOfBand(b))));
        return *ready_[b].load(std::memory_order_acquire);
    }
    if (!asked_[b]) {
        asked_[b] = true;
        // The job does not keep the form: one let go before its turn (no
        // view drew it since) is not worth the band.
        BandWorker::Instance().Post([weak = std::weak_ptr<const PreparedCell>(self), b] {
            if (auto form = weak.lock()) form->makeBand(b);
        });
    }
    if (standIn) *standIn = true;
    standInsDrawn.fetch_add(1, std::memory_order_relaxed);
    if (near) return *near;
    for (int finer = b - 1; finer >= kFirstSimplifiedBand; --finer)
        if (const BandGeometry* ready = ready_[finer].load(std::memory_order_acquire)) return *ready;
    return exact_;
}

int PreparedCell::nearBandOf(int b) const {
    for (const int near : {b - 1, b + 1}) {
        if (near < kFirstSimplifiedBand || near >= kBands) continue;
        const BandGeometry* made = ready_[near].load(std::memory_order_acquire);
        if (made && made != &exact_) return near;
    }
    return -2;
}

void PreparedCell::MakeBandFor(double pixelsPerRadian) const {
    const int b = bandOf(pixelsPerRadian);
    if (b < 0 || ready_[b].load(std::memory_order_acquire)) return;
    std::lock_guard lock(bandLock_);
    if (ready_[b].load(std::memory_order_acquire) || takeKeptBand(b)) return;
    keepBand(b, std::make_shared<const BandGeometry>(simplify(GridOfBand(b))));
}

bool PreparedCell::BandMade(double pixelsPerRadian) const {
    const int b = bandOf(pixelsPerRadian);
    return b < 0 || ready_[b].load(std::memory_order_acquire) != nullptr;
}

}  // namespace chartkernel
