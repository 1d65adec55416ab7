#include "mainwindow/frame_panels.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDial>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>

#include <utility>

#include "mainwindow/commands/mouse_hint_panel.h"
#include "mainwindow/unit_button.h"
#include "shell/lookups/named_child.h"

namespace mainwindow {

namespace {

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, int pointSize = 0, bool bold = false) {
    auto* label = Named(new QLabel(QString::fromLatin1(text), parent), name);
    if (pointSize > 0 || bold) {
        QFont font = label->font();
        if (pointSize > 0) font.setPointSize(pointSize);
        font.setBold(bold);
        label->setFont(font);
    }
    return label;
}

// A framed panel over the chart, hidden, sized to its content.
QFrame* Floating(QWidget* parent, const char* name, const char* hint = nullptr) {
    auto* frame = Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    if (hint) frame->setToolTip(QString::fromLatin1(hint));
    frame->hide();
    return frame;
}

void Fit(QWidget* w, int width = 0) {
    w->adjustSize();
    if (width > 0) w->resize(width, w->height());
}

}  // namespace

namespace {

// A twin is enabled while its original is: a click on a twin whose original
// is disabled would latch the twin and do nothing.
class EnabledFollower : public QObject {
public:
    EnabledFollower(QWidget* original, QWidget* twin) : QObject(twin), original_(original), twin_(twin) {
        original->installEventFilter(this);
        twin->setEnabled(original->isEnabled());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == original_ && event->type() == QEvent::EnabledChange) twin_->setEnabled(original_->isEnabled());
        return false;
    }

private:
    QWidget* original_;
    QWidget* twin_;
};

QToolButton* TwinButton(QToolButton* button, QWidget* parent) {
    auto* twin = new QToolButton(parent);
    twin->setText(button->text());
    twin->setToolTip(button->toolTip());
    twin->setCheckable(button->isCheckable());
    twin->setChecked(button->isChecked());
    // The picture the original shows now (its marks and font), so the
    // twin shows it from the start, not from the original's next change.
    twin->setIcon(button->icon());
    twin->setFont(button->font());
    twin->setToolButtonStyle(button->toolButtonStyle());
    for (const QByteArray& property : button->dynamicPropertyNames())
        twin->setProperty(property.constData(), button->property(property.constData()));
    QObject::connect(twin, &QToolButton::clicked, button, [button, twin] {
        // A checkable twin was toggled by its own click: the original
        // takes that state through its own click.
        if (!button->isCheckable() || button->isChecked() != twin->isChecked()) button->click();
        // Whatever the click made of the original (one of a group stays
        // down, a refused click changes nothing), the twin shows it.
        if (twin->isCheckable()) twin->setChecked(button->isChecked());
    });
    QObject::connect(button, &QToolButton::toggled, twin, &QToolButton::setChecked);
    new EnabledFollower(button, twin);
    twin->setObjectName(button->objectName() + QLatin1Char('2'));
    return twin;
}

}  // namespace

void MirrorToolBarButtons(QToolBar& top, QToolBar& side) {
    const auto actionNamed = [](QToolBar& bar, const QString& name) -> QAction* {
        for (QAction* action : bar.actions())
            if (const QWidget* w = bar.widgetForAction(action); w && w->objectName() == name) return action;
        return nullptr;
    };
    const auto twinName = [](const QWidget* original) {
        if (!original->objectName().isEmpty()) return original->objectName() + QLatin1Char('2');
        // A row of buttons without a name of its own (the display modes) is
        // named after its first button.
        const auto* first = original->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        return first && !first->objectName().isEmpty() ? first->objectName() + QStringLiteral("Row2") : QString();
    };
    const QList<QAction*> actions = top.actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QWidget* original = top.widgetForAction(actions[i]);
        if (!original) continue;
        auto* button = qobject_cast<QToolButton*>(original);
        // The palette list is the one list the side bar mirrors; the
        // orientation list is its own.
        auto* palette = original->objectName() == QLatin1String("Daylight") ? qobject_cast<QComboBox*>(original)
                                                                             : nullptr;
        const QList<QToolButton*> row =
            button || palette ? QList<QToolButton*>{}
                              : original->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        if (!button && !palette && row.isEmpty()) continue;
        const QString name = twinName(original);
        if (name.isEmpty() || actionNamed(side, name)) continue;
        // In the horizontal bar's order: before the twin of the next item
        // that has one, else before the side bar's own switch, which stays last.
        QAction* before = nullptr;
        for (qsizetype j = i + 1; j < actions.size() && !before; ++j)
            if (const QWidget* next = top.widgetForAction(actions[j]); next && !twinName(next).isEmpty())
                before = actionNamed(side, twinName(next));
        if (!before) before = actionNamed(side, QStringLiteral("ckHide2"));
        QWidget* made = nullptr;
        if (palette) {
            auto* twin = new QComboBox(&side);
            for (int item = 0; item < palette->count(); ++item) twin->addItem(palette->itemText(item));
            twin->setCurrentIndex(palette->currentIndex());
            twin->setToolTip(palette->toolTip());
            // The twin's choice is made on the original, whose change runs the command.
            QObject::connect(twin, &QComboBox::activated, palette, &QComboBox::setCurrentIndex);
            QObject::connect(palette, &QComboBox::currentIndexChanged, twin, [twin](int index) {
                const QSignalBlocker block(twin);
                twin->setCurrentIndex(index);
            });
            made = twin;
            made->setObjectName(name);
        } else if (button) {
            made = TwinButton(button, &side);
        } else {
            // The row's buttons side by side, each a twin of its own.
            made = new QWidget(&side);
            auto* layout = new QHBoxLayout(made);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            for (QToolButton* b : row)
                if (!b->objectName().isEmpty()) layout->addWidget(TwinButton(b, made));
            made->setObjectName(name);
        }
        // A button the program keeps hidden for now starts hidden on the side too.
        side.insertWidget(before, made)->setVisible(actions[i]->isVisible());
    }
}

namespace {

// The vertical tool bar: a twin of each button of the horizontal one,
// named as it with a "2", that presses the original and follows its state.
void BuildSideToolBar(QMainWindow& window, QToolBar* top) {
    auto* side = Named(new QToolBar(&window), "ToolBar2");
    side->setOrientation(Qt::Vertical);
    side->setMovable(false);
    window.addToolBar(Qt::LeftToolBarArea, side);
    // The side bar's "Hide" starts hidden: the screen test ticks it.
    side->addWidget(Named(new QCheckBox(QStringLiteral("Hide"), side), "ckHide2"))->setVisible(false);
    if (top) MirrorToolBarButtons(*top, *side);
    side->hide();
}

// The action of the bar's widget of that name; null when there is none.
QAction* ActionOf(QToolBar* bar, const char* name) {
    for (QAction* action : bar->actions())
        if (const QWidget* w = bar->widgetForAction(action); w && w->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

// The "Hide" switch beside the exit button, where a narrow screen keeps
// it; the symbol-set buttons beside the display buttons.
void BuildTopSwitches(QToolBar* top) {
    if (!top) return;
    const QList<QAction*> actions = top->actions();
    QAction* afterExit = actions.size() > 1 ? actions[1] : nullptr;
    auto* hide = Named(new QCheckBox(QStringLiteral("Hide"), top), "ckHide");
    hide->setToolTip(QStringLiteral("Hide the tool bar while the mouse works on the chart"));
    top->insertWidget(afterExit, hide);
    QAction* before = ActionOf(top, "StdBtn");
    const auto symbolSet = [top, before](const char* name, const char* text, const char* hint) {
        auto* b = Named(new QToolButton(top), name);
        b->setText(QString::fromLatin1(text));
        b->setToolTip(QString::fromLatin1(hint));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        top->insertWidget(before, b);
        return b;
    };
    symbolSet("btnS52", "S 52", "S-52 symbols")->setChecked(true);
    symbolSet("btnInt1", "INT 1", "Paper-chart symbols");
}

void BuildPanelSwitch(QWidget* panel) {
    auto* column = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!column) return;
    auto* hide = Named(new QCheckBox(QStringLiteral("Hide"), panel), "ckHideX");
    hide->setToolTip(QStringLiteral("Show the small side panel instead of the main panel"));
    column->insertWidget(0, hide);
}

// The bearing read-out's other two forms in the right-hand panel: the
// values at a glance, and the EBL and VRM typed in.
void BuildBearingVariants(QWidget* panel) {
    auto* column = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!column) return;
    const char* hint = "Cursor position, Bearing and distanse";
    auto* x = Named(new QFrame(panel), "BrgPanelX");
    x->setFrameShape(QFrame::StyledPanel);
    x->setToolTip(QString::fromLatin1(hint));
    auto* xr = new QHBoxLayout(x);
    xr->setContentsMargins(4, 2, 4, 2);
    xr->addWidget(new QLabel(QStringLiteral("EBL"), x));
    xr->addWidget(Label(x, "txEblX", "---", 12, true));
    xr->addWidget(MakeUnitButton(x, "btnEblTrueX", "T"));
    xr->addWidget(new QLabel(QStringLiteral("VRM"), x));
    xr->addWidget(Label(x, "txVrmX", "---", 12, true));
    xr->addWidget(MakeUnitButton(x, "btnEblNmX", "NM"));
    xr->addStretch();
    x->hide();

    auto* y = Named(new QFrame(panel), "BrgPanelY");
    y->setFrameShape(QFrame::StyledPanel);
    y->setToolTip(QString::fromLatin1(hint));
    auto* yr = new QGridLayout(y);
    yr->setContentsMargins(4, 2, 4, 2);
    yr->addWidget(new QLabel(QStringLiteral("EBL"), y), 0, 0);
    auto* ebl = Named(new QLineEdit(QString::fromLatin1("0.0\xB0"), y), "edEBL");
    ebl->setFixedHeight(25);
    yr->addWidget(ebl, 0, 1);
    auto* eblStep = Named(new QSpinBox(y), "udEBL");
    eblStep->setRange(-32000, 32000);
    eblStep->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    eblStep->setFixedWidth(18);
    yr->addWidget(eblStep, 0, 2);
    yr->addWidget(MakeUnitButton(y, "btnEblTrueY", "T"), 0, 3);
    yr->addWidget(new QLabel(QStringLiteral("VRM"), y), 1, 0);
    auto* vrm = Named(new QLineEdit(QStringLiteral("1.00"), y), "edVRM");
    vrm->setFixedHeight(25);
    yr->addWidget(vrm, 1, 1);
    auto* vrmStep = Named(new QSpinBox(y), "udVRM");
    vrmStep->setRange(1, 500);
    vrmStep->setValue(250);
    vrmStep->setFixedWidth(18);
    yr->addWidget(vrmStep, 1, 2);
    yr->addWidget(MakeUnitButton(y, "btnEblNmY", "NM"), 1, 3);
    // The EBL knob: whole degrees, turned round past north.
    auto* knob = Named(new QDial(y), "iKnobEBL");
    knob->setRange(0, 360);
    knob->setWrapping(true);
    knob->setNotchesVisible(true);
    knob->setFixedSize(56, 56);
    knob->setFocusPolicy(Qt::NoFocus);
    yr->addWidget(knob, 0, 4, 2, 1);
    y->hide();

    // Under the cursor read-out, which the program adds later; the program
    // orders the sensor panels once it is there.
    column->insertWidget(std::max(0, column->count() - 1), x);
    column->insertWidget(std::max(0, column->count() - 1), y);
}

// The GPS panel's large-figure form beside the plain one, and the cursor
// panel's other three forms: the bearing and distance large, the position
// large, both small. The program copies the read-outs into them.
void BuildReadoutForms(QWidget* panel) {
    auto* column = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!column) return;
    auto* gps = Named(new QFrame(panel), "GpsPanelX");
    gps->setFrameShape(QFrame::StyledPanel);
    gps->setToolTip(QStringLiteral("GPS and sensor data"));
    auto* g = new QGridLayout(gps);
    g->setContentsMargins(4, 2, 4, 2);
    g->addWidget(Label(gps, "txGPSX", "none", 0, true), 0, 0, 1, 2);
    g->addWidget(Label(gps, "txLatX", "---", 18, true), 1, 0, 1, 2);
    g->addWidget(Label(gps, "txLonX", "---", 18, true), 2, 0, 1, 2);
    const char* rows[][2] = {{"COG", "txCOGX"}, {"SOG", "txSOGX"}, {"HDG", "txHDTX"}};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(QString::fromLatin1(rows[i][0]), gps), 3 + i, 0);
        g->addWidget(Label(gps, rows[i][1], "---", 16, true), 3 + i, 1);
    }
    gps->hide();
    const QWidget* plain = shell::NamedChild<QWidget*>(*panel, "GpsPanel", Qt::FindDirectChildrenOnly);
    column->insertWidget(plain ? column->indexOf(plain) + 1 : 0, gps);

    const char* hint = "Cursor position, Bearing and distanse";
    struct Form {
        const char* name;
        const char* fields[4];
        int pointSize;
    };
    for (const Form& f : {Form{"CursPanelB", {"txCursBrgB", "txCursDstB", nullptr, nullptr}, 16},
                          Form{"CursPanelX", {"txCursLatX", "txCursLonX", nullptr, nullptr}, 16},
                          Form{"CursPanelY", {"txCursLatY", "txCursLonY", "txCursBrgY", "txCursDstY"}, 0}}) {
        auto* form = Named(new QFrame(panel), f.name);
        form->setFrameShape(QFrame::StyledPanel);
        form->setToolTip(QString::fromLatin1(hint));
        auto* rowsOf = new QVBoxLayout(form);
        rowsOf->setContentsMargins(4, 2, 4, 2);
        rowsOf->setSpacing(0);
        rowsOf->addWidget(new QLabel(QStringLiteral("Cursor"), form));
        for (const char* field : f.fields)
            if (field) rowsOf->addWidget(Label(form, field, "---", f.pointSize, f.pointSize > 0));
        form->hide();
        column->insertWidget(std::max(0, column->count() - 1), form);
    }
}

void BuildStandIns(QMainWindow& window) {
    // The compact cursor panel in place of the right-hand panel.
    QFrame* slave = Floating(&window, "SlavePanel", "Cursor position");
    auto* s = new QVBoxLayout(slave);
    s->setContentsMargins(4, 2, 4, 2);
    s->setSpacing(0);
    s->addWidget(Label(slave, "txCursor2", "Cursor"));
    s->addWidget(Label(slave, "txCursLatS", "---", 11, true));
    s->addWidget(Label(slave, "txCursLonS", "---", 11, true));
    s->addWidget(Label(slave, "txCursBrgS", "---"));
    Fit(slave, 150);

    // The Std button that stays over the chart while the tool bar hides.
    QFrame* std = Floating(&window, "pnStdBtnX");
    auto* stdRow = new QHBoxLayout(std);
    stdRow->setContentsMargins(0, 0, 0, 0);
    auto* stdButton = Named(new QToolButton(std), "StdBtnX");
    stdButton->setText(QStringLiteral("Std"));
    stdButton->setToolTip(QStringLiteral("Chart presentation"));
    stdRow->addWidget(stdButton);
    Fit(std);

    QFrame* logo = Floating(&window, "pnLogo");
    auto* l = new QVBoxLayout(logo);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(Label(logo, "txLogo", "Kestra", 10, true), 0, Qt::AlignCenter);
    Fit(logo, 40);
}

void BuildNoticePanels(QMainWindow& window) {
    // The notice bar; the program places its lines and buttons.
    QFrame* message = Floating(&window, "PanelMessage");
    message->resize(500, 41);
    Label(message, "PanelMessageLine1", "", 10, true)->setGeometry(8, 9, 380, 22);
    Label(message, "PanelMessageLine2", "", 10)->setGeometry(8, 46, 380, 22);
    Named(new QPushButton(message), "PanelMessageButton1")->setGeometry(400, 8, 91, 25);
    Named(new QPushButton(message), "PanelMessageButton2")->setGeometry(400, 56, 91, 25);

    // Standby: the panel is the switch that ends it.
    QFrame* standby = Floating(&window, "AlarmOffPanel", "Click to turn harbour mode Off");
    auto* a = new QVBoxLayout(standby);
    a->setContentsMargins(6, 4, 6, 4);
    a->setSpacing(0);
    a->addWidget(Label(standby, "AlarmOffHdr", "Standby Mode", 11, true));
    a->addWidget(Label(standby, "AlarmOffTxt", "Safety contour"));
    a->addWidget(Label(standby, "AlarmOffTxt2", "Alarms off"));
    a->addWidget(Label(standby, "AlarmOffTxt3", "Click to turn harbour mode Off"));
    Fit(standby, 200);

    QFrame* service = Floating(&window, "ServiceModePanel");
    auto* m = new QVBoxLayout(service);
    m->setContentsMargins(6, 4, 6, 4);
    m->addWidget(Label(service, "txServiceMode", "Service mode", 12, true));
    Fit(service, 160);

    // The keyboard help; its lines come from the language file.
    QFrame* help = Floating(&window, "F1Panel");
    auto* h = new QVBoxLayout(help);
    h->setContentsMargins(2, 2, 2, 2);
    auto* group = Named(new QGroupBox(QStringLiteral("Keyboard"), help), "gbF1");
    auto* g = new QVBoxLayout(group);
    g->addWidget(Named(new QListWidget(group), "F1Text"));
    h->addWidget(group);
    help->resize(330, 697);
}

// The function keyboard's two EBLs and two VRMs: a lamp for the one the
// knob turns and the value.
void BuildKeyboardLines(QMainWindow& window) {
    struct Line {
        const char *panel, *led, *caption, *value;
        const char* unit;
    };
    for (const Line& k : {Line{"pnEBL1", "iLedEBL1", "EBL 1", "txEBL1", nullptr},
                          Line{"pnEBL2", "iLedEBL2", "EBL 2", "txEBL2", nullptr},
                          Line{"pnVRM1", "iLedVRM1", "VRM 1", "txVRM1", "btnVRM1"},
                          Line{"pnVRM2", "iLedVRM2", "VRM 2", "txVRM2", "btnVRM2"}}) {
        QFrame* panel = Floating(&window, k.panel);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(4, 2, 4, 2);
        QLabel* led = Label(panel, k.led, "");
        led->setFixedSize(12, 12);
        led->setAutoFillBackground(true);
        row->addWidget(led);
        row->addWidget(new QLabel(QString::fromLatin1(k.caption), panel));
        row->addWidget(Label(panel, k.value, "0.0", 11, true));
        if (k.unit) {
            auto* unit = Named(new QToolButton(panel), k.unit);
            unit->setText(QStringLiteral("NM"));
            unit->setToolTip(QStringLiteral("Switch between nautical miles and metres"));
            row->addWidget(unit);
        }
        Fit(panel, 170);
    }
}

// The bearing tool's read-outs over the chart and its mouse-button hints.
void BuildBearingTool(QMainWindow& window) {
    QFrame* eta = Floating(&window, "EtaPanel");
    auto* e = new QHBoxLayout(eta);
    e->setContentsMargins(4, 2, 4, 2);
    e->addWidget(new QLabel(QStringLiteral("ETA"), eta));
    e->addWidget(Label(eta, "txEtaEtaB", "---", 0, true));
    Fit(eta, 150);

    QFrame* cpa = Floating(&window, "CpaPanel");
    auto* c = new QHBoxLayout(cpa);
    c->setContentsMargins(4, 2, 4, 2);
    c->addWidget(new QLabel(QStringLiteral("CPA"), cpa));
    c->addWidget(Label(cpa, "txCpaCpaB", "---", 0, true));
    c->addWidget(new QLabel(QStringLiteral("TCPA"), cpa));
    c->addWidget(Label(cpa, "txCpaTcpaB", "---", 0, true));
    Fit(cpa, 190);

    // The mouse-button hint panel, with the bearing tool's texts until a
    // tool sets its own.
    auto* hint = new MouseHintPanel(&window);
    hint->SetTexts(QStringLiteral("Save"), QStringLiteral("Target"), QStringLiteral("Origin"));

    // The cross bearing's distance or bearing, typed beside the origin.
    QFrame* cross = Floating(&window, "CrossPanel");
    auto* x = new QHBoxLayout(cross);
    x->setContentsMargins(2, 2, 2, 2);
    x->addWidget(Named(new QLineEdit(cross), "edCross"));
    Fit(cross, 80);
}

// The publications' buttons, and the switch of their panel (hidden: the
// program shows the panel by its setting).
void BuildPublications(QMainWindow& window, QWidget* mainPanel) {
    QFrame* adp = Floating(&window, "AdpPanel");
    auto* column = new QVBoxLayout(adp);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(1);
    for (const auto& [name, text] : {std::pair{"btnADPShowTT", "TotalTide"}, std::pair{"btnADPShowLL", "List of Lights"},
                                     std::pair{"btnADPShowRS1345", "Radio Signals 1,3,4,5"},
                                     std::pair{"btnADPShowRS2", "Radio Signals 2"},
                                     std::pair{"btnADPShowRS6", "Radio Signals 6"}})
        column->addWidget(Named(new QPushButton(QString::fromLatin1(text), adp), name));
    Fit(adp, 150);
    if (auto* panelColumn = mainPanel ? qobject_cast<QBoxLayout*>(mainPanel->layout()) : nullptr) {
        auto* box = Named(new QCheckBox(QStringLiteral("ADP"), mainPanel), "ckAdp");
        box->hide();
        panelColumn->insertWidget(1, box);
    }
}

// The curved EBL's panel (its title cycles the mode) and its switch in the
// main panel's column.
void BuildCurvedEbl(QMainWindow& window, QWidget* mainPanel) {
    QFrame* panel = Floating(&window, "CEBLPanel");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    auto* title = Named(new QPushButton(QStringLiteral("Curved EBL - Off"), panel), "lblCEBLtop");
    title->setFlat(true);
    title->setToolTip(QStringLiteral("Click for the next mode"));
    grid->addWidget(title, 0, 0, 1, 3);
    struct Entry {
        const char* caption;
        const char* edit;
        const char* upDown;
        int maximum, step;
        bool wraps;
    };
    int row = 1;
    for (const Entry& e : {Entry{"Course", "edCEBLcrs", "udCEBLcrs", 3599, 10, true},
                           Entry{"Turn", "edCEBLturn", "udCEBLturn", 1000, 5, false},
                           Entry{"Dist", "edCEBLdist", "udCEBLdist", 100, 5, false}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(e.caption), panel), row, 0);
        auto* edit = Named(new QLineEdit(panel), e.edit);
        edit->setFixedWidth(80);
        grid->addWidget(edit, row, 1);
        auto* upDown = Named(new QSpinBox(panel), e.upDown);
        upDown->setRange(0, e.maximum);
        upDown->setSingleStep(e.step);
        upDown->setWrapping(e.wraps);
        upDown->setFixedWidth(18);
        grid->addWidget(upDown, row, 2);
        ++row;
    }
    Fit(panel, 170);
    if (auto* panelColumn = mainPanel ? qobject_cast<QBoxLayout*>(mainPanel->layout()) : nullptr) {
        auto* box = Named(new QCheckBox(QStringLiteral("Curved EBL"), mainPanel), "ckCEBL");
        box->setToolTip(QStringLiteral("Show Curved EBL"));
        panelColumn->insertWidget(1, box);
    }
}

// The scroll pad over the chart's centre: eight arrows and "AUTO".
void BuildScrollPad(QMainWindow& window) {
    QFrame* pad = Floating(&window, "pnScroll");
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    struct Arrow {
        const char* name;
        const char* text;
        int row, column;
    };
    for (const Arrow& a : {Arrow{"btnScrollNW", "\u2196", 0, 0}, Arrow{"btnScrollN", "\u2191", 0, 1},
                           Arrow{"btnScrollNE", "\u2197", 0, 2}, Arrow{"btnScrollW", "\u2190", 1, 0},
                           Arrow{"btnScrollOff", "AUTO", 1, 1}, Arrow{"btnScrollE", "\u2192", 1, 2},
                           Arrow{"btnScrollSW", "\u2199", 2, 0}, Arrow{"btnScrollS", "\u2193", 2, 1},
                           Arrow{"btnScrollSE", "\u2198", 2, 2}}) {
        auto* button = Named(new QPushButton(QString::fromUtf8(a.text), pad), a.name);
        button->setFixedSize(40, 40);
        grid->addWidget(button, a.row, a.column);
    }
    pad->resize(130, 130);
}

// The monitor's brilliance: eleven steps and the calibrated level.
void BuildBrilliance(QMainWindow& window) {
    QFrame* panel = Floating(&window, "pnBrill", "Brilliance");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    auto* slider = Named(new QSlider(Qt::Horizontal, panel), "sBrillVal");
    slider->setRange(0, 10);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(160);
    row->addWidget(slider);
    auto* cal = Named(new QPushButton(QStringLiteral("Cal"), panel), "btnBrillCal");
    cal->setToolTip(QStringLiteral("Calibrated brilliance of the colour scheme"));
    row->addWidget(cal);
    Fit(panel, 240);
}

// The ETA and speed-to-go check over the chart: four pages stacked in one
// panel, one shown at a time; the panel takes the shown page's height.
QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(QString::fromLatin1(text), parent); }

QToolButton* SmallButton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = Named(new QToolButton(parent), name);
    b->setText(QString::fromLatin1(text));
    b->setToolTip(QString::fromLatin1(hint));
    b->setFixedWidth(text[1] ? 30 : 20);
    return b;
}

// A speed in tenths of a knot: the typed edit and its up-down.
void SpeedEntry(QGridLayout* grid, QWidget* page, int row, const char* edit, const char* upDown, const char* hint) {
    auto* e = Named(new QLineEdit(page), edit);
    e->setFixedHeight(25);
    e->setToolTip(QString::fromLatin1(hint));
    grid->addWidget(e, row, 1, 1, 2);
    auto* u = Named(new QSpinBox(page), upDown);
    u->setRange(0, 1000);
    u->setToolTip(QString::fromLatin1(hint));
    u->setFixedWidth(18);
    grid->addWidget(u, row, 3);
}

QFrame* CheckPage(QWidget* panel, const char* name, int height) {
    auto* page = Named(new QFrame(panel), name);
    page->setGeometry(0, 0, panel->width(), height);
    page->hide();
    return page;
}

QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    return grid;
}

void BuildEtaCheck(QMainWindow& window) {
    QFrame* panel = Floating(&window, "pnChkWp");
    panel->resize(260, 85);

    QFrame* eta = CheckPage(panel, "pnChkETA", 85);
    eta->setToolTip(QStringLiteral("Click for the speed to go"));
    QGridLayout* e = PageGrid(eta);
    e->addWidget(Label(eta, "txChkWp3", "---", 0, true), 0, 0);
    e->addWidget(Caption(eta, "to"), 0, 1);
    e->addWidget(Label(eta, "txChkWp4", "---", 0, true), 0, 2, 1, 2);
    e->addWidget(Label(eta, "txChkWp8", "---"), 1, 0);
    e->addWidget(Label(eta, "txChkWp7", "---"), 1, 1, 1, 3);
    e->addWidget(Label(eta, "txChkWp5", "---"), 2, 0);
    e->addWidget(Caption(eta, "ETA"), 2, 1);
    e->addWidget(Label(eta, "txChkWp6", "---"), 2, 2, 1, 2);
    e->addWidget(Caption(eta, "Speed"), 3, 0);
    SpeedEntry(e, eta, 3, "edChkWp", "udChkWp", "Speed for ETA calculation");
    eta->show();

    QFrame* stg = CheckPage(panel, "pnChkSTG", 107);
    stg->setToolTip(QStringLiteral("Click for the ETA"));
    QGridLayout* s = PageGrid(stg);
    s->addWidget(Label(stg, "txChkStg3", "---", 0, true), 0, 0);
    s->addWidget(Label(stg, "txChkStg5", "---"), 0, 1);
    s->addWidget(Label(stg, "txChkStg7", "---"), 0, 2);
    s->addWidget(SmallButton(stg, "btnChkStgFromBack", "<", "Subtract 15 minutes from ETD"), 0, 3);
    s->addWidget(SmallButton(stg, "btnChkStgFromFwd", ">", "Add 15 minutes to ETD"), 0, 4);
    s->addWidget(SmallButton(stg, "btnChkStgFromSet", "Set", "Set ETD"), 0, 5);
    s->addWidget(Label(stg, "txChkStg4", "---", 0, true), 1, 0);
    s->addWidget(Label(stg, "txChkStg6", "---"), 1, 1);
    s->addWidget(Label(stg, "txChkStg8", "---"), 1, 2);
    s->addWidget(SmallButton(stg, "btnChkStgToBack", "<", "Subtract 15 minutes from ETA"), 1, 3);
    s->addWidget(SmallButton(stg, "btnChkStgToFwd", ">", "Add 15 minutes to ETA"), 1, 4);
    s->addWidget(SmallButton(stg, "btnChkStgToSet", "Set", "Set ETA"), 1, 5);
    s->addWidget(Caption(stg, "STG"), 2, 0);
    s->addWidget(Label(stg, "txChkStg10", "---", 11, true), 2, 1, 1, 5);

    QFrame* entry = CheckPage(panel, "pnChkSTGSet", 106);
    QGridLayout* n = PageGrid(entry);
    n->addWidget(Label(entry, "txChkStgSet1", "Departure"), 0, 0);
    n->addWidget(Label(entry, "txChkStgSet3", "ETD"), 0, 1);
    n->addWidget(Label(entry, "txChkStgSet2", "Arrival"), 0, 0);
    n->addWidget(Label(entry, "txChkStgSet4", "ETA"), 0, 1);
    auto* date = Named(new QDateEdit(entry), "dtpChkStgSetDate");
    date->setDisplayFormat(QStringLiteral("d.M.yy"));
    date->setCalendarPopup(true);
    n->addWidget(date, 1, 0);
    auto* time = Named(new QTimeEdit(entry), "dtpChkStgSetTime");
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    n->addWidget(time, 1, 1);
    auto* ok = Named(new QPushButton(QStringLiteral("Set"), entry), "btnChkStgSetOk");
    ok->setToolTip(QStringLiteral("Set new date and time"));
    n->addWidget(ok, 2, 0);
    n->addWidget(Named(new QPushButton(QStringLiteral("Cancel"), entry), "btnChkStgSetCancel"), 2, 1);

    QFrame* ttg = CheckPage(panel, "pnChkStgTTG", 108);
    ttg->setToolTip(QStringLiteral("Click for the ETA"));
    QGridLayout* t = PageGrid(ttg);
    t->addWidget(Label(ttg, "txChkStgTtg4", "---", 0, true), 0, 0);
    t->addWidget(Label(ttg, "txChkStgTtg5", "---"), 0, 1);
    t->addWidget(Label(ttg, "txChkStgTtg6", "---"), 0, 2);
    t->addWidget(SmallButton(ttg, "btnChkStgTtgToBack", "<", "Subtract 15 minutes from ETA"), 0, 3);
    t->addWidget(SmallButton(ttg, "btnChkStgTtgToFwd", ">", "Add 15 minutes to ETA"), 0, 4);
    t->addWidget(SmallButton(ttg, "btnChkStgTtgToSet", "Set", "Set ETA"), 0, 5);
    t->addWidget(Label(ttg, "txChkStgTtg7", "STG"), 1, 0);
    SpeedEntry(t, ttg, 1, "edChkStgTtgSTG", "udChkStgTtgSTG", "Set STG for remainder of distance");
    auto* until = Label(ttg, "txChkStgTtg8", "TTG until STG");
    until->setToolTip(QStringLiteral("Remaining time for current SOG before switching to STG"));
    t->addWidget(until, 2, 0, 1, 2);
    t->addWidget(Label(ttg, "txChkStgTtg9", "---", 0, true), 2, 2, 1, 4);
}

}  // namespace

void PlaceBesideMainPanel(const QWidget& window, QWidget& panel) {
    const auto* main = shell::NamedChild<const QWidget*>(window, QStringLiteral("MainDock"));
    const int right = main && main->isVisible() ? main->geometry().left() : window.width();
    if (panel.x() != right - panel.width()) panel.move(right - panel.width(), panel.y());
}

void BuildFramePanels(QMainWindow& window) {
    auto* top = shell::NamedChild<QToolBar*>(window, "ToolBar1");
    BuildSideToolBar(window, top);
    BuildTopSwitches(top);
    QWidget* panel = shell::NamedChild<QWidget*>(window, "MainPanel");
    BuildPanelSwitch(panel);
    BuildBearingVariants(panel);
    BuildReadoutForms(panel);
    BuildStandIns(window);
    BuildNoticePanels(window);
    BuildKeyboardLines(window);
    BuildBearingTool(window);
    BuildPublications(window, panel);
    BuildCurvedEbl(window, panel);
    BuildScrollPad(window);
    BuildEtaCheck(window);
    BuildBrilliance(window);
}

}  // namespace mainwindow
