#include "routemonitor/ui/monitor_panel_window.h"

#include <QMouseEvent>

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "overlay/monitor_panel.h"

namespace routemonitor::ui {

namespace {

// The panel's texts are Latin-1 (the degree sign).
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

const QColor kCrossTrack(214, 51, 132), kOffTrack(220, 0, 0);

// The window's face and text are those of the colour scheme in use (the
// program's palette), so the panel darkens with the chart at dusk and night.
QColor Face(const QWidget& w) { return w.palette().color(QPalette::Window); }
QColor Text(const QWidget& w) { return w.palette().color(QPalette::WindowText); }

class CrossTrackBar : public QWidget {
public:
    CrossTrackBar(const MonitorPanelView& view, QWidget* parent) : QWidget(parent), view_(view) {
        setFixedHeight(12);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        overlay::PaintCrossTrackBar(p, rect(), view_.crossTrackBar, Face(*this),
                                    view_.offTrack ? kOffTrack : kCrossTrack, Text(*this));
    }

private:
    const MonitorPanelView& view_;
};

class DeviationArrow : public QWidget {
public:
    DeviationArrow(const MonitorPanelView& view, QWidget* parent) : QWidget(parent), view_(view) {
        setFixedSize(45, 45);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        overlay::PaintCourseDeviationArrow(p, rect(), view_.deviationDegrees * M_PI / 180, Face(*this), Text(*this));
    }

private:
    const MonitorPanelView& view_;
};

}  // namespace

MonitorPanelWindow::MonitorPanelWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle("Route monitoring");
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);
    bar_ = new CrossTrackBar(view_, this);
    layout->addWidget(bar_);
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
    arrow_ = new DeviationArrow(view_, this);
    layout->addWidget(arrow_, 0, Qt::AlignHCenter);
    layout->addStretch();
    setAutoFillBackground(true);
    resize(240, 300);
}

QLabel* MonitorPanelWindow::value(int i) const {
    return i >= 0 && i < static_cast<int>(values_.size()) ? values_[static_cast<std::size_t>(i)] : nullptr;
}

void MonitorPanelWindow::Show(const MonitorPanelView& view) {
    view_ = view;
    title_->setText(Latin1(view_.title));
    while (captions_.size() < view_.rows.size()) {
        const int row = static_cast<int>(captions_.size());
        captions_.push_back(new QLabel(this));
        values_.push_back(new QLabel(this));
        values_.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->addWidget(captions_.back(), row, 0);
        grid_->addWidget(values_.back(), row, 1);
    }
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        const bool used = i < view_.rows.size();
        captions_[i]->setVisible(used);
        values_[i]->setVisible(used);
        if (!used) continue;
        captions_[i]->setText(Latin1(view_.rows[i].caption));
        values_[i]->setText(Latin1(view_.rows[i].value));
    }
    // Without a position there is no cross-track distance nor deviation to draw.
    bar_->setVisible(!view_.noPosition);
    arrow_->setVisible(!view_.noPosition);
    bar_->update();
    arrow_->update();
}

void MonitorPanelWindow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (!rowClicked) return;
    const QPoint at = event->position().toPoint();
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        if (!captions_[i]->isVisible()) continue;
        const QRect row = captions_[i]->geometry().united(values_[i]->geometry());
        if (at.y() >= row.top() && at.y() <= row.bottom()) {
            rowClicked(static_cast<int>(i));
            return;
        }
    }
}

}  // namespace routemonitor::ui
