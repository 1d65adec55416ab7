// The ETA check panel in the main window: shown for a pair of route points
// it fills itself from the primary route, starts its speeds at the route's
// default speed and its speed-to-go times at the points' ETAs; a click on a
// page turns it, the "Set" buttons go through the date entry, a typed speed
// recomputes, the panel takes each page's height. Grabbed to PNG.
#include <QApplication>
#include <QAbstractButton>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <chrono>

#include "mainwindow/eta_check_panel.h"
#include "mainwindow/main_window.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/routes/program_eta_check.h"
#include "shell/route_types.h"

using namespace pelvo3;

namespace {

double At(int hour, int minute) {
    double t = 0;
    win::EncodeDateTime(2026, 12, 14, hour, minute, 0, 0, &t);
    return t;
}

class EtaCheckRun : public ::testing::Test {
protected:
    void SetUp() override {
        window.SetContext(&context);
        context.windows = &window.Windows();
        shell::R_typ& route = context.records.primaryRoute;
        route.routeId = 7;
        route.count = 4;
        route.defaultSpeed = 120;  // 12 kn
        const float legs[] = {5.0f, 6.0f, 4.0f, 0.0f};
        for (int i = 0; i < 4; ++i) route.wp[i].legLength = legs[i];
        window.resize(1000, 700);
        window.show();
        check = std::make_unique<ProgramEtaCheck>(context, window);
        check->points = [this] { return std::pair{from, to}; };
        check->now = [] { return At(10, 7); };
        check->etaAtWaypoint = [](int waypoint) { return At(11, 0) + waypoint / 24.0; };
        check->Start();
    }
    // The primary route is the program's own record: the next test starts without it.
    void TearDown() override {
        check.reset();
        context.records.primaryRoute = shell::R_typ{};
    }
    void Grab(const char* name) {
        QDir().mkpath(PELVO3_PNG_DIR);
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QStringLiteral(PELVO3_PNG_DIR "/%1.png").arg(QString::fromLatin1(name))));
    }

    QString Text(const char* name) {
        if (auto* label = window.findChild<QLabel*>(name)) return label->text();
        if (auto* edit = window.findChild<QLineEdit*>(name)) return edit->text();
        return {};
    }
    bool Shown(const char* name) {
        const QWidget* w = window.findChild<QWidget*>(name);
        return w && w->isVisible();
    }
    void Click(const char* name) {
        QWidget* w = window.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->click();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    QWidget* Panel() { return window.findChild<QWidget*>("pnChkWp"); }

    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    std::unique_ptr<ProgramEtaCheck> check;
    int from = 1, to = 3;  // WP2 to WP4
};

TEST_F(EtaCheckRun, ShownForAPairItFillsItselfAndTurnsItsPages) {
    window.WindowControls().SetVisible("pnChkWp", true);
    ASSERT_TRUE(Shown("pnChkETA"));
    EXPECT_EQ(Panel()->height(), 85);
    EXPECT_EQ(window.findChild<QSpinBox*>("udChkWp")->value(), 120);
    EXPECT_EQ(Text("txChkWp3"), "WP2");
    EXPECT_EQ(Text("txChkWp4"), "WP4");
    EXPECT_EQ(Text("txChkWp8"), "10.1 NM");
    EXPECT_EQ(Text("edChkWp"), "12.0 kn");
    EXPECT_EQ(Text("txChkWp6"), "---");  // no route monitoring

    // A faster speed moved on the up-down times the distance at once.
    window.findChild<QSpinBox*>("udChkWp")->setValue(201);
    EXPECT_EQ(Text("txChkWp7"), "30 min 00 s");

    // The speed-to-go page starts at the points' ETAs: 11:00 + 1 h and + 3 h.
    Click("pnChkETA");
    ASSERT_TRUE(Shown("pnChkSTG"));
    EXPECT_EQ(Panel()->height(), 107);
    EXPECT_EQ(Text("txChkStg7"), "12:00");
    EXPECT_EQ(Text("txChkStg8"), "14:00");
    EXPECT_EQ(Text("txChkStg10"), "5.0 kn");

    // Through the entry page: a departure picked at 12:30.
    Click("btnChkStgFromSet");
    ASSERT_TRUE(Shown("pnChkSTGSet"));
    EXPECT_EQ(window.findChild<QTimeEdit*>("dtpChkStgSetTime")->time(), QTime(12, 0));
    window.findChild<QTimeEdit*>("dtpChkStgSetTime")->setTime(QTime(12, 30));
    Click("btnChkStgSetOk");
    ASSERT_TRUE(Shown("pnChkSTG"));
    EXPECT_EQ(Text("txChkStg7"), "12:30");
    EXPECT_EQ(Text("txChkStg10"), "6.7 kn");
    Click("btnChkStgToFwd");
    EXPECT_EQ(Text("txChkStg8"), "14:15");
    Grab("eta_check_stg");

    // Not monitored: the next click is the ETA page again.
    Click("pnChkSTG");
    EXPECT_TRUE(Shown("pnChkETA"));
    EXPECT_EQ(Panel()->height(), 85);
}

TEST_F(EtaCheckRun, ANewPairCancelsTheEntryAndTakesItsTimes) {
    window.WindowControls().SetVisible("pnChkWp", true);
    Click("pnChkETA");
    Click("btnChkStgToSet");
    ASSERT_TRUE(Shown("pnChkSTGSet"));
    from = 0;
    to = 2;
    check->SecondTick();
    EXPECT_TRUE(Shown("pnChkSTG"));
    EXPECT_EQ(Text("txChkStg3"), "WP1");
    EXPECT_EQ(Text("txChkStg7"), "11:00");
    EXPECT_EQ(Text("txChkStg8"), "13:00");

    // A typed speed goes to the up-down and is kept as typed.
    Click("pnChkSTG");
    auto* edit = window.findChild<QLineEdit*>("edChkWp");
    edit->setText("10,5");
    emit edit->textEdited(edit->text());
    EXPECT_EQ(window.findChild<QSpinBox*>("udChkWp")->value(), 105);
    EXPECT_EQ(Text("edChkWp"), "10,5");
    EXPECT_EQ(Text("txChkWp8"), "11.1 NM");
    // Typing over, the next second shows the speed as the panel writes it.
    window.State().lastEditTime = std::chrono::steady_clock::now() - std::chrono::seconds(2);
    check->SecondTick();
    EXPECT_EQ(Text("edChkWp"), "10.5 kn");
}

}  // namespace
