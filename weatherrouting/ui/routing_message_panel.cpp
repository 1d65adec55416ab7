#include "weatherrouting/ui/routing_message_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace SWRouting::ui {

RoutingMessagePanel::RoutingMessagePanel(QWidget* chartArea) : QFrame(chartArea) {
    setObjectName("pnRoutingMessage");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    line1_ = new QLabel(this);
    line2_ = new QLabel(this);
    yes_ = new QPushButton(this);
    no_ = new QPushButton(this);
    yes_->setFixedWidth(91);
    no_->setFixedWidth(91);
    connect(yes_, &QPushButton::clicked, this, [this] { PressYes(); });
    connect(no_, &QPushButton::clicked, this, [this] { PressNo(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes_);
    buttons->addWidget(no_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    layout->addLayout(buttons);
    hide();
}

void RoutingMessagePanel::Show(const std::string& line1, const std::string& line2, int kind, int seconds) {
    kind_ = kind;
    countdown_ = seconds;
    line1_->setText(QString::fromLatin1(line1.c_str()));
    line2_->setText(QString::fromLatin1(line2.c_str()));
    line2_->setVisible(!line2.empty());
    const bool question = kind == 2;
    yes_->setText(question ? "Yes" : "OK");
    no_->setText("No");
    no_->setVisible(question);
    resize(std::max(360, sizeHint().width()), !line2.empty() || question ? 100 : 60);
    if (QWidget* area = parentWidget()) move((area->width() - width()) / 2, (area->height() - height()) / 2);
    show();
    raise();
}

std::string RoutingMessagePanel::Line1() const { return line1_->text().toStdString(); }
std::string RoutingMessagePanel::Line2() const { return line2_->text().toStdString(); }

void RoutingMessagePanel::Tick() {
    if (!isVisible() || countdown_ <= 0) return;
    if (--countdown_ == 0) hide();
}

void RoutingMessagePanel::PressYes() {
    hide();
    countdown_ = 0;
    if (kind_ == 2 && onYes) onYes();
}

void RoutingMessagePanel::PressNo() {
    hide();
    countdown_ = 0;
}

}  // namespace SWRouting::ui
