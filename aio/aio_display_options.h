#pragma once
// The seven check boxes of the inspector that make the AIO layer's display
// filter, with their rules: "Areas" carries "Area fill", at least one
// notice category stays on, and areas or texts stay on.
#include <array>

namespace razava {

struct AioDisplayOptions {
    enum Box { T, P, EP, NI, Texts, Areas, Fill };
    std::array<bool, 7> checked{true, true, true, true, true, true, true};
    bool fillEnabled = true;

    // The box was clicked (its state already toggled): applies the rules.
    void Clicked(Box box) {
        if (box == Areas) {
            checked[Fill] = checked[Areas];
            fillEnabled = checked[Areas];
        }
        if (!checked[T] && !checked[P] && !checked[EP] && !checked[NI]) checked[box] = true;
        if (!checked[Areas] && !checked[Texts]) {
            checked[box] = true;
            if (box == Areas) Clicked(Areas);
        }
    }
    // T, P, EP, N.I., Areas, Area fill, Texts: the layer's order.
    std::array<bool, 7> Filter() const {
        return {checked[T], checked[P], checked[EP], checked[NI], checked[Areas], checked[Fill], checked[Texts]};
    }
};

}  // namespace razava
