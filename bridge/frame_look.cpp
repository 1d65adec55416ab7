#include "bridge/frame_look.h"

namespace bridge {
namespace {

// Left <= x < right, top <= y < bottom, with QRect's inclusive right/bottom.
bool Inside(const QRect& r, int x, int y) {
    return r.isValid() && x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
}

}  // namespace

bool& FrameLook::Enabled() {
    static bool enabled = false;
    return enabled;
}

void FrameLook::Attach(BorderStyle style, BorderIcons icons) {
    if (attached) return;
    hasIcon = icons.systemMenu;
    hasClose = icons.systemMenu;
    hasMinimise = icons.systemMenu && icons.minimise;
    hasMaximise = icons.systemMenu && icons.maximise;
    switch (style) {
    case BorderStyle::kNone:
        borderWidth = 0;
        captionHeight = 0;
        break;
    case BorderStyle::kSingle:
    case BorderStyle::kSizeable:
    case BorderStyle::kDialog:
        borderWidth = style == BorderStyle::kSizeable ? 4 : 3;
        doubleInnerEdge = style == BorderStyle::kSizeable;
        captionHeight = 25;
        buttonWidth = 22;
        buttonHeight = 20;
        closeOffset = 24;
        closeTop = 2;
        smallCaptionFont = false;
        if (style == BorderStyle::kDialog) hasIcon = hasMinimise = hasMaximise = false;
        break;
    case BorderStyle::kToolWindow:
    case BorderStyle::kSizeToolWin:
        borderWidth = style == BorderStyle::kSizeToolWin ? 4 : 3;
        doubleInnerEdge = style == BorderStyle::kSizeToolWin;
        captionHeight = 16;
        buttonWidth = 10;
        buttonHeight = 11;
        closeOffset = 12;
        closeTop = 2;
        smallCaptionFont = true;
        hasIcon = hasMinimise = hasMaximise = false;
        break;
    }
    borderHeight = borderWidth;
    maximiseOffset = 48;
    minimiseOffset = 70;
    hasMinMaxPair = hasMinimise || hasMaximise;
    closeRect = maximiseRect = minimiseRect = iconRect = captionRect = QRect();
    closePressed = maximisePressed = minimisePressed = false;
    closeDown = maximiseDown = minimiseDown = false;
    attached = true;
}

QRect FrameLook::ClientRect(int w, int h) const {
    return QRect(QPoint(borderWidth, borderHeight + captionHeight), QPoint(w - borderWidth - 1, h - borderHeight - 1));
}

void FrameLook::Layout(int w, int /*h*/) {
    const int bx = borderWidth, by = borderHeight, cb = by + captionHeight;
    QRect text(QPoint(bx, by), QPoint(w - bx - 1, cb - 2));
    if (hasClose) {
        closeRect = QRect(w - bx - closeOffset, by + closeTop, buttonWidth, buttonHeight);
        text.setRight(w - bx - closeOffset - 1);
    }
    if (hasMinMaxPair) {
        maximiseRect = QRect(w - bx - maximiseOffset, by + closeTop, buttonWidth, buttonHeight);
        minimiseRect = QRect(w - bx - minimiseOffset, by + closeTop, buttonWidth, buttonHeight);
        text.setRight(w - bx - minimiseOffset - 1);
    }
    if (hasIcon) {
        iconRect = QRect(QPoint(bx, by), QPoint(bx + 23, cb - 2));
        text.setLeft(bx + 24);
    }
    textRect = text;
    captionRect = QRect(QPoint(bx, by), QPoint(w - bx - 1, cb - 2));
}

int FrameLook::HitTest(int x, int y) const {
    if (!Inside(captionRect, x, y)) return kHitNowhere;
    if (hasClose && Inside(closeRect, x, y)) return kHitClose;
    if (hasMinMaxPair && Inside(maximiseRect, x, y)) return hasMaximise ? kHitMaxButton : kHitDisabled;
    if (hasMinMaxPair && Inside(minimiseRect, x, y)) return hasMinimise ? kHitMinButton : kHitDisabled;
    if (hasIcon && Inside(iconRect, x, y)) return kHitSysMenu;
    return kHitCaption;
}

bool FrameLook::Press(int hit) {
    if (hit == kHitClose && hasClose) return closePressed = closeDown = true;
    if (hit == kHitMaxButton && hasMaximise) return maximisePressed = maximiseDown = true;
    if (hit == kHitMinButton && hasMinimise) return minimisePressed = minimiseDown = true;
    return false;
}

bool FrameLook::Move(int hit) {
    if (!AnyPressed()) return false;
    const bool c = hit == kHitClose, mx = hit == kHitMaxButton, mn = hit == kHitMinButton;
    const bool changed = c != closeDown || mx != maximiseDown || mn != minimiseDown;
    closeDown = c;
    maximiseDown = mx;
    minimiseDown = mn;
    return changed;
}

FrameAction FrameLook::Release() {
    FrameAction action = FrameAction::kNone;
    if (closePressed) {
        if (closeDown) action = FrameAction::kClose;
        closePressed = closeDown = false;
    } else if (maximisePressed) {
        if (maximiseDown) action = FrameAction::kMaximiseOrRestore;
        maximisePressed = maximiseDown = false;
    } else if (minimisePressed) {
        if (minimiseDown) action = FrameAction::kMinimise;
        minimisePressed = minimiseDown = false;
    }
    return action;
}

}  // namespace bridge
