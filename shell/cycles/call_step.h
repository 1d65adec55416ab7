#pragma once

// A cycle's optional step: run when the program gave one.

namespace cycles {

template <class F>
void CallStep(const F& step) {
    if (step) step();
}

}  // namespace cycles
