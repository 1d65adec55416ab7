#include "interaction/ui/screen_test_panel.h"

#include <QPainter>

namespace interaction::ui {

namespace {
constexpr int kSquare = 600;
}

ScreenTestPanel::ScreenTestPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnScrTst");
    setCursor(Qt::BlankCursor);
    hide();
}

void ScreenTestPanel::ShowSquare(const QColor& colour) {
    if (!colour.isValid()) return hide();
    square_ = colour;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    update();
}

void ScreenTestPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect square(rect().center().x() - kSquare / 2, rect().center().y() - kSquare / 2, kSquare, kSquare);
    painter.fillRect(square, square_);
}

QColor FromPaletteColour(uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace interaction::ui
