#pragma once

// Threads that paint parts of one picture beside the thread that asks: a
// full chart layer is painted in horizontal strips at once, and a cell's
// many features are portrayed in runs at once. The threads live as long as
// the program, so each keeps its own sprite cache warm from pass to pass.

#include <functional>
#include <vector>

namespace chartkernel {

class PaintWorkers {
public:
    static PaintWorkers& Shared();
    // How many threads help (none on a machine of one or two cores).
    int Helpers() const { return helpers_; }
    // Runs every job and returns when all are done: the first on the
    // calling thread, the others on the helpers, or on the calling thread
    // as well when the helpers are busy with another caller's jobs.
    void Run(const std::vector<std::function<void()>>& jobs);

private:
    PaintWorkers();
    struct State;
    struct Batch;
    void helper();
    State* state_;
    int helpers_ = 0;
};

}  // namespace chartkernel
