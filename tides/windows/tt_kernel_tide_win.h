#pragma once

// The chart-kernel tide window: the tide or tidal stream of one tide or
// stream object of the charts, through the chart manager's calculators,
// when no tide server is available. One day's curve with the present time,
// the present height and the next high and low water (or the stream's
// rate, direction and type), GMT or the station's local time, and the date.

#include <QWidget>
#include <functional>
#include <memory>

#include "tides/tt_kernel_tide_model.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tides {

class TTKernelDiagram;

// What the window uses of the main window and the chart manager.
struct TTKernelWindowHooks {
    std::function<TDateTime()> viewNow;            // the main view's current date-time (UTC)
    std::function<void(bool shown)> tidesProduct;  // the charts' tides layer on while shown, back after
    std::function<void()> tideButtonUp;
    std::function<void()> layoutPanels;
    std::function<void()> operatorActivity;
};

class TTideWin : public QWidget {
public:
    TTideWin(chartkernel::ICMCLTidalHLW* heights, chartkernel::ICMCLStreamCalculator* streams,
             TTKernelWindowHooks hooks, QWidget* parent = nullptr);
    ~TTideWin() override;

    // Shows the window for a tide or stream object; false when it is none.
    bool ShowTideInfo(chartkernel::IGeoObject* object);
    // Each second while shown.
    void UpdateDiagram();
    TTKernelTideModel& model() { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Refresh();
    TDateTime Now() const { return hooks_.viewNow ? hooks_.viewNow() : 0; }

    TTKernelTideModel model_;
    TTKernelWindowHooks hooks_;
    QStackedWidget* pages_ = nullptr;
    TTKernelDiagram* diagrams_[2] = {};
    QRadioButton* gmt_[2] = {};
    QRadioButton* local_[2] = {};
    QDateEdit* dates_[2] = {};
    QLabel* maxTide_ = nullptr;
    QLabel* minTide_ = nullptr;
    QLabel* curTime_[2] = {};
    QLabel* curTide_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* direction_ = nullptr;
    QPushButton* floodEbb_ = nullptr;  // the stream type; down: flood and ebb apart on the curve
    QLabel* floodEbbLabel_ = nullptr;
    bool busy_ = false;
};

}  // namespace tides
