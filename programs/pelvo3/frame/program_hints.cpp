#include "programs/pelvo3/frame/program_hints.h"

#include <QTextDocument>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include "mainwindow/commands/hint_placement.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

namespace {

// Where the toolkit puts a hint's left edge from the pointer.
constexpr int kHintOffsetX = 2;
// The hint's frame and margins around its text.
constexpr int kHintFrame = 10;

}  // namespace

ProgramHints::ProgramHints(ProgramContext& context, mainwindow::MainWindow& window) : context_(context), window_(window) {
    // Hints in their font, kept on the screen and over their panel.
    steps_.Join(context_.steps.start, StartOrder::kHints, "hints", [this] { Start(); });
}

void ProgramHints::Start() {
    if (started_) return;
    started_ = true;
    if (const int size = context_.records.settingsFile.mainWindow.hintFontSize; size > 0) {
        QFont font = QToolTip::font();
        font.setPointSize(size);
        QToolTip::setFont(font);
    }
    qApp->installEventFilter(this);
}

void ProgramHints::Stop() {
    if (!started_) return;
    started_ = false;
    if (qApp) qApp->removeEventFilter(this);
}

bool ProgramHints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const QString text = widget->toolTip();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (text.isEmpty() || Qt::mightBeRichText(text) || !screen) return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QFontMetrics metrics(QToolTip::font());
    const auto measure = [&metrics](const std::string& line) {
        return metrics.horizontalAdvance(QString::fromStdString(line)) + kHintFrame;
    };
    mainwindow::hints::PanelSpan panel;
    const QWidget* mainPanel = shell::NamedChild<QWidget*>(window_, "MainPanel");
    if (mainPanel && mainPanel->isVisible()) panel = {mainPanel->mapToGlobal(QPoint(0, 0)).x(), mainPanel->width()};
    const bool inPanel = mainPanel && mainPanel->isAncestorOf(widget);
    int oneLine = 0;
    for (const QString& line : text.split('\n')) oneLine = std::max(oneLine, measure(line.toStdString()));
    const mainwindow::hints::HintLayout layout = mainwindow::hints::PlaceHint(
        help->globalPos().x() + kHintOffsetX, oneLine, inPanel, panel, screen->geometry().width());
    if (layout.maxWidth <= 0 && layout.left == help->globalPos().x() + kHintOffsetX)
        return QObject::eventFilter(watched, event);
    const std::string wrapped = mainwindow::hints::WrapHint(text.toStdString(), layout.maxWidth, measure);
    QToolTip::showText(QPoint(layout.left - kHintOffsetX, help->globalPos().y()), QString::fromStdString(wrapped), widget);
    return true;
}

}  // namespace pelvo3
