#include "mainwindow/commands/mouse_hint_panel.h"

#include <QGridLayout>
#include <QLabel>

namespace mainwindow {

MouseHintPanel::MouseHintPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("pnBrgHint");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // The info colours of the program's palette, so the scheme's reach it.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(new QLabel("Left:", this), 0, 0);
    grid->addWidget(new QLabel("Center:", this), 1, 0);
    grid->addWidget(new QLabel("Right:", this), 2, 0);
    left_ = new QLabel(this);
    centre_ = new QLabel(this);
    centre_->setObjectName("txBrgHintC");
    right_ = new QLabel(this);
    right_->setObjectName("txBrgHintR");
    grid->addWidget(left_, 0, 1);
    grid->addWidget(centre_, 1, 1);
    grid->addWidget(right_, 2, 1);
    hide();
}

void MouseHintPanel::SetTexts(const QString& centre, const QString& right, const QString& left) {
    left_->setText(left);
    centre_->setText(centre);
    right_->setText(right);
    adjustSize();
}

QString MouseHintPanel::CentreText() const { return centre_->text(); }
QString MouseHintPanel::RightText() const { return right_->text(); }

}  // namespace mainwindow
