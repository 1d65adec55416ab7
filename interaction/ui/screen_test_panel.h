#pragma once

// The monitor's colour test: a black panel over the whole window with a
// 600 x 600 pixel square of one test colour in its middle.

#include <QColor>
#include <QWidget>

namespace interaction::ui {

class ScreenTestPanel : public QWidget {
public:
    explicit ScreenTestPanel(QWidget* parent);
    // Covers the parent and shows the square in front; an invalid colour hides the panel.
    void ShowSquare(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor square_;
};

// A colour of the palette tables (0x00BBGGRR).
QColor FromPaletteColour(uint32_t colour);

}  // namespace interaction::ui
