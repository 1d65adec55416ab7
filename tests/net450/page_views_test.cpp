#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "datagram_builder.h"
#include "net450/rejected_view.h"
#include "net450/scan_view.h"
#include "net450/t450_receiver.h"
#include "support/temp_dir.h"

using namespace net450;

using namespace net450test;

namespace {

class MemoSink : public RejectedViewSink {
public:
    void SetPauseChecked(bool c) override { pauseChecked = c; }
    void SetTimerEnabled(bool e) override { timerEnabled = e; }
    void ClearMemo() override { memo.clear(); }
    void AppendMemo(const std::vector<std::string>& lines) override {
        memo.insert(memo.end(), lines.begin(), lines.end());
    }
    bool pauseChecked = false, timerEnabled = true;
    std::vector<std::string> memo;
};

void Feed(T450Receiver& rx, const std::vector<uint8_t>& d, int32_t port) {
    const int32_t len = static_cast<int32_t>(d.size());
    rx.ProcessDatagram(port, d.data(), len, 0, false, nullptr);
}

TEST(RejectedView, ShowsHeaderAndLineOfEveryRejectedRecord) {
    T450Receiver rx;
    rx.AddQueue(60004, "GP0001");
    MemoSink sink;
    RejectedView view(rx, &sink);
    view.Timer100msTimer(true, true);
    EXPECT_FALSE(rx.CollectingRejected());  // paused until the page is shown

    view.TabSheetRejectedShow();
    EXPECT_TRUE(rx.CollectingRejected());
    EXPECT_TRUE(sink.timerEnabled);
    std::string bad = Line("s:GP0001,n:1", kGga);
    bad.back() = bad.back() == '0' ? '1' : '0';
    Feed(rx, Datagram({bad}), 60004);
    view.Timer100msTimer(false, true);  // hidden window: nothing moves
    EXPECT_TRUE(sink.memo.empty());
    view.Timer100msTimer(true, true);
    EXPECT_EQ(sink.memo, (std::vector<std::string>{"NAVD (60004), NMEA checksum error:", bad}));

    view.QueueRejectedLine(std::string("a\tb\xB0") + "c\r\n");
    view.QueueRejectedLine("");
    view.FlushRejectedLines();
    EXPECT_EQ(sink.memo.back(), "a.b.c");
    EXPECT_EQ(RejectedView::HeaderLine(70000, 99), " (70000), Unknown error:");

    view.TabSheetRejectedHide();
    EXPECT_TRUE(sink.memo.empty());
    EXPECT_FALSE(rx.CollectingRejected());
}

TEST(RejectedView, PausesItselfBeyond2048Lines) {
    T450Receiver rx;
    MemoSink sink;
    RejectedView view(rx, &sink);
    view.TabSheetRejectedShow();
    for (int i = 0; i < 2100; ++i) view.QueueRejectedLine("x");
    view.FlushRejectedLines();
    EXPECT_EQ(view.MemoLines().size(), 2049u);
    EXPECT_TRUE(view.Paused());
    EXPECT_TRUE(sink.pauseChecked);
    EXPECT_FALSE(sink.timerEnabled);
    EXPECT_FALSE(rx.CollectingRejected());

    view.RejectedPauseClick();  // resuming empties the memo
    EXPECT_FALSE(view.Paused());
    EXPECT_TRUE(view.MemoLines().empty());
    EXPECT_TRUE(rx.CollectingRejected());
}

TEST(RejectedView, SaveWritesTheMemoAndPauses) {
    testsupport::TempDir dir;
    T450Receiver rx;
    RejectedView view(rx, nullptr);
    EXPECT_FALSE(view.PrepareSave());  // nothing to save
    view.TabSheetRejectedShow();
    view.QueueRejectedLine("one");
    view.QueueRejectedLine("two");
    view.FlushRejectedLines();
    EXPECT_TRUE(view.PrepareSave());
    EXPECT_TRUE(view.Paused());
    const std::string file = dir.file("r.txt").string();
    ASSERT_TRUE(view.SaveTo(file));
    EXPECT_EQ(testsupport::TempDir::read(file), "one\r\ntwo\r\n");
    EXPECT_FALSE(view.SaveTo(dir.file("no/dir/r.txt").string()));
}

TEST(RejectedView, FileNameRules) {
    EXPECT_EQ(RejectedView::SaveFileName("/tmp/rejects"), "/tmp/rejects.txt");
    EXPECT_EQ(RejectedView::SaveFileName("/tmp/rejects.log"), "/tmp/rejects.log");
    EXPECT_EQ(RejectedView::SaveFileName("/tmp/dir.d/rejects"), "/tmp/dir.d/rejects.txt");
    EXPECT_EQ(RejectedView::CaptureLogFileName("net"), "net.pcap");
    EXPECT_EQ(RejectedView::CaptureLogFileName("net.PCap"), "net.PCap");
    EXPECT_EQ(RejectedView::CaptureLogFileName("pcap"), "pcap.pcap");
    EXPECT_EQ(RejectedView::CaptureLogFileName(".pcap"), ".pcap");
    EXPECT_EQ(RejectedView::CaptureLogFileName("net.cap"), "net.cap.pcap");
}

TEST(ScanView, EmptyMapShowsWhyThereIsNothing) {
    T450Receiver rx;
    ScanView view;
    view.Update(rx, false, false);
    ASSERT_EQ(view.Rows().size(), 2u);
    EXPECT_EQ(view.Rows()[0].cells[4], "Latest data");
    EXPECT_EQ(view.Rows()[1].cells[4], "WinPCap is required, please install.");
    view.Update(rx, true, false);
    EXPECT_EQ(view.Rows()[1].cells[4], "Reconfiguring receiver, please wait...");
    view.Update(rx, true, true);
    EXPECT_EQ(view.Rows()[1].cells[4], "Waiting for network activity...");
    EXPECT_EQ(view.Rows()[1].category, 0);
}

TEST(ScanView, HeaderClicksOrderTheRows) {
    T450Receiver rx;
    rx.StartScan();
    Feed(rx, Datagram({Line("s:GP0002,n:1", kGga), Line("s:AI0001,n:2", "$PXYZ,1,2"), Line("s:HE0001,n:3", kHdt)}),
         60003);
    Feed(rx, Datagram({Line("s:GP0001,n:1", "$ZZVTG,054.7,T,034.4,M,005.5,N,010.2,K,A")}), 60001);  // talker not listed
    ScanView view;
    auto column = [&](int c) {
        view.Update(rx, true, true);
        std::vector<std::string> out;
        for (size_t i = 1; i < view.Rows().size(); ++i) out.push_back(view.Rows()[i].cells[static_cast<size_t>(c)]);
        return out;
    };
    EXPECT_EQ(column(1), (std::vector<std::string>{"GP0001", "AI0001", "GP0002", "HE0001"}));  // map order
    EXPECT_EQ(view.Rows()[1].cells[0], "MISC");
    EXPECT_EQ(view.Rows()[2].category, 8);  // proprietary

    ASSERT_TRUE(view.HeaderClick(0, 0));  // the current column: reverses the map order
    EXPECT_EQ(column(1), (std::vector<std::string>{"HE0001", "GP0002", "AI0001", "GP0001"}));
    ASSERT_TRUE(view.HeaderClick(1, 0));
    EXPECT_EQ(column(1), (std::vector<std::string>{"AI0001", "GP0001", "GP0002", "HE0001"}));
    ASSERT_TRUE(view.HeaderClick(1, 0));
    EXPECT_EQ(column(1), (std::vector<std::string>{"HE0001", "GP0002", "GP0001", "AI0001"}));
    ASSERT_TRUE(view.HeaderClick(2, 0));  // talker list position, proprietary last
    EXPECT_EQ(column(2), (std::vector<std::string>{"ZZ", "GP", "HE", "P"}));
    EXPECT_FALSE(view.HeaderClick(4, 0));
    EXPECT_FALSE(view.HeaderClick(1, 3));
    EXPECT_EQ(view.SortColumn(), 2);
}

}  // namespace
