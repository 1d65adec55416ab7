#pragma once

// A report as the generators lay it out: a title block, a table with a
// header row repeated on every page, and closing lines; paginated on A4
// portrait and drawn with QPainter on any device (SVG pages for the screen,
// the printer, PDF). Texts are in the program's code page.

#include <QColor>

#include <string>
#include <vector>

class QPainter;

namespace reports::generators {

struct ReportColumn {
    std::string header;
    int width = 100;  // tenths of a millimetre
    bool right = false;
};

struct ReportDocument {
    std::string title;
    std::vector<std::string> subtitle;  // lines under the title, first page only
    std::vector<ReportColumn> columns;
    // A cell may hold line feeds; a row of one cell runs across the table.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> closing;            // after the table
};

struct ReportColours {
    QColor text = Qt::black;
    QColor background = Qt::white;
    QColor face = QColor(0xF0, 0xF0, 0xF0);
};

// A colour as the window system's class library holds it: 0x00BBGGRR, or
// 0x80000000 plus a system colour index (window text, window, button face).
QColor ColourOf(int32_t value);

// The page's logical size: A4 in tenths of a millimetre.
constexpr int kPageWidth = 2100;
constexpr int kPageHeight = 2970;

class ReportPages {
public:
    explicit ReportPages(const ReportDocument& document);
    int count() const { return static_cast<int>(pages_.size()); }
    // Draws page `index` (from 0) in page units; the caller maps the painter's
    // window onto its device.
    void Paint(QPainter& painter, int index, const ReportColours& colours) const;

private:
    struct PageRows {
        int first = 0, end = 0;
        bool closing = false;
    };
    const ReportDocument& document_;
    std::vector<PageRows> pages_;
};

}  // namespace reports::generators
