#pragma once

// One rule for every window the program opens over its main window: it
// stands clear of the main window's tool bars and inside the screen, and
// Escape closes it. Watched on the application, so a window made anywhere
// (by the registry or by a part) follows it. Main thread only.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace mainwindow {

// A window that docks itself at a place of its own (the chart loader at the
// main window's lower edge) carries this property set to true: the keeper
// leaves its place alone, and Escape still closes it.
inline constexpr char kDocksItselfProperty[] = "docksItself";

class WindowKeeper : public QObject {
public:
    explicit WindowKeeper(QWidget& mainWindow);
    ~WindowKeeper() override;
    WindowKeeper(const WindowKeeper&) = delete;
    WindowKeeper& operator=(const WindowKeeper&) = delete;

    // Where a frame of that size and place goes: clear of the bars (given
    // on the screen) and inside `screen`, within `area` where it fits.
    static QRect ClearPlace(const QRect& frame, const QRect& area, const std::vector<QRect>& bars, const QRect& screen);

    // The size a window of size `client` in that frame takes to fit `to`;
    // invalid where it keeps its own (it fits, or the frame's edges are not
    // yet settled). A window is cut, never grown.
    static QSize CutSize(const QRect& to, const QRect& frame, const QSize& client);
    // Title bar and borders together are no wider or taller than this.
    static constexpr int kMostFrameEdge = 128;

    // Puts the window where ClearPlace says, now.
    void Place(QWidget& window) const;
    // Whether the rule applies to the window (Escape aside).
    bool Keeps(const QWidget& window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceLater(QWidget& window);

    QWidget& main_;
    std::vector<QPointer<QWidget>> pending_;
    bool placing_ = false;
};

}  // namespace mainwindow
