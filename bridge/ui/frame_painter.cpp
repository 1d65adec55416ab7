#include "bridge/ui/frame_painter.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace bridge::ui {
namespace {

void Button(QPainter& p, const QRect& r, bool pushed, bool inactive, int glyph) {
    const QPalette pal = QApplication::palette();
    p.fillRect(r, pal.color(QPalette::Button));
    p.setPen(pushed ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pushed ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QPen(inactive ? pal.color(QPalette::Mid) : pal.color(QPalette::ButtonText), 2));
    const QRect g = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4).translated(pushed, pushed);
    switch (glyph) {
    case 0:  // close
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case 1: p.drawRect(g); break;  // maximise
    case 2:                        // restore
        p.drawRect(g.adjusted(2, 0, 0, -2));
        p.drawRect(g.adjusted(0, 2, -2, 0));
        break;
    default: p.drawLine(g.bottomLeft(), g.bottomRight()); break;  // minimise
    }
}

}  // namespace

bool PaintFrame(QPainter& p, FrameLook& look, QSize window, const QString& caption, bool maximised, bool minimised,
                const QIcon& icon) {
    if (!FrameLook::Enabled() || minimised) return false;
    const int W = window.width(), H = window.height();
    const int bx = look.borderWidth, by = look.borderHeight, cb = by + look.captionHeight;
    const QPalette pal = QApplication::palette();
    p.save();
    auto line = [&](QColor c, std::initializer_list<QPoint> pts) {
        p.setPen(c);
        const std::vector<QPoint> v(pts);
        for (std::size_t i = 1; i < v.size(); ++i) p.drawLine(v[i - 1], v[i]);
    };
    line(pal.color(QPalette::Midlight), {{0, H - 2}, {0, 0}, {W - 1, 0}});
    line(pal.color(QPalette::Midlight), {{2, 2}, {2, H - 3}, {W - 3, H - 3}, {W - 3, 2}, {2, 2}});
    if (look.doubleInnerEdge) line(pal.color(QPalette::Midlight), {{3, 3}, {3, H - 4}, {W - 4, H - 4}, {W - 4, 3}, {3, 3}});
    if (look.captionHeight > 0) line(pal.color(QPalette::Midlight), {{bx, cb - 1}, {W - bx, cb - 1}});
    line(pal.color(QPalette::Light), {{1, H - 3}, {1, 1}, {W - 2, 1}});
    line(pal.color(QPalette::Shadow), {{0, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
    line(pal.color(QPalette::Dark), {{1, H - 2}, {W - 2, H - 2}, {W - 2, 0}});
    look.Layout(W, H);
    if (look.captionHeight > 0) {
        const QColor captionColour = look.active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
        p.fillRect(look.captionRect, captionColour);
        if (look.hasIcon && !icon.isNull())
            icon.paint(&p, QRect(bx + 2, by + 1, FrameLook::kIconSize, FrameLook::kIconSize));
        if (!caption.isEmpty()) {
            QFont f(look.smallCaptionFont ? "Tahoma" : "Haettenschweiler");
            f.setPointSize(look.smallCaptionFont ? 8 : 15);
            f.setBold(true);
            p.setFont(f);
            p.setPen(look.active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Window));
            const QRect text = look.textRect.adjusted(2, 0, 0, 0);
            p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(f).elidedText(caption, Qt::ElideRight, text.width()));
        }
        if (look.hasClose) Button(p, look.closeRect, look.closePressed && look.closeDown, false, 0);
        if (look.hasMinMaxPair) {
            Button(p, look.maximiseRect, look.maximisePressed && look.maximiseDown, !look.hasMaximise, maximised ? 2 : 1);
            Button(p, look.minimiseRect, look.minimisePressed && look.minimiseDown, !look.hasMinimise, 3);
        }
    }
    p.restore();
    return true;
}

}  // namespace bridge::ui
