#include "platform/chartkernel/render/plain_list.h"
#include "tests/support/page_faults.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <random>
#include <vector>

namespace {

using chartkernel::PlainList;

using testsupport::MinorFaults;

std::vector<QPointF> Values(const PlainList<QPointF>& list) { return {list.begin(), list.end()}; }

}  // namespace

// Every change a display list makes to its points, in a random run, leaves
// the same values a std::vector would hold, through growth, copies, moves,
// swaps and shrinking.
TEST(PlainList, HoldsWhatAVectorWouldThroughEveryChange) {
    std::mt19937 random(11);
    PlainList<QPointF> list;
    std::vector<QPointF> expected;
    auto point = [&] { return QPointF(random() % 1000, random() % 1000); };
    for (int step = 0; step < 20000; ++step) {
        switch (random() % 8) {
            case 0:
            case 1:
            case 2: {
                const QPointF p = point();
                list.push_back(p);
                expected.push_back(p);
                break;
            }
            case 3: {
                std::vector<QPointF> more(random() % 300);
                for (QPointF& p : more) p = point();
                list.append(more.begin(), more.end());
                expected.insert(expected.end(), more.begin(), more.end());
                break;
            }
            case 4: {  // room made and filled by whoever resized
                const size_t from = list.size();
                const size_t n = from + random() % 500;
                list.resize(n);
                expected.resize(n);
                for (size_t i = from; i < n; ++i) list[i] = expected[i] = point();
                break;
            }
            case 5:
                if (random() % 50 == 0) {
                    list.clear();
                    expected.clear();
                } else if (!expected.empty()) {
                    const size_t n = random() % expected.size();
                    list.resize(n);
                    expected.resize(n);
                }
                break;
            case 6:
                list.shrink_to_fit();
                EXPECT_EQ(list.capacity(), list.size());
                break;
            case 7: {
                PlainList<QPointF> copy(list);
                PlainList<QPointF> other;
                other = copy;
                copy.swap(other);
                list = std::move(copy);
                EXPECT_EQ(Values(other), expected);
                break;
            }
        }
        ASSERT_EQ(Values(list), expected) << "after step " << step;
        ASSERT_LE(list.size(), list.capacity());
    }
}

// Growing a list of a hundred megabytes past its room moves its pages: the
// values are not copied into memory touched for the first time (25 600
// pages, each a fault). The sanitizer's heap copies on realloc.
#if defined(__SANITIZE_ADDRESS__)
TEST(PlainList, GrowsPastItsRoomWithoutCopying) { GTEST_SKIP() << "the sanitizer's realloc copies"; }
#else
TEST(PlainList, GrowsPastItsRoomWithoutCopying) {
    constexpr size_t kPoints = size_t{100} << 20 >> 4;  // 100 MB of QPointF
    PlainList<QPointF> list;
    list.resize(kPoints);
    for (size_t i = 0; i < kPoints; ++i) list[i] = QPointF(i, -static_cast<double>(i));
    ASSERT_EQ(list.capacity(), list.size());
    const long before = MinorFaults();
    list.push_back(QPointF(1, 2));
    const long faults = MinorFaults() - before;
    EXPECT_GT(list.capacity(), kPoints);
    EXPECT_LT(faults, 2000) << "the grown list touched " << faults << " pages";
    EXPECT_EQ(list[kPoints - 1], QPointF(kPoints - 1, -static_cast<double>(kPoints - 1)));
    EXPECT_EQ(list[kPoints], QPointF(1, 2));
}
#endif
