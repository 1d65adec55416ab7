#pragma once

// The chart loader window's size rules: always 1015 wide; on the Load
// Charts and certificate pages 399 high; on the processing and log pages
// the mariner may make it taller, never lower than the height the program
// gave it last.

#include <climits>

namespace chartinstall {

class LoaderWindowSize {
public:
    static constexpr int kWidth = 1015;
    static constexpr int kHeight = 399;

    // The height stays at kHeight, or may grow from the last given height.
    void FixHeight() { fixedHeight_ = kHeight; }
    void FreeHeight() { fixedHeight_ = 0; }
    // The program sizes the window itself between these two calls.
    void BeginProgramSizing() { inResize_ = true; }
    void EndProgramSizing(int height);

    int MinimumHeight() const { return inResize_ ? 0 : currentHeight_; }
    int MaximumHeight() const { return inResize_ || fixedHeight_ == 0 ? INT_MAX : currentHeight_; }
    bool HeightFixed() const { return fixedHeight_ != 0; }
    int CurrentHeight() const { return currentHeight_; }

private:
    int currentHeight_ = kHeight;
    int fixedHeight_ = 0;
    bool inResize_ = false;
};

}  // namespace chartinstall
