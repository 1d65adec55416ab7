#pragma once

// Where a hint shows and how wide it may grow: a hint of the right-hand
// panel that would start left of it starts at its edge and keeps to its
// width; any other hint that would run past the first screen's right edge
// wraps 4 pixels before it. Plain logic over pixel positions and a text
// measure, so that it runs without a display.

#include <functional>
#include <string>

namespace mainwindow::hints {

struct PanelSpan {
    int left = 0;
    int width = 0;  // 0: no panel
};

struct HintLayout {
    int left = 0;
    int maxWidth = 0;  // 0: the hint keeps its own width
};

// `left`: where the hint would start; `textWidth`: its one-line width;
// `inPanel`: the hint belongs to a control of the panel.
HintLayout PlaceHint(int left, int textWidth, bool inPanel, const PanelSpan& panel, int screenWidth);

// The text broken at blanks (and kept line breaks) so that no line is wider
// than maxWidth where the words allow; a word wider than that stands alone.
// maxWidth 0 or less: the text as it is.
std::string WrapHint(const std::string& text, int maxWidth, const std::function<int(const std::string&)>& width);

}  // namespace mainwindow::hints
