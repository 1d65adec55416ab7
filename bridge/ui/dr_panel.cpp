#include "bridge/ui/dr_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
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
    const QRegularExpression number(R"([+-]?\d{0,3}([.,]\d?)?)");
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

namespace {

// A typed number: "+" dropped, either decimal separator; nothing when it does not read.
std::optional<double> ReadTyped(QString text) {
    text = text.trimmed();
    text.remove(QLatin1Char('+'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
    return v;
}

}  // namespace

std::optional<float> DrPanel::CourseCorrection(const QString& text) {
    const auto v = ReadTyped(text);
    if (!v) return std::nullopt;
    return static_cast<float>(std::clamp(std::floor(*v + 0.5), -kMaxCourseCorrection, kMaxCourseCorrection));
}

std::optional<float> DrPanel::SpeedCorrection(const QString& text) {
    const auto v = ReadTyped(text);
    if (!v) return std::nullopt;
    const double tenths = std::clamp(std::floor(*v * 10.0 + 1e-9), -10.0 * kMaxSpeedCorrection, 10.0 * kMaxSpeedCorrection);
    return static_cast<float>(tenths / 10.0);
}

void DrPanel::Start(const std::string& courseLabel, const std::string& speedLabel, const std::string& courseEdit,
                    const std::string& speedEdit) {
    courseLabel_->setText(QString::fromStdString(courseLabel));
    speedLabel_->setText(QString::fromStdString(speedLabel));
    courseEdit_->setText(QString::fromStdString(courseEdit.empty() ? "+0.0" : courseEdit));
    speedEdit_->setText(QString::fromStdString(speedEdit.empty() ? "+0.0" : speedEdit));
    course_ = CourseCorrection(courseEdit_->text()).value_or(0.0f);
    speed_ = SpeedCorrection(speedEdit_->text()).value_or(0.0f);
    show();
    raise();
}

void DrPanel::ShowRun(float course, float speed) {
    courseValue_->setText(QString::asprintf("%05.1f\xC2\xB0", course));
    speedValue_->setText(QString::asprintf("%.1f kn", speed));
}

void DrPanel::Report() {
    // A text that does not read leaves its correction as it was.
    if (const auto course = CourseCorrection(courseEdit_->text())) course_ = *course;
    if (const auto speed = SpeedCorrection(speedEdit_->text())) speed_ = *speed;
    if (correctionsChanged) correctionsChanged(course_, speed_);
}

}  // namespace bridge::ui
