#include "programs/pelvo3/frame/program_tool_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <utility>

#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

namespace {

// "Bearing" and "Bearing2" alike: the name without the twin's "2".
QString Original(const QString& name) { return name.endsWith(QLatin1Char('2')) ? name.chopped(1) : name; }

// The other mouse buttons on the tool buttons, and the conning button kept
// with the conning display however that opens or closes. Watched on the
// application: the frame gives the side bar the twins later.
class ToolButtonEvents : public QObject {
public:
    ToolButtonEvents(mainwindow::MainWindow& window, const ProgramContext& context)
        : QObject(&window), window_(window), context_(context) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
                FollowWindow(watched, event->type() == QEvent::Show);
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return OtherPress(watched, static_cast<QMouseEvent*>(event)->button());
            default: return false;
        }
    }

private:
    // A press with any button but the left, the button's own; true when taken.
    bool OtherPress(QObject* watched, Qt::MouseButton pressed) {
        if (pressed == Qt::LeftButton) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !window_.isAncestorOf(button)) return false;
        const QString name = Original(button->objectName());
        if (name == QLatin1String("ConningBtn")) {
            // Every button but the left: the anchor watch on the display and off again.
            window_.RunCommand("ConningBtnMouseDown");
            return true;
        }
        if (pressed != Qt::RightButton) return false;
        if (name == QLatin1String("BearingBtn")) {
            window_.RunCommand("BearingBtnClick");
        } else if (name == QLatin1String("EventMarkBtn")) {
            if (button->isEnabled()) window_.RunCommand("ToggleEventMarkF12");
        } else if (name == QLatin1String("RadarBtn")) {
            // With the picture-in-picture program: its picture on or off.
            window_.RunCommand(context_.records.settingsFile.program.ordpip_enabled ? "TogglePipVideo"
                                                                                      : "ShowVideoInput");
        } else {
            return false;
        }
        return true;
    }

    // A bridge window's button is down exactly while the window shows,
    // however it opened or closed (the conning display also as the anchor
    // watch); the side-bar twins follow their button.
    void FollowWindow(QObject* watched, bool shown) {
        static constexpr std::pair<const char*, const char*> kFollowed[] = {
            {bridgewindow::kConning, "ConningBtn"},
            {bridgewindow::kCalculator, "CalcBtn"},
            {bridgewindow::kScreenshots, "btnScreenshots"},
            {"AisDbDlg", "btnAisDb"},
        };
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow()) return;
        for (const auto& [window, buttonName] : kFollowed) {
            if (watched->objectName() != QLatin1String(window)) continue;
            if (auto* button = shell::NamedChild<QAbstractButton*>(window_, QLatin1String(buttonName)))
                if (button->isChecked() != shown) button->setChecked(shown);
            return;
        }
    }

    mainwindow::MainWindow& window_;
    const ProgramContext& context_;
};

}  // namespace

void BuildToolButtons(mainwindow::MainWindow& window, const ProgramContext& context) {
    if (shell::OptionalNamedChild<QAbstractButton*>(window, kToolButtons[0].name)) return;  // built already
    // Beside the target buttons, before the palette list.
    if (!mainwindow::AddToolBarButtons(window, kToolButtons, false)) return;
    qApp->installEventFilter(new ToolButtonEvents(window, context));
}

}  // namespace pelvo3
