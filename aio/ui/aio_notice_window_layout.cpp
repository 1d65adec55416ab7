// The inspector window's layout rules.

#include "aio/ui/aio_notice_window_layout.h"

#include <algorithm>

namespace razava {

std::array<int, 5> FeatureGridWidths(int gridWidth, int widestDescription, int scrollBar) {
    const int wanted = std::max(325, widestDescription >= 0 ? widestDescription + 10 : 0);
    const int reserve = 7 + scrollBar;
    std::array<int, 5> w{100, 0, 45, 45, 0};
    const int free = gridWidth - w[0] - w[2] - w[3] - reserve;
    if (wanted > free) {
        w[1] = std::max(0, free);
        w[4] = 0;
    } else {
        w[1] = wanted;
        w[4] = free - wanted;
    }
    return w;
}

std::array<int, 2> AttributeListWidths(int width, int scrollBarWidth) {
    if (width > 350) return {175, width - 175 - scrollBarWidth};
    return {width / 2 - scrollBarWidth, width / 2};
}

int OptionsBottomHeight(bool optionsDown, bool zoomVisible, int formHeight) {
    if (!optionsDown) return 68;
    return formHeight >= 308 && zoomVisible ? 273 : 210;
}

QStringList WrapCellText(const QString& text, int available, const std::function<int(const QString&)>& textWidth,
                         int charWidth) {
    if (textWidth(text) < available - 4) return {text};
    QStringList lines;
    QString line;
    int estimate = 0;
    for (const QString& part : text.split(QLatin1Char(' '))) {
        const QString word = part + QLatin1Char(' ');
        const int wordEstimate = static_cast<int>(word.size()) * charWidth;
        if (estimate > 0 && estimate + wordEstimate > available) {
            lines << line;
            line = word;
            estimate = wordEstimate;
        } else {
            line += word;
            estimate += wordEstimate;
        }
    }
    lines << line;
    return lines;
}

}  // namespace razava
