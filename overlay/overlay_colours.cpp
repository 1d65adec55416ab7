#include "overlay/overlay_colours.h"

namespace overlay {

namespace {

QColor FromRgb(chartkernel::Rgb rgb) {
    return QColor(chartkernel::RedOf(rgb), chartkernel::GreenOf(rgb), chartkernel::BlueOf(rgb));
}

}  // namespace

OverlayColours::OverlayColours(int scheme, bool s52UserColours) : scheme_(scheme < 0 || scheme > 4 ? 0 : scheme) {
    for (int i = 0; i < chartkernel::kColourTokenCount; ++i)
        tokens_[i] = FromRgb(chartkernel::SchemeColour(scheme_, static_cast<Token>(i)));
    if (s52UserColours) {
        user_ = {Of(Token::DNGHL),    Of(Token::UINFB), Of(Token::ARPAT),
                 QColor(230, 200, 0), Of(Token::UINFM), Of(Token::SNDG2)};
    } else {
        user_ = {QColor(220, 0, 0),   QColor(0, 60, 220),  QColor(0, 160, 0),
                 QColor(230, 200, 0), QColor(200, 0, 200), QColor(0, 0, 0)};
    }
}

QColor OverlayColours::User(int code) const {
    if (code < 1 || code > 6) return QColor(128, 128, 128);
    return user_[code - 1];
}

QColor OverlayColours::Target(int index) const {
    if (index >= 1 && index <= 6) return User(index);
    return Of(index == 7 ? Token::UINFO : Token::ARPAT);
}

}  // namespace overlay
