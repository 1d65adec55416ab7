#pragma once

// The chart-kernel tide window: the tide or tidal stream of one tide or
// stream object of the charts, through the chart manager's calculators,
// when no tide server is available. One day's curve with the present time,
// the present height and the next high and low water (or the stream's
// rate, direction and type), GMT or the station's local time, and the date.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/common/hook_slots.h"
#include "tides/tt_kernel_tide_model.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tides {

class TTKernelDiagram;

// What the window uses of the main window and the chart manager:
// - viewNow: the main view's current date-time (UTC);
// - tidesProduct: the charts' tides layer on while shown, back after;
// - tideButtonUp, layoutPanels: the main window's Tide button and panels;
// - operatorActivity: the mouse moved over the window (the operator is there).
#define PELVO_KERNEL_TIDE_WINDOW_HOOKS(HOOK) \
    HOOK(viewNow, TDateTime())               \
    HOOK(tidesProduct, void(bool shown))     \
    HOOK(tideButtonUp, void())               \
    HOOK(layoutPanels, void())               \
    HOOK(operatorActivity, void())

struct TTKernelWindowHooks {
    PELVO_HOOK_MEMBERS(PELVO_KERNEL_TIDE_WINDOW_HOOKS)
};

// The window's colours (0x00BBGGRR), one set per colour scheme.
struct TTKernelColours {
    uint32_t background = 0xFFFFFF;
    uint32_t text = 0x000000;     // frame, axis labels
    uint32_t curve = 0xC85A00;    // rgb(0, 90, 200)
    uint32_t present = 0x0000FF;  // the present time's line
    uint32_t cursor = 0x008000;   // read-outs at the mouse
};

class TTideWin : public QWidget, public shell::HookOwner {
public:
    TTideWin(chartkernel::ICMCLTidalHLW* heights, chartkernel::ICMCLStreamCalculator* streams,
             TTKernelWindowHooks hooks, QWidget* parent = nullptr);
    ~TTideWin() override;

    // Shows the window for a tide or stream object; false when it is none.
    bool ShowTideInfo(chartkernel::IGeoObject* object);
    // Each second while shown.
    void UpdateDiagram();
    TTKernelTideModel& model() { return model_; }
    // The day, dusk or night colours; the diagrams repaint.
    void ApplyColors(const TTKernelColours& colours);
    const TTKernelColours& colours() const { return colours_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Refresh();
    TDateTime Now() const { return hooks_.viewNow ? hooks_.viewNow() : 0; }

    TTKernelTideModel model_;
    TTKernelWindowHooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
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
    TTKernelColours colours_;
};

}  // namespace tides
