#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "net450/datagram_builder.h"
#include "platform/win/ini_file.h"
#include "support/temp_dir.h"
#include "translator/ui/config_window.h"
#include "translator/ui/data_monitor_window.h"
#include "translator/ui/listen_watch.h"
#include "translator/ui/log_view_window.h"
#include "translator/ui/main_window.h"
#include "translator/ui/net_config_window.h"
#include "translator/ui/rule_config_window.h"
#include "translator/ui/test_window.h"
#include "scripted_capture.h"
#include "translator/tcp_client.h"

using namespace translator;
using namespace translator::ui;

using net450test::Line;
using net450test::Sentence;

namespace {

struct Windows : ::testing::Test {
    Windows() : engine(dir.path()), main(engine) { main.windowsShuttingDown = true; }
    ~Windows() override { main.close(); }
    void Feed(std::initializer_list<std::string> lines, int input = 0) {
        std::vector<uint8_t> d = net450test::Datagram(lines);
        std::vector<char> b(d.begin(), d.end());
        b.push_back(0);
        const uint32_t n = static_cast<uint32_t>(d.size());
        engine.manager.ProcessDatagram(input, engine.manager.input_ports[input], b.data(), &n, 0, false);
    }
    testsupport::TempDir dir;
    translator_engine engine;
    TMainWin main;
};

TEST_F(Windows, MainWindowMenuAndStatus) {
    QStringList items;
    for (QAction* a : main.PopupMenu()->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"&Show Log...", "&Data Monitor...", "&Configure...", "Configure networks...",
                                  "&Rules...", "&Exit"}));
    EXPECT_EQ(main.windowTitle(), "OrdanTranslator");
    EXPECT_EQ(main.StatusText(), " Starting up...");
    engine.Tick1s();
    EXPECT_TRUE(main.StatusText() == " Please configure network settings" ||
                main.StatusText() == " WinPCap is required, please install.")
        << main.StatusText().toStdString();
    main.SetStatus("Testing", false);
    EXPECT_EQ(main.StatusText(), " Testing");

    // Settings and network windows never show together.
    main.MenuConfigureClick();
    EXPECT_TRUE(main.Config()->isVisible());
    main.MenuNetConfigClick();
    EXPECT_FALSE(main.NetConfig()->isVisible());
    main.Config()->hide();
}

TEST_F(Windows, LogWindowShowsCountersOfTheChosenGroup) {
    engine.settings.input_selected[1] = false;  // slot 1 (TGTD) not in use
    engine.manager.rules.push_back(nmea_rule{});
    Feed({Sentence("$HEHDT,274.07,T")}, 0);
    Feed({Line("s:HE0001,n:1", "$HEHDT,274.07,T")}, 3);
    TLogViewWin* log = main.LogView();
    log->show();
    QComboBox* ports = log->PortList();
    ASSERT_EQ(ports->count(), 8) << "ALL GROUPS and seven groups in use";
    EXPECT_EQ(ports->itemText(0), " ALL GROUPS");
    EXPECT_EQ(ports->itemText(1), " MISC");
    EXPECT_EQ(ports->itemText(2), " SATD");
    EXPECT_EQ(log->CounterText(5), "1") << "framing error of input 0";
    EXPECT_EQ(log->IgnoredRate(), "");
    log->UpdateCounts(true);
    Feed({Sentence("$HEHDT,274.07,T")}, 0);
    log->UpdateCounts(true);
    EXPECT_EQ(log->IgnoredRate(), "1");
    EXPECT_EQ(log->ProcessedRate(), "0");
    EXPECT_FALSE(log->SelfTestsButton()->isVisible());

    log->Pages()->setCurrentIndex(1);
    EXPECT_TRUE(log->LogPageActive());
    EXPECT_TRUE(log->LogMemo()->toPlainText().startsWith("Error TTE-506: Log file '"));
    main.SetStatus("A logged line", true);
    EXPECT_TRUE(log->LogMemo()->toPlainText().contains("A logged line")) << "the log page follows the log";
    log->hide();
}

TEST_F(Windows, NetworkWindowChecksAndSaves) {
    TNetConfigWin* net = main.NetConfig();
    net->show();
    EXPECT_EQ(engine.network.errorText,
              "Error NCF-613: Invalid system_function_id in network config, please reconfigure");
    EXPECT_FALSE(net->SaveButton()->isEnabled());
    net->SfiEdit()->setText("EI0042");
    net->IecIp()->setEditText("127.0.0.1");
    net->BackupIp()->setEditText("");
    net->KestraIp()->setEditText("127.0.0.1");
    EXPECT_FALSE(net->Check().valid) << "the ECDIS address equals the 450 address";
    EXPECT_FALSE(net->SaveButton()->isEnabled());
    net->KestraIp()->setEditText("127.0.0.2");
    EXPECT_TRUE(net->SaveButton()->isEnabled());
    EXPECT_TRUE(net->LockButton()->isEnabled());
    net->SfiEdit()->setText("GP0042");
    EXPECT_TRUE(net->SfiError()->isVisible());
    net->SfiEdit()->setText("EI0042");
    net->Save();
    win::IniFile ini(dir.file("Network.ini"));
    EXPECT_EQ(ini.ReadString("Network", "kestra_ip", ""), "127.0.0.2");
    EXPECT_EQ(engine.settings.output_ip, "127.0.0.2");
    EXPECT_EQ(engine.settings.system_function_id, "EI0042");
    EXPECT_FALSE(engine.configLoaded) << "saving restarts the translator";
    net->hide();
}

TEST_F(Windows, SettingsWindowLimitsInputGroupsAndSaves) {
    TConfigWin* config = main.Config();
    config->show();
    EXPECT_FALSE(config->SaveButton()->isEnabled());
    config->GroupBox(60009)->setChecked(true);
    EXPECT_FALSE(config->Valid()) << "nine groups";
    config->GroupBox(60001)->setChecked(false);
    config->HiSpeed(2)->setChecked(true);
    // A refused first port marks the first label; a text that is not a
    // number leaves the labels as they were.
    config->OutputPortEdit()->setText("1993");
    EXPECT_FALSE(config->Valid());
    EXPECT_FALSE(config->SaveButton()->isEnabled());
    EXPECT_EQ(config->PortLabel(7)->text(), "Port 2000");
    EXPECT_EQ(config->PortLabel(0)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    config->OutputPortEdit()->setText("x");
    EXPECT_FALSE(config->Valid());
    EXPECT_EQ(config->PortLabel(7)->text(), "Port 2000");
    config->OutputPortEdit()->setText("13000");
    EXPECT_TRUE(config->Valid());
    EXPECT_NE(config->PortLabel(0)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_TRUE(config->SaveButton()->isEnabled());
    config->Save();
    EXPECT_EQ(engine.settings.input_port[7], 60009);
    EXPECT_EQ(engine.settings.output_port[7], 13007);
    win::IniFile ini(dir.file("OrdanTranslator.ini"));
    EXPECT_FALSE(ini.ReadBool("TTInput", "60001", true));
    EXPECT_TRUE(ini.ReadBool("TTOutput", "output_3_hi_speed", false));
    config->hide();
}

TEST_F(Windows, ScanSortsByTheOutputsTheRulesNowGive) {
    TRuleConfigWin* rules = main.Rules();
    rules->show();
    nmea_rule rule;
    ASSERT_TRUE(RuleFromText(rule, Sentence("$PODNNRL,,GP0001,,,,1")));
    engine.manager.rules = {rule};
    Feed({Line("s:GP0001,n:1", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
          Line("s:GP0002,n:2", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")});
    // The rules change after the scan: now only GP0002 reaches output 1.
    ASSERT_TRUE(RuleFromText(rule, Sentence("$PODNNRL,,GP0002,,,,1")));
    engine.manager.rules = {rule};
    rules->ScanGrid()->horizontalHeader()->sectionClicked(4);
    ASSERT_EQ(rules->ScanGrid()->rowCount(), 2);
    EXPECT_EQ(rules->ScanGrid()->item(0, 1)->text(), "GP0001");
    EXPECT_EQ(rules->ScanGrid()->item(0, 4)->text(), "");
    EXPECT_EQ(rules->ScanGrid()->item(1, 1)->text(), "GP0002");
    EXPECT_EQ(rules->ScanGrid()->item(1, 4)->text(), "1");
    rules->hide();
}

TEST_F(Windows, RuleEditorImportsAndEnablesEveryOutputWhileShown) {
    TRuleConfigWin* rules = main.Rules();
    rules->show();
    for (int i = 0; i < kOutputCount; ++i) EXPECT_TRUE(engine.settings.output_enabled[i]);
    const auto file = dir.write("r.nrl", Sentence("$PODNNRL,NAVD,,,GP,GGA,2") + "\r\nnot a rule\r\n");
    rules->ImportFrom(QString::fromStdString(file.string()));
    EXPECT_EQ(main.StatusText(), " 1 invalid rules found in r.nrl (1 rules imported successfully)");
    EXPECT_EQ(rules->RuleGrid()->rowCount(), 1);
    EXPECT_EQ(rules->RuleGrid()->item(0, 0)->text(), "NAVD");
    EXPECT_TRUE(rules->RulesChanged());

    engine.manager.input_ports[0] = 60004;
    Feed({Line("s:GP0001,n:1", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")});
    rules->FillScanGrid();
    ASSERT_EQ(rules->ScanGrid()->rowCount(), 1);
    EXPECT_EQ(rules->ScanGrid()->item(0, 1)->text(), "GP0001");
    EXPECT_EQ(rules->ScanGrid()->item(0, 4)->text(), "2");

    // The rule page: an edit opens on the selected rule with nothing to save
    // until a value changes; cancel leaves the list alone; a new rule starts
    // empty and cannot be saved before a criterion and an output are chosen.
    const nmea_rule before = engine.manager.rules[0];
    rules->RuleGrid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 5), true);
    rules->PrepareEditRule();
    EXPECT_TRUE(rules->RulePageShown());
    EXPECT_EQ(rules->RuleSaveButton()->text(), "Update Rule");
    EXPECT_FALSE(rules->RuleSaveButton()->isEnabled());
    EXPECT_FALSE(rules->RuleGrid()->isEnabled());
    rules->ButtonRuleSaveClick();
    EXPECT_FALSE(rules->RulePageShown());
    ASSERT_EQ(engine.manager.rules.size(), 1u);
    EXPECT_EQ(engine.manager.rules[0], before);
    rules->ScanGrid()->setCurrentCell(-1, -1);
    rules->PrepareNewRule();
    EXPECT_EQ(rules->RuleSaveButton()->text(), "Add Rule");
    EXPECT_FALSE(rules->RuleSaveButton()->isEnabled());
    rules->ShowMainPage();
    EXPECT_FALSE(rules->RulePageShown());
    EXPECT_TRUE(rules->RuleGrid()->isEnabled());
    EXPECT_EQ(engine.manager.rules.size(), 1u);

    rules->hide();
    EXPECT_TRUE(engine.settings.output_enabled[1]);
    EXPECT_FALSE(engine.settings.output_enabled[0]) << "only outputs that a rule names";
}

TEST_F(Windows, MonitorShowsRejectedInput) {
    EXPECT_EQ(TDataMonitorWin::Printable(std::string("UdPbC\0x\r\n", 9)), "UdPbC.x");
    TDataMonitorWin* monitor = main.Monitor();
    monitor->show();
    monitor->RejectedView()->click();
    EXPECT_TRUE(engine.manager.RejectCaptureOn());
    Feed({Sentence("$HEHDT,274.07,T")});
    engine.ready = true;
    engine.Tick100ms();
    const QString text = monitor->Memo()->toPlainText();
    EXPECT_TRUE(text.contains("MISC (60001), Tag framing error:")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(Sentence("$HEHDT,274.07,T"))));
    monitor->hide();
    EXPECT_FALSE(engine.manager.RejectCaptureOn());
    EXPECT_FALSE(engine.monitorEnabled);
}

QPushButton* Button(QWidget* window, const QString& text) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QAction* MenuItem(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The self tests run beside the live feed: typed lines never reach the
// ECDIS's output, the live sentences stay queued for it, and the rejected
// input the monitor shows is still captured once the tests close.
TEST_F(Windows, SelfTestWindowKeepsApartFromTheLiveFeed) {
    engine.settings.enable_self_tests = true;
    engine.manager.rules.push_back(nmea_rule{});  // everything to the first output
    const std::string gga = "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    TDataMonitorWin* monitor = main.Monitor();
    monitor->show();
    monitor->RejectedView()->click();
    Feed({Line("s:GP0002,n:7", gga)});
    nmea_counters before;
    engine.manager.GetCounters(0, before);

    MenuItem(main.PopupMenu(), "&Show Log...")->trigger();
    TLogViewWin* log = main.LogView();
    ASSERT_TRUE(log->SelfTestsButton()->isVisible());
    log->SelfTestsButton()->click();
    TTestWin* tests = main.Tests();
    ASSERT_TRUE(tests->isVisible());
    for (int run = 0; run < 2; ++run) {
        tests->Input()->setPlainText("\\s:GP0001,n:1*hh\\$HEHDT,274.07,T*hh\n$HEHDT,274.07,T*hh");
        Button(tests, "&Process manual input")->click();
        const QString shown = tests->Output()->toPlainText();
        EXPECT_EQ(shown.count("Accepted:"), run + 1) << shown.toStdString();
        EXPECT_EQ(shown.count(QString::fromStdString(Sentence("$HEHDT,274.07,T"))), 2 * (run + 1))
            << "accepted once and rejected once per run";
        EXPECT_EQ(shown.count("Rejected, Tag framing error:"), run + 1);
        EXPECT_FALSE(shown.contains("GPGGA")) << "the live traffic is the ECDIS's";
    }
    Button(tests, "&Close")->click();
    EXPECT_FALSE(tests->isVisible());
    EXPECT_TRUE(engine.manager.RejectCaptureOn()) << "the monitor still shows rejected input";

    nmea_counters after;
    engine.manager.GetCounters(0, after);
    EXPECT_EQ(after.forwarded, before.forwarded);
    EXPECT_EQ(after.tag_framing_error, before.tag_framing_error);
    nmea_rejected rejected;
    EXPECT_FALSE(engine.manager.PopRejected(rejected)) << "no test line among the live rejects";
    std::string queued;
    char buffer[4801];
    for (int32_t size = 4800; engine.manager.ReadOutput(0, buffer, size); size = 4800)
        queued.append(buffer, static_cast<size_t>(size));
    EXPECT_EQ(queued, Sentence(gga) + "\r\n") << "the live sentence waits for the ECDIS alone";
    log->hide();
    monitor->hide();
}

// The frames the capture lost are counted where the officer reads the
// counts, whichever group was chosen.
TEST(CaptureDrops, TheLogWindowCountsWhatTheCaptureLost) {
    trtest::ScriptedTranslator t;
    trtest::ScriptedCapture* capture = t.capture;
    MenuItem(t.main.PopupMenu(), "&Show Log...")->trigger();
    TLogViewWin* log = t.main.LogView();
    EXPECT_EQ(log->CaptureDropsText(), "0");
    capture->losses.kernel = 1200;
    capture->losses.ring = 3;
    capture->losses.refused = 40;  // not a buffer's loss
    log->UpdateCounts(true);
    EXPECT_EQ(log->CaptureDropsText(), "1203");
    log->PortList()->setCurrentIndex(2);
    log->UpdateCounts(false);
    EXPECT_EQ(log->CaptureDropsText(), "1203");
}

// A client that stops reading is cut off from its output, and the log
// window counts it, whichever group is chosen.
TEST_F(Windows, TheLogWindowCountsTheClientsCutOffForNotReading) {
    engine.settings.output_ip = "127.0.0.1";
    engine.settings.output_port[0] = 0;
    ASSERT_TRUE(engine.OpenOutput(0));
    main.MenuShowLogClick();
    TLogViewWin* log = main.LogView();
    EXPECT_EQ(log->SlowClientsText(), "0");
    trtest::TcpClient stalled(engine.Output(0).BoundPort(), 4096);
    for (int i = 0; i < 500 && engine.Output(0).ClientCount() == 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        engine.PollOutputs();
    }
    ASSERT_EQ(engine.Output(0).ClientCount(), 1u);
    const std::string block(4700, 'x');
    for (int i = 0; i < 20000 && engine.SlowClientsDropped() == 0; ++i) engine.Output(0).Send(block.data(), block.size());
    ASSERT_EQ(engine.SlowClientsDropped(), 1u);
    log->UpdateCounts(true);
    EXPECT_EQ(log->SlowClientsText(), "1");
    log->PortList()->setCurrentIndex(1);
    log->UpdateCounts(false);
    EXPECT_EQ(log->SlowClientsText(), "1");
    log->hide();
}

// A client is taken in as it knocks: the listening socket's readiness, not
// a tick, calls the accept.
TEST(ListenWatchTest, AClientIsAcceptedWhenItsOutputIsReadable) {
    testsupport::TempDir dir;
    translator_engine engine(dir.path());
    engine.settings.output_ip = "127.0.0.1";
    engine.settings.output_port[2] = 0;
    ListenWatch watch(engine);
    ASSERT_TRUE(engine.OpenOutput(2));
    EXPECT_TRUE(watch.Watching(2));
    trtest::TcpClient client(engine.Output(2).BoundPort());
    ASSERT_TRUE(client.connected());
    for (int i = 0; i < 500 && engine.Output(2).ClientCount() == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(engine.Output(2).ClientCount(), 1u);
    engine.CloseOutput(2);
    EXPECT_FALSE(watch.Watching(2));
}

}  // namespace

namespace {

TEST_F(Windows, WindowsRenderOffscreen) {
    for (QWidget* w : std::initializer_list<QWidget*>{&main, main.LogView(), main.Rules(), main.NetConfig()}) {
        w->show();
        const QPixmap shot = w->grab();
        EXPECT_GT(shot.width(), 100) << w->windowTitle().toStdString();
        EXPECT_GT(shot.height(), 50) << w->windowTitle().toStdString();
        EXPECT_TRUE(shot.save(QString::fromStdString(dir.file("window.png").string()))) << "drawn and encoded";
        if (w != &main) w->hide();
    }
}

}  // namespace
