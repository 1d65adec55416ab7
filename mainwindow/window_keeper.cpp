#include "mainwindow/window_keeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace mainwindow {

WindowKeeper::WindowKeeper(QWidget& mainWindow) : main_(mainWindow) { qApp->installEventFilter(this); }

WindowKeeper::~WindowKeeper() {
    if (qApp) qApp->removeEventFilter(this);
}

QRect WindowKeeper::ClearPlace(const QRect& frame, const QRect& area, const std::vector<QRect>& bars,
                               const QRect& screen) {
    const bool overBar = std::any_of(bars.begin(), bars.end(), [&frame](const QRect& bar) { return bar.intersects(frame); });
    if (!overBar && (screen.isEmpty() || screen.contains(frame))) return frame;
    QRect room = area.isEmpty() ? screen : area;
    if (!screen.isEmpty()) room = room.intersected(screen);
    if (room.isEmpty()) return frame;
    // A window larger than the room keeps its top left in the room and is
    // cut to the screen, never left over the bars or below the screen.
    const QRect limit = screen.isEmpty() ? room : QRect(room.topLeft(), screen.bottomRight());
    const int width = std::min(frame.width(), limit.width());
    const int height = std::min(frame.height(), limit.height());
    const int left = std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - width));
    const int top = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - height));
    return QRect(left, top, width, height);
}

QSize WindowKeeper::CutSize(const QRect& to, const QRect& frame, const QSize& client) {
    if (to.size() == frame.size()) return {};
    // The frame's edges (title bar, borders) stay as the window manager drew
    // them. While it is still taking the window in, the frame the window
    // system reports can be the window itself or something far larger: a
    // window cut by such edges would shrink to a pixel.
    const QSize edges = frame.size() - client;
    if (edges.width() < 0 || edges.height() < 0 || edges.width() > kMostFrameEdge || edges.height() > kMostFrameEdge)
        return {};
    const QSize cut = (to.size() - edges).boundedTo(client);
    if (cut.width() < 1 || cut.height() < 1 || cut == client) return {};
    return cut;
}

bool WindowKeeper::Keeps(const QWidget& window) const {
    if (&window == &main_ || !window.isWindow() || qobject_cast<const QMenu*>(&window)) return false;
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

void WindowKeeper::Place(QWidget& window) const {
    if (!main_.isVisible() || main_.isMinimized() || !window.isVisible()) return;
    std::vector<QRect> bars;
    for (const QToolBar* bar : main_.findChildren<QToolBar*>())
        if (bar->isVisible() && bar->window() == &main_) bars.emplace_back(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QRect area;
    if (const auto* frame = qobject_cast<const QMainWindow*>(&main_); frame && frame->centralWidget())
        area = QRect(frame->centralWidget()->mapToGlobal(QPoint(0, 0)), frame->centralWidget()->size());
    const QScreen* screen = main_.screen();
    const QRect frame = window.frameGeometry();
    const QRect to = ClearPlace(frame, area, bars, screen ? screen->availableGeometry() : QRect());
    if (to == frame) return;
    if (const QSize cut = CutSize(to, frame, window.size()); cut.isValid()) window.resize(cut);
    window.move(to.topLeft());
}

void WindowKeeper::PlaceLater(QWidget& window) {
    const bool first = pending_.empty();
    if (std::find(pending_.begin(), pending_.end(), &window) == pending_.end()) pending_.emplace_back(&window);
    if (!first) return;
    QTimer::singleShot(0, this, [this] {
        std::vector<QPointer<QWidget>> windows;
        windows.swap(pending_);
        placing_ = true;
        for (const QPointer<QWidget>& w : windows)
            if (w) Place(*w);
        placing_ = false;
    });
}

bool WindowKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::KeyPress)
        return false;
    if (!watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !Keeps(*window)) return false;
    if (type == QEvent::KeyPress) {
        // A dialog answers Escape itself; any other window closes, as by its frame.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || qobject_cast<QDialog*>(window)) return false;
        window->close();
        return true;
    }
    if (placing_ || window->property(kDocksItselfProperty).toBool()) return false;
    // Placed before it is drawn, and again once its own show handler and
    // the window manager had their say.
    if (type == QEvent::Show) Place(*window);
    if (window->isVisible() || type == QEvent::Show) PlaceLater(*window);
    return false;
}

}  // namespace mainwindow
