#include "userobjects/ui/route_list_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "userobjects/object_copy.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"

namespace userobjects::ui {

namespace {

const char* kImportFilters = "Ordan LST file (*.lst)|*.lst|RTZ file (*.rtz; *.rtzp)|*.rtz;*.rtzp";
const char* kExportFilters =
    "Ordan LST file (*.lst)|*.lst|Excel CSV file (*.csv)|*.csv|PDF file (*.pdf)|*.pdf|RTZ file (*.rtz)|*.rtz|"
    "RTZP file (*.rtzp)|*.rtzp";

// The route list's filter order has no text entry.
RouteFileKind ExportFilterKind(int index) {
    static constexpr RouteFileKind kKinds[] = {RouteFileKind::kLst, RouteFileKind::kCsv, RouteFileKind::kPdf,
                                               RouteFileKind::kRtz, RouteFileKind::kRtzp};
    return index >= 1 && index <= 5 ? kKinds[index - 1] : RouteFileKind::kNone;
}

int ExportFilterIndex(RouteFileKind kind) {
    switch (kind) {
        case RouteFileKind::kLst: return 1;
        case RouteFileKind::kCsv:
        case RouteFileKind::kTxt: return 2;
        case RouteFileKind::kPdf: return 3;
        case RouteFileKind::kRtz: return 4;
        case RouteFileKind::kRtzp: return 5;
        default: return 1;
    }
}

}  // namespace

RouteListWindow::RouteListWindow(TDbObj& store, UserObjectPainter& painter, RouteExporter& exporter, WindowHost& host,
                                 QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      store_(store),
      painter_(painter),
      exporter_(exporter),
      host_(host) {
    setWindowTitle("Select by name/id");
    setObjectName("DbObj");
    FillDefaultDialogs(&host_);
    list_ = new QComboBox(this);
    list_->setObjectName("lbListObj");
    list_->setMaxVisibleItems(40);
    list_->setMinimumWidth(420);
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    list_->setFont(mono);
    select_ = new QPushButton("Select", this);
    retour_ = new QPushButton("Retour", this);
    sort_ = new QRadioButton("Sort", this);
    search_ = new QRadioButton("Search", this);
    sortItems_ = new QComboBox(this);
    sortItems_->addItems({" name/id", " from", " to", " passing", " age"});
    searchItems_ = new QComboBox(this);
    searchItems_->addItems({" name", " from", " to", " owner", " tag"});
    text_ = new QLineEdit(this);
    text_->setObjectName("edTxt");
    textLabel_ = new QLabel(this);
    import_ = new QPushButton("Import", this);
    export_ = new QPushButton("Export", this);
    ok_ = new QPushButton("OK", this);
    // The names the language file reaches the controls by.
    const std::pair<QWidget*, const char*> names[] = {
        {select_, "btnSelect"}, {retour_, "btnRetour"},  {sort_, "rbSort"},
        {search_, "rbSearch"},  {sortItems_, "cmbSort"}, {searchItems_, "cmbSearch"},
        {textLabel_, "txTxt"},  {import_, "btnImport"},  {export_, "btnExport"}};
    for (const auto& [widget, name] : names) widget->setObjectName(name);

    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 1, 4);
    grid->addWidget(select_, 1, 0);
    grid->addWidget(retour_, 1, 1);
    grid->addWidget(sort_, 2, 0);
    grid->addWidget(sortItems_, 2, 1);
    grid->addWidget(search_, 3, 0);
    grid->addWidget(searchItems_, 3, 1);
    grid->addWidget(text_, 3, 2, 1, 2);
    grid->addWidget(textLabel_, 2, 2, 1, 2);
    grid->addWidget(import_, 4, 0);
    grid->addWidget(export_, 4, 1);
    grid->addWidget(ok_, 4, 3);

    connect(sort_, &QRadioButton::clicked, this, [this] {
        UpdateSortSearchControls();
        painter_.routeList.refillPending = true;
        FillRouteList();
    });
    connect(search_, &QRadioButton::clicked, this, [this] {
        UpdateSortSearchControls();
        text_->clear();
        text_->setFocus();
    });
    connect(sortItems_, qOverload<int>(&QComboBox::activated), this, &RouteListWindow::SortChosen);
    connect(searchItems_, qOverload<int>(&QComboBox::activated), this, &RouteListWindow::SearchChosen);
    connect(text_, &QLineEdit::textEdited, this, &RouteListWindow::SearchTextChanged);
    connect(list_, qOverload<int>(&QComboBox::activated), this, &RouteListWindow::ItemChosen);
    connect(select_, &QPushButton::clicked, this, [this] { SelectClicked(false); });
    connect(retour_, &QPushButton::clicked, this, [this] { SelectClicked(true); });
    connect(import_, &QPushButton::clicked, this, &RouteListWindow::ImportClicked);
    connect(export_, &QPushButton::clicked, this, &RouteListWindow::ExportClicked);
    connect(ok_, &QPushButton::clicked, this, &RouteListWindow::OkClicked);
    sort_->setChecked(true);
    UpdateSortSearchControls();
}

void RouteListWindow::UpdateSortSearchControls() {
    const bool searching = search_->isChecked();
    sortItems_->setVisible(!searching);
    searchItems_->setVisible(searching);
    text_->setVisible(searching);
    const int item = sortItems_->currentIndex();
    textLabel_->setText(searching || item == 0 ? QString() : (item == 4 ? "modified" : "map center"));
    painter_.routeList.searching = searching;
    painter_.routeList.sortMode = static_cast<SortMode>(searching ? 0 : item);
    painter_.routeList.searchField = static_cast<SearchField>(searchItems_->currentIndex());
    painter_.routeList.searchText = text_->text().toStdString();
}

void RouteListWindow::CollectRoutes() {
    // The walk over the stored routes collects one entry per route.
    RouteListModel& model = painter_.routeList;
    model.entries.clear();
    model.entriesWanted = true;
    model.refillPending = true;
    painter_.DrawObjectsOfType(nullptr, 102);
    model.entriesWanted = false;
    model.refillPending = true;
}

void RouteListWindow::ShowFor(ListKind kind) {
    kind_ = kind;
    list_->clear();
    select_->setEnabled(false);
    retour_->setEnabled(false);
    export_->setEnabled(false);
    import_->setEnabled(kind == ListKind::kRoutes);
    sort_->setChecked(true);
    sortItems_->setCurrentIndex(0);
    searchItems_->setCurrentIndex(0);
    UpdateSortSearchControls();
    if (kind == ListKind::kRoutes) {
        CollectRoutes();
        FillRouteList();
    } else {
        painter_.listFillState = static_cast<int>(kind);
        painter_.objectListLines.clear();
        painter_.DrawObjectsOfType(nullptr, 100 + static_cast<int>(kind));
        QStringList lines;
        for (const std::string& line : painter_.objectListLines) lines << QString::fromLatin1(line.c_str());
        lines.sort();
        list_->addItems(lines);
    }
    show();
    raise();
}

void RouteListWindow::FillRouteList() {
    if (kind_ != ListKind::kRoutes || !painter_.routeList.refillPending) return;
    list_->clear();
    for (const std::string& line : painter_.routeList.FillRouteList())
        list_->addItem(QString::fromLatin1(line.c_str()));
    list_->setMaxVisibleItems(std::min(40, std::max(1, list_->count())));
}

void RouteListWindow::SortChosen(int item) {
    sort_->setChecked(true);
    sortItems_->setCurrentIndex(item);
    UpdateSortSearchControls();
    painter_.routeList.refillPending = true;
    FillRouteList();
}

void RouteListWindow::SearchChosen(int item) {
    search_->setChecked(true);
    searchItems_->setCurrentIndex(item);
    UpdateSortSearchControls();
    painter_.routeList.refillPending = true;
    FillRouteList();
}

void RouteListWindow::SearchTextChanged(const QString& text) {
    if (text_->text() != text) text_->setText(text);
    UpdateSortSearchControls();
    painter_.routeList.refillPending = true;
    FillRouteList();
}

void RouteListWindow::ItemChosen(int index) {
    list_->setCurrentIndex(index);
    select_->setEnabled(true);
    retour_->setEnabled(kind_ == ListKind::kRoutes);
    export_->setEnabled(false);
    import_->setEnabled(false);
    if (kind_ == ListKind::kRoutes) {
        if (const Rselect_typ* e = painter_.routeList.EntryAt(index)) painter_.env.highlighted = e->id;
    }
}

void RouteListWindow::SelectClicked(bool reversed) {
    painter_.env.highlighted = 0;
    const int index = list_->currentIndex();
    const std::string line = list_->currentText().toStdString();
    if (kind_ == ListKind::kRoutes) {
        shell::R_typ* route = activeRoute ? activeRoute() : nullptr;
        const Rselect_typ* e = painter_.routeList.EntryAt(index);
        if (route && e) {
            route->appendMode = route->count > 0 ? 1 : 0;
            if (route->appendMode) {
                std::string second = e->name;
                if (reversed) second += " (" + retourCaption.toStdString() + ")";
                std::snprintf(route->comment, sizeof route->comment, "%s", second.c_str());
            }
            route->routeId = e->id;
            route->loadPending = 1;
            route->modified = 1;  // through the route check again before use
            painter_.env.load.interpolate = true;
            painter_.env.load.forward = !reversed;
            painter_.env.load.retourCaption = retourCaption.toStdString();
            painter_.env.active = route;
            painter_.DrawStoredObject(nullptr, 0, false, e->id);
        }
        export_->setEnabled(route && route->routeId != 0);
    } else {
        const std::size_t hash = line.find('#');
        const int32_t id = hash == std::string::npos ? 0 : std::atoi(line.substr(hash + 1, 9).c_str());
        if (kind_ == ListKind::kTracks && id) store_.ShowTrack(id);
        if (kind_ == ListKind::kLines && id) painter_.env.selectedLine = id;
    }
    painter_.routeList.refillPending = false;
    select_->setEnabled(false);
    retour_->setEnabled(false);
    if (kind_ == ListKind::kRoutes && routeChanged) routeChanged();
    if (kind_ != ListKind::kRoutes && chartPickEnded) chartPickEnded();
    if (host_.redraw) host_.redraw(0);
}

void RouteListWindow::ImportClicked() {
    const FileChoice choice = host_.openFile("Import", host_.programFolder + "/Data", kImportFilters);
    if (choice.path.isEmpty()) return;
    const std::string path = choice.path.toStdString();
    shell::R_typ* route = activeRoute ? activeRoute() : nullptr;
    const std::string lower = choice.path.toLower().toStdString();
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".lst") == 0) {
        CopyContext context;
        context.file = path;
        context.activeRoute = route;
        CopyOptions options;
        options.routes = options.singleRoute = true;
        const CopyResult result = CopyUserObjects(store_, options, context);
        if (route && result.importedRouteId && route->routeId == 0) {
            route->routeId = result.importedRouteId;
            route->loadPending = 1;
        }
    } else if (route) {
        shell::R_typ imported;
        if (store_.ImportRtzFile(path, &imported)) {
            route->routeId = imported.routeId;
            route->loadPending = 1;
            route->count = 0;
            route->appendMode = 0;
        }
    }
    if (route && route->routeId) AfterRouteImport();
}

void RouteListWindow::AfterRouteImport() {
    shell::R_typ* route = activeRoute();
    painter_.env.active = route;
    painter_.env.load.forward = true;
    painter_.env.load.interpolate = true;
    painter_.DrawStoredObject(nullptr, 0, false, route->routeId);
    painter_.pick.objectHit = false;
    painter_.routeList.refillPending = false;
    if (routeChanged) routeChanged();
    if (host_.redraw) host_.redraw(0);
    hide();
}

void RouteListWindow::ExportClicked() {
    shell::R_typ* route = activeRoute ? activeRoute() : nullptr;
    if (!route || route->routeId == 0) return;
    FileChoice choice = host_.saveFile("Export", host_.programFolder + "/Data", kExportFilters,
                                       ExportFilterIndex(exporter_.rememberedType),
                                       QString::fromLatin1(exporter_.DefaultFileName(*route, false).c_str()));
    if (choice.path.isEmpty()) return;
    std::string path = choice.path.toStdString();
    const RouteFileKind filter = ExportFilterKind(choice.filterIndex);
    std::string proposed;
    const std::string question = exporter_.ExtensionQuestion(path, filter, &proposed);
    if (!question.empty() && store_.AskYesNo("Change route filename?", question)) path = proposed;
    const SaveOutcome outcome = exporter_.Save(*route, path);
    if (outcome.shown)
        store_.Message(outcome.ok ? BoxKind::kInformation : BoxKind::kError, outcome.caption, outcome.text);
}

void RouteListWindow::OkClicked() {
    if (finishRouteEditing) finishRouteEditing();
    hide();
}

}  // namespace userobjects::ui
