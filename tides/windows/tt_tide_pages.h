#pragma once

// The pictures of the tide window's HW/LW and values pages: day blocks of
// high and low waters (or slack waters and maximum streams) and the hourly
// values in columns grouped by day, drawn for the space the page offers.

#include <QPixmap>
#include <QScrollArea>

#include "tides/tt_window_model.h"

namespace tides {

// The picture of the HW/LW page (or, for a harmonic stream, the ebb and
// flood page) for a page of the given size; null when there is nothing.
QPixmap DrawHWLWPicture(const TTTideWindowModel& model, int width, int height);
// The picture of the values page ("Heights" or "Rates").
QPixmap DrawValuesPicture(const TTTideWindowModel& model, int width, int height);

// A scrolling page that shows one picture.
class TTPicturePage : public QScrollArea {
public:
    explicit TTPicturePage(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

private:
    QPixmap picture_;
};

}  // namespace tides
