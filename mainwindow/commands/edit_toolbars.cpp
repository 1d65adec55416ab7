#include "mainwindow/commands/edit_toolbars.h"

#include <QButtonGroup>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

#include "interaction/command_sink.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/context/program_context.h"

namespace mainwindow {

namespace {

struct Button {
    const char* name;
    const char* caption;
    const char* hint;
    const char* handler;
    bool checkable;
};

constexpr Button kMainButtons[] = {
    {"RouteBtn", "Route", "Routes", "RouteExecute", true},
    {"TrackBtn", "Track", "Tracks", "TrackExecute", true},
    {"SymbolBtn", "Symbol", "Own symbols", "SymbolExecute", true},
    {"ToolBtn", "Tools", "Tools dialog", "ToolsExecute", true},
};

constexpr Button kRouteButtons[] = {
    {"btnR1", "R1", "Route 1", "Rt1Execute", true},
    {"btnR2", "R2", "Route 2", "Rt2Execute", true},
    {"btnRx", "R1<>R2", "Swap routes 1 and 2", "RtSwapExecute", false},
    {"btnPickRt", "Pick", "Pick a stored route", "RtSelectExecute", true},
    {"btnAddRt", "Add", "Pick a stored route to add", "RtAddExecute", true},
    {"btnDrawRt", "Draw", "Draw a new route", "RtDrawExecute", true},
    {"btnDrawPlusRt", "Draw+", "Continue drawing the route", "RtDrawPlusExecute", true},
    // Down while the route is monitored.
    {"btnActivate", "Activate", "Check and monitor the route", "btnActivateClick", true},
    {"btnChangeRt", "Change", "Change the route", "RtEditExecute", true},
    {"btnRtBack", "Reverse", "Reverse the route", "btnRtBackExecute", false},
    {"btnCopyRt", "Copy", "Store a copy of the route", "RtCopyExecute", true},
    {"btnCalcRt", "WPs", "Waypoint list", "RtCalcExecute", true},
    {"btnSar", "SAR", "Search pattern", "RtSarExecute", true},
    {"btnDelRt", "Delete", "Delete the route", "RtDelExecute", true},
    {"btnRtUndo", "Undo", "Undo the last route operation", "btnRtUndoClick", false},
    {"btnRtIndex", "Index", "Parallel index lines", "btnRtIndexExecute", true},
    {"btnPrintRt", "Print", "Route report", "RtPrintExecute", true},
    {"btnRtDng", "Check", "Route check results", "btnRtDngClick", false},
    {"btnRtOk", "OK", "Finish", "RtOkExecute", false},
};

constexpr Button kSymbolButtons[] = {
    {"btnSyDraw", "New", "New symbol", "sy_drawExecute", true},
    {"btnSyEdit", "Move", "Change or move a symbol", "sy_editExecute", true},
    {"btnSyDel", "Delete", "Delete a symbol", "sy_delExecute", true},
    {"SymbSelBtn", "More", "Open symbol selection", "SyChange", true},
    {"btnSyOk", "OK", "Finish", "SyOkExecute", false},
};

constexpr Button kLineButtons[] = {
    {"btnLine", "Line", "Line", "LiLineExecute", true},
    {"btnPoly", "Area", "Polygon", "LiPolyExecute", true},
    {"btnCircle", "Circle", "Circle", "LiCircleExecute", true},
    {"btnRect", "Rect", "Rectangle", "LiRrectExecute", true},
    {"btnPosLine", "LOP", "Position line", "btnPosLineClick", true},
    {"btnCurrent1", "Cur1", "Current", "btnCurrent1Click", true},
    {"btnCurrent2", "Cur2", "Current", "btnCurrent2Click", true},
    {"btnLiDraw", "New", "New line or area", "LiDrawExecute", true},
    {"btnLiEdit", "Change", "Change a line or area", "LiEditExecute", true},
    {"btnLiDel", "Delete", "Delete a line or area", "LiDdelExecute", true},
    {"btnLiList", "List", "Points of the line", "btnLiListClick", true},
    {"btnLiOk", "OK", "Finish", "LiOkExecute", false},
};

// The route report, the route check results and the activation have their
// own handlers (the report windows', the window commands' and route monitoring's).
constexpr std::string_view kOwnedElsewhere[] = {"RtPrintExecute", "btnRtDngClick", "btnActivateClick"};

constexpr std::span<const Button> kGroups[] = {kMainButtons, kRouteButtons, kSymbolButtons, kLineButtons};

constexpr const char* kColours[] = {"Red", "Blue", "Green", "Yellow", "Magenta", "Black"};
constexpr int kSymbolButtonCount = 17;
constexpr int kPictureCount = 50;

// The names made up of numbers and colours, kept for the life of the program.
const std::vector<std::string>& NumberedNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 1; i <= kSymbolButtonCount; ++i) out.push_back("SyBtn" + std::to_string(i) + "Click");
        for (const char* c : kColours) out.push_back(std::string("Sy") + c + "Execute");
        for (const char* c : kColours) out.push_back(std::string("Li") + c + "Execute");
        for (int i = 0; i < kPictureCount; ++i) out.push_back("SymbSel" + std::to_string(i) + "Click");
        return out;
    }();
    return names;
}

std::vector<std::string_view> AllNames() {
    std::vector<std::string_view> out;
    for (std::span<const Button> group : kGroups)
        for (const Button& b : group)
            if (std::find(std::begin(kOwnedElsewhere), std::end(kOwnedElsewhere), b.handler) ==
                std::end(kOwnedElsewhere))
                out.push_back(b.handler);
    for (const std::string& n : NumberedNames()) out.push_back(n);
    return out;
}

// One handler per name: a command handler carries no name of its own.
constexpr std::size_t kMaxHandlers = 160;

template <std::size_t I>
void Forward(pelvo3::ProgramContext& context, Controls&) {
    static const std::vector<std::string_view> names = AllNames();
    if (I < names.size() && context.interaction) context.interaction->RunInteractionCommand(names[I]);
}

template <std::size_t... I>
constexpr std::array<CommandHandler, sizeof...(I)> MakeHandlers(std::index_sequence<I...>) {
    return {&Forward<I>...};
}
constexpr auto kHandlers = MakeHandlers(std::make_index_sequence<kMaxHandlers>{});

QToolButton* AddButton(QToolBar* bar, const std::string& name, const std::string& caption, const std::string& hint,
                       bool checkable) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromStdString(name));
    button->setText(QString::fromStdString(caption));
    button->setToolTip(QString::fromStdString(hint));
    button->setCheckable(checkable);
    bar->addWidget(button);
    return button;
}

// The route, symbol and line bars stand upright over the chart's left edge,
// where the panel layout places them: in a tool bar row of the window they
// would push the chart and the side tool bar down whenever they open. The
// picture bar keeps a row of its own.
QToolBar* AddBar(MainWindow& window, const char* name, const char* hint, bool overChart = true) {
    auto* bar = new QToolBar(&window);
    bar->setObjectName(name);
    bar->setToolTip(hint);
    bar->setMovable(false);
    if (overChart) {
        bar->setOrientation(Qt::Vertical);
        bar->setAutoFillBackground(true);
        // Its size follows its buttons, as a row of the window's would.
        bar->layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        window.addToolBarBreak(Qt::TopToolBarArea);
        window.addToolBar(Qt::TopToolBarArea, bar);
    }
    bar->hide();
    return bar;
}

}  // namespace

std::vector<std::string_view> EditToolbarCommandNames() { return AllNames(); }

void RegisterEditToolbarCommands(CommandRegistry& commands) {
    const std::vector<std::string_view> names = AllNames();
    for (std::size_t i = 0; i < names.size() && i < kHandlers.size(); ++i)
        if (!commands.Has(names[i])) commands.Register(std::string(names[i]), kHandlers[i]);
}

void BuildEditToolbars(MainWindow& window) {
    // Built once: the route bar and each button are made only when not there yet.
    if (shell::OptionalNamedChild<QToolBar*>(window, "RouteBar")) return;
    if (auto* main = shell::NamedChild<QToolBar*>(window, "ToolBar1")) {
        main->addSeparator();
        for (const Button& b : kMainButtons)
            if (!shell::OptionalNamedChild<QWidget*>(window, b.name)) AddButton(main, b.name, b.caption, b.hint, b.checkable);
    }
    QToolBar* route = AddBar(window, "RouteBar", "Routes");
    for (const Button& b : kRouteButtons) AddButton(route, b.name, b.caption, b.hint, b.checkable);

    // One button down at a time in each choice: symbol, kind, colour.
    const auto choice = [](QToolBar* bar) {
        auto* group = new QButtonGroup(bar);
        group->setExclusive(true);
        return group;
    };
    QToolBar* symbols = AddBar(window, "SymbBar", "Select symbol and colour");
    QButtonGroup* symbolChoice = choice(symbols);
    for (int i = 1; i <= kSymbolButtonCount; ++i)
        symbolChoice->addButton(AddButton(symbols, "SyBtn" + std::to_string(i),
                                          (i <= 4 ? "M" : "S") + std::to_string(i), "Symbol", true));
    symbols->addSeparator();
    QButtonGroup* symbolColour = choice(symbols);
    for (const char* c : kColours) symbolColour->addButton(AddButton(symbols, std::string("btnSy") + c, std::string(c, 2), c, true));
    symbols->addSeparator();
    for (const Button& b : kSymbolButtons) AddButton(symbols, b.name, b.caption, b.hint, b.checkable);

    QToolBar* pictures = AddBar(window, "SymbSelection", "Select new symbol for button", false);
    for (int i = 0; i < kPictureCount; ++i)
        AddButton(pictures, "SymbSel" + std::to_string(i), std::to_string(i), "Symbol picture", false);

    QToolBar* lines = AddBar(window, "LineBar", "Select type and colour");
    QButtonGroup* lineKind = choice(lines);
    constexpr int kKindButtons = 7;  // the first seven of the line buttons choose the kind
    for (int i = 0; i < static_cast<int>(std::size(kLineButtons)); ++i) {
        const Button& b = kLineButtons[i];
        QToolButton* button = AddButton(lines, b.name, b.caption, b.hint, b.checkable);
        if (i < kKindButtons) lineKind->addButton(button);
        if (i == kKindButtons - 1) lines->addSeparator();
    }
    lines->addSeparator();
    QButtonGroup* lineColour = choice(lines);
    for (const char* c : kColours) lineColour->addButton(AddButton(lines, std::string("btnLi") + c, std::string(c, 2), c, true));

    for (std::span<const Button> group : kGroups)
        for (const Button& b : group) window.BindClick(b.name, b.handler);
    for (int i = 1; i <= kSymbolButtonCount; ++i)
        window.BindClick("SyBtn" + std::to_string(i), "SyBtn" + std::to_string(i) + "Click");
    for (const char* c : kColours) {
        window.BindClick(std::string("btnSy") + c, std::string("Sy") + c + "Execute");
        window.BindClick(std::string("btnLi") + c, std::string("Li") + c + "Execute");
    }
    for (int i = 0; i < kPictureCount; ++i)
        window.BindClick("SymbSel" + std::to_string(i), "SymbSel" + std::to_string(i) + "Click");
}

}  // namespace mainwindow
