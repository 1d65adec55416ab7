#include "tides/windows/tt_wp_tide_panel_widget.h"

#include "tides/windows/tt_tide_graph.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tides {

namespace {

constexpr int kBoxWidth = 53;
constexpr int kBoxHeight = 58;
constexpr int kCaptionHeight = 20;

QLabel* Line(QWidget* parent, const char* name, int top, const char* text = "") {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(1, top, kBoxWidth - 2, 18);
    return label;
}

QFrame* MakeBox(QWidget* parent, const char* name) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setAutoFillBackground(true);
    box->setFixedSize(kBoxWidth, kBoxHeight);
    return box;
}

}  // namespace

TTWpTidePanelWidget::TTWpTidePanelWidget(QWidget* parent) : QFrame(parent) {
    setObjectName("pnTTWin");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(kWpTideBoxLefts[2] + kBoxWidth + 2, kCaptionHeight + kBoxHeight + 4);
    caption_ = new QLabel(this);
    caption_->setObjectName("txTTWinCap");
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setGeometry(2, 1, width() - 4, kCaptionHeight);
    caption_->setCursor(Qt::PointingHandCursor);
    caption_->installEventFilter(this);
    boxes_[0] = MakeBox(this, "pnTTWinStart");
    boxes_[1] = MakeBox(this, "pnTTWinETA");
    boxes_[2] = MakeBox(this, "pnTTWinEnd");
    start_[0] = Line(boxes_[0], "txTTWinStartDate", 2);
    start_[1] = Line(boxes_[0], "txTTWinStartTime", 20);
    start_[2] = Line(boxes_[0], "txTTWinStartSpd", 38);
    eta_[0] = Line(boxes_[1], "txTTWinEtaCap", 2, "ETA");
    eta_[1] = Line(boxes_[1], "txTTWinEtaDate", 20);
    eta_[2] = Line(boxes_[1], "txTTWinEtaTime", 38);
    end_[0] = Line(boxes_[2], "txTTWinEndDate", 2);
    end_[1] = Line(boxes_[2], "txTTWinEndTime", 20);
    end_[2] = Line(boxes_[2], "txTTWinEndSpd", 38);
    hide();
}

void TTWpTidePanelWidget::Show(const TTWpTidePanel& panel, uint32_t etaText, uint32_t etaBackground) {
    caption_->setText(QString::fromStdString(panel.caption));
    start_[0]->setText(QString::fromStdString(panel.startDate));
    start_[1]->setText(QString::fromStdString(panel.startTime));
    start_[2]->setText(QString::fromStdString(panel.startSpeed));
    eta_[1]->setText(QString::fromStdString(panel.etaDate));
    eta_[2]->setText(QString::fromStdString(panel.etaTime));
    end_[0]->setText(QString::fromStdString(panel.endDate));
    end_[1]->setText(QString::fromStdString(panel.endTime));
    end_[2]->setText(QString::fromStdString(panel.endSpeed));
    for (size_t slot = 0; slot < panel.order.size(); ++slot)
        boxes_[static_cast<int>(panel.order[slot])]->move(kWpTideBoxLefts[slot], kCaptionHeight + 1);
    QPalette colours = palette();
    if (panel.etaColours != TTWpTidePanel::EtaColours::kWindow) {
        colours.setColor(QPalette::Window, TTColor(etaBackground));
        colours.setColor(QPalette::WindowText, TTColor(etaText));
    }
    boxes_[1]->setPalette(colours);
    for (QLabel* label : eta_) label->setPalette(colours);
}

bool TTWpTidePanelWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == caption_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (captionClicked) captionClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace tides
