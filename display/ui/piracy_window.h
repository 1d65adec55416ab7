#pragma once

// "Piracy Information": the filter of the piracy layer on the left, the
// incidents found at a chart position (one tab each) or the piracy note on
// the right. Stays on top; made once and kept. The logic is
// display::PiracyInfo; this window mirrors its state into the controls.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "display/piracy_info.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;

namespace display::ui {

class TPiracyInfo : public QWidget, public shell::HookOwner {
public:
    explicit TPiracyInfo(PiracyLinks links, QWidget* parent = nullptr);

    // The room left of the main window's right-hand panel, and the left
    // edge (the vertical tool bar's width when it shows).
    PELVO_HOOK_SLOT(expandedWidth, int());
    PELVO_HOOK_SLOT(leftEdge, int());
    // The window was shown or hidden: the main window lays its panels out.
    PELVO_HOOK_SLOT(layoutPanels, void());

    // Fills for the objects found at a chart position (null: the filter
    // only) and places the window; does not show it.
    void ShowForArea(const std::vector<chartkernel::GUID>* objects);
    PiracyInfo& Model() { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Sync();
    void Place();
    int ExpandedWidth() const;

    PiracyInfo model_;
    std::array<QCheckBox*, kPiracyTypes> checks_{};
    QRadioButton *all_, *lastWeeks_, *month_;
    QSpinBox *weeks_, *months_;
    QPushButton *note_, *hideDetails_, *selectAll_;
    QStackedWidget* pages_;
    QTabBar* tabs_;
    QLabel* labelTop_;
    QPlainTextEdit *memoInfo_, *memoNote_;
    bool syncing_ = false;
};

}  // namespace display::ui
