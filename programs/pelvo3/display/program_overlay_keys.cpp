// The function keyboard's EBL and VRM keys in the running program: the
// keys switch the lines and rings on, step between them, switch them off
// and move the selected one's origin to the cursor; the console's knobs
// turn the selected one. The overlay draws them with their read-outs.

#include <QCursor>
#include <QPainter>


#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/main_window.h"
#include "overlay/bearing_lines.h"
#include "overlay/draw_primitives.h"
#include "programs/pelvo3/context/program_console.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "interaction/interaction_state.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "sensors/output/function_keyboard.h"
#include "shell/text/shared_text.h"
#include "shell/text/text_formats.h"

namespace pelvo3 {

namespace {

void KeyCommand(ProgramContext& context, int code) {
    if (context.overlay) context.overlay->KeyboardLineKey(code);
}
void EblOffSelectCommand(ProgramContext& c, mainwindow::Controls&) { KeyCommand(c, 10); }
void EblOnNextCommand(ProgramContext& c, mainwindow::Controls&) { KeyCommand(c, 11); }
void OffsetOrRecentreCommand(ProgramContext& c, mainwindow::Controls&) { KeyCommand(c, 21); }
void VrmOffSelectCommand(ProgramContext& c, mainwindow::Controls&) { KeyCommand(c, 30); }
void VrmOnNextCommand(ProgramContext& c, mainwindow::Controls&) { KeyCommand(c, 31); }

}  // namespace

void ProgramOverlay::RegisterKeyboardLineCommands(mainwindow::MainWindow& window) {
    mainwindow::CommandRegistry& commands = window.Commands();
    commands.Register("EblOffSelect", EblOffSelectCommand);
    commands.Register("EblOnNext", EblOnNextCommand);
    commands.Register("VrmOffSelect", VrmOffSelectCommand);
    commands.Register("VrmOnNext", VrmOnNextCommand);
    commands.Register("OffsetOrRecentre", OffsetOrRecentreCommand);
}

void ProgramOverlay::KeyboardLineKey(int code) {
    sensors::output::ConsoleControls* console = Console();
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    switch (code) {
        case 10: overlay::LineOffSelect(keyboardLines_, false); break;
        case 30: overlay::LineOffSelect(keyboardLines_, true); break;
        case 11:
        case 31: {
            const bool vrm = code == 31;
            const int on = overlay::LineOnNext(keyboardLines_, vrm);
            if (on >= 0 && console) {
                if (vrm) {
                    console->vrmRange[on] = 0;
                    console->vrmText[on] = "0.00";
                } else {
                    console->eblBearing[on] = 0;
                    console->eblText[on] = "0.0";
                }
            }
            break;
        }
        case 21: {
            const GeoPoint cursor = interaction ? interaction->State().cursorGeo : GeoPoint{};
            if (overlay::ToggleLineOffset(keyboardLines_, cursor)) break;
            // No line selected: the chart's centre goes to the cursor.
            if (!interaction || !context_.mainView || !window_) break;
            if (ChartButtons* buttons = context_.services.chartButtons) buttons->SetButtonDown("AutoBtn", false);
            const interaction::InteractionState& s = interaction->State();
            if (context_.mainView->SetCentreAtScreen(s.cursorPoint.x, s.cursorPoint.y)) interaction->NoteChartMoved();
            QWidget& chart = window_->ChartArea();
            QCursor::setPos(chart.mapToGlobal(QPoint(chart.width() / 2, chart.height() / 2)));
            break;
        }
        default: return;
    }
    SyncKeyboardLines();
    if (window_) window_->Overlay().update();
}

void ProgramOverlay::SyncKeyboardLines() {
    if (!Console()) return;
    for (int i = 0; i < 2; ++i) {
        Console()->eblActive[i] = keyboardLines_.ebl[i].panel && keyboardLines_.ebl[i].led;
        Console()->vrmActive[i] = keyboardLines_.vrm[i].panel && keyboardLines_.vrm[i].led;
    }
}

void ProgramOverlay::DrawKeyboardLines(overlay::OverlayCanvas& c, bool rings) {
    if (!Console() || !ship_.known) return;
    overlay::BearingLineInputs in;
    in.ownScreen = ship_.screen;
    in.ownGeo = ship_.geo;
    for (int i = 0; i < 2; ++i) {
        const overlay::KeyboardLine& e = keyboardLines_.ebl[i];
        in.ebl[i] = overlay::BearingLine{e.panel, Console()->eblBearing[i], e.offset, c.ToScreen(e.offsetGeo)};
        const overlay::KeyboardLine& v = keyboardLines_.vrm[i];
        in.vrm[i] = overlay::RangeMarker{v.panel, Console()->vrmRange[i], Console()->eblBearing[i], v.offset,
                                         c.ToScreen(v.offsetGeo), v.offsetGeo};
    }
    if (rings)
        overlay::DrawVariableRangeMarkers(c, in);
    else
        overlay::DrawElectronicBearingLines(c, in);
}

void ProgramOverlay::DrawKeyboardLinePanels(overlay::OverlayCanvas& c) {
    // A window with the read-out panels shows them itself.
    if (!Console() || (window_ && window_->WindowControls().Has("pnEBL1"))) return;
    // The read-outs stacked up from the chart's lower left: the selected
    // one (the knob turns it) marked with a lit LED.
    int y = c.measures.Height() - 8;
    const QColor face(236, 236, 236), ninfo = c.colours.Of(overlay::Token::NINFO);
    const QFontMetrics metrics(QFont(QStringLiteral("Arial Narrow"), std::max(1, c.measures.OverlayPointSize())));
    const int h = metrics.height() + 6;
    for (int k = 3; k >= 0; --k) {
        const bool vrm = k >= 2;
        const int i = k % 2;
        const overlay::KeyboardLine& line = vrm ? keyboardLines_.vrm[i] : keyboardLines_.ebl[i];
        if (!line.panel) continue;
        y -= h;
        QString text;
        if (vrm) {
            bool km = false;
            const bool metric = shell::text::FormatRange(Console()->vrmMetresWindow[i], &km, Console()->vrmRange[i]);
            text = QString::asprintf("VRM %d  %s %s%s", i + 1, shell::text::sharedTextBuffer,
                                     metric ? (km ? "km" : "m") : "NM", line.offset ? " OFS" : "");
        } else {
            text = QString::asprintf("EBL %d  %.1f", i + 1, Console()->eblBearing[i]) + QChar(0xB0) +
                   (line.offset ? QStringLiteral(" OFS") : QString());
        }
        const int x = 24;
        c.p.setPen(QPen(Qt::black, 1));
        c.p.setBrush(line.led ? QColor(0, 200, 0) : QColor(90, 90, 90));
        c.p.drawEllipse(QPoint(12, y + h / 2), 5, 5);
        c.p.setBrush(Qt::NoBrush);
        const int width =
            overlay::DrawTextBox(c.p, x, y, face, text, ninfo, true, c.measures.textScale);
        c.dirty.Add(4, y - 2, x + width + 8, y + h + 2);
    }
}

sensors::output::ConsoleControls* ProgramOverlay::Console() const {
    FunctionKeyboard* keyboard = context_.services.functionKeyboard;
    return console_ ? console_ : keyboard ? &keyboard->Controls() : nullptr;
}

}  // namespace pelvo3
