// The language in the program: one file gives the chart notices, the
// chart-settings captions and the ARPA hints their texts, the program's
// state shapes the texts built from it, the chart is redrawn, and a dialog
// made after the change takes its texts as it is made. The localised
// replace question of an object import.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <fstream>

#include "display/map_configs.h"
#include "display/notice_manager.h"
#include "mainwindow/commands/data_transfer.h"
#include "mainwindow/commands/settings_pages.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_language.h"
#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "shell/sensor_slots.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"

using namespace pelvo3;

namespace {

constexpr char kGerman[] =
    "[ToolBar]\n"
    "h14=: Ziele\n"
    "[ChartSettings]\n"
    "2=alle Gefahren\n"
    "[TrackDlg]\n"
    "23k=Stunde\n"
    "23kb=Stunden\n"
    "[Notice]\n"
    "1=Keine ENC vorhanden\n"
    "8=Nicht-ENC-Daten\n";

// A track dialog with the list the language rebuilds.
std::unique_ptr<QWidget> MakeTrackDialog() {
    auto dialog = std::make_unique<QWidget>();
    dialog->setObjectName("TrackDlg");
    auto* list = new QComboBox(dialog.get());
    list->setObjectName("cbTimeLast");
    (new QVBoxLayout(dialog.get()))->addWidget(list);
    return dialog;
}

}  // namespace

TEST(ProgramLanguage, TheFileReachesNoticesChartSettingsHintsAndLaterDialogs) {
    testsupport::TempDir folder;
    std::ofstream(folder.file("deutsch.lng")) << kGerman;
    ProgramContext context = MakeProgramContext();
    context.records.settings = shell::SettingsRecord{};
    shell::SetTextField(context.records.settings.sensorTxt[shell::kTimeoutRadarTargets1], "X-Band");
    context.records.settingsFile.mainWindow.tracks_hours_option_value = 2.0;
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    BuildTargetButtons(window);
    ProgramViewGroups groups(context);
    ProgramDisplay display(context, groups);
    context.display = &display;
    window.Windows().Register("TrackDlg", MakeTrackDialog);

    ProgramLanguage language(context, window);
    int repaints = 0;
    language.repaint = [&repaints] { ++repaints; };
    ASSERT_EQ(language.Scan(folder.path()).size(), 1u);
    ASSERT_TRUE(language.Apply("deutsch"));

    // The notices by their own numbers, which do not follow the keys.
    ASSERT_NE(display.Notices().Find(1), nullptr);
    EXPECT_EQ(display.Notices().Find(1)->text, "Keine ENC vorhanden");
    ASSERT_NE(display.Notices().Find(7), nullptr);
    EXPECT_EQ(display.Notices().Find(7)->text, "Nicht-ENC-Daten");
    EXPECT_EQ(repaints, 1);
    // Every display mode's chart setting takes its caption from the file.
    for (int mode = 0; mode < display::TMapConfigs::kModes; ++mode)
        EXPECT_EQ(display.Configs().Config(mode).GetCaption(1), "alle Gefahren") << mode;
    // The ARPA hint starts with the source's name from the settings.
    auto* arpa = window.findChild<QAbstractButton*>("Arpa1Btn");
    ASSERT_NE(arpa, nullptr);
    EXPECT_EQ(arpa->toolTip(), "X-Band: Ziele");

    // Made after the change, the track dialog takes its texts with the
    // configured track length first.
    auto* track = window.Windows().Get("TrackDlg");
    ASSERT_NE(track, nullptr);
    auto* list = track->findChild<QComboBox*>("cbTimeLast");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->itemText(0).toStdString(), "2 Stunden");
}

// Before any language was applied a dialog keeps its design texts: the
// fallbacks of a missing file ("!") are not put into it.
TEST(ProgramLanguage, ADialogMadeBeforeAnyLanguageKeepsItsTexts) {
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    window.Windows().Register("TrackDlg", MakeTrackDialog);
    ProgramLanguage language(context, window);
    auto* list = window.Windows().Get("TrackDlg")->findChild<QComboBox*>("cbTimeLast");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0);
}

namespace {

// Presses a button of the next modal window once it shows; counts the questions.
void AnswerNextQuestion(const char* button, int* asked, std::string* title) {
    QTimer::singleShot(0, [button, asked, title] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        ++*asked;
        *title = modal->windowTitle().toStdString();
        auto* b = modal->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr);
        b->click();
    });
}

}  // namespace

// "from file" over a stored symbol that was changed since the file was
// written: the mariner is asked before the older object replaces it, and
// "No" keeps the stored one.
TEST(ProgramDataImport, AnImportOverANewerStoredObjectAsksBeforeReplacing) {
    shell::SettingsBlock = shell::SettingsRecord{};
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    mainwindow::WindowRegistry windows;
    context.windows = &windows;
    UserObjectsHost host;
    host.askYesNo = [](const std::string&, const std::string&) { return false; };
    host.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(folder.path(), host));
    userobjects::TDbObj& store = *objects.store();

    userobjects::ObjectRecord symbol;
    symbol.type = userobjects::kSymbol;
    symbol.lat1 = 54 * 600000;
    symbol.lon1 = 10 * 600000;
    symbol.time = 1785100000;
    symbol.SetName("Buoy");
    symbol.style = 4;  // an object without a style is never imported
    symbol.id = store.NewObjectId(userobjects::kSymbol);
    ASSERT_EQ(store.AddObject(&symbol), 0);
    const std::filesystem::path file = folder.file("objects.zip");
    {
        userobjects::CopyOptions out;
        out.exportMode = true;
        out.symbols = true;
        userobjects::CopyContext c;
        c.file = file;
        c.showMessages = false;
        userobjects::CopyUserObjects(store, out, c);
        ASSERT_TRUE(std::filesystem::exists(file));
    }
    // Moved on board since: the stored one is newer than the file's.
    userobjects::ObjectRecord current;
    ASSERT_EQ(store.ReadObjectById(symbol.id, &current), 0);
    symbol.time = 1785200000;
    ASSERT_EQ(store.RewriteObject(symbol), 0);

    ProgramNetwork network(context);
    ProgramSettingsPages pages(context, network);
    pages.notice = [](const std::string&, const std::string&) {};
    pages.chooseImportFile = [&file](const std::string&) { return file.string(); };
    pages.Start(folder.path());
    mainwindow::DataRequest in;
    in.function = mainwindow::datatransfer::kCopyIn;
    in.kinds = {false, false, true, false};
    const auto storedTime = [&store, id = symbol.id] {
        userobjects::ObjectRecord r;
        return store.ReadObjectById(id, &r) == 0 ? int64_t{r.time} : int64_t{-1};
    };
    int asked = 0;
    std::string title;
    AnswerNextQuestion("btnNo", &asked, &title);
    pages.Execute(in);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(title.rfind("Replace", 0), 0u) << title;
    EXPECT_EQ(storedTime(), 1785200000);  // kept

    AnswerNextQuestion("btnYes", &asked, &title);
    pages.Execute(in);
    EXPECT_EQ(asked, 2);
    int symbols = 0;
    int64_t time = 0;
    store.ForEachObject(userobjects::kSymbol, [&](const userobjects::ObjectRecord& r) {
        ++symbols;
        time = r.time;
        return true;
    });
    EXPECT_EQ(symbols, 1);
    EXPECT_EQ(time, 1785100000);  // replaced by the file's
    pages.Stop();
    objects.Stop();
}
