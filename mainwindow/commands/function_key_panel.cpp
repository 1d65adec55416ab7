#include "mainwindow/commands/function_key_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace functionkeys {

const std::array<const char*, kActionCount> kActionNames = {
    "Scale W 1:100M",        "Scale W 1:20M",    "Scale A: 1:3M",        "Scale B: 1:1M",     "Scale C: 1:300.000",
    "Scale D: 1:100.000",    "Scale E: 1:30.000", "Scale F: 1:10.000",   "Scale G: 1:3.000",  "Chart Legend",
    "Chart Base",            "Chart selection 1", "Chart selection 2",   "Chart selection 3", "ESCAPE function",
    "Enter manual Position", "Next menu Page",   "Toggle Display Video", "Day / dusk / night", "Show/hide Wp list",
    "Position Mark"};

int ShownAction(int stored) { return stored >= 0 && stored < kActionCount ? stored : 0; }

}  // namespace functionkeys

namespace {

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

FunctionKeyPanel::FunctionKeyPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("pnF1F2");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    f1_ = Named(new QRadioButton("F1", this), "rbF1");
    f2_ = Named(new QRadioButton("F2", this), "rbF2");
    auto* close = Named(new QToolButton(this), "btnX");
    close->setText("X");
    top->addWidget(f1_);
    top->addWidget(f2_);
    top->addStretch();
    top->addWidget(close);
    column->addLayout(top);
    actions_ = Named(new QComboBox(this), "cbF1F2");
    for (const char* name : functionkeys::kActionNames) actions_->addItem(QString::fromLatin1(name));
    actions_->setMaxVisibleItems(functionkeys::kActionCount);
    column->addWidget(actions_);
    f1_->setChecked(true);
    hide();

    QObject::connect(f1_, &QRadioButton::clicked, this, [this] { ShowSelectedKey(); });
    QObject::connect(f2_, &QRadioButton::clicked, this, [this] { ShowSelectedKey(); });
    QObject::connect(close, &QToolButton::clicked, this, &QWidget::hide);
    QObject::connect(actions_, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        (F1Selected() ? choice_.f1 : choice_.f2) = index;
        if (changed) changed(choice_);
    });
}

bool FunctionKeyPanel::F1Selected() const { return f1_->isChecked(); }

void FunctionKeyPanel::Open(const functionkeys::Choice& choice) {
    choice_ = choice;
    f1_->setChecked(true);
    ShowSelectedKey();
    show();
    raise();
}

void FunctionKeyPanel::ShowSelectedKey() {
    const QSignalBlocker quiet(actions_);
    actions_->setCurrentIndex(functionkeys::ShownAction(F1Selected() ? choice_.f1 : choice_.f2));
}

}  // namespace mainwindow
