#include "routeplanning/ui/sar_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace routeplanning::ui {

namespace {

QDoubleSpinBox* Number(QWidget* parent, const char* name, double lo, double hi, int decimals) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lo, hi);
    box->setDecimals(decimals);
    return box;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

SarWindow::SarWindow(SarPlanner& planner, QWidget* parent) : QWidget(parent, Qt::Tool), planner_(planner) {
    setObjectName("TSarDlg");
    setWindowTitle("Search pattern");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    rgType_ = new QGroupBox("Pattern", this);
    rgType_->setObjectName("rgType");
    auto* typeLayout = new QVBoxLayout(rgType_);
    const char* typeNames[3] = {"Expanding square", "Sector search", "Parallel track"};
    for (int i = 0; i < 3; ++i) {
        types_[i] = new QRadioButton(typeNames[i], rgType_);
        typeLayout->addWidget(types_[i]);
        connect(types_[i], &QAbstractButton::toggled, this, [this](bool on) {
            if (on) Read();
        });
    }
    rgStart_ = new QGroupBox("Start", this);
    rgStart_->setObjectName("rgStart");
    auto* startLayout = new QVBoxLayout(rgStart_);
    const char* startNames[2] = {"Own ship", "Chart centre"};
    for (int i = 0; i < 2; ++i) {
        starts_[i] = new QRadioButton(startNames[i], rgStart_);
        startLayout->addWidget(starts_[i]);
        connect(starts_[i], &QAbstractButton::toggled, this, [this](bool on) {
            if (on) Read();
        });
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(rgType_);
    groups->addWidget(rgStart_);
    layout->addLayout(groups);

    auto* form = new QFormLayout;
    course_ = Number(this, "edCourse", 0, 359.9, 1);
    course_->setWrapping(true);
    distance_ = Number(this, "edDistance", 0.1, SarPlanner::kMaxDistance, 1);
    iterations_ = new QSpinBox(this);
    iterations_->setObjectName("edIterations");
    iterations_->setRange(1, SarPlanner::kMaxIterations);
    width_ = Number(this, "edWidth", 0.1, SarPlanner::kMaxDistance, 2);
    form->addRow(Caption(this, "txCourse", "Course (\u00B0)"), course_);
    form->addRow(Caption(this, "txDistance", "Distance (NM)"), distance_);
    form->addRow(Caption(this, "txIterations", "Legs"), iterations_);
    form->addRow(Caption(this, "txWidth", "Track spacing (NM)"), width_);
    layout->addLayout(form);
    for (QDoubleSpinBox* box : {course_, distance_, width_})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { Read(); });
    connect(iterations_, &QSpinBox::valueChanged, this, [this] { Read(); });

    auto* qrs = new QGroupBox("QRS grids", this);
    qrs->setObjectName("gbQrs");
    auto* qrsLayout = new QHBoxLayout(qrs);
    for (int i = 0; i < 4; ++i) {
        ckQrs_[i] = new QCheckBox(QString::number(i + 1), qrs);
        ckQrs_[i]->setObjectName(QStringLiteral("ckQrs%1").arg(i + 1));
        ckQrs_[i]->setToolTip("Search grid from the pattern's start, course and track spacing");
        qrsLayout->addWidget(ckQrs_[i]);
        connect(ckQrs_[i], &QCheckBox::clicked, this, [this, i](bool on) {
            if (gridToggled) gridToggled(i + 1, on);
        });
    }
    layout->addWidget(qrs);

    // The line colour: one panel per drawing colour, one of them down.
    auto* colours = new QHBoxLayout;
    colours->addWidget(Caption(this, "txColour", "Line colour"));
    static constexpr const char* kPanelNames[6] = {"pRed", "pBlue", "pGreen", "pYellow", "pMagenta", "pBlack"};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QToolButton(this);
        panel->setObjectName(kPanelNames[i]);
        panel->setCheckable(true);
        panel->setAutoExclusive(true);
        panel->setFixedSize(22, 22);
        panel->setFocusPolicy(Qt::NoFocus);
        colourPanels_[i] = panel;
        colours->addWidget(panel);
        connect(panel, &QToolButton::clicked, this, [this, i] {
            planner_.colour = i + 1;
            if (changed) changed();
        });
    }
    colours->addStretch(1);
    layout->addLayout(colours);
    SetColours({QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green), QColor(Qt::yellow), QColor(Qt::magenta),
                QColor(Qt::black)});

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    connect(button("btnRoute", "Route"), &QPushButton::clicked, this, [this] {
        if (makeRoute) makeRoute();
    });
    connect(button("btnLine", "Line"), &QPushButton::clicked, this, [this] {
        if (makeLine) makeLine();
    });
    connect(button("btnCancel", "Cancel"), &QPushButton::clicked, this, [this] { close(); });
    layout->addLayout(buttons);
    ShowPlanner();
}

void SarWindow::ShowPlanner() {
    filling_ = true;
    planner_.Normalise();
    types_[static_cast<int>(planner_.type)]->setChecked(true);
    starts_[static_cast<int>(planner_.start)]->setChecked(true);
    course_->setValue(planner_.course);
    distance_->setValue(planner_.distance);
    iterations_->setMaximum(planner_.type == SarPatternType::kSectorSearch ? 3 : SarPlanner::kMaxIterations);
    iterations_->setValue(planner_.iterations);
    width_->setValue(planner_.width);
    // The leg length is the sector radius or the track length; the square has none.
    distance_->setEnabled(planner_.type != SarPatternType::kExpandingSquare);
    width_->setEnabled(planner_.type != SarPatternType::kSectorSearch);
    for (int i = 0; i < 4; ++i) ckQrs_[i]->setChecked(planner_.grids[static_cast<size_t>(i)].shown);
    colourPanels_[planner_.colour - 1]->setChecked(true);
    filling_ = false;
}

void SarWindow::SetColours(const std::array<QColor, 6>& colours) {
    for (int i = 0; i < 6; ++i) {
        const QColor& c = colours[static_cast<size_t>(i)];
        // The pressed panel is framed in the colour that stands out from it.
        const QString frame = c.lightness() > 128 ? "black" : "white";
        colourPanels_[i]->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }"
                                                       " QToolButton:checked { border: 3px solid %2; }")
                                            .arg(c.name(), frame));
    }
}

void SarWindow::Read() {
    if (filling_) return;
    for (int i = 0; i < 3; ++i)
        if (types_[i]->isChecked()) planner_.type = static_cast<SarPatternType>(i);
    planner_.start = starts_[1]->isChecked() ? SarStart::kChartCentre : SarStart::kOwnShip;
    planner_.course = course_->value();
    planner_.distance = distance_->value();
    planner_.iterations = iterations_->value();
    planner_.width = width_->value();
    ShowPlanner();
    if (changed) changed();
}

void SarWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed) closed();
}

void SarWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (changed) changed();  // the preview goes with the dialog
}

}  // namespace routeplanning::ui
