#pragma once

// The dialog frame of the window look: metrics by border style, the hit
// rectangles that painting records, hit testing and the caption buttons'
// press, move and release. The Qt painter (bridge/ui) draws from this and
// acts on what Release returns. Everything is off while the look flag is
// off: the dialog then keeps its ordinary frame.

#include <QRect>

#include <string>

namespace bridge {

enum class BorderStyle { kNone, kSingle, kSizeable, kDialog, kToolWindow, kSizeToolWin };

struct BorderIcons {
    bool systemMenu = true, minimise = true, maximise = true;
};

// Hit codes (the Windows values).
enum FrameHit : int {
    kHitNowhere = 0,
    kHitCaption = 2,
    kHitSysMenu = 3,
    kHitMinButton = 8,
    kHitMaxButton = 9,
    kHitClose = 20,
    kHitDisabled = -2,  // over a disabled min/max button: left to the default handling
};

enum class FrameAction { kNone, kClose, kMaximiseOrRestore, kMinimise };

class FrameLook {
public:
    // The program-wide flag of [Options] win95_look_enabled, read once at start-up.
    static bool& Enabled();

    void Attach(BorderStyle style, BorderIcons icons);
    bool attached = false;
    bool active = false;

    int borderWidth = 0, borderHeight = 0, captionHeight = 0;
    bool doubleInnerEdge = false, smallCaptionFont = false;
    bool hasIcon = false, hasMinimise = false, hasMaximise = false, hasClose = false, hasMinMaxPair = false;
    int closeOffset = 0, closeTop = 0, maximiseOffset = 48, minimiseOffset = 70;
    int buttonWidth = 0, buttonHeight = 0;
    static constexpr int kIconSize = 22;

    // Hit rectangles in window coordinates; none hit before the first layout.
    QRect closeRect, maximiseRect, minimiseRect, iconRect, captionRect, textRect;
    bool closePressed = false, maximisePressed = false, minimisePressed = false;
    bool closeDown = false, maximiseDown = false, minimiseDown = false;

    // The client area inside the frame of a window of width w and height h.
    QRect ClientRect(int w, int h) const;
    // What painting records: button, icon, caption and text rectangles.
    void Layout(int w, int h);
    // Hit code of a point in window coordinates (first match wins).
    int HitTest(int x, int y) const;
    // A left press on a caption part; true when a button took it (the
    // window then holds the mouse). A press on a disabled button is swallowed.
    bool Press(int hit);
    // The mouse moved while a button is pressed; true when a down flag changed.
    bool Move(int hit);
    // The left button released: only the pressed button fires, and only
    // while the cursor is still on it.
    FrameAction Release();
    bool AnyPressed() const { return closePressed || maximisePressed || minimisePressed; }
};

}  // namespace bridge
