// The language list, the chosen file, the numbered messages and the
// localised message box's two roads.

#include <gtest/gtest.h>

#include "mainwindow/language/language.h"
#include "mainwindow/language/message_box.h"
#include "support/temp_dir.h"
#include "tests/mainwindow/language/fake_text_targets.h"

namespace {

using language::Language;

TEST(LanguageList, LanguageFilesOfTheFolderByName) {
    testsupport::TempDir dir;
    dir.write("norsk.lng", "");
    dir.write("english.lng", "");
    dir.write("DEUTSCH.LNG", "");
    dir.write("notes.txt", "");
    dir.write(".lng", "");
    std::filesystem::create_directory(dir.file("old.lng"));
    Language lang(dir.path());
    EXPECT_EQ(lang.Scan(), (std::vector<std::string>{"DEUTSCH", "english", "norsk"}));

    // A stored index outside the list selects the first language.
    for (const auto& [stored, chosen] : std::vector<std::pair<int, int>>{{2, 2}, {-1, 0}, {3, 0}, {99, 0}, {0, 0}})
        EXPECT_EQ(lang.SelectStored(stored), chosen) << stored;

    FakeTextTargets targets;
    targets.AddList("", "cmbLanguage", {"old"});
    lang.Select(2);
    lang.FillList(targets);
    EXPECT_EQ(targets.FindList("", "cmbLanguage")->items, lang.names());
    EXPECT_EQ(targets.SelectedIndex("", "cmbLanguage"), 2);
}

TEST(LanguageList, NoLanguageFileSelectsNothing) {
    testsupport::TempDir dir;
    Language lang(dir.path());
    EXPECT_TRUE(lang.Scan().empty());
    EXPECT_EQ(lang.SelectStored(0), -1);
    EXPECT_EQ(lang.SelectedFile(), dir.file(".lng"));
    FakeTextTargets targets;
    EXPECT_FALSE(lang.Apply(targets));
    EXPECT_EQ(lang.Text("AuxText", 9), "!");
    EXPECT_NE(language::MissingLanguageNotice(lang.SelectedFile()).find("not found"), std::string::npos);
}

TEST(LanguageMessages, NumberedMessagesComeFromTheMessageFile) {
    testsupport::TempDir dir;
    dir.write("english.lng", "[Z-Ivi]\n104=Chart manager failed\n");
    dir.write("norsk.lng", "[z-ivi]\n104=Kartbehandler feilet\n");
    Language lang(dir.path());
    lang.Scan();
    // The first language and no language both read the default file.
    for (const int index : {-1, 0}) {
        lang.Select(index);
        EXPECT_EQ(lang.MessageFile(), dir.file("english.lng"));
        EXPECT_EQ(lang.MessageText("Z-Ivi", 104), "Chart manager failed");
    }
    lang.Select(1);
    EXPECT_EQ(lang.MessageText("Z-IVI", 104), "Kartbehandler feilet");
    EXPECT_EQ(lang.MessageText("Z-Ivi", 102), "Error:102");
    EXPECT_EQ(lang.MessageText("db GetCtInfo ERROR", 301), "Error:301");
    std::filesystem::remove(dir.file("norsk.lng"));
    EXPECT_EQ(lang.MessageText("Z-Ivi", 104), "Error:104");
}

// Records what the box does, in order.
class RecordingHost : public language::MessageBoxHost {
public:
    void CloseSplash() override { steps.push_back("splash"); }
    void ParkPointer() override { steps.push_back("pointer"); }
    void StopCyclicWork() override { steps.push_back("stop"); }
    void Show(const language::MessageBoxText& box) override {
        steps.push_back("show " + box.caption + ": " + box.text);
    }
    void ExitAfterError(const language::MessageBoxText& box) override {
        steps.push_back("exit " + std::to_string(box.number));
    }
    std::vector<std::string> steps;
};

TEST(LngMessageBox, WarningReturnsAndErrorStopsThenEndsTheRun) {
    testsupport::TempDir dir;
    dir.write("english.lng", "[Z-Ivi]\n102=No chart database installed\n");
    Language lang(dir.path());
    lang.Scan();

    RecordingHost warning;
    language::LngMessageBox(lang, warning, "Z-Ivi", 102, language::kIconWarning);
    EXPECT_EQ(warning.steps,
              (std::vector<std::string>{"splash", "pointer", "show Z-Ivi: No chart database installed"}));

    // The cyclic work stops before the box shows; the run ends after it, by
    // the program's exit (which saves and logs), never by a switch-off.
    RecordingHost error;
    language::LngMessageBox(lang, error, "db GetCtInfo ERROR", 301, language::kIconError);
    EXPECT_EQ(error.steps, (std::vector<std::string>{"splash", "pointer", "stop", "show db GetCtInfo ERROR: Error:301",
                                                     "exit 301"}));

    // Only the error icon alone is an error box.
    RecordingHost other;
    language::LngMessageBox(lang, other, "Z-Ivi", 102, language::kIconError | 4);
    EXPECT_EQ(other.steps.size(), 3u);
}

}  // namespace
