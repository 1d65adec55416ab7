#include "xmlbind/xmlbind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace xmlbind;

namespace {

std::string printDouble(double v) {
    xmlBStringBuffer b;
    xmlBPrintDouble(&b, v);
    return b.c_str();
}

TEST(XmlbBuffer, GrowsBy2048ThenDoubles) {
    xmlBStringBuffer b;
    EXPECT_EQ(b.text, nullptr);
    EXPECT_STREQ(b.c_str(), "");
    ASSERT_TRUE(b.Reserve(1));
    EXPECT_EQ(b.capacity, 2048);
    ASSERT_TRUE(b.Reserve(2048));
    EXPECT_EQ(b.capacity, 2048);
    ASSERT_TRUE(b.Reserve(2049));
    EXPECT_EQ(b.capacity, 4096);
    ASSERT_TRUE(b.Reserve(4097));
    EXPECT_EQ(b.capacity, 8192);
    ASSERT_TRUE(b.Reserve(100));
    EXPECT_EQ(b.capacity, 8192);
    EXPECT_FALSE(b.Reserve(-1));
}

TEST(XmlbBuffer, StaysTerminatedAcrossGrowth) {
    xmlBStringBuffer b;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        b.PutChar(static_cast<char>('a' + i % 26));
        expected += static_cast<char>('a' + i % 26);
    }
    std::string chunk(5000, 'z');
    b.PutString(chunk.c_str());
    expected += chunk;
    b.PutString("");
    b.PutString(nullptr);
    EXPECT_EQ(b.Length(), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(b.c_str()), expected);
    EXPECT_EQ(b.text[b.length], 0);
    EXPECT_EQ(b.capacity, 8192);
    b.NewLine();
    EXPECT_EQ(b.text[b.length - 1], '\n');
}

TEST(XmlbBuffer, FreeReturnsToEmpty) {
    xmlBStringBuffer b;
    b.PutString("abc");
    b.Free();
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length, 0);
}

TEST(XmlbBuffer, PrintDoubleKeepsOneDecimal) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0.0"}, {100.0, "100.0"}, {0.5, "0.5"},     {-1.25, "-1.25"},
        {2.5, "2.5"}, {3.0, "3.0"},     {-12.5, "-12.5"}, {45000.75, "45000.75"},
    };
    for (const Case& k : cases) EXPECT_EQ(printDouble(k.value), k.text) << k.value;
    // Values that no fixed-point text can hold still read back.
    EXPECT_EQ(printDouble(INFINITY), "1e999");
    EXPECT_EQ(printDouble(-INFINITY), "-1e999");
    EXPECT_EQ(printDouble(NAN), "0.0");
    // The largest double still fits the local text.
    std::string max = printDouble(1.7976931348623157e308);
    EXPECT_EQ(max.size(), 311u);
    EXPECT_EQ(max.substr(max.size() - 2), ".0");
}

TEST(XmlbBuffer, PrintedDoublesReadBackTheSame) {
    for (double v : {0.1, 1.0 / 3.0, 44123.708333333336, -179.999999, 1e-7, 123456789.125}) {
        xmlBStringBuffer b;
        xmlBPrintDouble(&b, v);
        xmlBStringContext ctx;
        ctx.AppendText(b.c_str());
        EXPECT_NEAR(ctx.ParseDouble(), v, std::abs(v) * 1e-15 + 1e-20) << b.c_str();
    }
}

TEST(XmlbBuffer, PrintInt) {
    xmlBStringBuffer b;
    xmlBPrintInt(&b, -2147483647 - 1);
    b.PutChar(' ');
    xmlBPrintInt(&b, 0);
    EXPECT_STREQ(b.c_str(), "-2147483648 0");
}

// A bare element that prints its name, for the tree operations.
class Leaf : public xmlBBase {
public:
    explicit Leaf(const char* n) : name(n) {}
    void Print(xmlBBuffer* buffer, const char*, const char*, int) const override { buffer->PutString(name); }
    const char* name;
};

TEST(XmlbBase, AdoptChildPutsTheNewestFirst) {
    Leaf parent("p"), a("a"), b("b"), c("c");
    xmlBBase::AdoptChild(&parent, &a);
    xmlBBase::AdoptChild(&parent, &b);
    xmlBBase::AdoptChild(&parent, &c);
    EXPECT_EQ(parent.firstChild, &c);
    EXPECT_EQ(c.nextSibling, &b);
    EXPECT_EQ(b.nextSibling, &a);
    EXPECT_EQ(a.parent, &parent);

    // Adopting a child again moves it to the front, wherever it stood.
    xmlBBase::AdoptChild(&parent, &b);
    EXPECT_EQ(parent.firstChild, &b);
    EXPECT_EQ(b.nextSibling, &c);
    EXPECT_EQ(c.nextSibling, &a);
    EXPECT_EQ(a.nextSibling, nullptr);

    // Moving to another parent unlinks it from the first.
    Leaf other("o");
    xmlBBase::AdoptChild(&other, &c);
    EXPECT_EQ(b.nextSibling, &a);
    EXPECT_EQ(other.firstChild, &c);
    EXPECT_EQ(c.parent, &other);
    other.DetachChildren();
    parent.DetachChildren();
}

TEST(XmlbBase, AdoptChildIgnoresNullAndChainedElements) {
    Leaf parent("p"), a("a"), b("b");
    xmlBBase::AdoptChild(&parent, nullptr);
    a.nextInList = &b;
    xmlBBase::AdoptChild(&parent, &a);
    EXPECT_EQ(parent.firstChild, nullptr);
    EXPECT_EQ(a.parent, nullptr);
}

TEST(XmlbBase, DeletedChildLeavesNoLinkBehind) {
    Leaf parent("p");
    Leaf* a = new Leaf("a");
    Leaf* b = new Leaf("b");
    xmlBBase::AdoptChild(&parent, a);
    xmlBBase::AdoptChild(&parent, b);
    delete a;  // as a replaced single child is
    EXPECT_EQ(parent.firstChild, b);
    EXPECT_EQ(b->nextSibling, nullptr);
    delete b;
    EXPECT_EQ(parent.firstChild, nullptr);
}

TEST(XmlbBase, PrintListFollowsTheChain) {
    Leaf a("a"), b("b"), c("c");
    a.nextInList = &b;
    b.nextInList = &c;
    xmlBStringBuffer buffer;
    xmlBPrintList(&a, &buffer, nullptr, nullptr, 0);
    EXPECT_STREQ(buffer.c_str(), "abc");
}

TEST(XmlbBase, DeepCloneBaseStepClearsLinks) {
    Leaf src("s"), target("t"), p("p");
    target.classId = 7801;
    xmlBBase::AdoptChild(&p, &target);
    target.nextInList = &src;
    EXPECT_EQ(src.DeepClone(&target), &target);
    EXPECT_EQ(target.parent, nullptr);
    EXPECT_EQ(target.nextInList, nullptr);
    EXPECT_EQ(target.classId, 7801);
    p.firstChild = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(src.DeepClone(nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in Deep clone for abstract xmlBBase\n");
}

TEST(XmlbBase, ListOwnsAndBoundsItsChildren) {
    xmlBList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.At(0), nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(list.Append(new Leaf("x")));
    EXPECT_EQ(list.Count(), 100);
    EXPECT_NE(list.At(99), nullptr);
    EXPECT_EQ(list.At(100), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
}

}  // namespace
