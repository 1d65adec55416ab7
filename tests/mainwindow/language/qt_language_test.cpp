// Language files on real widgets: controls found by name in the main window
// and the dialogs, a switch of language changing their texts, a missing
// file leaving a working window, the message box and the replace question.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>

#include "alerts/ui/route_check_window.h"
#include "mainwindow/language/copy_confirm.h"
#include "mainwindow/language/copy_confirm_dialog.h"
#include "mainwindow/language/language.h"
#include "mainwindow/language/qt_message_box.h"
#include "mainwindow/language/qt_text_targets.h"
#include "mainwindow/main_window.h"
#include "sensors/ui/sensor_status_window.h"
#include "support/temp_dir.h"
#include "userobjects/store_fixture.h"
#include "userobjects/ui/past_tracks_window.h"

namespace {

using language::Language;
using language::QtTextTargets;
using language::TextKind;

QString PngPath(const char* name) {
    const QString dir = QStringLiteral(LANGUAGE_PNG_DIR);
    QDir().mkpath(dir);
    return dir + "/" + name;
}

std::filesystem::path Source(const char* path) { return std::filesystem::path(PELVO_SOURCE_DIR) / path; }

template <class W, class... Args>
W* Named(QWidget* parent, const char* name, Args&&... args) {
    // The main window brings some controls of its own: those are used.
    if (auto* own = parent->window()->findChild<W*>(QString::fromLatin1(name))) return own;
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    if (parent->layout()) parent->layout()->addWidget(w);
    return w;
}

TEST(QtTextTargets, CaptionsHintsItemsColumnsTitlesAndStoredTexts) {
    QWidget main;
    main.setLayout(new QVBoxLayout);
    auto* tabs = Named<QTabWidget>(&main, "Tabs");
    auto* page = new QWidget;
    page->setObjectName("TabAis");
    tabs->addTab(page, "AIS");
    auto* combo = Named<QComboBox>(&main, "Daylight");
    combo->addItems({"a", "b"});
    auto* group = Named<QGroupBox>(&main, "rgDataData");
    group->setLayout(new QVBoxLayout);
    auto* grid = Named<QTableWidget>(&main, "Grid", 2, 3);
    auto* label = Named<QLabel>(&main, "txWind");
    // A dialog of the main window has its own controls.
    auto* dialog = new QWidget(&main, Qt::Tool);
    dialog->setObjectName("TrackDlg");
    dialog->setLayout(new QVBoxLayout);
    auto* dialogLabel = Named<QLabel>(dialog, "txWind");

    QtTextTargets t(main);
    t.Set({"", "TabAis", TextKind::kCaption}, "M\xE5l");  // code page 1252 in, Unicode in the widget
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("Mål"));
    EXPECT_EQ(t.Get({"", "TabAis", TextKind::kCaption}), "M\xE5l");
    t.Set({"", "Daylight", TextKind::kItem, 1}, "Natt");
    t.Set({"", "Daylight", TextKind::kItem, 5}, "none");
    EXPECT_EQ(combo->itemText(1), "Natt");
    EXPECT_EQ(t.Get({"", "Daylight", TextKind::kItem, 5}), std::nullopt);
    t.Set({"", "Grid", TextKind::kColumn, 2}, "Chart");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Chart");
    t.Set({"", "txWind", TextKind::kCaption}, "Vind");
    EXPECT_EQ(label->text(), "Vind");
    EXPECT_EQ(dialogLabel->text(), "");
    t.Set({"TrackDlg", "txWind", TextKind::kHint}, "dialog");
    EXPECT_EQ(dialogLabel->toolTip(), "dialog");
    t.Set({"TrackDlg", "", TextKind::kTitle}, "Spor");
    EXPECT_EQ(dialog->windowTitle(), "Spor");
    t.Set({"TrackDlg", "unitHours", TextKind::kStored}, "timer");
    EXPECT_EQ(language::StoredText(*dialog, "unitHours"), "timer");
    EXPECT_EQ(language::StoredText(*dialog, "other", "fallback"), "fallback");

    // A radio group rebuilt item by item.
    t.AddItem("", "rgDataData", "to file");
    t.AddItem("", "rgDataData", "from file");
    t.SetSelectedIndex("", "rgDataData", 1);
    EXPECT_EQ(t.ItemCount("", "rgDataData"), 2);
    EXPECT_EQ(t.SelectedIndex("", "rgDataData"), 1);
    t.ClearItems("", "rgDataData");
    EXPECT_EQ(t.ItemCount("", "rgDataData"), 0);

    EXPECT_EQ(t.Get({"NoSuchDlg", "txWind", TextKind::kCaption}), std::nullopt);
    t.Set({"", "NoSuchControl", TextKind::kCaption}, "x");  // no effect, no fault
}

// The program finds its windows in its window registry, where they go by
// their form's name ("TFormMU"); the language file names them without the
// "T" ("FormMU"). Windows the registry does not hold are found by name.
TEST(QtTextTargets, RegisteredWindowsAreFoundByTheLanguageFilesName) {
    QWidget main;
    QWidget registered(nullptr, Qt::Tool);
    registered.setObjectName("TFormMU");
    auto* unregistered = new QWidget(&main, Qt::Tool);
    unregistered->setObjectName("MarCalc");
    QtTextTargets t(main, [&](std::string_view name) { return name == "TFormMU" ? &registered : nullptr; });
    t.Set({"FormMU", "", TextKind::kTitle}, "Chart editor");
    EXPECT_EQ(registered.windowTitle(), "Chart editor");
    t.Set({"MarCalc", "", TextKind::kTitle}, "Calculator");
    EXPECT_EQ(unregistered->windowTitle(), "Calculator");
}

// The real main window with some of its frame's controls, and real dialogs.
class LanguageSwitch : public userobjects::test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        std::filesystem::copy_file(Source("data/defaults/english.lng"), folder.file("english.lng"));
        std::filesystem::copy_file(Source("tests/mainwindow/language/norsk.lng"), folder.file("norsk.lng"));

        auto* frame = new QWidget(&window);
        frame->setLayout(new QVBoxLayout);
        window.setMenuWidget(frame);
        exitBtn = Named<QToolButton>(frame, "ExitBtn");
        exitBtn2 = Named<QToolButton>(frame, "ExitBtn2");
        daylight = Named<QComboBox>(frame, "Daylight");
        daylight->addItems({"-", "-", "-"});
        daylight->setCurrentIndex(2);
        setup = Named<QComboBox>(frame, "cmbSetup");
        languages = Named<QComboBox>(frame, "cmbLanguage");

        settings.from = settings.to = settings.after = QDate(2026, 12, 1);
        tracks = std::make_unique<userobjects::ui::PastTracksWindow>(*store, settings, host);
        sensorStatus = std::make_unique<sensors::ui::SensorStatusWindow>(sensors::ui::SensorStatusLinks{});
        routeCheck = std::make_unique<alerts::ui::RouteCheckWindow>();
        lang.SetFolder(folder.path());
        lang.Scan();
        inputs.ownIp = "10.0.0.5";
    }
    void Choose(const std::string& name) {
        const auto& names = lang.names();
        lang.Select(static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()));
        QtTextTargets targets(window);
        lang.FillList(targets);
        applied = lang.Apply(targets, inputs);
    }
    QComboBox* Periods() const { return tracks->findChild<QComboBox*>("cbTimeLast"); }

    testsupport::TempDir folder;
    userobjects::ui::WindowHost host;
    userobjects::ui::PastTrackSettings settings;
    mainwindow::MainWindow window;
    QToolButton* exitBtn = nullptr;
    QToolButton* exitBtn2 = nullptr;
    QComboBox* daylight = nullptr;
    QComboBox* setup = nullptr;
    QComboBox* languages = nullptr;
    std::unique_ptr<userobjects::ui::PastTracksWindow> tracks;
    std::unique_ptr<sensors::ui::SensorStatusWindow> sensorStatus;
    std::unique_ptr<alerts::ui::RouteCheckWindow> routeCheck;
    Language lang;
    language::LanguageInputs inputs;
    bool applied = false;
};

TEST_F(LanguageSwitch, ChangesTheTextsOfTheMainWindowAndItsDialogs) {
    Choose("english");
    ASSERT_TRUE(applied);
    EXPECT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->currentText(), "english");
    EXPECT_EQ(exitBtn2->toolTip(), "Exit the program");
    EXPECT_EQ(daylight->itemText(2), "Night");
    EXPECT_EQ(daylight->currentIndex(), 2);
    EXPECT_EQ(setup->itemText(2), "Load Charts");
    EXPECT_EQ(tracks->windowTitle(), "Past tracks");
    ASSERT_EQ(Periods()->count(), 11);
    EXPECT_EQ(Periods()->itemText(0), "1 hour");
    EXPECT_EQ(sensorStatus->windowTitle(), "Nmea data inputs (own IP:10.0.0.5)");
    EXPECT_EQ(routeCheck->findChild<QPushButton*>("ButtonLastLeg")->text(), "Last");
    EXPECT_EQ(lang.Text("AuxText", 9), "Delete the active route?");
    tracks->show();
    EXPECT_TRUE(tracks->grab().toImage().save(PngPath("past_tracks_english.png")));

    Choose("norsk");
    ASSERT_TRUE(applied);
    EXPECT_EQ(exitBtn->toolTip(), "Avslutt programmet");
    EXPECT_EQ(exitBtn2->toolTip(), "Avslutt programmet");
    EXPECT_EQ(daylight->itemText(1), "Skumring");
    EXPECT_EQ(daylight->currentIndex(), 2);
    EXPECT_EQ(setup->itemText(5), "ENC-status");
    EXPECT_EQ(tracks->windowTitle(), "Tidligere spor");
    EXPECT_EQ(Periods()->itemText(0), "1 time");
    EXPECT_EQ(Periods()->itemText(9), QString::fromUtf8("3 måneder"));
    EXPECT_EQ(sensorStatus->windowTitle(), "NMEA-innganger (own IP:10.0.0.5)");
    EXPECT_EQ(routeCheck->findChild<QTableWidget*>("Grid")->horizontalHeaderItem(1)->text(), "Dybde");
    EXPECT_EQ(lang.Text("AuxText", 21), "Skipet er utenfor ruten.\r\n Fortsette overv\xE5kingen?");
    // The partial file leaves what it does not translate.
    EXPECT_EQ(routeCheck->windowTitle(), "Antigrounding alerts");
    EXPECT_TRUE(tracks->grab().toImage().save(PngPath("past_tracks_norsk.png")));

    Choose("english");
    EXPECT_EQ(tracks->windowTitle(), "Past tracks");
    EXPECT_EQ(Periods()->itemText(9), "3 months");
}

TEST_F(LanguageSwitch, AMissingLanguageFileLeavesAWorkingWindowAndANotice) {
    Choose("english");
    std::filesystem::remove(folder.file("norsk.lng"));
    Choose("norsk");
    EXPECT_FALSE(applied);
    const std::string notice = language::MissingLanguageNotice(lang.SelectedFile());
    EXPECT_NE(notice.find("norsk.lng"), std::string::npos);
    // Texts stay; the rebuilt lists show what they have without a file.
    EXPECT_EQ(exitBtn->toolTip(), "Exit the program");
    EXPECT_EQ(setup->itemText(0), "!");
    EXPECT_EQ(setup->itemText(2), "Load Charts");
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.grab().isNull());
}

// Closes the modal box that the next event loop shows, by a button or by
// the window's close.
void AnswerNextModal(const char* button) {
    QTimer::singleShot(0, [button] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        if (button) {
            auto* b = modal->findChild<QPushButton*>(button);
            ASSERT_NE(b, nullptr);
            b->click();
        } else {
            modal->close();
        }
    });
}

TEST(QtMessageBox, ErrorBoxStopsTheWorkShowsAndEndsTheRunThroughTheProgramsExit) {
    testsupport::TempDir dir;
    std::filesystem::copy_file(Source("data/defaults/english.lng"), dir.file("english.lng"));
    Language lang(dir.path());
    lang.Scan();
    std::vector<std::string> steps;
    language::MessageBoxActions actions;
    actions.stopCyclicWork = [&] { steps.push_back("stop"); };
    actions.exitAfterError = [&](const language::MessageBoxText& box) {
        steps.push_back("exit " + box.caption + " " + std::to_string(box.number));
    };
    language::QtMessageBoxHost host(actions);

    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        steps.push_back("shown " + box->text().toStdString());
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        box->accept();
    });
    language::LngMessageBox(lang, host, "Z-Ivi", 104, language::kIconError);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "stop", "shown The chart manager could not be started. The program ends.", "exit Z-Ivi 104"}));

    // The box as the mariner sees it, and a warning that returns.
    auto box = language::MakeMessageBox(language::ComposeMessage(lang, "db GetCtInfo ERROR", 301, 16));
    box->show();
    EXPECT_TRUE(box->grab().toImage().save(PngPath("message_box_error.png")));
    auto missing = language::MakeMessageBox(language::ComposeMessage(lang, "Z-Ivi", 999, 48));
    EXPECT_EQ(missing->text(), "Error:999");
    steps.clear();
    AnswerNextModal(nullptr);
    language::LngMessageBox(lang, host, "Z-Ivi", 102, language::kIconWarning);
    EXPECT_TRUE(steps.empty());
}

// The pointer goes 25 pixels left of and 60 below the window's inner
// centre (half its size, rounded up), not the centre of its frame.
TEST(QtMessageBox, ParksThePointerWhereACentredBoxHasItsDefaultButton) {
    QWidget window;
    window.setGeometry(40, 30, 301, 201);
    window.show();
    language::MessageBoxActions actions;
    actions.mainWindow = &window;
    language::QtMessageBoxHost host(actions);
    host.ParkPointer();
    EXPECT_EQ(QCursor::pos(), window.mapToGlobal(QPoint(151 - 25, 101 + 60)));

    // Without a main window the pointer stays.
    QCursor::setPos(5, 7);
    language::QtMessageBoxHost alone({});
    alone.ParkPointer();
    EXPECT_EQ(QCursor::pos(), QPoint(5, 7));
}

TEST(CopyConfirm, CaptionsAndTimes) {
    const struct {
        int type;
        const char* caption;
    } kinds[] = {{1, "Replace track 12"}, {2, "Replace route 12"}, {3, "Replace line 12"},  {5, "Replace symbol 12"},
                 {6, "Replace area 12"},  {7, "Replace area 12"},  {4, "Replace object 12"}};
    for (const auto& k : kinds) EXPECT_EQ(language::ReplaceCaption(k.type, 12), k.caption);
    EXPECT_EQ(language::ReplaceCaption(2, 4294967295u), "Replace route 4294967295");

    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(language::ReplaceTime(1785189900), "27/07-26 22:05");
    EXPECT_EQ(language::ReplaceTime(638236800), "24/03-90 00:00");  // before 2000: two digits still
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(CopyConfirm, TheDialogAnswersTheImportsQuestion) {
    language::CopyConfirmDialog dialog;
    userobjects::ObjectRecord stored, incoming;
    incoming.type = 2;
    incoming.id = 12;
    incoming.SetName("Bergen - Stavanger");
    incoming.time = 1785189900;
    stored.time = 1785100000;

    const struct {
        const char* button;
        userobjects::CopyAnswer answer;
    } cases[] = {{"btnYes", userobjects::CopyAnswer::kYes},
                 {"btnNo", userobjects::CopyAnswer::kNo},
                 {"btnYesAll", userobjects::CopyAnswer::kYesToAll},
                 {"btnNoAll", userobjects::CopyAnswer::kNoToAll},
                 {nullptr, userobjects::CopyAnswer::kYes}};  // closed without an answer: replaced
    for (const auto& c : cases) {
        AnswerNextModal(c.button);
        EXPECT_EQ(dialog.Ask(stored, incoming), c.answer) << (c.button ? c.button : "closed");
    }
    EXPECT_EQ(dialog.windowTitle(), "Replace route 12");
    EXPECT_EQ(dialog.findChild<QLabel*>("Text")->text(), "Bergen - Stavanger");

    dialog.Prepare(stored, incoming);
    dialog.show();
    EXPECT_TRUE(dialog.grab().toImage().save(PngPath("copy_confirm.png")));
}

}  // namespace
