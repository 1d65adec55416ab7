// The right-hand column's panels: arranged in their order, the panel messages,
// the read-outs mirrored on the stand-in panels, and the panels' clicks.
#include "programs/pelvo3/frame/program_frame.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDial>
#include <QBoxLayout>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "bridge/gnss_monitor.h"
#include "bridge/publications.h"
#include "chart/view/colorref.h"
#include "mainwindow/commands/ebl_vrm.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/readout_cycles.h"
#include "mainwindow/sensor_panel_stack.h"
#include "mainwindow/window_colours.h"
#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/context/program_console.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "sensors/output/function_keyboard.h"
#include "shell/globals.h"
#include "shell/sensor_slots.h"
#include "shell/text/shared_text.h"
#include "shell/text/text_formats.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "programs/pelvo3/context/program_bridge_tools.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "overlay/keyboard_lines.h"

namespace pelvo3 {

namespace {

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

void SetLabel(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w); label && label->text() != text) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text() != text) button->setText(text);
}

QString LabelText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

// The panels of the right-hand column, family by family in their order:
// one of each family shows.
constexpr const char* kColumnOrder[] = {"GpsPanel",   "GpsPanelX",  "CursorPanel", "CursPanelB", "CursPanelX",
                                        "CursPanelY", "BrgPanelX",  "BrgPanelY",   "RoutePanel", "DepthPanel",
                                        "DepthPanelX", "WindPanel", "WindPanelX",  "DriftPanel", "DriftPanelX"};

// The names the arrangement knows the program's panels by.
const char* ProgramPanelName(std::string_view name) {
    if (name == "CursPanel") return "CursorPanel";
    if (name == "BrgPanel") return "EblPanel";
    return nullptr;
}

// The arrangement's bevels and the DurAvizaro panel: this window parts its
// panels by their own frames and has no DurAvizaro panel, so they are not there.
bool NotInThisWindow(std::string_view name) { return name.ends_with("Bevel") || name == "DurAvizaroPanel"; }

}  // namespace

void ProgramFrame::ArrangeSensorPanels(int expand) {
    QWidget* panel = Widget("MainPanel");
    auto* column = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!column) return;
    const auto find = [this](std::string_view name) -> QWidget* {
        // The tools dialog is a window of its own.
        if (name == kSettingsPagesWindow) return window_.Windows().Find(name);
        if (NotInThisWindow(name))
            return shell::OptionalNamedChild<QWidget*>(
                window_, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        const char* programName = ProgramPanelName(name);
        const std::string n(programName ? std::string_view(programName) : name);
        return Widget(n);
    };
    mainwindow::sensorpanels::Input in;
    in.timeouts = std::span<const int>(shell::sensorTimeouts, shell::kSensorTimeoutSlots);
    for (const char* name : {"GpsPanel", "GpsPanelX", "CursPanel", "CursPanelB", "CursPanelX", "CursPanelY",
                             "BrgPanel", "BrgPanelX", "BrgPanelY", "RoutePanel", "DepthPanel", "DepthPanelX",
                             "WindPanel", "WindPanelX", "DriftPanel", "DriftPanelX", "WpPanel", "ToolDlg"})
        if (const QWidget* w = find(name); w && !w->isHidden()) in.visible.insert(name);
    in.screenHeight = shell::screenHeight > 0 ? shell::screenHeight : (window_.screen() ? window_.screen()->geometry().height() : 0);
    const mainwindow::sensorpanels::Stack stack = mainwindow::sensorpanels::ArrangeSensorPanels(in, expand);
    for (const auto& [name, shown] : stack.shown)
        if (QWidget* w = find(name); w && w->isHidden() == shown) w->setVisible(shown);
    // On a low screen the GPS panel gives up its last lines while the waypoint
    // panel and the tools dialog both take room in the column.
    if (stack.gpsPanelHeight > 0)
        if (QWidget* gps = Widget("GpsPanel"); gps && gps->maximumHeight() != stack.gpsPanelHeight)
            gps->setFixedHeight(stack.gpsPanelHeight);

    // The column's own order for the families, from where the first stands.
    std::vector<QWidget*> members;
    int first = column->count();
    for (const char* name : kColumnOrder) {
        QWidget* w = Widget(name);
        const int at = w && w->parentWidget() == panel ? column->indexOf(w) : -1;
        if (at < 0) continue;
        members.push_back(w);
        first = std::min(first, at);
    }
    bool inOrder = true;
    for (std::size_t i = 0; i < members.size(); ++i)
        inOrder = inOrder && column->indexOf(members[i]) == first + static_cast<int>(i);
    if (inOrder) return;
    for (QWidget* w : members) column->removeWidget(w);
    for (std::size_t i = 0; i < members.size(); ++i) column->insertWidget(first + static_cast<int>(i), members[i]);
}

void ProgramFrame::ShowPanelMessage(const mainwindow::messagepanel::Notice& notice, std::function<void()> taken) {
    QWidget* bar = Widget("PanelMessage");
    if (!bar) return;
    messageTaken_ = std::move(taken);
    message_.Show(notice, window_.ChartArea().width(), 0, bar->width());
    ApplyPanelMessage();
}

void ProgramFrame::HidePanelMessage() {
    message_.Hide();
    ApplyPanelMessage();
}

void ProgramFrame::ApplyPanelMessage() {
    QWidget* bar = Widget("PanelMessage");
    if (!bar) return;
    const mainwindow::messagepanel::Look& look = message_.look();
    if (!look.shown) {
        bar->hide();
        return;
    }
    const auto place = [this](const char* name, const std::string& text, bool shown, int left, int top, int width) {
        QWidget* w = Widget(name);
        if (!w) return;
        SetLabel(w, Latin1(text));
        w->setGeometry(left, top, width, w->height());
        w->setVisible(shown);
    };
    const int textWidth = look.buttonLeft - 16;
    place("PanelMessageLine1", look.line1, true, 8, look.line1Top, textWidth);
    place("PanelMessageLine2", look.line2, look.line2Shown, 8, look.line2Top, textWidth);
    place("PanelMessageButton1", look.button1, look.button1Shown, look.buttonLeft, look.button1Top, look.buttonWidth);
    place("PanelMessageButton2", look.button2, look.button2Shown, look.buttonLeft, look.button2Top, look.buttonWidth);
    for (const char* name : {"PanelMessageLine1", "PanelMessageLine2"})
        if (auto* label = qobject_cast<QLabel*>(Widget(name)))
            label->setAlignment((look.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    // The notice colours of the scheme: UI pair 10 for a notice, 12 when it is urgent.
    QPalette palette = window_.palette();
    if (look.style > 0) {
        const mainwindow::ColourPair pair = mainwindow::MakeWindowColours(shell::colourScheme).ui[look.style == 1 ? 10 : 12];
        palette.setColor(QPalette::Window, chart::view::ColorRefColour(pair.background));
        palette.setColor(QPalette::WindowText, chart::view::ColorRefColour(pair.text));
    }
    bar->setPalette(palette);
    const QPoint chart = window_.ChartArea().mapTo(&window_, QPoint(0, 0));
    const int height = look.height;
    const bool resized = bar->height() != height;
    bar->setGeometry(chart.x() + look.left, bar->isVisible() ? bar->y() : chart.y() + 4, bar->width(), height);
    bar->show();
    bar->raise();
    if (resized) window_.Layout().Request();
}

// The stand-in panels show what the right-hand panel's read-outs show.
void ProgramFrame::MirrorReadouts() {
    const std::pair<const char*, const char*> copies[] = {
        {"txCursLat", "txCursLatS"}, {"txCursLon", "txCursLonS"}, {"txCursBrg", "txCursBrgS"},
        {"txDpt", "txDptX"},         {"txWndSpd", "txWndSpdX"},   {"txDriftSpd", "txDriftSpdX"},
        {"txDriftDir", "txDriftDirX"}, {"txEbl", "txEblX"},       {"txVrm", "txVrmX"},
        {"txEtaEta", "txEtaEtaB"},   {"txCpaCpa", "txCpaCpaB"},   {"txCpaTcpa", "txCpaTcpaB"},
        {"txGPS", "txGPSX"},         {"txLat", "txLatX"},         {"txLon", "txLonX"},
        {"txCOG", "txCOGX"},         {"txSOG", "txSOGX"},         {"txHDT", "txHDTX"},
        {"txCursBrg", "txCursBrgB"}, {"txCursDst", "txCursDstB"}, {"txCursLat", "txCursLatX"},
        {"txCursLon", "txCursLonX"}, {"txCursLat", "txCursLatY"}, {"txCursLon", "txCursLonY"},
        {"txCursBrg", "txCursBrgY"}, {"txCursDst", "txCursDstY"}};
    for (const auto& [from, to] : copies) {
        const QWidget* source = Widget(from);
        QWidget* target = Widget(to);
        if (source && target) SetLabel(target, LabelText(source));
    }
}

void ProgramFrame::RefreshKeyboardLines() {
    if (!Console() || !context_.overlay) return;
    const overlay::KeyboardLines& lines = context_.overlay->KeyboardLines();
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        const auto show = [&](const std::string& panelName, const overlay::KeyboardLine& line, const QString& text,
                              const std::string& ledName) {
            QWidget* panel = Widget(panelName);
            if (!panel) return;
            if (panel->isHidden() == line.panel) {
                panel->setVisible(line.panel);
                if (line.panel) panel->raise();
            }
            if (!line.panel) return;
            SetLabel(Widget("tx" + panelName.substr(2)), text);
            if (QWidget* led = Widget(ledName)) {
                const QColor lamp = line.led ? QColor(0, 200, 0) : QColor(90, 90, 90);
                if (led->palette().color(QPalette::Window) != lamp) {
                    QPalette p = led->palette();
                    p.setColor(QPalette::Window, lamp);
                    led->setPalette(p);
                }
            }
        };
        show("pnEBL" + n, lines.ebl[i], QString::asprintf("%.1f", Console()->eblBearing[i]) + QChar(0xB0),
             "iLedEBL" + n);
        bool km = false;
        const bool metric = shell::text::FormatRange(Console()->vrmMetresWindow[i], &km, Console()->vrmRange[i]);
        show("pnVRM" + n, lines.vrm[i], QString::fromLatin1(shell::text::sharedTextBuffer), "iLedVRM" + n);
        if (QWidget* unit = Widget("btnVRM" + n))
            SetLabel(unit, metric ? (km ? QStringLiteral("km") : QStringLiteral("m")) : QStringLiteral("NM"));
    }
}

// A click on the GPS label opens or closes the GNSS security panel while
// that monitor runs; anywhere else on the panel (or without the monitor)
// the panel changes between its plain and its large form.
void ProgramFrame::GpsPanelClick(bool onGpsLabel) {
    bridge::ZUderidSyncManager* gnss = context_.bridge ? context_.bridge->gnss() : nullptr;
    if (onGpsLabel && gnss && gnss->enabled) {
        context_.bridge->ToggleGnssPanel();
        return;
    }
    mainwindow::readoutcycles::ToggleGpsPanel(window_.WindowControls());
    if (QWidget* large = Widget("GpsPanelX"); large && !large->isHidden()) large->raise();
    ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
}

// The bearing read-out's three forms follow each other on a click: the
// read-out, the values at a glance, then the typed EBL and VRM; the typed
// form starts from 0.0 degrees and 1 NM, and a running event mark's bearing
// ends there (the mark stays on the chart).
void ProgramFrame::BrgPanelXClick() {
    const mainwindow::readoutcycles::BearingForm form = mainwindow::readoutcycles::NextBearingPanel(
        window_.WindowControls(), ProgramPanelName("BrgPanel"), typedBearing_);
    if (form == mainwindow::readoutcycles::BearingForm::kTyped)
        if (auto* interaction = dynamic_cast<ProgramInteraction*>(context_.interaction)) interaction->EndEventMarkBearing();
    ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
    window_.Overlay().update();
}

void ProgramFrame::WireBearingEntry() {
    auto* eblStep = shell::NamedChild<QSpinBox*>(window_, "udEBL");
    auto* eblEdit = shell::NamedChild<QLineEdit*>(window_, "edEBL");
    auto* vrmStep = shell::NamedChild<QSpinBox*>(window_, "udVRM");
    auto* vrmEdit = shell::NamedChild<QLineEdit*>(window_, "edVRM");
    if (!eblStep || !eblEdit || !vrmStep || !vrmEdit) return;
    const mainwindow::eblvrm::ReadoutUnits& units = window_.State().readoutUnits;
    auto* knob = shell::NamedChild<QDial*>(window_, "iKnobEBL");
    connect(eblStep, &QSpinBox::valueChanged, this, [this, eblEdit, knob](int tenths) {
        typedBearing_.ebl = mainwindow::eblvrm::EblFromUpDown(tenths);
        if (typedBearing_.lastPressed != mainwindow::eblvrm::EblControl::kKnob)
            typedBearing_.lastPressed = mainwindow::eblvrm::EblControl::kUpDown;
        if (!eblEdit->hasFocus()) eblEdit->setText(QString::asprintf("%.1f", typedBearing_.ebl) + QChar(0xB0));
        if (knob && typedBearing_.lastPressed != mainwindow::eblvrm::EblControl::kKnob) {
            const QSignalBlocker block(knob);
            knob->setValue(static_cast<int>(typedBearing_.ebl));
        }
        window_.Overlay().update();
    });
    // The knob turns the EBL only while it was the control pressed last.
    if (knob)
        connect(knob, &QDial::valueChanged, this, [this, eblStep](int degrees) {
            if (typedBearing_.lastPressed != mainwindow::eblvrm::EblControl::kKnob) return;
            eblStep->setValue(mainwindow::eblvrm::UpDownFromKnob(degrees));
        });
    connect(eblEdit, &QLineEdit::textEdited, this, [this, eblStep, knob](const QString& text) {
        const std::optional<double> ebl = mainwindow::eblvrm::ParseEblEdit(text.toLatin1().toStdString());
        typedBearing_.lastPressed = mainwindow::eblvrm::EblControl::kEdit;
        if (!ebl) return;
        typedBearing_.ebl = *ebl;
        const QSignalBlocker block(eblStep);
        eblStep->setValue(static_cast<int>(std::floor(*ebl * 10 + 0.5)));
        if (knob) {
            const QSignalBlocker blockKnob(knob);
            knob->setValue(static_cast<int>(*ebl));
        }
        window_.Overlay().update();
    });
    // The VRM's up-down only gives a direction; the step depends on the range and the unit.
    connect(vrmStep, &QSpinBox::valueChanged, this, [this, vrmStep, vrmEdit, &units](int value) {
        const int direction = value > 250 ? 1 : -1;
        typedBearing_.vrm = mainwindow::eblvrm::VrmStep(typedBearing_.vrm, direction, units.eblMetres);
        {
            const QSignalBlocker block(vrmStep);
            vrmStep->setValue(250);
        }
        if (!vrmEdit->hasFocus())
            vrmEdit->setText(QString::fromStdString(mainwindow::eblvrm::VrmEditText(typedBearing_.vrm, units.eblMetres)));
        window_.Overlay().update();
    });
    connect(vrmEdit, &QLineEdit::textEdited, this, [this, &units](const QString& text) {
        const bool kilometres = window_.WindowControls().Text("btnEblNmY") == "km";
        if (const std::optional<double> vrm =
                mainwindow::eblvrm::ParseVrmEdit(text.toLatin1().toStdString(), units.eblMetres, kilometres))
            typedBearing_.vrm = *vrm;
        window_.Overlay().update();
    });
    // Pressing a control makes it the EBL's control.
    for (QWidget* control : std::initializer_list<QWidget*>{knob, eblStep, eblEdit})
        if (control) control->installEventFilter(this);
}

void ProgramFrame::ShowTypedBearing() {
    const mainwindow::eblvrm::ReadoutUnits& units = window_.State().readoutUnits;
    if (auto* edit = shell::NamedChild<QLineEdit*>(window_, "edEBL"); edit && !edit->hasFocus())
        edit->setText(QString::asprintf("%.1f", typedBearing_.ebl) + QChar(0xB0));
    if (auto* edit = shell::NamedChild<QLineEdit*>(window_, "edVRM"); edit && !edit->hasFocus())
        edit->setText(QString::fromStdString(mainwindow::eblvrm::VrmEditText(typedBearing_.vrm, units.eblMetres)));
}

// Each button once; the cursor readout's buttons come with the chart, after
// the frame started, so the start-up and the ten-second look-up wire them too
// (one not there yet is no miss; the toggles themselves count theirs).
void ProgramFrame::WireUnitButtons() {
    const auto wire = [this](const char* name, auto click) {
        auto* button = name ? shell::OptionalNamedChild<QAbstractButton*>(window_, name) : nullptr;
        if (!button || button->property("unitWired").toBool()) return;
        button->setProperty("unitWired", true);
        connect(button, &QAbstractButton::clicked, this, click);
    };
    for (const mainwindow::eblvrm::UnitToggleCommand& c : mainwindow::eblvrm::kUnitToggleCommands)
        for (const char* name : c.buttons) wire(name, [this, toggle = c.toggle] { UnitButtonClick(toggle); });
    wire("btnVRM1", [this] { VrmUnitClick(0); });
    wire("btnVRM2", [this] { VrmUnitClick(1); });
}

void ProgramFrame::UnitButtonClick(mainwindow::eblvrm::UnitToggle toggle) {
    const std::span<const int32_t> timeouts = context_.records.sensorTimeouts;
    const auto seconds = [&timeouts](int slot) { return slot < static_cast<int>(timeouts.size()) ? timeouts[slot] : 0; };
    const int heading = std::max(seconds(shell::kTimeoutHeading1), seconds(shell::kTimeoutHeading2));
    mainwindow::eblvrm::ToggleUnit(toggle, window_.State().readoutUnits, heading, window_.WindowControls(),
                                   [this](const char* button, int key) {
                                       const std::string hint = auxText ? auxText(key) : std::string();
                                       if (QWidget* w = hint.empty() ? nullptr : Widget(button))
                                           w->setToolTip(QString::fromLatin1(hint.c_str()));
                                   });
    ShowTypedBearing();
    window_.Overlay().update();
}

void ProgramFrame::VrmUnitClick(int vrm) {
    if (!Console() || vrm < 0 || vrm > 1) return;
    bool& metres = Console()->vrmMetresWindow[vrm];
    metres = !metres;
    const std::string hint = auxText ? auxText(metres ? 1 : 2) : std::string();
    if (QWidget* button = Widget(vrm == 0 ? "btnVRM1" : "btnVRM2"); button && !hint.empty())
        button->setToolTip(QString::fromLatin1(hint.c_str()));
    RefreshKeyboardLines();
}

bool ProgramFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &window_) {
        if (type == QEvent::Resize) PlaceSlavePanel();
        return false;
    }
    const QString name = watched->objectName();
    // The right-hand panel goes and comes with its dock, so the chart takes its room.
    if (name == QLatin1String("MainPanel") && (type == QEvent::HideToParent || type == QEvent::ShowToParent)) {
        if (auto* dock = shell::NamedChild<QDockWidget*>(window_, "MainDock"))
            dock->setVisible(type == QEvent::ShowToParent);
        return false;
    }
    // The bearing and leg rows live in the plain cursor read-out: when one
    // comes up while another form shows, the plain form comes back with it.
    if ((name == QLatin1String("EblPanel") || name == QLatin1String("RoutePanel")) && type == QEvent::ShowToParent) {
        mainwindow::Controls& controls = window_.WindowControls();
        if (!controls.IsVisible("CursorPanel")) {
            for (const char* form : {"CursPanelB", "CursPanelX", "CursPanelY"}) controls.SetVisible(form, false);
            controls.SetVisible("CursorPanel", true);
            ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
        }
        return false;
    }
    if (name == QLatin1String("SlavePanel") && type == QEvent::Show) {
        PlaceSlavePanel();
        return false;
    }
    if (name == QLatin1String("pnStdBtnX") && type == QEvent::Show) {
        PlaceStdButton();
        return false;
    }
    if (type != QEvent::MouseButtonPress) return false;
    // The EBL's controls: the one pressed moves the EBL from now on.
    if (name == QLatin1String("iKnobEBL") || name == QLatin1String("udEBL") || name == QLatin1String("edEBL")) {
        typedBearing_.lastPressed = name == QLatin1String("iKnobEBL") ? mainwindow::eblvrm::EblControl::kKnob
                                    : name == QLatin1String("udEBL") ? mainwindow::eblvrm::EblControl::kUpDown
                                                                     : mainwindow::eblvrm::EblControl::kEdit;
        return false;
    }
    // Taken here, so that the cursor panel around the bearing row does not turn too.
    if (name == QLatin1String("EblPanel") || name == QLatin1String("BrgPanelX") || name == QLatin1String("BrgPanelY")) {
        BrgPanelXClick();
        return true;
    }
    if (name == QLatin1String("GpsPanel") || name == QLatin1String("GpsPanelX")) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QWidget* on = static_cast<QWidget*>(watched)->childAt(press->position().toPoint());
        const bool gpsLabel = on && on->objectName().startsWith(QLatin1String("txGPS"));
        GpsPanelClick(gpsLabel);
        return true;
    }
    if (name == QLatin1String("CursorPanel") || name.startsWith(QLatin1String("CursPanel"))) {
        mainwindow::readoutcycles::NextCursorPanel(window_.WindowControls(), "CursorPanel");
        ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
        return true;
    }
    if (name == QLatin1String("iOdometer1")) {
        OdometerClick();
        return true;
    }
    if (name == QLatin1String("AlarmOffPanel")) {
        if (auto* standby = shell::NamedChild<QAbstractButton*>(window_, "ckNoAlarm");
            standby && standby->isChecked())
            standby->click();
        return true;
    }
    return false;
}

void ProgramFrame::OdometerClick() {
    bool zero = false;
    if (confirmZeroOdometer) {
        zero = confirmZeroOdometer();
    } else {
        QCursor::setPos(window_.Layout().MessageAnchor());
        QMessageBox box(QMessageBox::Question, "Distance total", "Zero", QMessageBox::Yes | QMessageBox::No, &window_);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        zero = box.exec() == QMessageBox::Yes;
    }
    if (!zero) return;
    context_.records.settingsFile.mainWindow.distance_odometer = 0.0;
    window_.WindowControls().SetText("iOdometer1", "0.0");
}

sensors::output::ConsoleControls* ProgramFrame::Console() const {
    FunctionKeyboard* keyboard = context_.services.functionKeyboard;
    return console_ ? console_ : keyboard ? &keyboard->Controls() : nullptr;
}

}  // namespace pelvo3
