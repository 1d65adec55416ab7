#include "bridge/ui/gnss_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bridge::ui {

GnssPanel::GnssPanel(ZUderidSyncManager& monitor, QWidget* parent) : QFrame(parent), monitor_(monitor) {
    setObjectName("SecSyncPanel");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedWidth(151);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    line1_ = new QLabel(this);
    line1_->setObjectName("lblSecSyncLine1");
    line2_ = new QLabel(this);
    line2_->setObjectName("lblSecSyncLine2");
    log_ = new QPushButton("Show log", this);
    log_->setObjectName("btnSecSyncLog");
    usePosition_ = new QCheckBox("Use emergency\nposition (acc.50m)", this);
    usePosition_->setObjectName("chkSecSyncUsePos");
    for (QWidget* w : std::initializer_list<QWidget*>{line1_, line2_, log_, usePosition_}) layout->addWidget(w);
    connect(log_, &QPushButton::clicked, this, [this] {
        if (showLog) showLog();
    });
    connect(usePosition_, &QCheckBox::clicked, this, [this](bool on) {
        // Only with a current status and an emergency position to use.
        const bool can = monitor_.HasStatus() && monitor_.HasEmergencyPosition();
        monitor_.SetUseEmergencyPosition(on && can);
        Refresh();
    });
    hide();
}

void GnssPanel::Refresh() {
    const GnssPanelState& s = monitor_.panel;
    setVisible(s.visible);
    if (!s.visible) return;
    line1_->setText(QString::fromLatin1(s.line1.c_str()));
    line2_->setText(QString::fromLatin1(s.line2.c_str()));
    log_->setEnabled(s.logButtonEnabled);
    usePosition_->setEnabled(s.boxEnabled);
    usePosition_->setChecked(s.boxTicked);
    usePosition_->setVisible(s.height > 89);
    setFixedHeight(s.height);
    QPalette p = palette();
    p.setColor(QPalette::Window, s.alarmColours ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, s.alarmColours ? QColor(255, 255, 255) : QApplication::palette().color(QPalette::WindowText));
    setPalette(p);
    raise();
}

}  // namespace bridge::ui
