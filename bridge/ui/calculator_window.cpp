#include "bridge/ui/calculator_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bridge/ui/latin1.h"

#include "bridge/datum_table.h"
#include "platform/win/ole_date.h"
#include "shell/lookups/named_child.h"

namespace bridge::ui {
namespace {


QDateTime FromOle(double t) {
    win::SystemTime st;
    if (!win::DecodeDateTime(t, &st)) return QDateTime::currentDateTime();
    return QDateTime(QDate(st.year, st.month, st.day), QTime(st.hour, st.minute, st.second));
}

double ToOle(const QDateTime& d) {
    double t = 0;
    win::EncodeDateTime(d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                        d.time().second(), 0, &t);
    return t;
}

}  // namespace

QRect CalculatorPlacement(QRect form, bool mini, const QRect& mainWindow, const QRect& chartPanel,
                          const QRect& rightPanel) {
    constexpr int kMiniHeight = 60, kFullHeight = 404;
    if (mini) {
        // A window in the lower half keeps its bottom edge.
        if (form.top() > mainWindow.top() + mainWindow.height() / 2) form.moveTop(form.top() + kFullHeight - kMiniHeight);
        form.setHeight(kMiniHeight);
    } else {
        form.setHeight(kFullHeight);
        if (!chartPanel.isEmpty()) {
            if (form.top() < chartPanel.top()) form.moveTop(chartPanel.top());
            if (form.left() < chartPanel.left()) form.moveLeft(chartPanel.left());
        }
    }
    if (!rightPanel.isEmpty()) {
        // Left of the right-hand panel; narrowed to the room there when wider than it.
        const int room = rightPanel.left() - mainWindow.left();
        if (form.width() > room) {
            form.moveLeft(mainWindow.left());
            form.setWidth(std::max(room, 0));
        } else if (form.right() >= rightPanel.left()) {
            form.moveRight(rightPanel.left() - 1);
        }
    }
    const int bottom = mainWindow.top() + mainWindow.height();
    if (form.top() + form.height() > bottom) form.moveTop(bottom - form.height());
    return form;
}

CalculatorWindow::CalculatorWindow(NavCalculator& calculator, LopPage& lops, DrControl& dr, QWidget* parent)
    : QDialog(parent), calc_(calculator), lops_(lops), dr_(dr) {
    setObjectName("MarCalc");
    setWindowTitle("Maritime calculations");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    auto* calc = new QWidget;
    auto* lop = new QWidget;
    pages_->addTab(calc, "Calculations");
    pages_->addTab(lop, "  LOP");
    layout->addWidget(pages_);
    BuildCalculationPage(calc);
    BuildLopPage(lop);
    // The small window's strip: the LOP buttons a running fix needs, and "Maxisize".
    mini_ = new QWidget(this);
    mini_->setObjectName("pnMini");
    auto* strip = new QHBoxLayout(mini_);
    strip->setContentsMargins(0, 0, 0, 0);
    auto forward = [this, strip](const char* text, QAbstractButton* to) {
        auto* b = new QPushButton(text, mini_);
        strip->addWidget(b);
        connect(b, &QPushButton::clicked, this, [to] { to->click(); });
        return b;
    };
    forward("Auto 2xLOP", autoLop_);
    forward("ReAnchor", reAnchor_);
    forward("Auto DR", shell::NamedChild<QPushButton*>(*this, "btnAutoDR"));
    forward("DR off", shell::NamedChild<QPushButton*>(*this, "btnDrOff"));
    forward("Clear", shell::NamedChild<QPushButton*>(*this, "btnClearLop"));
    auto* maxi = new QPushButton("Maxisize", mini_);
    maxi->setObjectName("btnMaxi");
    strip->addWidget(maxi);
    connect(maxi, &QPushButton::clicked, this, [this] { SetMini(false); });
    layout->addWidget(mini_);
    mini_->hide();
    now = [] { return win::NowLocalDateTime(); };
    resize(560, 404);
}

void CalculatorWindow::BuildCalculationPage(QWidget* page) {
    auto* g = new QGridLayout(page);
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        return e;
    };
    fromLat_ = edit("edFromLat");
    fromLon_ = edit("edFromLon");
    toLat_ = edit("edToLat");
    toLon_ = edit("edToLon");
    loxDst_ = edit("edLoxDst");
    gcDst_ = edit("edGcDst");
    loxBrg_ = edit("edLoxBrg");
    gcBrg_ = edit("edGcBrg");
    retBrg_ = edit("edRetBrg");
    speed_ = edit("edSpeed");
    distTime_ = edit("edDistTime");
    for (QLineEdit* e : {fromLat_, fromLon_, toLat_, toLon_}) e->setMinimumWidth(130);
    // Degrees, minutes with three decimals and the hemisphere, each in its
    // place; a bearing of three digits and one decimal.
    for (QLineEdit* e : {fromLat_, toLat_}) e->setInputMask(QString::fromUtf8(kLatitudeMask));
    for (QLineEdit* e : {fromLon_, toLon_}) e->setInputMask(QString::fromUtf8(kLongitudeMask));
    for (QLineEdit* e : {loxBrg_, gcBrg_, retBrg_}) e->setInputMask(kBearingMask);
    distTime_->setReadOnly(true);
    retBrg_->setReadOnly(true);
    rl_ = new QRadioButton("RL");
    gc_ = new QRadioButton("GC");
    rl_->setChecked(true);
    metres_ = new QCheckBox("meter");
    unit1_ = new QLabel("NM");
    unit2_ = new QLabel("NM");
    fromDatum_ = new QComboBox;
    toDatum_ = new QComboBox;
    for (int n = 1; n <= kDatumCount; ++n) {
        fromDatum_->addItem(QString::fromStdString(GetGeodeticDatumTypeName(n)));
        toDatum_->addItem(QString::fromStdString(GetGeodeticDatumTypeName(n)));
    }
    fromDatum_->setMaxVisibleItems(15);
    toDatum_->setMaxVisibleItems(15);
    departure_ = new QDateTimeEdit;
    arrival_ = new QDateTimeEdit;
    departure_->setDisplayFormat("dd.MM.yyyy hh:mm");
    arrival_->setDisplayFormat("dd.MM.yyyy hh:mm");
    auto* calcDist = new QPushButton("Calculate");
    auto* calcTo = new QPushButton("Calculate");
    auto* panFrom = new QPushButton("Pan to pos.");
    auto* panTo = new QPushButton("Pan");
    auto* centreFrom = new QPushButton("Chart center");
    auto* centreTo = new QPushButton("Center");
    int r = 0;
    g->addWidget(new QLabel("From"), r, 0);
    g->addWidget(fromLat_, r, 1);
    g->addWidget(fromLon_, r, 2);
    g->addWidget(fromDatum_, r, 3);
    g->addWidget(panFrom, r, 4);
    g->addWidget(centreFrom, r++, 5);
    g->addWidget(new QLabel("To"), r, 0);
    g->addWidget(toLat_, r, 1);
    g->addWidget(toLon_, r, 2);
    g->addWidget(toDatum_, r, 3);
    g->addWidget(panTo, r, 4);
    g->addWidget(centreTo, r++, 5);
    g->addWidget(rl_, r, 0);
    g->addWidget(loxDst_, r, 1);
    g->addWidget(unit1_, r, 2);
    g->addWidget(loxBrg_, r, 3);
    g->addWidget(calcDist, r++, 4);
    g->addWidget(gc_, r, 0);
    g->addWidget(gcDst_, r, 1);
    g->addWidget(unit2_, r, 2);
    g->addWidget(gcBrg_, r, 3);
    g->addWidget(calcTo, r++, 4);
    g->addWidget(metres_, r, 0);
    g->addWidget(new QLabel("ret."), r, 2);
    g->addWidget(retBrg_, r++, 3);
    g->addWidget(new QLabel("Speed"), r, 0);
    g->addWidget(speed_, r, 1);
    g->addWidget(new QLabel("kt"), r, 2);
    g->addWidget(distTime_, r++, 3, 1, 2);
    g->addWidget(departure_, r, 1, 1, 2);
    g->addWidget(arrival_, r++, 3, 1, 2);

    auto pan = [this](bool from) {
        ReadFields();
        calc_.ReadPositions();
        if (centreChart) centreChart(from ? calc_.fromWgs84 : calc_.toWgs84);
    };
    connect(panFrom, &QPushButton::clicked, this, [pan] { pan(true); });
    connect(panTo, &QPushButton::clicked, this, [pan] { pan(false); });
    auto centre = [this](bool from) {
        if (!chartCentre) return;
        const GeoPoint c = chartCentre();  // no datum shift: the chart's own position
        (from ? calc_.fields.fromLat : calc_.fields.toLat) = MaskedLatitude(c.lat);
        (from ? calc_.fields.fromLon : calc_.fields.toLon) = MaskedLongitude(c.lon);
        RefreshCalculation();
    };
    connect(centreFrom, &QPushButton::clicked, this, [centre] { centre(true); });
    connect(centreTo, &QPushButton::clicked, this, [centre] { centre(false); });
    connect(calcDist, &QPushButton::clicked, this, [this] {
        ReadFields();
        calc_.CalcDistance();
        RefreshCalculation();
    });
    auto destination = [this] {
        if (refreshing_) return;
        ReadFields();
        calc_.CalcDestination();
        RefreshCalculation();
    };
    connect(calcTo, &QPushButton::clicked, this, destination);
    connect(fromDatum_, &QComboBox::currentIndexChanged, this, destination);
    connect(toDatum_, &QComboBox::currentIndexChanged, this, destination);
    auto method = [this] {
        if (refreshing_) return;
        ReadFields();
        calc_.SetMethod(rl_->isChecked());
        loxDst_->setReadOnly(!rl_->isChecked());
        loxBrg_->setReadOnly(!rl_->isChecked());
        gcDst_->setReadOnly(rl_->isChecked());
        gcBrg_->setReadOnly(rl_->isChecked());
        RefreshCalculation();
    };
    connect(rl_, &QRadioButton::clicked, this, method);
    connect(gc_, &QRadioButton::clicked, this, method);
    connect(metres_, &QCheckBox::clicked, this, [this] {
        ReadFields();
        calc_.SetMetres(metres_->isChecked());
        unit1_->setText(metres_->isChecked() ? "m" : "NM");
        unit2_->setText(metres_->isChecked() ? "m" : "NM");
        RefreshCalculation();
    });
    connect(speed_, &QLineEdit::textEdited, this, [this] {
        ReadFields();
        calc_.SpeedChanged();
        RefreshCalculation();
    });
    connect(departure_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (refreshing_) return;
        ReadFields();
        calc_.ArrivalFromDeparture(true, departure_->hasFocus());
        RefreshCalculation();
    });
    connect(arrival_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (refreshing_) return;
        ReadFields();
        calc_.DepartureFromArrival(true, arrival_->hasFocus());
        RefreshCalculation();
    });
}

void CalculatorWindow::BuildLopPage(QWidget* page) {
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel("Set  Show  Value       Time       Age       Text"), 0, 0, 1, 7);
    for (int i = 0; i < kLopSlots; ++i) {
        LopRow& row = rows_[i];
        row.star = new QPushButton("*");
        row.star->setCheckable(true);
        row.star->setObjectName(QString("btnLop%1").arg(i + 1));
        row.shown = new QCheckBox;
        row.value = new QLabel;
        row.value->setMinimumWidth(90);
        row.time = new QLineEdit;
        row.time->setFixedWidth(70);
        row.age = new QLabel;
        row.text = new QLineEdit;
        row.move = new QPushButton("Move");
        row.move->setCheckable(true);
        const int r = i + 1;
        g->addWidget(row.star, r, 0);
        g->addWidget(row.shown, r, 1);
        g->addWidget(row.value, r, 2);
        g->addWidget(row.time, r, 3);
        g->addWidget(row.age, r, 4);
        g->addWidget(row.text, r, 5);
        g->addWidget(row.move, r, 6);
        connect(row.star, &QPushButton::clicked, this, [this, i](bool down) {
            lops_.ArmSlot(i, down);
            RefreshLops();
        });
        connect(row.shown, &QCheckBox::clicked, this, [this, i](bool on) { lops_.view[i].shown = on; });
        connect(row.time, &QLineEdit::textEdited, this, [this, i](const QString& t) { lops_.SetTimeText(i, Str(t)); });
        connect(row.text, &QLineEdit::textEdited, this, [this, i](const QString& t) { lops_.view[i].label = Str(t); });
        connect(row.move, &QPushButton::clicked, this, [this, i](bool down) {
            lops_.MoveClick(i, down);
            RefreshLops();
        });
    }
    autoLop_ = new QPushButton("Auto 2xLOP");
    autoLop_->setCheckable(true);
    autoDr_ = new QCheckBox("Auto DR");
    extend_ = new QCheckBox("Extend LOPs");
    reAnchor_ = new QPushButton("ReAnchor");
    reAnchor_->setCheckable(true);
    auto* clear = new QPushButton("Clear");
    clear->setObjectName("btnClearLop");
    markEp_ = new QPushButton("Mark EP");
    markEp_->setCheckable(true);
    selectEp_ = new QPushButton("Select EP for DR");
    selectEp_->setObjectName("btnSetDR");
    selectEp_->setCheckable(true);
    auto* autoDrButton = new QPushButton("Auto DR");
    autoDrButton->setObjectName("btnAutoDR");
    auto* drOff = new QPushButton("DR off");
    drOff->setObjectName("btnDrOff");
    auto* miniButton = new QPushButton("Minisize");
    miniButton->setObjectName("btnMini");
    const int r = kLopSlots + 1;
    g->addWidget(autoLop_, r, 0, 1, 2);
    g->addWidget(autoDr_, r, 2);
    g->addWidget(extend_, r, 3, 1, 2);
    g->addWidget(reAnchor_, r, 5);
    g->addWidget(clear, r, 6);
    g->addWidget(markEp_, r + 1, 0, 1, 2);
    g->addWidget(autoDrButton, r + 1, 2);
    g->addWidget(drOff, r + 1, 3);
    g->addWidget(selectEp_, r + 1, 4, 1, 2);
    g->addWidget(miniButton, r + 1, 6);
    connect(miniButton, &QPushButton::clicked, this, [this] { SetMini(true); });
    connect(autoLop_, &QPushButton::clicked, this, [this](bool down) {
        lops_.SetAutoLop(down);
        RefreshLops();
    });
    connect(autoDr_, &QCheckBox::clicked, this, [this](bool on) { lops_.autoDrTicked = on; });
    connect(extend_, &QCheckBox::clicked, this, [this](bool on) { lops_.extend = on; });
    connect(reAnchor_, &QPushButton::clicked, this, [this](bool down) {
        lops_.ReleaseMoveButtons(true);
        lops_.reAnchor = down;
        RefreshLops();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        lops_.Clear(true);
        RefreshLops();
    });
    connect(markEp_, &QPushButton::clicked, this, [this](bool down) {
        dr_.MarkEp(down);
        RefreshLops();
    });
    connect(selectEp_, &QPushButton::clicked, this, [this](bool down) {
        dr_.SelectEp(down);
        RefreshLops();
    });
    connect(autoDrButton, &QPushButton::clicked, this, [this] {
        if (drShip) dr_.AutoDr(drShip(), false);
        RefreshLops();
    });
    connect(drOff, &QPushButton::clicked, this, [this] {
        if (drShip) dr_.DrOff(drShip());
    });
}

void CalculatorWindow::ReadFields() {
    CalculatorFields& f = calc_.fields;
    // The shown text keeps every character in its place (blanks as "_").
    f.fromLat = Str(fromLat_->displayText());
    f.fromLon = Str(fromLon_->displayText());
    f.toLat = Str(toLat_->displayText());
    f.toLon = Str(toLon_->displayText());
    f.loxDst = Str(loxDst_->text());
    f.gcDst = Str(gcDst_->text());
    f.loxBrg = Str(loxBrg_->text());
    f.gcBrg = Str(gcBrg_->text());
    f.speed = Str(speed_->text());
    f.rhumbLine = rl_->isChecked();
    f.metres = metres_->isChecked();
    f.fromDatumRow = fromDatum_->currentIndex();
    f.toDatumRow = toDatum_->currentIndex();
    f.departure = ToOle(departure_->dateTime());
    f.arrival = ToOle(arrival_->dateTime());
}

void CalculatorWindow::RefreshCalculation() {
    refreshing_ = true;
    const CalculatorFields& f = calc_.fields;
    fromLat_->setText(L1(f.fromLat));
    fromLon_->setText(L1(f.fromLon));
    toLat_->setText(L1(f.toLat));
    toLon_->setText(L1(f.toLon));
    loxDst_->setText(L1(f.loxDst));
    gcDst_->setText(L1(f.gcDst));
    loxBrg_->setText(L1(f.loxBrg));
    gcBrg_->setText(L1(f.gcBrg));
    retBrg_->setText(L1(f.retBrg));
    if (speed_->text() != L1(f.speed)) speed_->setText(L1(f.speed));
    distTime_->setText(L1(f.distTime));
    rl_->setChecked(f.rhumbLine);
    gc_->setChecked(!f.rhumbLine);
    fromDatum_->setCurrentIndex(f.fromDatumRow);
    toDatum_->setCurrentIndex(f.toDatumRow);
    departure_->setDateTime(FromOle(f.departure));
    arrival_->setDateTime(FromOle(f.arrival));
    refreshing_ = false;
}

void CalculatorWindow::RefreshLops() {
    for (int i = 0; i < kLopSlots; ++i) {
        const LopSlotView& v = lops_.view[i];
        LopRow& row = rows_[i];
        row.star->setChecked(v.armed);
        row.shown->setChecked(v.shown);
        row.value->setText(L1(v.value));
        if (!row.time->hasFocus()) row.time->setText(L1(v.time));
        row.age->setText(L1(v.age));
        if (!row.text->hasFocus()) row.text->setText(L1(v.label));
        row.move->setChecked(v.moveDown);
    }
    autoLop_->setChecked(lops_.autoLop);
    autoDr_->setEnabled(lops_.autoDrEnabled);
    autoDr_->setChecked(lops_.autoDrTicked);
    extend_->setChecked(lops_.extend);
    reAnchor_->setChecked(lops_.reAnchor);
    markEp_->setChecked(dr_.markEp);
    selectEp_->setChecked(dr_.selectEp);
}

bool CalculatorWindow::LopPageActive() const { return isVisible() && pages_->currentIndex() == 1; }

void CalculatorWindow::ShowCalculation() {
    pages_->setCurrentIndex(0);
    show();
    raise();
}

bool CalculatorWindow::IsMini() const { return mini_ && !mini_->isHidden(); }

void CalculatorWindow::SetMini(bool mini) {
    pages_->setVisible(!mini);
    mini_->setVisible(mini);
    const QRect main = parentWidget() ? parentWidget()->frameGeometry() : geometry();
    const QRect placed = CalculatorPlacement(geometry(), mini, main, chartPanel ? chartPanel() : QRect(),
                                             rightPanel ? rightPanel() : QRect());
    if (mini) {
        setFixedHeight(placed.height());
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), placed.height());
    }
    move(placed.topLeft());
}

void CalculatorWindow::KeepInChartArea() {
    const QRect main = parentWidget() ? parentWidget()->frameGeometry() : geometry();
    const QRect placed = CalculatorPlacement(geometry(), IsMini(), main, chartPanel ? chartPanel() : QRect(),
                                             rightPanel ? rightPanel() : QRect());
    if (placed.width() != width()) resize(placed.width(), height());
    move(placed.topLeft());
}

void CalculatorWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    KeepInChartArea();
    calc_.Reset(ownShip ? ownShip() : GeoPoint{}, speedOverGround ? speedOverGround() : 0.0f, now ? now() : 0.0);
    lops_.Clear(false);
    lops_.autoDrTicked = false;
    lops_.autoDrEnabled = false;
    lops_.reAnchor = false;
    RefreshCalculation();
    RefreshLops();
}

void CalculatorWindow::hideEvent(QHideEvent* e) {
    lops_.Clear(false);
    dr_.MarkEp(false);
    dr_.SelectEp(false);
    lops_.ReleaseMoveButtons(false);
    for (auto& v : lops_.view) v.armed = false;
    lops_.table.takingState = 0;
    if (hidden) hidden();
    QDialog::hideEvent(e);
}

void CalculatorWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace bridge::ui
