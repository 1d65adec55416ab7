#include "mainwindow/window_colours.h"

#include "platform/chartkernel/render/s52_colours.h"
#include "shell/common/colour.h"

namespace mainwindow {

namespace {

using chartkernel::Colour;

uint32_t Token(int chartScheme, Colour token) {
    return chartkernel::ToColorRef(chartkernel::SchemeColour(chartScheme, token));
}

}  // namespace

WindowColours MakeWindowColours(int scheme) {
    const bool day = scheme != 1 && scheme != 2;
    const int chartScheme = day ? 0 : (scheme == 1 ? 3 : 4);
    const uint32_t chblk = Token(chartScheme, Colour::CHBLK);
    const uint32_t chred = Token(chartScheme, Colour::CHRED);
    const uint32_t chylw = Token(chartScheme, Colour::CHYLW);
    const uint32_t chgrn = Token(chartScheme, Colour::CHGRN);
    const uint32_t chgrd = Token(chartScheme, Colour::CHGRD);
    const uint32_t outlw = Token(chartScheme, Colour::OUTLW);
    const uint32_t nodta = Token(chartScheme, Colour::NODTA);
    const uint32_t chwht = Token(chartScheme, Colour::CHWHT);

    // Working colours (channel factors in the 0x00BBGGRR layout: red first).
    const uint32_t brightRed = shell::common::ScaleRgb(chred, 1.15f, 1, 1);
    const uint32_t brightYellow = shell::common::ScaleRgb(chylw, 1.15f, 1.15f, 1);
    const uint32_t green = shell::common::ScaleRgb(chgrn, 0.8f, 1, 0.8f);
    const uint32_t orange = shell::common::BlendColour(chred, 0.5f, chylw);
    const uint32_t brightOrange = shell::common::BlendColour(brightRed, 0.5f, brightYellow);
    const uint32_t darkRed = shell::common::BlendColour(chred, 0.5f, outlw);
    const uint32_t darkYellow = shell::common::BlendColour(chylw, 0.5f, outlw);
    const uint32_t darkGreen = shell::common::BlendColour(green, 0.3f, outlw);
    const uint32_t darkOrange = shell::common::BlendColour(orange, 0.5f, outlw);
    const uint32_t dimRed = shell::common::ScaleRgb(chred, 0.8f, 0.8f, 0.8f);
    const uint32_t dimOrange = shell::common::ScaleRgb(orange, 0.8f, 0.8f, 0.8f);

    WindowColours c;
    c.alarmA = day ? ColourPair{chblk, brightRed} : ColourPair{brightRed, darkRed};
    c.alarmB = day ? ColourPair{chblk, dimRed} : ColourPair{dimRed, darkRed};
    c.ui[0] = day ? ColourPair{chblk, brightOrange} : ColourPair{brightOrange, darkOrange};
    c.ui[1] = day ? ColourPair{chblk, dimOrange} : ColourPair{dimOrange, darkOrange};
    c.ui[4] = day ? ColourPair{chblk, brightYellow} : ColourPair{brightYellow, darkYellow};
    c.ui[7] = {brightRed, day ? chgrd : outlw};
    c.ui[8] = {brightOrange, day ? chgrd : outlw};
    c.ui[9] = {brightYellow, day ? chgrd : outlw};
    c.ui[11] = day ? ColourPair{chblk, chylw} : ColourPair{shell::common::ScaleRgb(chylw, 0.8f, 0.8f, 0.8f), darkYellow};
    c.indication[3] = day ? ColourPair{chblk, green} : ColourPair{green, darkGreen};
    // Copies that other windows name by their own number.
    c.ui[2] = c.ui[5] = c.indication[0] = c.alarmA;
    c.ui[3] = c.ui[6] = c.ui[12] = c.indication[1] = c.ui[0];
    c.ui[10] = c.ui[13] = c.indication[2] = c.ui[4];
    c.ui[14] = c.indication[3];
    c.ui[15] = c.ui[11];
    c.highlight = c.ui[11];

    c.window = day ? shell::common::ScaleRgb(chwht, 1.1f, 1.1f, 1.1f) : shell::common::ScaleRgb(nodta, 0.2f, 0.2f, 0.2f);
    c.windowText = day ? chblk : shell::common::ScaleRgb(chwht, 0.7f, 0.7f, 0.7f);
    c.buttonFace = day ? shell::common::ScaleRgb(nodta, 1.15f, 1.15f, 1.15f) : shell::common::ScaleRgb(nodta, 0.35f, 0.35f, 0.35f);
    return c;
}

}  // namespace mainwindow
