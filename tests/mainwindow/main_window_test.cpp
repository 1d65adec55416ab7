// The Qt side of the main window: controls by name over real widgets, and
// a click reaching its command.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>
#include <map>

#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "mainwindow/qt_controls.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/settings_block.h"

using namespace pelvo3;

namespace {

template <class W>
W* Named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    parent->layout()->addWidget(w);
    return w;
}

TEST(QtControls, ReachWidgetsByNameAndIgnoreUnknownNames) {
    QWidget root;
    root.setLayout(new QVBoxLayout);
    auto* check = Named<QCheckBox>(&root, "ckHide");
    auto* label = Named<QLabel>(&root, "lbScale");
    auto* edit = Named<QLineEdit>(&root, "edSpeed");
    auto* spin = Named<QSpinBox>(&root, "udZoom");
    auto* list = Named<QComboBox>(&root, "cbOrientation");
    list->addItems({"North up", "Head up", "Course up"});
    mainwindow::QtControls controls(root);

    controls.SetChecked("ckHide", true);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(controls.IsChecked("ckHide"));
    controls.SetText("lbScale",
                     "1:20\xA0"
                     "000");  // code page 1252 in, Unicode in the widget
    EXPECT_EQ(label->text(), QString::fromUtf8("1:20\u00A0000"));
    EXPECT_EQ(controls.Text("lbScale"),
              "1:20\xA0"
              "000");
    edit->setText("12.5");
    EXPECT_EQ(controls.Text("edSpeed"), "12.5");
    controls.SetValue("udZoom", 7);
    EXPECT_EQ(spin->value(), 7);
    controls.SetValue("cbOrientation", 2);
    EXPECT_EQ(controls.Text("cbOrientation"), "Course up");
    controls.SetEnabled("edSpeed", false);
    EXPECT_FALSE(edit->isEnabled());
    controls.SetVisible("ckHide", false);
    EXPECT_FALSE(controls.IsVisible("ckHide"));

    EXPECT_FALSE(controls.Has("ckNothing"));
    controls.SetChecked("ckNothing", true);
    EXPECT_FALSE(controls.IsChecked("ckNothing"));
    EXPECT_EQ(controls.Text("ckNothing"), "");
    EXPECT_EQ(controls.Value("ckNothing"), 0);
}

// A control found once is kept, but never past its life, its name or its
// place below the root: each case leaves another widget (or none) to reach.
TEST(QtControls, AKeptControlGivesWayWhenItGoesIsRenamedOrMovedOut) {
    QWidget root;
    root.setLayout(new QVBoxLayout);
    QWidget elsewhere;
    elsewhere.setLayout(new QVBoxLayout);
    mainwindow::QtControls controls(root);
    struct Case {
        const char* what;
        std::function<void(QCheckBox*)> change;
    };
    const Case cases[] = {
        {"deleted", [](QCheckBox* kept) { delete kept; }},
        {"renamed", [](QCheckBox* kept) { kept->setObjectName("ckOther"); }},
        {"moved out", [&elsewhere](QCheckBox* kept) { kept->setParent(&elsewhere); }},
    };
    for (const Case& c : cases) {
        auto* kept = Named<QCheckBox>(&root, "ckHide");
        kept->setChecked(true);
        ASSERT_TRUE(controls.IsChecked("ckHide")) << c.what;
        c.change(kept);
        EXPECT_FALSE(controls.Has("ckHide")) << c.what;
        auto* next = Named<QCheckBox>(&root, "ckHide");
        EXPECT_FALSE(controls.IsChecked("ckHide")) << c.what;
        next->setChecked(true);
        EXPECT_TRUE(controls.IsChecked("ckHide")) << c.what;
        delete next;
    }
}

TEST(QtControls, ToolBarButtonsAreShownAndHiddenThroughTheirBar) {
    mainwindow::MainWindow window;
    window.show();
    mainwindow::Controls& controls = window.WindowControls();
    ASSERT_TRUE(controls.Has("btnTide"));
    controls.SetVisible("btnTide", false);
    window.resize(window.width() + 200, window.height());  // the bar lays its widgets out again
    QCoreApplication::processEvents();
    EXPECT_FALSE(controls.IsVisible("btnTide"));
    EXPECT_FALSE(window.findChild<QWidget*>("btnTide")->isVisible());  // the bar's layout leaves it hidden
    controls.SetVisible("btnTide", true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls.IsVisible("btnTide"));
    EXPECT_TRUE(window.findChild<QWidget*>("btnTide")->isVisible());
}

// A control is found by its name: no name is built twice (the second of a
// pair would be drawn but never bound).
TEST(MainWindow, EachControlIsBuiltOnce) {
    mainwindow::MainWindow window;
    std::map<QString, int> count;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) ++count[w->objectName()];
    for (const auto& [name, n] : count) EXPECT_EQ(n, 1) << name.toStdString();
    EXPECT_EQ(count[QStringLiteral("btnS52")], 1);
    EXPECT_EQ(count[QStringLiteral("btnInt1")], 1);
}

void ZoomOutClick(ProgramContext& context, mainwindow::Controls& controls) {
    context.records.settings.agWorld = 1;
    controls.SetText("lbState", "clicked");
}

TEST(MainWindow, AClickRunsItsCommandWithTheProgramContext) {
    shell::SettingsBlock = shell::SettingsRecord{};
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    EXPECT_EQ(window.centralWidget(), &window.ChartArea());
    auto* bar = new QWidget(&window);
    bar->setLayout(new QVBoxLayout);
    auto* button = Named<QPushButton>(bar, "ProbeBtn");
    Named<QLabel>(bar, "lbState");
    ASSERT_TRUE(window.Commands().Register("ZoomOutClick", &ZoomOutClick));
    ASSERT_TRUE(window.BindClick("ProbeBtn", "ZoomOutClick"));
    EXPECT_FALSE(window.BindClick("NoSuchBtn", "ZoomOutClick"));

    button->click();  // no context yet: nothing runs
    EXPECT_EQ(shell::SettingsBlock.agWorld, 0);
    window.SetContext(&context);
    button->click();
    EXPECT_EQ(shell::SettingsBlock.agWorld, 1);
    EXPECT_EQ(window.WindowControls().Text("lbState"), "clicked");
    shell::SettingsBlock = shell::SettingsRecord{};
}

}  // namespace
