#pragma once

// The zones of confidence table (the CATZOC table of S-57 with its notes):
// the cells, the explanation behind a header or cell, the depth accuracy
// examples of each category, and the width rule of the two text columns.

#include <string>

namespace display {

constexpr int kZocRows = 7;
constexpr int kZocColumns = 5;

// The text of a cell (column, row); row 0 and column 0 are the headers.
std::string ZocCell(int column, int row);
// The explanation a click on the cell opens; empty for none.
std::string ZocExplanation(int column, int row);
// "ZOC A1:" and the accuracies at 10, 30, 100 and 1000 m; empty for another row.
std::string ZocDepthExamples(int row);

// Column 3 or 4 gets a fixed width by the window width; the other takes the rest.
struct ZocFixedColumn {
    int column = 3;
    int width = 0;
};
ZocFixedColumn ZocFixedColumnFor(int windowWidth);

}  // namespace display
