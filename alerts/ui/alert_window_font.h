#pragma once

// The narrow display face both alert windows use.

#include <QFont>
#include <QFontInfo>

namespace alerts::ui {

inline QFont AlertWindowFont() {
    QFont f("Haettenschweiler");
    f.setPixelSize(20);
    // The narrow display face is not on every machine; a common face needs
    // a smaller size to fit the same columns.
    if (QFontInfo(f).family() != "Haettenschweiler") f.setPixelSize(13);
    return f;
}

}  // namespace alerts::ui
