#pragma once
// The notice window's layout rules, apart from its widgets: the feature
// grid's columns in the list view, the attribute list's two columns, the
// height of the options column's bottom panel, and the wrapping of long
// attribute names and values over several lines.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace razava {

constexpr int kDetailsGridWidth = 177;

// The five feature grid columns in the list view. widestDescription is the
// widest column-1 text in pixels (-1: none measured); scrollBar is the
// width of a vertical scroll bar when not all rows are visible, else 0.
std::array<int, 5> FeatureGridWidths(int gridWidth, int widestDescription, int scrollBar);

// The attribute list's name and value columns.
std::array<int, 2> AttributeListWidths(int width, int scrollBarWidth);

// The options column's bottom panel: room for the zoom controls in a tall
// window, the filter and search without them, only the zoom with Options up.
int OptionsBottomHeight(bool optionsDown, bool zoomVisible, int formHeight);

// The lines a cell of `available` pixels shows of `text`: the whole text
// when it is narrower than available - 4, else words (split at single
// spaces, each with a space appended) filled by an estimate of
// charWidth pixels a character. A first word wider than the cell stands
// on the first line, never below an empty one.
QStringList WrapCellText(const QString& text, int available, const std::function<int(const QString&)>& textWidth,
                         int charWidth);

}  // namespace razava
