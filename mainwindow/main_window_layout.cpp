#include "mainwindow/main_window_layout.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <array>

#include "mainwindow/window_registry.h"
#include "shell/lookups/named_child.h"

namespace mainwindow {

namespace {

// Every control the layout reads or places, by its layout name.
constexpr std::array<std::string_view, 59> kLayoutNames = {
    "ToolBar1",     "ToolBar2",      "RouteBar",        "SymbBar",        "LineBar",        "TDockingForm",
    "MainPanel",    "TAPForm",       "TPositionDlg",    "TArpaDlg",       "TSarDlg",        "TDbObj",
    "SlavePanel",   "F1Panel",       "pnBrill",         "pnChartTimer",   "TCRoutesDlg",    "TSWRoutingDlg",
    "pnBrgHint",    "SecSyncPanel",  "OffsetPanel",     "pnDR",           "EtaPanel",       "CpaPanel",
    "AdpPanel",     "pnChkWp",       "pnTTWin",         "CEBLPanel",      "SymbSelection",  "TCM93Inspector",
    "TRazavaAIOInspector", "TQueryDlg", "TWpDlg",       "TNavtexDlg",     "TTideWin",       "TMarCalc",
    "TRadarDlg",    "pnEBL1",        "pnEBL2",          "pnRadar",        "pnRadarMsg",     "TLegend",
    "TReplayDlg",   "TAisDbDlg",     "TBrgList",        "TMSecSyncLogDlg", "TAisListDlg",   "TAlarmDlg",
    "TAlarmList",   "TSetupPort",    "pnVRM1",          "pnVRM2",         "TWeatherDlg2",   "TPiracyInfo",
    "PanelMessage", "AlarmOffPanel", "WpErrPanel",      "ServiceModePanel", "pnScroll"};

// The window's frame parts: measured, never moved here (the main window's
// own layout places them).
bool MeasuredOnly(std::string_view name) { return name == "ToolBar1" || name == "ToolBar2" || name == "MainPanel"; }

// Where the program's name for a control differs from the layout's.
std::string_view ProgramName(std::string_view name) {
    if (name == "TPositionDlg") return "PosDlg";
    return {};
}

// The names a control may have: the layout's, the program's, and the
// layout's without its leading "T" (the dialogs the program registers so).
std::array<std::string_view, 3> Candidates(std::string_view name) {
    std::array<std::string_view, 3> names{name, ProgramName(name), {}};
    if (name.size() > 1 && name[0] == 'T') names[2] = name.substr(1);
    return names;
}

QString Q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

const QSet<QString>& KnownObjectNames() {
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (std::string_view n : kLayoutNames)
            for (std::string_view c : Candidates(n))
                if (!c.empty()) set.insert(Q(c));
        return set;
    }();
    return names;
}

// A child that its parent's layout places is left to that layout.
bool InParentLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

}  // namespace

MainWindowLayout::MainWindowLayout(QMainWindow& window, WindowRegistry& windows)
    : QObject(nullptr), window_(window), windows_(windows) {
    qApp->installEventFilter(this);
}

MainWindowLayout::~MainWindowLayout() {
    if (qApp) qApp->removeEventFilter(this);
}

QWidget* MainWindowLayout::Control(std::string_view name) const {
    const auto candidates = Candidates(name);
    for (std::string_view c : candidates)
        if (!c.empty() && windows_.IsRegistered(c))
            if (QWidget* w = windows_.Find(c)) return w;
    for (std::string_view c : candidates) {
        if (c.empty()) continue;
        const QString q = Q(c);
        // Any of the layout's names: a window not made yet is not there.
        if (auto* w = shell::OptionalNamedChild<QWidget*>(window_, q)) return w;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == q) return top;
    }
    return nullptr;
}

void MainWindowLayout::Measure(panellayout::PanelLayout& layout, ControlMap& controls) const {
    // One pass over the window's controls and the top-level windows; the
    // first control of a name counts.
    QHash<QString, QWidget*> byName;
    const QSet<QString>& known = KnownObjectNames();
    for (QWidget* w : window_.findChildren<QWidget*>())
        if (known.contains(w->objectName()) && !byName.contains(w->objectName())) byName.insert(w->objectName(), w);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (known.contains(w->objectName()) && !byName.contains(w->objectName())) byName.insert(w->objectName(), w);

    for (std::string_view name : kLayoutNames) {
        QWidget* w = nullptr;
        const auto candidates = Candidates(name);
        for (std::string_view c : candidates)
            if (!w && !c.empty() && windows_.IsRegistered(c)) w = windows_.Find(c);
        for (std::string_view c : candidates)
            if (!w && !c.empty()) w = byName.value(Q(c), nullptr);
        if (!w) continue;
        controls[std::string(name)] = w;
        panellayout::Box& box = layout[name];
        box.exists = true;
        box.visible = !w->isHidden();
        if (w->isWindow()) {
            const QRect frame = w->frameGeometry();
            const QPoint at = window_.mapFromGlobal(frame.topLeft());
            box.left = at.x();
            box.top = at.y();
            box.width = frame.width();
            box.height = frame.height();
        } else {
            const QPoint at = w->mapTo(&window_, QPoint(0, 0));
            box.left = at.x();
            box.top = at.y();
            box.width = w->width();
            box.height = w->height();
        }
    }
    // The window's own layout puts the chart area between the tool bar and
    // the right-hand panel: the bar's height reaches down to the chart, and
    // the panel (with the separator beside it) begins where the chart ends.
    const QWidget* chart = window_.centralWidget();
    if (!chart) return;
    if (panellayout::Box& bar = layout["ToolBar1"]; bar.exists && bar.visible) bar.height = chart->geometry().top();
    if (panellayout::Box& panel = layout["MainPanel"]; panel.exists && panel.visible)
        panel.left = chart->geometry().right() + 1;
}

void MainWindowLayout::Apply(const panellayout::PanelLayout& layout, const panellayout::LayoutResult& result,
                             const ControlMap& controls) {
    for (const std::string& name : result.placed) {
        if (MeasuredOnly(name)) continue;
        const panellayout::Box* box = layout.Find(name);
        const auto found = controls.find(name);
        QWidget* w = box && found != controls.end() ? found->second.data() : nullptr;
        if (!w || InParentLayout(w)) continue;
        if (w->isWindow()) {
            const QRect frame = w->frameGeometry();
            if (box->width != frame.width()) w->resize(std::max(1, w->width() + box->width - frame.width()), w->height());
            const QPoint to = window_.mapToGlobal(QPoint(box->left, box->top));
            if (to != frame.topLeft()) w->move(to);
        } else {
            QWidget* parent = w->parentWidget();
            if (!parent || (parent != &window_ && !window_.isAncestorOf(parent))) continue;
            if (box->width != w->width()) w->resize(std::max(1, box->width), w->height());
            const QPoint to = parent->mapFrom(&window_, QPoint(box->left, box->top));
            if (to != w->pos()) w->move(to);
        }
    }
}

bool MainWindowLayout::LayoutPanels() {
    if (!input || applying_) return false;
    panellayout::LayoutInput in = input();
    if (!in.running) return false;
    // The panels stack within the window's client area above its status line.
    if (in.width <= 0) in.width = window_.width();
    if (in.height <= 0) {
        const QWidget* centre = window_.centralWidget();
        in.height = centre ? centre->geometry().bottom() + 1 : window_.height();
    }
    panellayout::PanelLayout layout;
    ControlMap controls;
    Measure(layout, controls);
    const panellayout::LayoutResult result = layout.Run(in);
    if (!result.ran) return false;
    applying_ = true;
    Apply(layout, result, controls);
    applying_ = false;
    last_ = result;
    if (laidOut) laidOut(last_);
    return true;
}

void MainWindowLayout::Request() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        LayoutPanels();
    });
}

QPoint MainWindowLayout::MessageAnchor() const {
    const QPoint centre = last_.ran ? window_.mapToGlobal(QPoint(last_.centreX, last_.centreY))
                                    : window_.mapToGlobal(window_.rect().center());
    return centre + QPoint(-25, 60);
}

QRect MainWindowLayout::ChartAreaOnScreen() const {
    const panellayout::Rect& a = last_.chartArea;
    return QRect(window_.mapToGlobal(QPoint(a.left, a.top)), QSize(a.right - a.left, a.bottom - a.top));
}

bool MainWindowLayout::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Resize) return false;
    if (applying_ || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (type == QEvent::Resize) {
        if (w == &window_) Request();
        return false;
    }
    if (KnownObjectNames().contains(w->objectName())) {
        // A control the program opens takes its place before it is drawn,
        // never first where it stood and then beside.
        if (type == QEvent::Show && !event->spontaneous() && LayoutPanels()) return false;
        Request();
    } else if (w->isWindow()) {
        for (QWidget* made : windows_.MadeWindows())
            if (made == w) {
                Request();
                break;
            }
    }
    return false;
}

}  // namespace mainwindow
