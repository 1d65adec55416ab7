#include "tides/windows/tt_tide_pages.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "tides/tt_manager.h"
#include "tides/windows/tt_tide_graph.h"

namespace tides {

namespace {

QFont PageFont() {
    QFont f("Haettenschweiler");
    f.setPixelSize(15);
    return f;
}

constexpr int kScrollBar = 16;

// Text centred in the span, its top at y.
void Centred(QPainter& p, int from, int to, int y, const std::string& text) {
    QString t = QString::fromLatin1(text.c_str());
    int w = p.fontMetrics().horizontalAdvance(t);
    p.drawText(from + (to - from) / 2 - w / 2, y + p.fontMetrics().ascent(), t);
}
void At(QPainter& p, int x, int y, const std::string& text) {
    p.drawText(x, y + p.fontMetrics().ascent(), QString::fromLatin1(text.c_str()));
}
void Frame(QPainter& p, int x0, int y0, int x1, int y1, int width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QApplication::palette().windowText().color(), width));
    p.drawRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
}

void DrawHWLWDay(QPainter& p, int x0, int y0, const TTHWLWStrings& row, const QColor& shade) {
    const QColor window = QApplication::palette().base().color();
    p.fillRect(QRect(x0, y0, 140, 126), window);
    Frame(p, x0, y0, x0 + 140, y0 + 126, 2);
    p.fillRect(QRect(QPoint(x0 + 1, y0 + 1), QPoint(x0 + 138, y0 + 41)), shade);
    p.fillRect(QRect(QPoint(x0 + 1, y0 + 1), QPoint(x0 + 29, y0 + 124)), shade);
    Frame(p, x0, y0 + 20, x0 + 140, y0 + 42, 1);
    Frame(p, x0, y0 + 41, x0 + 140, y0 + 84, 1);
    Frame(p, x0 + 29, y0 + 20, x0 + 85, y0 + 126, 1);
    const int h = p.fontMetrics().height();
    Centred(p, x0 + 30, x0 + 85, y0 + 19, "Time");
    Centred(p, x0 + 85, x0 + 140, y0 + 19, "Height");
    At(p, x0 + 3, y0 + 63 - h / 2 - 2, "High");
    At(p, x0 + 3, y0 + 105 - h / 2 - 2, "Low");
    Centred(p, x0, x0 + 140, y0 - 2, row.date);
    const std::pair<const std::string*, const std::string*> cells[] = {{&row.hw1Time, &row.hw1Height},
                                                                       {&row.hw2Time, &row.hw2Height},
                                                                       {&row.lw1Time, &row.lw1Height},
                                                                       {&row.lw2Time, &row.lw2Height}};
    const int tops[] = {41, 60, 83, 102};
    for (int i = 0; i < 4; ++i) {
        Centred(p, x0 + 30, x0 + 85, y0 + tops[i], *cells[i].first);
        Centred(p, x0 + 85, x0 + 140, y0 + tops[i], *cells[i].second);
    }
}

void DrawEbbFloodDay(QPainter& p, int x0, int y0, const TTEbbFloodStrings& row, const QColor& shade) {
    const QColor window = QApplication::palette().base().color();
    p.fillRect(QRect(x0, y0, 214, 147), window);
    Frame(p, x0, y0, x0 + 214, y0 + 147, 2);
    p.fillRect(QRect(QPoint(x0 + 1, y0 + 1), QPoint(x0 + 212, y0 + 20)), shade);
    p.fillRect(QRect(QPoint(x0 + 1, y0 + 42), QPoint(x0 + 212, y0 + 62)), shade);
    p.fillRect(QRect(QPoint(x0 + 1, y0 + 21), QPoint(x0 + 39, y0 + 145)), shade);
    Frame(p, x0, y0 + 20, x0 + 214, y0 + 42, 1);
    Frame(p, x0, y0 + 41, x0 + 214, y0 + 63, 1);
    Frame(p, x0, y0 + 20, x0 + 40, y0 + 147, 1);
    Frame(p, x0 + 98, y0 + 41, x0 + 156, y0 + 147, 1);
    Centred(p, x0, x0 + 40, y0 + 19, "Slack");
    Centred(p, x0, x0 + 40, y0 + 61, "Max.");
    Centred(p, x0, x0 + 40, y0 + 82, "Ebb/");
    Centred(p, x0, x0 + 40, y0 + 103, "Flood");
    Centred(p, x0 + 40, x0 + 98, y0 + 40, "Time");
    Centred(p, x0 + 98, x0 + 156, y0 + 40, "Rate");
    Centred(p, x0 + 156, x0 + 214, y0 + 40, "Brg");
    Centred(p, x0, x0 + 214, y0 - 2, row.date);
    for (size_t k = 0; k < row.slackTimes.size(); ++k)
        Centred(p, x0 + 41 + 43 * static_cast<int>(k), x0 + 84 + 43 * static_cast<int>(k), y0 + 19, row.slackTimes[k]);
    for (size_t k = 0; k < row.maxTimes.size() && k < 4; ++k) {
        int top = y0 + 61 + 21 * static_cast<int>(k);
        Centred(p, x0 + 40, x0 + 98, top, row.maxTimes[k]);
        Centred(p, x0 + 98, x0 + 156, top, row.maxRates[k]);
        Centred(p, x0 + 156, x0 + 214, top, row.maxDirections[k]);
    }
}

// Blocks laid out in lines across the width, scrolling down.
template <class Row, class Draw>
QPixmap Blocks(const std::vector<Row>& rows, int width, int height, int bw, int bh, const QColor& shade, Draw draw) {
    if (rows.empty()) return {};
    int W = width - 3, H = height - 3;
    int columns = std::max(1, W / bw);
    int lines = (static_cast<int>(rows.size()) + columns - 1) / columns;
    if (H < lines * bh) {
        W -= kScrollBar;
        columns = std::max(1, W / bw);
        lines = (static_cast<int>(rows.size()) + columns - 1) / columns;
    }
    QPixmap picture(columns * bw + 3, lines * bh + 3);
    picture.fill(QApplication::palette().button().color());
    QPainter p(&picture);
    p.setFont(PageFont());
    int x = 3, y = 3;
    for (const Row& row : rows) {
        draw(p, x, y, row, shade);
        x += bw - 1;
        if (picture.width() < x + bw - 2) {
            y += bh - 1;
            x = 3;
        }
    }
    return picture;
}

}  // namespace

QPixmap DrawHWLWPicture(const TTTideWindowModel& model, int width, int height) {
    const QColor shade = TTColor(model.colors.shadingColor);
    if (!model.data.tideStation) {
        if (model.data.station.type != kStreamHarmonic) return {};
        std::vector<TTEbbFloodStrings> rows;
        if (!model.data.GetEbbFloodStrings(&rows)) return {};
        return Blocks(rows, width, height, 214, 147, shade, DrawEbbFloodDay);
    }
    std::vector<TTHWLWStrings> rows;
    if (!model.data.GetHWLWStrings(&rows)) return {};
    return Blocks(rows, width, height, 140, 126, shade, DrawHWLWDay);
}

QPixmap DrawValuesPicture(const TTTideWindowModel& model, int width, int height) {
    const TTData& data = model.data;
    const TTTimeBase& base = model.manager.timeBase();
    const bool tide = data.tideStation;
    std::vector<TTHeightData> heights;
    std::vector<TTRateData> rates;
    if (tide)
        heights = data.tidePrediction.GetHourlyHeights();
    else
        rates = data.streamPrediction.GetHourlyRates();
    const size_t records = tide ? heights.size() : rates.size();
    if (records == 0) return {};
    const int pitch = tide ? 104 : 144, cell = tide ? 100 : 130;
    int slotCount = static_cast<int>(records) + 14;
    int W = width - 3, H = height - 3;
    int perColumn = std::max(1, H / 21);
    int columns = (slotCount + perColumn - 1) / perColumn;
    if (W < columns * pitch) {
        H -= kScrollBar;
        perColumn = std::max(1, H / 21);
        columns = (slotCount + perColumn - 1) / perColumn;
    }
    QPixmap picture(columns * pitch + 3, perColumn * 21 + 3);
    picture.fill(QApplication::palette().button().color());
    QPainter p(&picture);
    p.setFont(PageFont());
    const QColor window = QApplication::palette().base().color();
    const QColor shade = TTColor(model.colors.shadingColor);
    const QColor text = QApplication::palette().windowText().color();
    const TTStation* station = &data.station;
    auto timeOf = [&](size_t i) { return tide ? heights[i].time : rates[i].time; };
    auto dayHeader = [&](int x, int y, double day, const QColor& fill) {
        p.fillRect(QRect(QPoint(x + 1, y), QPoint(x + cell, y + 20)), fill);
        Frame(p, x + 1, y, x + cell + 1, y + 21, 2);
        p.setPen(text);
        Centred(p, x, x + cell, y - 2, TTFormatDate(day));
    };
    auto dayEnd = [&](int x, int y) {
        p.setPen(QPen(text, 1));
        p.drawLine(x, y, x + cell, y);
    };
    QColor colour = window;
    double day = std::floor(model.manager.ToDisplayTime(timeOf(0), station));
    dayHeader(3, 3, day, colour);
    int x = 3, y = 24;
    auto advance = [&] {
        y += 21;
        if (picture.height() < y + 21) {
            x += pitch;
            y = 3;
        }
    };
    for (size_t i = 0; i < records; ++i) {
        double d = std::floor(model.manager.ToDisplayTime(timeOf(i), station));
        if (d != day) {
            dayEnd(x, y);
            advance();
            colour = colour == window ? shade : window;
            dayHeader(x, y, d, colour);
            advance();
            day = d;
        }
        p.fillRect(QRect(x, y, cell + 1, 22), colour);
        p.setPen(QPen(text, 1));
        p.drawLine(x, y, x, y + 21);
        p.drawLine(x + cell, y, x + cell, y + 21);
        if (tide) {
            At(p, x + 3, y - 2, heights[i].GetTimeText(base, station, false));
            QString h = QString::fromLatin1(heights[i].GetHeightText().c_str());
            At(p, x + cell - p.fontMetrics().horizontalAdvance(h) - 3, y - 2, heights[i].GetHeightText());
        } else {
            At(p, x + 3, y - 2, rates[i].GetTimeText(base, station, false));
            QString r = QString::fromLatin1(rates[i].GetRateText().c_str());
            At(p, x + cell - p.fontMetrics().horizontalAdvance(r) - 40, y - 2, rates[i].GetRateText());
            QString dtext = QString::fromLatin1(rates[i].GetDirectionText().c_str());
            At(p, x + cell - p.fontMetrics().horizontalAdvance(dtext) - 3, y - 2, rates[i].GetDirectionText());
        }
        advance();
    }
    dayEnd(x, y);
    return picture;
}

TTPicturePage::TTPicturePage(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidget(new QLabel);
    setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

void TTPicturePage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    auto* label = static_cast<QLabel*>(widget());
    label->setPixmap(picture);
    label->resize(picture.size());
}

}  // namespace tides
