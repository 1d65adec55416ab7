#include "mainwindow/commands/hint_placement.h"

#include <sstream>

namespace mainwindow::hints {

HintLayout PlaceHint(int left, int textWidth, bool inPanel, const PanelSpan& panel, int screenWidth) {
    if (inPanel && panel.width > 0 && left < panel.left) return {panel.left, panel.width};
    // Reaching the screen's edge by one pixel or more wraps the hint.
    if (screenWidth > 0 && left + textWidth >= screenWidth) return {left, screenWidth - left - 4};
    return {left, 0};
}

std::string WrapHint(const std::string& text, int maxWidth, const std::function<int(const std::string&)>& width) {
    if (maxWidth <= 0 || !width) return text;
    std::string out;
    std::istringstream paragraphs(text);
    std::string paragraph;
    bool firstParagraph = true;
    while (std::getline(paragraphs, paragraph)) {
        if (!firstParagraph) out += '\n';
        firstParagraph = false;
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + ' ' + word;
            if (!line.empty() && width(longer) > maxWidth) {
                out += line + '\n';
                line = word;
            } else {
                line = longer;
            }
        }
        out += line;
    }
    return out;
}

}  // namespace mainwindow::hints
