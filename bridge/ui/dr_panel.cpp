#include "bridge/ui/dr_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>

namespace bridge::ui {

DrPanel::DrPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("pnDR");
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    auto* title = new QLabel("D.R.", this);
    title->setObjectName("txDR");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    courseLabel_ = new QLabel("COG", this);
    courseLabel_->setObjectName("txDRcrs");
    speedLabel_ = new QLabel("SOG", this);
    speedLabel_->setObjectName("txDRspd");
    courseValue_ = new QLabel(this);
    speedValue_ = new QLabel(this);
    courseEdit_ = new QLineEdit(this);
    courseEdit_->setObjectName("edDRcrs");
    speedEdit_ = new QLineEdit(this);
    speedEdit_->setObjectName("edDRspd");
    // A signed correction with one decimal: "+0.0", "-12.5".
    const QRegularExpression number(R"([+-]?\d{0,3}(\.\d?)?)");
    for (QLineEdit* e : {courseEdit_, speedEdit_}) {
        e->setValidator(new QRegularExpressionValidator(number, e));
        e->setFixedHeight(25);
        e->setMaximumWidth(60);
        connect(e, &QLineEdit::editingFinished, this, [this] { Report(); });
    }
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(courseLabel_, 1, 0);
    grid->addWidget(courseValue_, 1, 1);
    grid->addWidget(courseEdit_, 1, 2);
    grid->addWidget(speedLabel_, 2, 0);
    grid->addWidget(speedValue_, 2, 1);
    grid->addWidget(speedEdit_, 2, 2);
    hide();
}

float DrPanel::Correction(const QString& text) {
    bool ok = false;
    const float v = text.toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}

void DrPanel::Start(const std::string& courseLabel, const std::string& speedLabel, const std::string& courseEdit,
                    const std::string& speedEdit) {
    courseLabel_->setText(QString::fromStdString(courseLabel));
    speedLabel_->setText(QString::fromStdString(speedLabel));
    courseEdit_->setText(QString::fromStdString(courseEdit.empty() ? "+0.0" : courseEdit));
    speedEdit_->setText(QString::fromStdString(speedEdit.empty() ? "+0.0" : speedEdit));
    show();
    raise();
}

void DrPanel::ShowRun(float course, float speed) {
    courseValue_->setText(QString::asprintf("%05.1f\xC2\xB0", course));
    speedValue_->setText(QString::asprintf("%.1f kn", speed));
}

void DrPanel::Report() {
    if (correctionsChanged) correctionsChanged(Correction(courseEdit_->text()), Correction(speedEdit_->text()));
}

}  // namespace bridge::ui
