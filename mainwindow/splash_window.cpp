#include "mainwindow/splash_window.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace mainwindow {

namespace {

constexpr int kWidth = 439;
constexpr int kHeight = 286;

// A sea horizon of our own in place of a stored picture.
QPixmap SplashPicture() {
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(10, 40, 90));
    sky.setColorAt(0.6, QColor(30, 90, 150));
    sky.setColorAt(1.0, QColor(5, 30, 60));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(QPen(QColor(240, 230, 190), 2));
    painter.drawLine(0, kHeight * 6 / 10, kWidth, kHeight * 6 / 10);
    return picture;
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect where, Qt::Alignment align,
                 bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAlignment(align);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet("color: rgb(250, 240, 200); background: transparent;");
    return label;
}

}  // namespace

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setObjectName("frmSplash");
    // Closing the main window ends the program even while the splash shows.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kWidth, kHeight);
    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    image->setPixmap(SplashPicture());
    image->setGeometry(0, 0, kWidth, kHeight);
    AddLabel(this, "Label1", "Electronic Chart Display and Information System", {10, 120, kWidth - 20, 24},
             Qt::AlignRight | Qt::AlignVCenter, true);
    AddLabel(this, "txVer", "Ver. 4.8.3.5 S.2", {kWidth - 200, 8, 190, 20}, Qt::AlignRight | Qt::AlignVCenter);
    info_ = AddLabel(this, "txInfo", "Process start", {10, kHeight - 30, kWidth - 20, 20},
                     Qt::AlignLeft | Qt::AlignVCenter);
    AddLabel(this, "Label2", "Kestra", {10, 150, kWidth - 20, 24}, Qt::AlignRight | Qt::AlignVCenter, true);
}

void SplashWindow::SetInfoText(const QString& text) {
    if (isVisible()) info_->setText(text);
    info_->repaint();
}

QString SplashWindow::InfoText() const { return info_->text(); }

}  // namespace mainwindow
