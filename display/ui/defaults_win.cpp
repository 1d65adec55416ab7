#include "display/ui/defaults_win.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace display::ui {

namespace {

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QWidget* MakePage(QWidget* parent, const char* line1, const char* line2, std::initializer_list<QPushButton*> buttons) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addWidget(new QLabel(line1, page));
    column->addWidget(new QLabel(line2, page));
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setParent(page);
        row->addWidget(b);
    }
    column->addLayout(row);
    return page;
}

}  // namespace

TDefaultsWin::TDefaultsWin(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TDefaultsWin");
    auto* column = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("pcMain");
    column->addWidget(pages_);
    auto* confirm = NamedButton("btnSetDefault", "Confirm", this);
    auto* cancel = NamedButton("btnCancel", "Cancel", this);
    pages_->addWidget(MakePage(pages_, "This action will change operator control settings to their standard-specified",
                           "default values.", {confirm, cancel}));
    auto* save = NamedButton("ButtonUserSave", "Save settings", this);
    auto* load = NamedButton("ButtonUserLoad", "Load settings", this);
    auto* cancel2 = NamedButton("Button2", "Cancel", this);
    pages_->addWidget(MakePage(pages_,
                           "Save the current operator control settings to file, or load and apply a",
                           "previously saved user control settings file.", {save, load, cancel2}));
    connect(confirm, &QPushButton::clicked, this, [this] {
        hide();
        if (this->confirm) this->confirm();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (saveUser) saveUser();
    });
    connect(load, &QPushButton::clicked, this, [this] {
        if (loadUser) loadUser();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(cancel2, &QPushButton::clicked, this, &QWidget::hide);
    resize(511, 133);
    ShowPage(DefaultsPage);
}

void TDefaultsWin::ShowPage(Page page) {
    pages_->setCurrentIndex(page);
    setWindowTitle(page == DefaultsPage ? "Default control settings" : "Load/save user control settings");
}

}  // namespace display::ui
