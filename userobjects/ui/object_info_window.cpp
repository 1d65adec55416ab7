#include "userobjects/ui/object_info_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

#include "userobjects/object_store.h"

namespace userobjects::ui {

namespace {

QString L(const std::string& s) { return QString::fromLatin1(s.c_str()); }
std::string S(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace

ObjectInfoWindow::ObjectInfoWindow(ObjectInfoModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model) {
    setObjectName("QueryDlg");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Name/id", this), 0, 0);
    name_ = new QLineEdit(this);
    name_->setMaxLength(29);
    name_->setToolTip("Displayed text");
    grid->addWidget(name_, 0, 1, 1, 3);
    summary_ = new QPlainTextEdit(this);
    summary_->setObjectName("ObjData");
    summary_->setReadOnly(true);
    QFont mono("Courier New", 9);
    mono.setStyleHint(QFont::Monospace);
    summary_->setFont(mono);
    // Summary lines are laid out in columns; they scroll instead of wrapping.
    summary_->setLineWrapMode(QPlainTextEdit::NoWrap);
    summary_->setMinimumWidth(
        QFontMetrics(mono).horizontalAdvance(QString(" Point: 10000        Date: 14/11-2023    Time: 21:23 ")) +
        2 * summary_->frameWidth() + 4);
    grid->addWidget(summary_, 1, 0, 1, 2);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("ObjInfo");
    text_->setToolTip("Additonal text");
    grid->addWidget(text_, 1, 2, 1, 2);

    routeInfo_ = new QWidget(this);
    auto* form = new QFormLayout(routeInfo_);
    from_ = new QLineEdit(routeInfo_);
    to_ = new QLineEdit(routeInfo_);
    owner_ = new QLineEdit(routeInfo_);
    tag_ = new QLineEdit(routeInfo_);
    form->addRow("From:", from_);
    form->addRow("To:", to_);
    form->addRow("Owner:", owner_);
    form->addRow("Tag:", tag_);
    grid->addWidget(routeInfo_, 2, 2, 1, 2);

    warning_ = new QCheckBox("Warning before wp.", this);
    minutes_ = new QRadioButton("Minutes", this);
    nm_ = new QRadioButton("NM", this);
    warnValue_ = new QSpinBox(this);
    warnValue_->setRange(0, 1440);
    warnValue_->setValue(1);
    fill_ = new QCheckBox("Fill", this);
    time_ = new QTimeEdit(this);
    time_->setDisplayFormat("HH:mm");
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{warning_, minutes_, nm_, warnValue_, fill_, time_})
        row->addWidget(w);
    row->addStretch();
    grid->addLayout(row, 2, 0, 1, 2);

    ok_ = new QPushButton("OK", this);
    query_ = new QPushButton("Query chart", this);
    picture_ = new QPushButton("Add Picture", this);
    routeInfoButton_ = new QPushButton("Route info", this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ok_, query_, picture_, routeInfoButton_}) buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 4);

    auto markText = [this] {
        if (!loading_) model_.textChanged = true;
    };
    auto markFields = [this] {
        if (!loading_) model_.fieldsChanged = true;
    };
    connect(name_, &QLineEdit::textEdited, this, [this] {
        if (!loading_) model_.nameChanged = true;
    });
    connect(text_, &QPlainTextEdit::textChanged, this, markText);
    for (QLineEdit* e : {from_, to_, owner_, tag_}) connect(e, &QLineEdit::textEdited, this, markText);
    connect(warning_, &QCheckBox::toggled, this, [this, markFields](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{minutes_, nm_, warnValue_}) w->setVisible(on);
        markFields();
    });
    connect(minutes_, &QRadioButton::toggled, this, markFields);
    connect(warnValue_, qOverload<int>(&QSpinBox::valueChanged), this, markFields);
    connect(fill_, &QCheckBox::toggled, this, markFields);
    connect(time_, &QTimeEdit::timeChanged, this, markFields);
    connect(ok_, &QPushButton::clicked, this, &QWidget::hide);
    connect(query_, &QPushButton::clicked, this, [this] {
        hide();
        if (queryChart) queryChart(item_);
    });
    connect(picture_, &QPushButton::clicked, this, [this] {
        if (!model_.picture.empty()) {
            ShowPicture();
            return;
        }
        const QString file = QFileDialog::getOpenFileName(this, "Picture file", QString(),
                                                          "Image (*.png *.jpg *.jpeg *.bmp *.ico *.emf *.wmf)");
        if (file.isEmpty()) return;
        model_.picture = S(file);
        model_.textChanged = true;
        Store();
        Fill();
    });
    connect(routeInfoButton_, &QPushButton::clicked, this, [this] {
        routeInfo_->setVisible(!routeInfo_->isVisible());
        routeInfoButton_->setText(routeInfo_->isVisible() ? "WP info" : "Route info");
    });
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 2);
    resize(720, 320);
}

void ObjectInfoWindow::RemovePictureLink() {
    model_.picture.clear();
    model_.textChanged = true;
    Store();
    Fill();
}

void ObjectInfoWindow::ShowPicture() {
    if (showPicture) {
        // The link stays with this window: gone with it, a removal does nothing.
        QPointer<ObjectInfoWindow> self(this);
        if (showPicture(model_.picture, [self] {
                if (self) self->RemovePictureLink();
            }))
            return;
        model_.store().Message(BoxKind::kWarning, "Removing invalid Picture link", "Missing or invalid picture file!");
        RemovePictureLink();
        return;
    }
    const QPixmap picture(L(model_.picture));
    if (picture.isNull()) {
        model_.store().Message(BoxKind::kWarning, "Removing invalid Picture link", "Missing or invalid picture file!");
        RemovePictureLink();
        return;
    }
    if (!pictureView_) {
        pictureView_ = new QLabel(this, Qt::Tool | Qt::WindowStaysOnTopHint);
        pictureView_->setAlignment(Qt::AlignCenter);
    }
    pictureView_->setWindowTitle(L(model_.picture));
    pictureView_->setPixmap(picture.width() > 800 || picture.height() > 600
                                ? picture.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : picture);
    pictureView_->adjustSize();
    pictureView_->show();
    pictureView_->raise();
}

void ObjectInfoWindow::ShowItem(const PickedItem& item, shell::R_typ* activeRoute) {
    item_ = item;
    model_.Activate(item, activeRoute);
    Fill();
    show();
    raise();
}

void ObjectInfoWindow::Fill() {
    loading_ = true;
    const ObjectInfoModel& m = model_;
    setWindowTitle(L(m.caption));
    name_->setText(L(m.name));
    summary_->setPlainText(L(m.summary).replace("\r\n", "\n"));
    text_->setPlainText(L(m.freeText).replace("\r\n", "\n"));
    routeInfo_->setVisible(m.routeInfoShown);
    from_->setText(L(m.from));
    to_->setText(L(m.to));
    owner_->setText(L(m.owner));
    tag_->setText(L(m.tag));
    warning_->setVisible(m.warningVisible);
    warning_->setChecked(m.warningOn);
    minutes_->setChecked(!m.warningInNm);
    nm_->setChecked(m.warningInNm);
    warnValue_->setValue(m.warningValue);
    for (QWidget* w : std::initializer_list<QWidget*>{minutes_, nm_, warnValue_})
        w->setVisible(m.warningVisible && m.warningOn);
    fill_->setVisible(m.fillVisible);
    fill_->setChecked(m.fillOn);
    time_->setVisible(m.timeVisible);
    time_->setTime(QTime(m.timeHour, m.timeMinute));
    routeInfoButton_->setVisible(m.isRoute);
    routeInfoButton_->setText(m.routeInfoShown ? "WP info" : "Route info");
    picture_->setText(m.picture.empty() ? "Add Picture" : "Show Picture");
    loading_ = false;
}

void ObjectInfoWindow::Store() {
    ObjectInfoModel& m = model_;
    m.name = S(name_->text());
    m.freeText = S(text_->toPlainText()).substr(0, 4800);
    std::string& t = m.freeText;
    for (std::size_t at = t.find('\n'); at != std::string::npos; at = t.find('\n', at + 2)) t.replace(at, 1, "\r\n");
    m.from = S(from_->text());
    m.to = S(to_->text());
    m.owner = S(owner_->text());
    m.tag = S(tag_->text());
    m.warningOn = warning_->isChecked();
    m.warningInNm = nm_->isChecked();
    m.warningValue = warnValue_->value();
    m.fillOn = fill_->isChecked();
    m.timeHour = time_->time().hour();
    m.timeMinute = time_->time().minute();
    if (m.SaveChanges() && redraw) redraw();
}

void ObjectInfoWindow::hideEvent(QHideEvent* event) {
    if (pictureView_) pictureView_->hide();
    Store();
    QWidget::hideEvent(event);
}

}  // namespace userobjects::ui
