#include "programs/pelvo3/display/program_scheme_palette.h"

#include "chart/view/colorref.h"

namespace pelvo3 {

QPalette SchemePalette(const mainwindow::WindowColours& colours) {
    using mainwindow::SysColour;
    auto sys = [&colours](SysColour c) { return chart::view::ColorRefColour(colours.Sys(c)); };
    const QColor face = sys(SysColour::BtnFace);
    const QColor text = sys(SysColour::WindowText);
    // The scheme's system colour set on every role the styles draw with,
    // menus, lists, tool tips and the bevels included, so nothing keeps a
    // day colour.
    QPalette palette(text, face, sys(SysColour::BtnHighlight), sys(SysColour::BtnShadow), sys(SysColour::Light3d), text,
                     sys(SysColour::HighlightText), sys(SysColour::Window), face);
    palette.setColor(QPalette::ButtonText, sys(SysColour::BtnText));
    palette.setColor(QPalette::Midlight, sys(SysColour::Light3d));
    palette.setColor(QPalette::Shadow, sys(SysColour::WindowFrame));
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::ToolTipBase, sys(SysColour::InfoBk));
    palette.setColor(QPalette::ToolTipText, sys(SysColour::InfoText));
    palette.setColor(QPalette::Highlight, sys(SysColour::Highlight));
    palette.setColor(QPalette::HighlightedText, sys(SysColour::HighlightText));
    palette.setColor(QPalette::Link, sys(SysColour::HotLight));
    palette.setColor(QPalette::PlaceholderText, sys(SysColour::GrayText));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, sys(SysColour::GrayText));
    return palette;
}

}  // namespace pelvo3
