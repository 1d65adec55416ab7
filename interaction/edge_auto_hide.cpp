#include "interaction/edge_auto_hide.h"

namespace interaction {

EdgeChanges EdgeAutoHide(const EdgeLayout& in, int x, int y) {
    EdgeChanges out;
    bool toolBar1 = in.toolBar1Shown, toolBar2 = in.toolBar2Shown;
    if (in.hideToolbar) {
        // The tool bar of the layout: the top one by its height, the side one by its width.
        const int at = in.sideToolbarLayout ? x : y;
        const int size = in.sideToolbarLayout ? in.toolBar2Width : in.toolBar1Height;
        bool& shown = in.sideToolbarLayout ? toolBar2 : toolBar1;
        if (at > size && shown) {
            shown = false;
        } else if (at < size - kToolbarReshowMargin && !shown) {
            shown = true;
        }
    }
    if (in.hideSideToolbar) {
        if (x < kSideToolbarStrip && !toolBar2) {
            toolBar2 = true;
            if (in.screenHeight >= kLogoScreenHeight) out.logo = true;
        } else if (x > in.toolBar2Width && toolBar2) {
            toolBar2 = false;
            out.logo = false;
        }
    }
    if (toolBar1 != in.toolBar1Shown) out.toolBar1 = toolBar1;
    if (toolBar2 != in.toolBar2Shown) out.toolBar2 = toolBar2;
    if (in.hidePanel) {
        int edge = in.screenWidth - kPanelStrip;
        if (in.sideToolbarLayout && !in.hideSideToolbar) edge -= in.toolBar2Width;
        if (x < edge && in.mainPanelShown && !in.alarmIndicated && !in.trackControlEngaged) {
            out.mainPanel = false;
            out.slavePanel = true;
        } else if (!in.mainPanelShown && (x > edge + kPanelHysteresis || in.alarmIndicated)) {
            out.mainPanel = true;
            out.slavePanel = false;
            out.slavePanelToTop = !toolBar1;
        }
    }
    return out;
}

}  // namespace interaction
