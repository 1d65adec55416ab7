#include "routemonitor/ui/monitor_panel_window.h"

#include <QMouseEvent>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "overlay/monitor_panel.h"
#include "shell/lookups/named_child.h"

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
    title_ = Named("pnRouteName", this, 0, true);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);

    etaBox_ = new QFrame(this);
    etaBox_->setObjectName("boxETA");
    static_cast<QFrame*>(etaBox_)->setFrameShape(QFrame::StyledPanel);
    etaGrid_ = new QGridLayout(etaBox_);
    etaGrid_->setContentsMargins(4, 2, 4, 2);
    // The ETAs' speed: planned or actual; the program labels and colours it.
    auto* speedSwitch = new QPushButton(QStringLiteral("planned spd."), etaBox_);
    speedSwitch->setObjectName("btnWpSpd");
    speedSwitch->setFocusPolicy(Qt::NoFocus);
    etaGrid_->addWidget(speedSwitch, kSpeedSwitchRow, 0, 1, 2);

    const char* const formNames[] = {"pnWpCts", "pnWpCtsX", "pnWpCtsY"};
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(formNames[i]);
        frame->setFrameShape(QFrame::StyledPanel);
        forms_[i] = frame;
    }

    // The rows, between the cross-track bar and the deviation arrow.
    QWidget* rows = form(RoutePanelForm::kRows);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(4, 4, 4, 4);
    bar_ = new CrossTrackBar(view_, rows);
    column->addWidget(bar_);
    grid_ = new QGridLayout;
    column->addLayout(grid_);
    arrow_ = new DeviationArrow(view_, rows);
    arrow_->setObjectName("PaintCrs");
    column->addWidget(arrow_, 0, Qt::AlignHCenter);

    // The courses in large figures.
    QWidget* large = form(RoutePanelForm::kLarge);
    auto* l = new QGridLayout(large);
    l->setContentsMargins(4, 4, 4, 4);
    QLabel* caption = Named("boxCTSX", large);
    l->addWidget(caption, 0, 0, 1, 3);
    QLabel* cts = Named("txCTSX", large, 24, true);
    cts->setAlignment(Qt::AlignCenter);
    l->addWidget(cts, 1, 0, 1, 3);
    const auto largeRow = [&](int row, const char* text, const char* value, const char* unit = nullptr) {
        l->addWidget(new QLabel(QString::fromLatin1(text), large), row, 0);
        QLabel* figure = Named(value, large, 16, true);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(figure, row, 1);
        if (unit) l->addWidget(Named(unit, large), row, 2);
    };
    largeRow(2, "Next", "txCTS2X");
    largeRow(3, "ROT", "txROT");
    largeRow(4, "TTG", "txTTGX");
    largeRow(5, "XTE", "txXTEX", "txXTEXnm");

    // The waypoint's information with the figures to and past its wheel-over line.
    QWidget* info = form(RoutePanelForm::kInfo);
    auto* y = new QGridLayout(info);
    y->setContentsMargins(4, 2, 4, 2);
    y->setVerticalSpacing(1);
    y->addWidget(Named("lblWpInfoY", info, 0, true), 0, 0, 1, 4);
    QLabel* notes = Named("txWpInfoY", info);
    notes->setWordWrap(true);
    notes->setFixedHeight(2 * notes->fontMetrics().lineSpacing() + 2);
    y->addWidget(notes, 1, 0, 1, 4);
    const auto infoFigure = [&](int row, int col, const char* text, const char* value) {
        y->addWidget(new QLabel(QString::fromLatin1(text), info), row, col);
        QLabel* figure = Named(value, info, 0, true);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        y->addWidget(figure, row, col + 1);
    };
    infoFigure(2, 0, "CTS", "txCTSY");
    infoFigure(2, 2, "Next", "txCTS2Y");
    infoFigure(3, 0, "DTG", "txDTGY");
    infoFigure(3, 2, "Past", "txDTG2Y");
    infoFigure(4, 0, "TTG", "txTTGY");

    setAutoFillBackground(true);
    Place();
}

QLabel* MonitorPanelWindow::Named(const char* name, QWidget* parent, int pointSize, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    if (pointSize > 0) font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLabel* MonitorPanelWindow::value(int i) const {
    return i >= 0 && i < static_cast<int>(values_.size()) ? values_[static_cast<std::size_t>(i)] : nullptr;
}

void MonitorPanelWindow::Show(const MonitorPanelView& view) {
    // The monitoring cycle hands its view ten times a second: the panel
    // shows an unchanged one already.
    if (shownOnce_ && view == view_) return;
    shownOnce_ = true;
    view_ = view;
    title_->setText(Latin1(view_.title));
    while (captions_.size() < view_.rows.size()) {
        const int row = static_cast<int>(captions_.size());
        const bool eta = row >= MonitorPanelView::kEtaBoxFirstRow;
        QWidget* parent = eta ? etaBox_ : form(RoutePanelForm::kRows);
        captions_.push_back(new QLabel(parent));
        values_.push_back(new QLabel(parent));
        values_.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QGridLayout* grid = eta ? etaGrid_ : grid_;
        const int at = eta ? row - MonitorPanelView::kEtaBoxFirstRow : row;
        grid->addWidget(captions_.back(), at, 0);
        grid->addWidget(values_.back(), at, 1);
    }
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        const bool used = i < view_.rows.size();
        captions_[i]->setVisible(used);
        values_[i]->setVisible(used);
        if (!used) continue;
        captions_[i]->setText(Latin1(view_.rows[i].caption));
        values_[i]->setText(Latin1(view_.rows[i].value));
    }
    FillLarge();
    FillInformation();
    // Without a position there is no cross-track distance nor deviation to draw.
    bar_->setVisible(!view_.noPosition);
    arrow_->setVisible(!view_.noPosition);
    bar_->update();
    arrow_->update();
    Place();
}

void MonitorPanelWindow::FillLarge() {
    const LargeFigures& f = view_.large;
    const std::pair<const char*, const std::string*> labels[] = {
        {"boxCTSX", &f.caption}, {"txCTSX", &f.cts},       {"txCTS2X", &f.nextCourse},      {"txROT", &f.rateOfTurn},
        {"txTTGX", &f.timeToGo}, {"txXTEX", &f.crossTrack}, {"txXTEXnm", &f.crossTrackUnit}};
    for (const auto& [name, text] : labels)
        if (auto* label = shell::NamedChild<QLabel*>(*form(RoutePanelForm::kLarge), name)) label->setText(Latin1(*text));
}

void MonitorPanelWindow::FillInformation() {
    const InformationFigures& f = view_.information;
    QWidget* info = form(RoutePanelForm::kInfo);
    const std::pair<const char*, const std::string*> labels[] = {
        {"lblWpInfoY", &f.to},     {"txWpInfoY", &f.info},          {"txCTSY", &f.cts},   {"txCTS2Y", &f.nextCourse},
        {"txDTGY", &f.distanceToWol}, {"txDTG2Y", &f.distanceBeyondWol}, {"txTTGY", &f.timeToGo}};
    for (const auto& [name, text] : labels)
        if (auto* label = shell::NamedChild<QLabel*>(*info, name)) label->setText(Latin1(*text));
    // Information in two parts is set in bold.
    if (auto* notes = shell::NamedChild<QLabel*>(*info, "txWpInfoY"); notes && notes->font().bold() != f.infoBroken) {
        QFont font = notes->font();
        font.setBold(f.infoBroken);
        notes->setFont(font);
    }
}

void MonitorPanelWindow::Place() {
    constexpr int kWidth = 240;
    constexpr int kTitleHeight = 26;
    title_->setGeometry(0, 0, kWidth, kTitleHeight);
    const bool etaRows = static_cast<int>(view_.rows.size()) > MonitorPanelView::kEtaBoxFirstRow;
    etaBox_->setVisible(etaRows);
    const int etaHeight = etaRows ? etaBox_->sizeHint().height() : 0;
    etaBox_->setGeometry(0, etaTop_, kWidth, etaHeight);
    int bottom = etaTop_ + etaHeight;
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        QWidget* f = forms_[i];
        const bool shown = static_cast<RoutePanelForm>(i) == form_;
        f->setVisible(shown);
        if (!shown) continue;
        // The information form stands above the ETA box, the others below it.
        const int top = form_ == RoutePanelForm::kInfo ? kTitleHeight + 2 : etaTop_ + etaHeight + 2;
        const int height = form_ == RoutePanelForm::kInfo ? etaTop_ - 2 - top : f->sizeHint().height();
        f->setGeometry(0, top, kWidth, height);
        bottom = std::max(bottom, top + height);
    }
    setFixedSize(kWidth, bottom + 4);
}

void MonitorPanelWindow::NextForm() {
    form_ = NextRoutePanelForm(form_);
    etaTop_ = EtaBoxTop(form_, etaTop_);
    Place();
}

void MonitorPanelWindow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    if (etaBox_->isVisible() && etaBox_->geometry().contains(at)) {
        const QPoint inBox = etaBox_->mapFrom(this, at);
        for (std::size_t i = MonitorPanelView::kEtaBoxFirstRow; i < captions_.size(); ++i) {
            if (!captions_[i]->isVisible()) continue;
            const QRect row = captions_[i]->geometry().united(values_[i]->geometry());
            if (inBox.y() >= row.top() && inBox.y() <= row.bottom()) {
                if (rowClicked) rowClicked(static_cast<int>(i));
                return;
            }
        }
        return;
    }
    NextForm();
}

}  // namespace routemonitor::ui
