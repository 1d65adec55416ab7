#include "tides/windows/tt_kernel_tide_win.h"

#include "tides/windows/tt_tide_graph.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tides {

// The day's curve of the model with the present time; the mouse reads
// values off it.
class TTKernelDiagram : public QWidget {
public:
    // moved: the mouse moved over it; readOut: the values read off it changed.
    TTKernelDiagram(TTKernelTideModel& model, const TTKernelColours& colours, std::function<void()> moved,
                    std::function<void()> readOut)
        : model_(model), colours_(colours), moved_(std::move(moved)), readOut_(std::move(readOut)) {
        setMouseTracking(true);
        setMinimumHeight(192);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), TTColor(colours_.background));
        const QRectF plot = rect().adjusted(36, 8, -8, -22);
        p.setPen(TTColor(colours_.text));
        p.drawRect(plot);
        std::vector<TTKernelCurvePoint> curve = model_.DayCurve();
        if (curve.empty()) return;
        auto [lo, hi] = std::minmax_element(curve.begin(), curve.end(),
                                            [](const auto& a, const auto& b) { return a.value < b.value; });
        double vmin = std::min(0.0, lo->value), vmax = std::max(hi->value, vmin + 0.1);
        auto at = [&](double hours, double v) {
            return QPointF(plot.left() + hours / 24.0 * plot.width(),
                           plot.bottom() - (v - vmin) / (vmax - vmin) * plot.height());
        };
        for (int h = 0; h <= 24; h += 3) {
            QPointF x = at(h, vmin);
            p.drawText(QRectF(x.x() - 15, plot.bottom() + 2, 30, 18), Qt::AlignCenter,
                       QString::asprintf("%02d", h % 24));
        }
        p.drawText(QRectF(0, plot.top() - 6, 34, 16), Qt::AlignRight, QString::asprintf("%.1f", vmax));
        p.drawText(QRectF(0, plot.bottom() - 10, 34, 16), Qt::AlignRight, QString::asprintf("%.1f", vmin));
        QPainterPath path;
        for (size_t i = 0; i < curve.size(); ++i)
            i ? path.lineTo(at(curve[i].hours, curve[i].value)) : path.moveTo(at(curve[i].hours, curve[i].value));
        p.setPen(QPen(TTColor(colours_.curve), 2));
        p.drawPath(path);
        // The present time of the shown day.
        p.setPen(QPen(TTColor(colours_.present), 1));
        const double x = at(model_.shownHours, vmin).x();
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        plot_ = plot;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (moved_) moved_();
        if (plot_.width() <= 0 || !plot_.contains(e->position())) return;
        model_.ReadOut((e->position().x() - plot_.left()) / plot_.width() * 24.0);
        if (readOut_) readOut_();
    }
    // Off the diagram, onto the window's other controls or the chart: the present again.
    void leaveEvent(QEvent*) override {
        if (model_.showingCurrent) return;
        model_.ShowValueAtCursor();
        if (readOut_) readOut_();
    }

private:
    TTKernelTideModel& model_;
    const TTKernelColours& colours_;
    std::function<void()> moved_;
    std::function<void()> readOut_;
    QRectF plot_;
};

namespace {

QLabel* Panel() {
    auto* l = new QLabel;
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

}  // namespace

TTideWin::TTideWin(chartkernel::ICMCLTidalHLW* heights, chartkernel::ICMCLStreamCalculator* streams,
                   TTKernelWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(heights, streams), hooks_(std::move(hooks)) {
    resize(563, 262);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    pages_ = new QStackedWidget;
    outer->addWidget(pages_);
    for (int page = 0; page < 2; ++page) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        diagrams_[page] = new TTKernelDiagram(
            model_, colours_,
            [this] {
                if (hooks_.operatorActivity) hooks_.operatorActivity();
            },
            [this] { Refresh(); });
        diagrams_[page]->setObjectName(page == 0 ? "m_axTide" : "m_axStream");
        v->addWidget(diagrams_[page], 1);
        auto* g = new QGridLayout;
        gmt_[page] = new QRadioButton("GMT");
        local_[page] = new QRadioButton("Local");
        gmt_[page]->setChecked(true);
        g->addWidget(local_[page], 0, 0);
        g->addWidget(gmt_[page], 1, 0);
        connect(gmt_[page], &QRadioButton::toggled, this, [this, page](bool on) {
            if (busy_) return;
            busy_ = true;
            gmt_[1 - page]->setChecked(on);
            local_[1 - page]->setChecked(!on);
            model_.SetGmt(on, Now());
            busy_ = false;
            Refresh();
        });
        auto* prev = new QPushButton("<");
        auto* next = new QPushButton(">");
        prev->setFixedWidth(24);
        next->setFixedWidth(24);
        dates_[page] = new QDateEdit;
        dates_[page]->setDisplayFormat("dd.MMM.yyyy");
        dates_[page]->setCalendarPopup(true);
        connect(prev, &QPushButton::clicked, this, [this] {
            model_.StepDay(-1, Now());
            Refresh();
        });
        connect(next, &QPushButton::clicked, this, [this] {
            model_.StepDay(1, Now());
            Refresh();
        });
        connect(dates_[page], &QDateEdit::dateChanged, this, [this](const QDate& d) {
            if (busy_) return;
            model_.SetShownDate(d.year(), d.month(), d.day(), Now());
            Refresh();
        });
        g->addWidget(new QLabel("Date"), 0, 1, 1, 3, Qt::AlignCenter);
        g->addWidget(prev, 1, 1);
        g->addWidget(dates_[page], 1, 2);
        g->addWidget(next, 1, 3);
        curTime_[page] = Panel();
        auto* close = new QPushButton("Close");
        connect(close, &QPushButton::clicked, this, &QWidget::hide);
        if (page == 0) {
            g->addWidget(new QLabel("Max tide"), 0, 4);
            g->addWidget(maxTide_ = Panel(), 1, 4);
            g->addWidget(new QLabel("Min tide"), 0, 5);
            g->addWidget(minTide_ = Panel(), 1, 5);
            g->addWidget(new QLabel("Time"), 0, 6);
            g->addWidget(curTime_[page], 1, 6);
            g->addWidget(new QLabel("Tide"), 0, 7);
            g->addWidget(curTide_ = Panel(), 1, 7);
        } else {
            g->addWidget(floodEbbLabel_ = new QLabel("Type"), 0, 4);
            floodEbb_ = new QPushButton("---");
            floodEbb_->setObjectName("m_btnFloodEbb");
            floodEbb_->setCheckable(true);
            connect(floodEbb_, &QPushButton::toggled, this, [this](bool down) {
                model_.signedStream = down;
                UpdateDiagram();
                diagrams_[1]->update();
            });
            g->addWidget(floodEbb_, 1, 4);
            g->addWidget(new QLabel("Time"), 0, 5);
            g->addWidget(curTime_[page], 1, 5);
            g->addWidget(new QLabel("Direction"), 0, 6);
            g->addWidget(direction_ = Panel(), 1, 6);
            g->addWidget(new QLabel("Speed"), 0, 7);
            g->addWidget(speed_ = Panel(), 1, 7);
        }
        g->addWidget(close, 1, 8);
        v->addLayout(g);
        pages_->addWidget(w);
    }
}

TTideWin::~TTideWin() = default;

bool TTideWin::ShowTideInfo(chartkernel::IGeoObject* object) {
    if (!model_.Show(object, Now(), isVisible())) return false;
    busy_ = true;
    for (int page = 0; page < 2; ++page) {
        gmt_[page]->setChecked(model_.gmt());
        local_[page]->setChecked(!model_.gmt());
        gmt_[page]->setEnabled(!model_.zoneLocked());
        local_[page]->setEnabled(!model_.zoneLocked());
        dates_[page]->setDate(QDate(model_.shownYear, model_.shownMonth, model_.shownDay));
    }
    busy_ = false;
    pages_->setCurrentIndex(model_.IsTide() ? 0 : 1);
    show();
    Refresh();
    return true;
}

void TTideWin::UpdateDiagram() {
    if (!model_.Update(Now())) return;
    Refresh();
}

void TTideWin::Refresh() {
    setWindowTitle(QString::fromLatin1(model_.Caption().c_str()));
    busy_ = true;
    for (QDateEdit* d : dates_) d->setDate(QDate(model_.shownYear, model_.shownMonth, model_.shownDay));
    busy_ = false;
    auto set = [](QLabel* l, const std::string& text) { l->setText(QString::fromLatin1(text.c_str())); };
    set(maxTide_, model_.maxTide);
    set(minTide_, model_.minTide);
    set(curTime_[0], model_.curTime);
    set(curTide_, model_.curTide);
    set(curTime_[1], model_.curTime2);
    set(speed_, model_.speed);
    set(direction_, model_.direction);
    floodEbb_->setText(QString::fromLatin1(model_.floodEbb.c_str()));
    floodEbb_->setVisible(model_.floodEbbVisible);
    floodEbbLabel_->setVisible(model_.floodEbbVisible);
    // A read-out shows in green; the present in the text colour.
    const QColor colour = model_.showingCurrent ? palette().windowText().color() : TTColor(colours_.cursor);
    for (QLabel* l : {curTime_[0], curTide_, curTime_[1], speed_, direction_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    for (TTKernelDiagram* d : diagrams_) d->update();
}

void TTideWin::ApplyColors(const TTKernelColours& colours) {
    colours_ = colours;
    Refresh();
}

void TTideWin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hooks_.tidesProduct) hooks_.tidesProduct(true);
    if (hooks_.layoutPanels) hooks_.layoutPanels();
}

void TTideWin::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (hooks_.tidesProduct) hooks_.tidesProduct(false);
    if (hooks_.tideButtonUp) hooks_.tideButtonUp();
    if (hooks_.layoutPanels) hooks_.layoutPanels();
}

}  // namespace tides
