#include "mainwindow/language/qt_text_targets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include "mainwindow/language/qt_code_page.h"

namespace language {

namespace {

QString Name(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }
QByteArray StoredProperty(std::string_view name) {
    return "lng:" + QByteArray(name.data(), static_cast<qsizetype>(name.size()));
}

// A tab page's caption is its tab's text.
QTabWidget* TabOf(QWidget* page, int& index) {
    QWidget* stack = page ? page->parentWidget() : nullptr;
    auto* tabs =
        stack && qobject_cast<QStackedWidget*>(stack) ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(page) : -1;
    return index >= 0 ? tabs : nullptr;
}

// A radio group's items are its buttons, in order.
QList<QAbstractButton*> GroupButtons(QWidget* w) {
    auto* group = qobject_cast<QGroupBox*>(w);
    if (!group) return {};
    return group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
}

std::optional<QString> Caption(QWidget* w) {
    int tab = -1;
    if (QTabWidget* tabs = TabOf(w, tab)) return tabs->tabText(tab);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return std::nullopt;
}

void SetCaption(QWidget* w, const QString& text) {
    int tab = -1;
    if (QTabWidget* tabs = TabOf(w, tab))
        tabs->setTabText(tab, text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}

std::optional<QString> ItemText(QWidget* w, int i) {
    if (i < 0) return std::nullopt;
    if (auto* c = qobject_cast<QComboBox*>(w)) return i < c->count() ? std::optional(c->itemText(i)) : std::nullopt;
    if (auto* l = qobject_cast<QListWidget*>(w))
        return i < l->count() ? std::optional(l->item(i)->text()) : std::nullopt;
    const auto buttons = GroupButtons(w);
    return i < buttons.size() ? std::optional(buttons[i]->text()) : std::nullopt;
}

void SetItemText(QWidget* w, int i, const QString& text) {
    if (i < 0) return;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (i < c->count()) c->setItemText(i, text);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (i < l->count()) l->item(i)->setText(text);
    } else if (const auto buttons = GroupButtons(w); i < buttons.size()) {
        buttons[i]->setText(text);
    }
}

std::optional<QString> ColumnTitle(QWidget* w, int i) {
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        if (i < 0 || i >= t->columnCount()) return std::nullopt;
        const QTableWidgetItem* item = t->horizontalHeaderItem(i);
        return item ? item->text() : QString();
    }
    if (auto* t = qobject_cast<QTreeWidget*>(w))
        return i >= 0 && i < t->columnCount() ? std::optional(t->headerItem()->text(i)) : std::nullopt;
    return std::nullopt;
}

void SetColumnTitle(QWidget* w, int i, const QString& text) {
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        if (i < 0 || i >= t->columnCount()) return;
        if (QTableWidgetItem* item = t->horizontalHeaderItem(i))
            item->setText(text);
        else
            t->setHorizontalHeaderItem(i, new QTableWidgetItem(text));
    } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        if (i >= 0 && i < t->columnCount()) t->headerItem()->setText(i, text);
    }
}

}  // namespace

QWidget* QtTextTargets::Window(std::string_view name) const {
    if (name.empty()) return &main_;
    if (findWindow_) {
        // The program's windows are registered by their form's name: "T" and
        // the name the language file's section uses ("TFormMU" for "FormMU").
        if (QWidget* w = findWindow_(name)) return w;
        if (QWidget* w = findWindow_("T" + std::string(name))) return w;
    }
    const QString objectName = Name(name);
    // The language file names forms this program may not have, or has not
    // made yet: a name not there is no missed look-up, and not counted.
    for (QWidget* w : main_.findChildren<QWidget*>(objectName))
        if (w->isWindow()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName) return w;
    return nullptr;
}

QWidget* QtTextTargets::Control(std::string_view window, std::string_view control) const {
    QWidget* w = Window(window);
    if (!w || control.empty()) return w;
    // A control of this window, not of a dialog it owns.
    for (QWidget* c : w->findChildren<QWidget*>(Name(control)))  // not counted, as for the window
        if (c->window() == w) return c;
    return nullptr;
}

std::optional<std::string> QtTextTargets::Get(const TextRef& ref) const {
    if (ref.kind == TextKind::kTitle || ref.kind == TextKind::kStored) {
        QWidget* w = Window(ref.window);
        if (!w) return std::nullopt;
        if (ref.kind == TextKind::kTitle) return ToCodePage(w->windowTitle());
        const QVariant stored = w->property(StoredProperty(ref.control).constData());
        return ToCodePage(stored.toString());
    }
    QWidget* w = Control(ref.window, ref.control);
    if (!w) return std::nullopt;
    std::optional<QString> text;
    switch (ref.kind) {
        case TextKind::kCaption: text = Caption(w); break;
        case TextKind::kHint: text = w->toolTip(); break;
        case TextKind::kItem: text = ItemText(w, ref.index); break;
        case TextKind::kColumn: text = ColumnTitle(w, ref.index); break;
        case TextKind::kFormat:
            if (auto* d = qobject_cast<QDateTimeEdit*>(w)) text = d->displayFormat();
            break;
        default: break;
    }
    if (!text) return std::nullopt;
    return ToCodePage(*text);
}

void QtTextTargets::Set(const TextRef& ref, std::string_view text) {
    const QString value = FromCodePage(text);
    if (ref.kind == TextKind::kTitle || ref.kind == TextKind::kStored) {
        QWidget* w = Window(ref.window);
        if (!w) return;
        if (ref.kind == TextKind::kTitle)
            w->setWindowTitle(value);
        else
            w->setProperty(StoredProperty(ref.control).constData(), value);
        return;
    }
    QWidget* w = Control(ref.window, ref.control);
    if (!w) return;
    switch (ref.kind) {
        case TextKind::kCaption: SetCaption(w, value); break;
        case TextKind::kHint: w->setToolTip(value); break;
        case TextKind::kItem: SetItemText(w, ref.index, value); break;
        case TextKind::kColumn: SetColumnTitle(w, ref.index, value); break;
        case TextKind::kFormat:
            if (auto* d = qobject_cast<QDateTimeEdit*>(w)) d->setDisplayFormat(value);
            break;
        default: break;
    }
}

int QtTextTargets::ItemCount(std::string_view window, std::string_view control) const {
    QWidget* w = Control(window, control);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
    return static_cast<int>(GroupButtons(w).size());
}

void QtTextTargets::ClearItems(std::string_view window, std::string_view control) {
    QWidget* w = Control(window, control);
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->clear();
    else if (auto* l = qobject_cast<QListWidget*>(w))
        l->clear();
    else
        for (QAbstractButton* b : GroupButtons(w)) delete b;
}

void QtTextTargets::AddItem(std::string_view window, std::string_view control, std::string_view text) {
    QWidget* w = Control(window, control);
    const QString value = FromCodePage(text);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->addItem(value);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->addItem(value);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        auto* button = new QRadioButton(value, g);
        if (g->layout()) g->layout()->addWidget(button);
        button->show();
    }
}

int QtTextTargets::SelectedIndex(std::string_view window, std::string_view control) const {
    QWidget* w = Control(window, control);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
    const auto buttons = GroupButtons(w);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

void QtTextTargets::SetSelectedIndex(std::string_view window, std::string_view control, int index) {
    QWidget* w = Control(window, control);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(index < c->count() ? index : -1);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->setCurrentRow(index < l->count() ? index : -1);
    } else if (const auto buttons = GroupButtons(w); index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
    }
}

bool QtTextTargets::IsShown(std::string_view window) const {
    const QWidget* w = Window(window);
    return w && w->isVisible();
}

void QtTextTargets::SetHeight(std::string_view window, std::string_view control, int pixels) {
    if (QWidget* w = Control(window, control)) w->setFixedHeight(pixels);
}

QString StoredText(const QWidget& window, const char* name, const QString& fallback) {
    const QVariant stored = window.property(StoredProperty(name).constData());
    return stored.isValid() ? stored.toString() : fallback;
}

}  // namespace language
