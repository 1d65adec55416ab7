#pragma once

// Threads that paint parts of one picture beside the thread that asks: a
// full chart layer is painted in horizontal strips at once, and a cell's
// many features are portrayed in runs at once. The threads live as long as
// the program, so each keeps its own sprite cache warm from pass to pass.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;
class QPainter;

namespace chartkernel {

class PaintWorkers {
public:
    static PaintWorkers& Shared();
    // How many threads help (none on a machine of one or two cores).
    int Helpers() const { return helpers_; }
    // Runs every job and returns when all are done: the first on the
    // calling thread, the others on the helpers, or on the calling thread
    // as well when the helpers are busy with another caller's jobs. What a
    // job throws is thrown on here once the others are done (the first
    // failure, when several throw).
    void Run(const std::vector<std::function<void()>>& jobs);
    // Paints over a whole image in row strips at once, each through a
    // painter of its own over its rows alone (no clip, no transform; `top`
    // is the strip's first row in the image): for work whose every pixel is
    // the same whatever the rows around it (fills, images drawn at whole
    // pixels). False when the image does not allow it (no helpers, an image
    // shared with a copy or not of 32 bits): nothing is painted then.
    bool PaintRows(QImage& image, const std::function<void(QPainter& painter, int top)>& paint);

private:
    PaintWorkers();
    struct State;
    struct Batch;
    void helper();
    State* state_;
    int helpers_ = 0;
};

// Has the heaps give the pages they hold freed back to the system, on a
// thread of its own (some 100 ms over heaps of 2 GB, each heap locked in
// turn), and returns at once: an ask while it runs has it run once more.
// The heaps keep what is freed for the next blocks of the same heap and
// sizes, and hundreds of megabytes freed in an overview's pass stay
// resident through the next passes, which reuse little of them.
void GiveHeapPagesBack();
// The same once the process grew by this much since the heaps last gave
// back, to more than it held at any give-back before (the end of a drawing
// pass: an overview's pass over hundreds of cells leaves hundreds of
// megabytes freed, a pan or a redraw little, a pass at a scale drawn before
// reuses what the heaps hold).
constexpr size_t kHeapGrowthGivenBack = size_t{64} << 20;
void GiveHeapPagesBackIfGrown();
// Over the process: the asks the give-back thread has weighed, and how
// many of them had the heaps give their free pages back.
struct HeapGiveBacks {
    uint64_t asks = 0, given = 0;
};
HeapGiveBacks HeapGiveBackCounts();

}  // namespace chartkernel
