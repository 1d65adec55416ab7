#pragma once

// The stay-on-top route-check results window: one row per chart object
// found by the route or anti-grounding check, and the leg-walk buttons.
// A thin view over RouteCheckResults.

#include <QColor>
#include <QWidget>

#include <functional>

#include "alerts/route_check_results.h"
#include "shell/common/hook_slots.h"

class QTableWidget;
class QPushButton;
class QFrame;

namespace alerts::ui {

// The rows' colours: dangers in the danger pair, the rest in the caution
// pair, the made-up rows (check failed, route clear) in the plain pair and
// the current row on the selection background.
struct RouteCheckColours {
    QColor dangerBackground{230, 30, 30}, dangerText{Qt::white};
    QColor cautionBackground{250, 220, 120}, cautionText{Qt::black};
    QColor plainBackground{192, 192, 192}, plainText{Qt::black};
    QColor selectionBackground{166, 202, 240}, selectionText{Qt::black};
};

// How far apart two colours read, in grey levels (0 to 255, the eye's
// weights of red, green and blue); text this far from its background or
// more reads in every scheme, the night's dim ones too.
int LumaDifference(const QColor& a, const QColor& b);
inline constexpr int kReadableLuma = 55;

// The background and text of grid row `row` (from 1) of the results, the
// current row or another one, by the colour code of the window. The current
// row of a danger or caution shows the pair's colour as its text where that
// reads on the selection, else the selection's text.
struct RowColours {
    QColor background, text;
};
RowColours RouteCheckRowColours(const RouteCheckResults& results, int row, bool current,
                                const RouteCheckColours& colours);

class RouteCheckWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    enum LegButton { First, Prev, Current, Next, Last };

    explicit RouteCheckWindow(QWidget* parent = nullptr);

    // Rebuilds the rows from the results and shows them.
    void FillResults(const RouteCheckResults::FillContext& ctx, std::vector<uint8_t>* legFlags);
    RouteCheckResults& results() { return results_; }
    // No rows: the route they were of is gone and the next is not checked yet.
    void ClearRows();
    QTableWidget* grid() const { return grid_; }
    QFrame* routeWalkPanel() const { return panel_; }
    int clickedRow() const { return clickedRow_; }
    // The colours of the scheme in use, asked at every fill and whenever the
    // scheme changes while the window is there (none: the day's).
    PELVO_HOOK_SLOT(schemeColours, RouteCheckColours());
    const RouteCheckColours& colours() const { return colours_; }

signals:
    // A row was chosen; centre asks for the chart to be centred on it.
    void resultSelected(int row, bool centre);
    void legButtonPressed(int button, bool fit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new scheme reaches every window as a new palette: the rows take its colours.
    void changeEvent(QEvent* event) override;

private:
    class RowPainter;
    void FillGrid();
    void TakeSchemeColours();

    RouteCheckResults results_;
    QTableWidget* grid_;
    QFrame* panel_;
    QPushButton* buttons_[5];
    int clickedRow_ = -1;
    RouteCheckColours colours_;
};

}  // namespace alerts::ui
