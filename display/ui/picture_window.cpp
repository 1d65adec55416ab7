#include "display/ui/picture_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace display::ui {

TObjPic::TObjPic(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TObjPic");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    image_ = new QLabel(this);
    image_->setObjectName("Image1");
    image_->setScaledContents(true);
    image_->setMinimumSize(1, 1);
    column->addWidget(image_, 1);
    auto* row = new QHBoxLayout;
    auto* plus = new QPushButton("+", this);
    plus->setObjectName("Button1");
    auto* minus = new QPushButton("-", this);
    minus->setObjectName("Button2");
    remove_ = new QPushButton("Remove Picture", this);
    remove_->setObjectName("ButtonRemovePic");
    auto* closeButton = new QPushButton("Close", this);
    closeButton->setObjectName("ButtonClose");
    row->addWidget(plus);
    row->addWidget(minus);
    row->addStretch();
    row->addWidget(remove_);
    row->addWidget(closeButton);
    column->addLayout(row);
    connect(plus, &QPushButton::clicked, this, &TObjPic::ZoomIn);
    connect(minus, &QPushButton::clicked, this, &TObjPic::ZoomOut);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(remove_, &QPushButton::clicked, this, &TObjPic::RemovePicture);
    confirmRemove = [this] {
        return QMessageBox::question(this, "Remove Picture link?",
                                     "Are you sure you want to remove this picture link?") == QMessageBox::Yes;
    };
}

void TObjPic::RemovePicture() {
    // Without an owner of the link there is nothing to remove.
    if (!removeLink || (confirmRemove && !confirmRemove())) return;
    const std::function<void()> drop = removeLink;
    drop();
    close();
}

bool TObjPic::LoadPicture(const std::string& file, bool removable, std::string* error, const std::string& caption) {
    QImageReader reader(QString::fromStdString(file));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        if (error) *error = "Missing or invalid picture file!";
        return false;
    }
    image_->setPixmap(QPixmap::fromImage(picture));
    picture_ = picture.size();
    setWindowTitle(QString::fromStdString(caption.empty() ? file : caption));
    remove_->setVisible(removable);
    Place(PictureSizeFor(picture_.width(), picture_.height()));
    return true;
}

void TObjPic::ZoomIn() { Place(PictureZoomIn(WindowSize(), image_->width(), image_->height())); }

void TObjPic::ZoomOut() { Place(PictureZoomOut(WindowSize(), image_->width(), image_->height())); }

void TObjPic::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().y() > 0)
        ZoomIn();
    else
        ZoomOut();
}

void TObjPic::Place(PictureWindowSize size) {
    resize(size.width, size.height);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(0, screen->availableGeometry().height() - size.height);
}

}  // namespace display::ui
