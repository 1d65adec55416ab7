#include "display/ui/danger_highlight_dlg.h"

#include <QFrame>
#include <QVBoxLayout>

namespace display::ui {

TDngHighlightDlg::TDngHighlightDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TDngHighlightDlg");
    setWindowTitle("Danger Highlights");
    QFont f("Haettenschweiler");
    f.setPixelSize(20);
    setFont(f);
    auto* column = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("tabMain");
    tabs_->addTab("Route check");
    tabs_->addTab("Anti grounding");
    column->addWidget(tabs_);
    auto make = [this](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        return box;
    };
    boxes_[0] = make(kHighlightBoxes[0].name, kHighlightBoxes[0].caption);
    boxes_[1] = make(kHighlightBoxes[1].name, kHighlightBoxes[1].caption);
    column->addWidget(boxes_[0]);
    column->addWidget(boxes_[1]);
    allAreas_ = make("ckSpecialCondAll", "All special condition areas");
    column->addWidget(allAreas_);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* areas = new QVBoxLayout(panel);
    for (size_t i = 2; i < boxes_.size(); ++i) {
        boxes_[i] = make(kHighlightBoxes[i].name, QString::fromLatin1(kHighlightBoxes[i].caption));
        areas->addWidget(boxes_[i]);
    }
    column->addWidget(panel);

    for (QCheckBox* box : boxes_)
        connect(box, &QCheckBox::clicked, this, [this] {
            if (updating_) return;
            ApplyChecks();
            UpdateChecks();
        });
    connect(allAreas_, &QCheckBox::clicked, this, [this](bool on) {
        if (updating_) return;
        updating_ = true;
        for (size_t i = 2; i < boxes_.size(); ++i)
            if (boxes_[i]->isChecked() != on) boxes_[i]->setChecked(on);
        updating_ = false;
        ApplyChecks();
        UpdateChecks();
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this] {
        boxes_[0]->setEnabled(Page() == HighlightPage::RouteCheck);
        UpdateChecks();
    });
    UpdateChecks();
}

void TDngHighlightDlg::SetMasks(const HighlightMasks& masks) {
    masks_ = masks;
    UpdateChecks();
}

void TDngHighlightDlg::SetPage(HighlightPage page) { tabs_->setCurrentIndex(static_cast<int>(page)); }

HighlightChecks TDngHighlightDlg::Checks() const {
    HighlightChecks c;
    for (size_t i = 0; i < boxes_.size(); ++i) c.box[i] = boxes_[i]->isChecked();
    c.allAreas = allAreas_->isChecked();
    return c;
}

void TDngHighlightDlg::UpdateChecks() {
    const int32_t mask = Page() == HighlightPage::RouteCheck ? masks_.route : masks_.grounding;
    const HighlightChecks c = ChecksFromMask(mask);
    updating_ = true;
    if (allAreas_->isChecked() != c.allAreas) allAreas_->setChecked(c.allAreas);
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked() != c.box[i]) boxes_[i]->setChecked(c.box[i]);
    updating_ = false;
}

void TDngHighlightDlg::ApplyChecks() {
    if (ApplyHighlightChecks(Checks(), Page(), masks_) && masksChanged) masksChanged(masks_);
}

}  // namespace display::ui
