#pragma once

// The stay-on-top route-check results window: one row per chart object
// found by the route or anti-grounding check, and the leg-walk buttons.
// A thin view over RouteCheckResults.

#include <QWidget>

#include "alerts/route_check_results.h"

class QTableWidget;
class QPushButton;
class QFrame;

namespace alerts::ui {

class RouteCheckWindow : public QWidget {
    Q_OBJECT
public:
    enum LegButton { First, Prev, Current, Next, Last };

    explicit RouteCheckWindow(QWidget* parent = nullptr);

    // Rebuilds the rows from the results and shows them.
    void FillResults(const RouteCheckResults::FillContext& ctx, std::vector<uint8_t>* legFlags);
    RouteCheckResults& results() { return results_; }
    QTableWidget* grid() const { return grid_; }
    QFrame* routeWalkPanel() const { return panel_; }
    int clickedRow() const { return clickedRow_; }

signals:
    // A row was chosen; centre asks for the chart to be centred on it.
    void resultSelected(int row, bool centre);
    void legButtonPressed(int button, bool fit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();

    RouteCheckResults results_;
    QTableWidget* grid_;
    QFrame* panel_;
    QPushButton* buttons_[5];
    int clickedRow_ = -1;
};

}  // namespace alerts::ui
