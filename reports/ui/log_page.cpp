#include "reports/ui/log_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace reports::ui {

namespace {

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

LogPage::LogPage(QWidget* parent) : QGroupBox(" Log ", parent) {
    setObjectName("TabLog");
    // The page's controls scroll within it: where the side panel has little
    // room (a monitored route's panel below) the page yields its height but
    // every button stays within reach.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(2, 2, 2, 2);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("LogPageScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    frame->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName("LogPageContent");
    scroll->setWidget(content);
    auto* grid = new QGridLayout(content);
    // Narrow margins: with its scroll bar showing the page still takes the
    // side panel's width without a sideways scroll.
    grid->setContentsMargins(2, 2, 2, 2);
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName("dtLogDate");
    // Month names as the log commands read them back, whatever the desktop's language.
    date_->setLocale(QLocale::c());
    date_->setDisplayFormat("dd. MMM. yyyy");
    date_->setCalendarPopup(true);
    hour_ = new QComboBox(this);
    hour_->setObjectName("cbLogHr");
    for (int h = 0; h < 24; ++h) hour_->addItem(QString::asprintf("%02d:00", h));
    hour_->setCurrentIndex(0);
    hour_->setToolTip("Hour of the detailed log");
    grid->addWidget(date_, 0, 0, 1, 2);
    grid->addWidget(hour_, 0, 2);
    voyageLogs_[0] = Button("btnLogLog", "20 min.", this);
    voyageLogs_[1] = Button("btnLogNoon", "Noon", this);
    voyageLogs_[2] = Button("btnLogDetail", "Details", this);
    for (int i = 0; i < 3; ++i) grid->addWidget(voyageLogs_[i], 1, i);
    grid->addWidget(Button("btn12hENC", "12 hr ENC", this), 2, 0, 1, 2);
    drFix_ = Button("btnDRfix", "DR fix", this);
    drFix_->setEnabled(false);
    grid->addWidget(drFix_, 2, 2);
    // The reports: the primary route's (on and off) and the charts' update status.
    QPushButton* route = Button("btnPrintRt", "Route report", this);
    route->setCheckable(true);
    grid->addWidget(route, 3, 0, 1, 3);
    grid->addWidget(Button("btnEncUpdateStatus", "ENC Update Status", this), 4, 0, 1, 3);
    // Down while a recorded situation is replayed.
    QPushButton* replay = Button("btnReplay", "Replay situation", this);
    replay->setCheckable(true);
    grid->addWidget(replay, 5, 0, 1, 3);
    // Down while the screenshot window shows.
    QPushButton* screenshots = Button("btnScreenshots", "Screenshots", this);
    screenshots->setCheckable(true);
    grid->addWidget(screenshots, 6, 0, 1, 3);
    // Down while the AIS database window shows.
    QPushButton* aisDb = Button("btnAisDb", "AIS database", this);
    aisDb->setCheckable(true);
    aisDb->setToolTip("Query ais database");
    grid->addWidget(aisDb, 7, 0, 1, 3);
    // Three to a row, the buttons give up a few pixels to the scroll bar.
    for (QPushButton* button : content->findChildren<QPushButton*>()) button->setMinimumWidth(1);
    // Never less than two rows of the page: where the side panel has not
    // even that, the side panel scrolls instead.
    scroll->setMinimumHeight(2 * route->sizeHint().height() + std::max(0, grid->verticalSpacing()) + 4);
    QObject::connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (dayChanged) dayChanged(day);
    });
}

QDate LogPage::Day() const { return date_->date(); }

void LogPage::SetDay(const QDate& day) { date_->setDate(day); }

int LogPage::Hour() const { return hour_->currentIndex(); }

void LogPage::EnableVoyageLogs(bool on) {
    for (QPushButton* b : voyageLogs_) b->setEnabled(on);
}

void LogPage::EnableDeadReckoningFix(bool on) { drFix_->setEnabled(on); }

}  // namespace reports::ui
