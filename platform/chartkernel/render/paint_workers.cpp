#include "platform/chartkernel/render/paint_workers.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QImage>
#include <QPainter>
#include <QThread>

#include "platform/chartkernel/render/drawing_faults.h"

namespace chartkernel {

namespace {

// The helpers and the drawing thread take every core for the short while
// of a pass: the program's other threads (the window's, the sensors') are
// scheduled beside it all the same, and a core left idle made an
// overview's pass over hundreds of cells 5-25 % slower. Beyond this many
// helpers a pass gains little.
constexpr int kMostHelpers = 7;

}  // namespace

// One call's jobs and how many of them are still to finish.
struct PaintWorkers::Batch {
    const std::vector<std::function<void()>>* jobs = nullptr;
    std::atomic<size_t> next{1};  // the caller runs job 0
    size_t left = 0;              // under State::mutex
    std::condition_variable done;
    std::exception_ptr failure;   // the first job's that threw; under State::mutex
};

struct PaintWorkers::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Batch*> batches;  // with jobs not yet taken

    // Takes the next job of the front batch; false when none is waiting.
    bool take(Batch** batch, size_t* index) {
        while (!batches.empty()) {
            Batch* b = batches.front();
            const size_t i = b->next.fetch_add(1);
            if (i < b->jobs->size()) {
                *batch = b;
                *index = i;
                if (i + 1 == b->jobs->size()) batches.pop_front();
                return true;
            }
            batches.pop_front();
        }
        return false;
    }
    void finish(Batch* batch) {
        std::lock_guard lock(mutex);
        if (--batch->left == 0) batch->done.notify_all();
    }
    // A job's edge: what it throws goes to the caller of Run, which the
    // batch's other jobs still finish before.
    void run(Batch* batch, size_t index) {
        try {
            (*batch->jobs)[index]();
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!batch->failure) batch->failure = std::current_exception();
        }
    }
};

namespace {

constexpr int kHeaps = 8;

}  // namespace

PaintWorkers& PaintWorkers::Shared() {
    // Never destroyed: the helpers run to the program's end.
    static PaintWorkers* workers = new PaintWorkers;
    return *workers;
}

PaintWorkers::PaintWorkers() : state_(new State) {
#ifdef __GLIBC__
    // The C library gives a thread that finds its heap busy a heap of its
    // own, up to eight a core, and what one heap frees serves only that
    // heap: the workers' turns over an overview of 2 000 cells left some
    // 500 MB freed but held across a dozen heaps. All threads share one a
    // core at most: with four, the readers of a new scale's cells spent a
    // third of their time waiting for a heap's lock.
    mallopt(M_ARENA_MAX, kHeaps);
#endif
    // The cores the process may run on (Qt reads its affinity): pinned to
    // some of a larger machine's, a helper per core of the machine would
    // only wait for each other's turns.
    const int cores = QThread::idealThreadCount();
    helpers_ = std::clamp(cores - 1, 0, kMostHelpers);
    for (int i = 0; i < helpers_; ++i) std::thread([this] { helper(); }).detach();
}

void PaintWorkers::helper() {
    for (;;) {
        Batch* batch = nullptr;
        size_t index = 0;
        {
            std::unique_lock lock(state_->mutex);
            state_->wake.wait(lock, [&] { return state_->take(&batch, &index); });
        }
        state_->run(batch, index);
        state_->finish(batch);
    }
}

void PaintWorkers::Run(const std::vector<std::function<void()>>& jobs) {
    if (jobs.empty()) return;
    if (jobs.size() == 1 || helpers_ == 0) {
        for (const auto& job : jobs) job();
        return;
    }
    Batch batch;
    batch.jobs = &jobs;
    batch.left = jobs.size() - 1;
    {
        std::lock_guard lock(state_->mutex);
        state_->batches.push_back(&batch);
    }
    state_->wake.notify_all();
    state_->run(&batch, 0);
    // Jobs no helper took yet are run here.
    for (;;) {
        const size_t i = batch.next.fetch_add(1);
        if (i >= jobs.size()) break;
        state_->run(&batch, i);
        state_->finish(&batch);
    }
    std::unique_lock lock(state_->mutex);
    batch.done.wait(lock, [&] { return batch.left == 0; });
    // A helper may still hold the batch in the queue's front when the last
    // job was taken here: it is gone from the queue before the batch dies.
    state_->batches.erase(std::remove(state_->batches.begin(), state_->batches.end(), &batch), state_->batches.end());
    if (batch.failure) std::rethrow_exception(batch.failure);
}

bool PaintWorkers::PaintRows(QImage& image, const std::function<void(QPainter&, int)>& paint) {
    // A shared image would copy itself on the first write through it.
    if (helpers_ == 0 || image.isNull() || !image.isDetached() || image.depth() != 32) return false;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width(), height = image.height();
    const QImage::Format format = image.format();
    std::vector<std::function<void()>> jobs;
    const int strips = helpers_ + 1;
    for (int s = 0; s < strips; ++s) {
        const int top = height * s / strips, bottom = height * (s + 1) / strips;
        if (bottom <= top) continue;
        jobs.push_back([=, &paint] {
            QImage rows(bits + static_cast<qsizetype>(top) * stride, width, bottom - top, stride, format);
            QPainter painter(&rows);
            paint(painter, top);
        });
    }
    Run(jobs);
    return true;
}

namespace {

size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<size_t>(std::max(resident, 0L)) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The thread that has the heaps give back, started at the first ask and
// kept: asks come after every pass.
struct GivingBack {
    std::mutex lock;
    std::condition_variable asked;
    bool started = false, pending = false, always = false;
    // The least the process held since the heaps last gave back, and the
    // most it held when they did.
    size_t residentLow = 0, residentHigh = 0;
    std::atomic<uint64_t> asks{0}, gave{0};
    void run() {
        std::unique_lock hold(lock);
        for (;;) {
            asked.wait(hold, [&] { return pending; });
            const bool must = always;
            pending = always = false;
            const size_t low = residentLow, high = residentHigh;
            hold.unlock();
            // Giving back walks every free block of every heap, those given
            // back before too, each heap locked meanwhile, and what the next
            // passes reuse of the pages given back they fault in again: only
            // once the process holds more than it ever did at a give-back
            // (by more than the few pages a pass's own bookkeeping takes).
            // After a pass that grew it little (a pan, a redraw) it would
            // only hold the next pass's threads up; and a walk back over
            // scales drawn before, whose passes reuse what the heaps hold
            // freed, took a tenth longer a step at 2 000 cells.
            const size_t before = ResidentBytes();
            const bool give = must || (before >= low + kHeapGrowthGivenBack && before > high + kHeapGrowthGivenBack / 16);
            if (give) {
#ifdef __GLIBC__
                malloc_trim(0);
#endif
                gave.fetch_add(1, std::memory_order_relaxed);
            }
            const size_t now = ResidentBytes();
            hold.lock();
            residentLow = give ? now : std::min(residentLow, now);
            if (give) residentHigh = std::max(residentHigh, before);
            asks.fetch_add(1, std::memory_order_release);
        }
    }
};

GivingBack& givingBack() {
    static auto* g = new GivingBack;  // never destroyed: the thread may outlive main
    return *g;
}

void ask(bool always) {
    GivingBack& g = givingBack();
    std::lock_guard hold(g.lock);
    g.pending = true;
    g.always = g.always || always;
    if (g.started) {
        g.asked.notify_one();
        return;
    }
    try {
        std::thread([&g] { g.run(); }).detach();
        g.started = true;
    } catch (const std::system_error&) {
        // No thread to be had: the pages stay with the heaps; counted, and
        // the next ask tries again.
        g.pending = g.always = false;
        SharedDrawingFaults().failedCalls.Add(win::FailureKind::System);
    }
}

}  // namespace

void GiveHeapPagesBack() { ask(true); }
void GiveHeapPagesBackIfGrown() { ask(false); }

HeapGiveBacks HeapGiveBackCounts() {
    GivingBack& g = givingBack();
    return {g.asks.load(std::memory_order_acquire), g.gave.load(std::memory_order_relaxed)};
}

}  // namespace chartkernel
