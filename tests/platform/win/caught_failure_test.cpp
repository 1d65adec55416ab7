// What an edge caught, by kind, and the counts that tell an edge which
// failure to log.

#include "platform/win/caught_failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

using win::FailureKind;

win::CaughtFailure Catch(const std::function<void()>& body) {
    try {
        body();
    } catch (...) { return win::CurrentFailure(); }
    return {};
}

TEST(CaughtFailure, KindOfWhatWasThrown) {
    struct Case {
        std::function<void()> body;
        FailureKind kind;
        const char* what;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, FailureKind::OutOfMemory, "out of memory"},
        {[] { throw std::system_error(std::make_error_code(std::errc::io_error), "disk"); }, FailureKind::System,
         nullptr},
        {[] { throw std::runtime_error("bad cell"); }, FailureKind::Standard, "bad cell"},
        {[] { throw 7; }, FailureKind::Other, "unknown exception"},
    };
    for (const Case& c : cases) {
        const win::CaughtFailure f = Catch(c.body);
        EXPECT_EQ(f.kind, c.kind) << win::FailureKindName(c.kind);
        if (c.what) {
            EXPECT_EQ(f.what, c.what);
        }
    }
}

TEST(FailureCounts, AddTellsTheFirstFailureOfEachKind) {
    win::FailureCounts counts;
    EXPECT_TRUE(counts.Add(FailureKind::Standard));
    EXPECT_FALSE(counts.Add(FailureKind::Standard)) << "a failure that stays is logged once";
    EXPECT_TRUE(counts.Add(FailureKind::Other)) << "each kind has its own first";
    EXPECT_EQ(counts.Count(FailureKind::Standard), 2u);
    EXPECT_EQ(counts.Count(FailureKind::OutOfMemory), 0u);
    EXPECT_EQ(counts.Total(), 3u);
}

TEST(EdgeFailures, AnEdgeCountsWhatReachesItAndAnswersItsFailure) {
    win::EdgeFailures edges("test part");
    int ran = 0;
    EXPECT_TRUE(win::AtEdge(edges, "quiet edge", [&] { ++ran; }));
    EXPECT_FALSE(win::AtEdge(edges, "failing edge", [] { throw std::runtime_error("bad"); }));
    EXPECT_EQ(win::AtEdge(edges, "answering edge", -1, []() -> int { throw 3; }), -1);
    EXPECT_EQ(win::AtEdge(edges, "answering edge", -1, [] { return 7; }), 7);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(edges.Counts().Count(FailureKind::Standard), 1u);
    EXPECT_EQ(edges.Counts().Count(FailureKind::Other), 1u);
    EXPECT_EQ(edges.Counts().Total(), 2u);
}

}  // namespace
