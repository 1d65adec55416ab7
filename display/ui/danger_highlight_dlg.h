#pragma once

// "Danger Highlights": one page per check ("Route check", "Anti grounding"),
// fourteen boxes that edit the page's highlight mask. The window only wires
// its boxes to the selection (display/danger_highlight_selection.h); the
// program is told of every change of the masks.

#include <QCheckBox>
#include <QTabBar>
#include <QWidget>
#include <array>
#include <functional>

#include "display/danger_highlight_selection.h"
#include "shell/common/hook_slots.h"

namespace display::ui {

class TDngHighlightDlg : public QWidget, public shell::HookOwner {
public:
    explicit TDngHighlightDlg(QWidget* parent = nullptr);

    void SetMasks(const HighlightMasks& masks);
    const HighlightMasks& Masks() const { return masks_; }
    void SetPage(HighlightPage page);
    HighlightPage Page() const { return static_cast<HighlightPage>(tabs_->currentIndex()); }

    // Mask -> boxes; a box is written only when it differs.
    void UpdateChecks();
    // Boxes -> mask, after a change by the mariner.
    void ApplyChecks();

    // The masks changed and go to the chart (route page: every change).
    PELVO_HOOK_SLOT(masksChanged, void(const HighlightMasks& masks));

    QCheckBox* Box(int index) { return boxes_[static_cast<size_t>(index)]; }
    QCheckBox* AllAreas() { return allAreas_; }

private:
    HighlightChecks Checks() const;

    QTabBar* tabs_;
    std::array<QCheckBox*, 14> boxes_{};
    QCheckBox* allAreas_;
    HighlightMasks masks_;
    bool updating_ = false;
};

}  // namespace display::ui
