#include "reports/generators/report_document.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

#include "platform/win/code_page.h"

namespace reports::generators {

namespace {

constexpr int kMargin = 150;
constexpr int kLine = 42;         // one text line
constexpr int kTitleHeight = 90;  // the title line on the first page
constexpr int kTextPixels = 30;

QString Text(const std::string& cp1252) { return QString::fromStdString(win::Cp1252ToUtf8(cp1252)); }

int LinesOf(const std::string& cell) { return 1 + static_cast<int>(std::count(cell.begin(), cell.end(), '\n')); }

int RowHeight(const std::vector<std::string>& row) {
    int lines = 1;
    for (const std::string& cell : row) lines = std::max(lines, LinesOf(cell));
    return lines * kLine;
}

QColor SystemColour(int index) {
    switch (index) {
        case 5: return Qt::white;                  // window
        case 8: return Qt::black;                  // window text
        case 15: return QColor(0xF0, 0xF0, 0xF0);  // button face
        default: return Qt::gray;
    }
}

}  // namespace

QColor ColourOf(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    if (v & 0x80000000u) return SystemColour(static_cast<int>(v & 0xFF));
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

ReportPages::ReportPages(const ReportDocument& document) : document_(document) {
    const int bottom = kPageHeight - kMargin - kLine;  // the page number line below
    int y = kMargin + kTitleHeight + static_cast<int>(document.subtitle.size()) * kLine + kLine;
    PageRows page;
    const int rows = static_cast<int>(document.rows.size());
    y += kLine;  // the header row
    for (int i = 0; i < rows; ++i) {
        const int h = RowHeight(document.rows[std::size_t(i)]);
        if (y + h > bottom && i > page.first) {
            page.end = i;
            pages_.push_back(page);
            page = PageRows{i, i, false};
            y = kMargin + kLine;
        }
        y += h;
    }
    page.end = rows;
    const int closingHeight = (static_cast<int>(document.closing.size()) + 1) * kLine;
    if (y + closingHeight > bottom && page.end > page.first) {
        pages_.push_back(page);
        page = PageRows{rows, rows, false};
    }
    page.closing = true;
    pages_.push_back(page);
}

void ReportPages::Paint(QPainter& painter, int index, const ReportColours& colours) const {
    if (index < 0 || index >= count()) return;
    const PageRows& page = pages_[std::size_t(index)];
    painter.fillRect(QRect(0, 0, kPageWidth, kPageHeight), colours.background);
    QFont font("DejaVu Sans");
    font.setPixelSize(kTextPixels);
    painter.setFont(font);
    painter.setPen(colours.text);

    int y = kMargin;
    if (index == 0) {
        QFont title = font;
        title.setPixelSize(kTextPixels * 2);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QRect(kMargin, y, kPageWidth - 2 * kMargin, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         Text(document_.title));
        painter.setFont(font);
        y += kTitleHeight;
        for (const std::string& line : document_.subtitle) {
            painter.drawText(QRect(kMargin, y, kPageWidth - 2 * kMargin, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                             Text(line));
            y += kLine;
        }
        y += kLine;
    }
    auto drawRow = [&](const std::vector<std::string>& cells, int height) {
        int x = kMargin;
        if (cells.size() == 1 && document_.columns.size() > 1) {  // one text across the table
            painter.drawText(QRect(x + 8, y + 4, kPageWidth - 2 * kMargin - 16, height), Qt::AlignLeft | Qt::AlignTop,
                             Text(cells[0]));
            y += height;
            return;
        }
        for (std::size_t c = 0; c < document_.columns.size(); ++c) {
            const ReportColumn& column = document_.columns[c];
            const QString text = c < cells.size() ? Text(cells[c]) : QString();
            const int align = (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            painter.drawText(QRect(x + 8, y + 4, column.width - 16, height), align, text);
            x += column.width;
        }
        y += height;
    };
    if (page.end > page.first || index == 0) {
        int width = 0;
        std::vector<std::string> headers;
        for (const ReportColumn& column : document_.columns) {
            width += column.width;
            headers.push_back(column.header);
        }
        painter.fillRect(QRect(kMargin, y, width, kLine), colours.face);
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        drawRow(headers, kLine);
        painter.setFont(font);
        for (int i = page.first; i < page.end; ++i) {
            const auto& row = document_.rows[std::size_t(i)];
            drawRow(row, RowHeight(row));
        }
    }
    if (page.closing) {
        y += kLine;
        for (const std::string& line : document_.closing) {
            painter.drawText(QRect(kMargin, y, kPageWidth - 2 * kMargin, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                             Text(line));
            y += kLine;
        }
    }
    painter.drawText(QRect(kMargin, kPageHeight - kMargin, kPageWidth - 2 * kMargin, kLine), Qt::AlignRight,
                     QString("Page %1 of %2").arg(index + 1).arg(count()));
}

}  // namespace reports::generators
