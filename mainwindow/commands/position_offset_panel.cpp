#include "mainwindow/commands/position_offset_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace mainwindow {

namespace {

// "%5.3f' N" of the offset's size in minutes, the letter by its sign.
QString OffsetText(double degrees, char positive, char negative) {
    char text[24];
    std::snprintf(text, sizeof text, "%5.3f' %c", std::fabs(degrees) * 60.0, degrees > 0 ? positive : negative);
    return QString::fromLatin1(text);
}

QWidget* UpDown(QWidget* parent, const char* name, const std::function<void(bool up)>& step) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (bool up : {true, false}) {
        auto* arrow = new QToolButton(box);
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(18, 12);
        arrow->setAutoRepeat(true);
        QObject::connect(arrow, &QToolButton::clicked, box, [step, up] { step(up); });
        column->addWidget(arrow);
    }
    return box;
}

}  // namespace

PositionOffsetPanel::PositionOffsetPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("OffsetPanel");
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(new QLabel("Pos.", this), 0, 0);
    grid->addWidget(new QLabel("offs.", this), 1, 0);
    const auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        // One digit, a point, three digits, an apostrophe, a blank, the letter.
        edit->setInputMask("9.999' >A");
        edit->setFixedHeight(25);
        edit->setMaximumWidth(90);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit] { Edited(edit); });
        return edit;
    };
    north_ = makeEdit("mePosOffsN");
    east_ = makeEdit("mePosOffsE");
    grid->addWidget(north_, 0, 1);
    grid->addWidget(UpDown(this, "udLatOffs", [this](bool up) { Step(true, up); }), 0, 2);
    grid->addWidget(east_, 1, 1);
    grid->addWidget(UpDown(this, "udLonOffs", [this](bool up) { Step(false, up); }), 1, 2);
    ShowTexts();
}

void PositionOffsetPanel::SetOffset(const sidepanels::PositionOffset& offset) {
    offset_ = offset;
    ShowTexts();
}

void PositionOffsetPanel::Step(bool latitude, bool up) {
    const std::string text = latitude ? sidepanels::StepLatitudeOffset(offset_, up)
                                      : sidepanels::StepLongitudeOffset(offset_, up);
    QLineEdit* edit = latitude ? north_ : east_;
    const QSignalBlocker quiet(edit);
    edit->setText(QString::fromStdString(text));
    if (changed) changed(offset_);
}

void PositionOffsetPanel::Edited(QLineEdit* edit) {
    // A text whose letter is not the edit's own hemisphere pair changes nothing.
    const std::string text = edit->text().toStdString();
    if (text.size() < 8) return;
    const char letter = text[7];
    const bool fits = edit == north_ ? (letter == 'N' || letter == 'S') : (letter == 'E' || letter == 'W');
    if (!fits || !sidepanels::ReadOffsetText(text, offset_)) return;
    if (changed) changed(offset_);
}

void PositionOffsetPanel::ShowTexts() {
    const QSignalBlocker quietNorth(north_), quietEast(east_);
    north_->setText(OffsetText(offset_.latitude, 'N', 'S'));
    east_->setText(OffsetText(offset_.longitude, 'E', 'W'));
}

void PositionOffsetPanel::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (shownChanged) shownChanged(true);
}

void PositionOffsetPanel::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (shownChanged) shownChanged(false);
}

}  // namespace mainwindow
