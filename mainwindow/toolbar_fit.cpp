#include "mainwindow/toolbar_fit.h"

#include <algorithm>

namespace mainwindow::toolbarfit {

Fit FitToolbarsToScreen(const Input& in) {
    Fit f;
    const int count = std::max(1, in.buttonCount);
    f.hideWorldPreset = in.screenWidth == 1280 && in.crowdingButtonsShown;
    f.hideOptional = in.screenWidth < 1280;
    f.hideOptionalTwins = in.screenHeight < 1024;
    f.forceHide = in.screenHeight <= 600;
    if (in.verticalToolbar) {
        f.toolBar2Height = in.screenHeight;
        // 4.5 buttons' worth of room stays for the zoom panel and the switches.
        if (in.screenHeight < 1200) {
            f.buttonHeight = static_cast<int>(f.toolBar2Height / (count + 4.5));
        } else {
            f.buttonHeight = static_cast<int>((f.toolBar2Height - in.logoHeight - 2) / (count + 4.5));
            f.showLogo = true;
            f.logoLeft = 2;
            f.logoTop = in.screenHeight - in.logoHeight - 2;
        }
    } else {
        f.buttonWidth = (in.screenWidth - 202) / count;
        f.separatorWidth = std::max(1, in.screenWidth - f.buttonWidth * count - 201);
    }
    return f;
}

}  // namespace mainwindow::toolbarfit
