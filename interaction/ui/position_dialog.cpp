#include "interaction/ui/position_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace interaction::ui {

namespace {

constexpr int kHeightClosed = 92;
constexpr int kHeightOpen = 300;

QString FromCodePage(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}
std::string ToCodePage(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

PositionDialog::PositionDialog(PositionEntry& entry, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      entry_(entry),
      hooks_(std::move(hooks)) {
    ReportHooks("PositionDialogHooks", hooks_);
    setObjectName("PosDlg");
    setWindowTitle("Position");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    auto* fields = new QGridLayout;
    edLat_ = new QLineEdit(this);
    edLat_->setObjectName("edLat");
    edLon_ = new QLineEdit(this);
    edLon_->setObjectName("edLon");
    okBtn_ = new QPushButton(this);
    okBtn_->setObjectName("OKBtn");
    okBtn_->setDefault(true);
    okBtn_->setFocusPolicy(Qt::NoFocus);
    secBtn_ = new QPushButton(this);
    secBtn_->setObjectName("SecBtn");
    secBtn_->setFocusPolicy(Qt::NoFocus);
    kbdBtn_ = new QPushButton(QString::fromUtf8("\u25BC"), this);
    kbdBtn_->setObjectName("btnKbd");
    kbdBtn_->setFocusPolicy(Qt::NoFocus);
    kbdBtn_->setFixedWidth(24);
    fields->addWidget(edLat_, 0, 0);
    fields->addWidget(okBtn_, 0, 1, 1, 2);
    fields->addWidget(edLon_, 1, 0);
    fields->addWidget(secBtn_, 1, 1);
    fields->addWidget(kbdBtn_, 1, 2);
    layout->addLayout(fields);

    keypad_ = new QWidget(this);
    keypad_->setObjectName("iKeyBoard1");
    auto* grid = new QGridLayout(keypad_);
    grid->setSpacing(2);
    struct Key {
        const char* caption;
        int qtKey;
        const char* text;
        int row, column, rows, columns;
    };
    static const Key kKeys[] = {
        {"Tab", Qt::Key_Tab, "", 0, 0, 1, 1},      {"NSEW", Qt::Key_Up, "", 0, 1, 1, 1},
        {"Left", Qt::Key_Left, "", 0, 2, 1, 1},    {"Right", Qt::Key_Right, "", 0, 3, 1, 1},
        {"7", Qt::Key_7, "7", 1, 0, 1, 1},         {"8", Qt::Key_8, "8", 1, 1, 1, 1},
        {"9", Qt::Key_9, "9", 1, 2, 1, 1},         {"Bksp", Qt::Key_Backspace, "", 1, 3, 2, 1},
        {"4", Qt::Key_4, "4", 2, 0, 1, 1},         {"5", Qt::Key_5, "5", 2, 1, 1, 1},
        {"6", Qt::Key_6, "6", 2, 2, 1, 1},         {"1", Qt::Key_1, "1", 3, 0, 1, 1},
        {"2", Qt::Key_2, "2", 3, 1, 1, 1},         {"3", Qt::Key_3, "3", 3, 2, 1, 1},
        {"Enter", Qt::Key_Return, "", 3, 3, 2, 1}, {"0", Qt::Key_0, "0", 4, 0, 1, 2},
        {".", Qt::Key_Period, ".", 4, 2, 1, 1},
    };
    for (const Key& k : kKeys) {
        auto* b = new QPushButton(k.caption, keypad_);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(32);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const int key = k.qtKey;
        const QString text = k.text;
        connect(b, &QPushButton::clicked, this, [this, key, text] { SendKey(key, text); });
        grid->addWidget(b, k.row, k.column, k.rows, k.columns);
    }
    layout->addWidget(keypad_);
    keypad_->hide();
    setFixedWidth(206 + 8);
    setFixedHeight(kHeightClosed);

    ApplyMasks();
    connect(edLat_, &QLineEdit::textChanged, this, [this] { FieldEdited(); });
    connect(edLon_, &QLineEdit::textChanged, this, [this] { FieldEdited(); });
    connect(okBtn_, &QPushButton::clicked, this, [this] {
        if (hooks_.ok) hooks_.ok();
        RefreshCaption();
    });
    connect(secBtn_, &QPushButton::clicked, this, [this] { ToggleFormat(); });
    connect(kbdBtn_, &QPushButton::clicked, this, [this] { ToggleKeypad(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == edLat_ || now == edLon_) lastField_ = static_cast<QLineEdit*>(now);
    });
}

void PositionDialog::ApplyMasks() {
    loading_ = true;
    if (entry_.secondsMode) {
        edLat_->setInputMask(QString::fromUtf8(" 00°00'00\" >A;_"));
        edLon_->setInputMask(QString::fromUtf8("000°00'00\" >A;_"));
        secBtn_->setText(QString::fromUtf8("°  '  \""));
    } else {
        edLat_->setInputMask(QString::fromUtf8(" 00°00.000' >A;_"));
        edLon_->setInputMask(QString::fromUtf8("000°00.000' >A;_"));
        secBtn_->setText(QString::fromUtf8("° ' /100"));
    }
    loading_ = false;
}

void PositionDialog::LoadFields() {
    loading_ = true;
    edLat_->setText(FromCodePage(entry_.latitude));
    edLon_->setText(FromCodePage(entry_.longitude));
    loading_ = false;
    RefreshCaption();
}

void PositionDialog::RefreshCaption() { okBtn_->setText(FromCodePage(entry_.okCaption)); }

void PositionDialog::FieldEdited() {
    if (loading_) return;
    entry_.SetFields(ToCodePage(edLat_->displayText()), ToCodePage(edLon_->displayText()));
    RefreshCaption();
}

void PositionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const GeoPoint centre = hooks_.chartCentre ? hooks_.chartCentre() : GeoPoint{};
    entry_.Show(centre);
    LoadFields();
    edLat_->setFocus();
    lastField_ = edLat_;
    if (hooks_.shownChanged) hooks_.shownChanged(true);
}

void PositionDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (hooks_.shownChanged) hooks_.shownChanged(false);
}

void PositionDialog::ToggleFormat() {
    entry_.secondsMode = !entry_.secondsMode;
    ApplyMasks();
    const GeoPoint centre = hooks_.chartCentre ? hooks_.chartCentre() : GeoPoint{};
    entry_.Show(centre);
    LoadFields();
}

void PositionDialog::ToggleKeypad() {
    const bool open = !keypad_->isVisible();
    keypad_->setVisible(open);
    setFixedHeight(open ? kHeightOpen : kHeightClosed);
    kbdBtn_->setText(QString::fromUtf8(open ? "\u25B2" : "\u25BC"));
}

void PositionDialog::SendKey(int qtKey, const QString& text) {
    QLineEdit* target = lastField_ ? lastField_ : edLat_;
    target->setFocus();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void PositionDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Insert) {
        if (hooks_.close) {
            hooks_.close();
        } else {
            hide();
        }
        return;
    }
    if (event->key() == Qt::Key_Up) {
        // The hemisphere key: the focused field's letter turns to the other side.
        QLineEdit* field = focusWidget() == edLon_ ? edLon_ : edLat_;
        QString text = field->displayText();
        if (!text.isEmpty()) {
            const QChar letter = text.back().toUpper();
            const bool latitude = field == edLat_;
            const QChar other = latitude ? (letter == 'N' ? 'S' : 'N') : (letter == 'E' ? 'W' : 'E');
            text.back() = other;
            field->setText(text);
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        okBtn_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace interaction::ui
