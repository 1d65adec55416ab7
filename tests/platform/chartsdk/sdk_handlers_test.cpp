#include <gtest/gtest.h>

#include <cstring>

#include "platform/chartsdk/sdk_handlers.h"

namespace {

TEST(SdkString, LowBytesOnly) {
    const char16_t units[] = {0x00C5, 0x0141, 0x0062};
    sdk::SDKStringHandler s(units, 3);
    std::string text = s.Text();
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xC5);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0x41);
    EXPECT_EQ(static_cast<unsigned char>(text[2]), 0x62);
}

TEST(SdkString, EmptyAndCountZero) {
    sdk::SDKStringHandler empty;
    EXPECT_EQ(empty.Text(), "");
    sdk::SDKStringHandler whole("abc", 0);
    EXPECT_EQ(whole.Text(), "abc");
    sdk::SDKStringHandler part("abcdef", 2);
    EXPECT_EQ(part.Text(), "ab");
    sdk::SDKStringHandler fromEmpty{std::string()};
    EXPECT_EQ(static_cast<const SDKString*>(fromEmpty)->text, nullptr);
}

TEST(SdkAny, TagTable) {
    struct Case {
        uint16_t tag;
        uint8_t bytes[8];
        bool ok;
        int64_t value;
    } cases[] = {
        {1, {0}, true, 0},
        {2, {0xFF}, true, 255},
        {3, {0x34, 0x12}, true, 0x1234},
        {4, {0xFE, 0xFF, 0xFF, 0xFF}, true, -2},
        {13, {7, 0, 0, 0}, true, 7},
        {19, {9, 0, 0, 0}, true, 9},
        {6, {0xFF}, true, -1},
        {12, {0x80}, true, -128},
        {7, {0x00, 0x80}, true, -32768},
        {14, {0}, false, 0},
        {15, {0}, false, 0},
    };
    for (const Case& c : cases) {
        sdk::SDKAnyHandler any;
        SDKAny* a = any.GetAny();
        a->tag = c.tag;
        std::memcpy(a->value, c.bytes, 8);
        int64_t v = 0;
        EXPECT_EQ(any.GetInteger(&v), c.ok) << c.tag;
        if (c.ok) { EXPECT_EQ(v, c.value) << c.tag; }
        a->tag = 0;  // nothing owned to free
    }
    sdk::SDKAnyHandler real;
    sdk::SetAnyReal64(real.GetAny(), 7.9);
    int64_t v = 0;
    ASSERT_TRUE(real.GetInteger(&v));
    EXPECT_EQ(v, 7);
    sdk::SDKAnyHandler empty;
    EXPECT_FALSE(empty.GetInteger(&v));
    EXPECT_THROW(sdk::GetAnyValue<int32_t>(*empty.GetAny()), std::runtime_error);
}

TEST(SdkAny, TextReading) {
    sdk::SDKAnyHandler text(u"hello");
    std::string out;
    ASSERT_TRUE(text.GetString(&out));
    EXPECT_EQ(out, "hello");

    sdk::SDKAnyHandler copy(text);
    ASSERT_TRUE(copy.GetString(&out));
    EXPECT_EQ(out, "hello");
    EXPECT_NE(sdk::AnyStringPointer(*copy.GetAny()), sdk::AnyStringPointer(*text.GetAny()));

    sdk::SDKAnyHandler number;
    sdk::SetAnyInt32(number.GetAny(), sdk::anytag::kInt32, 5);
    EXPECT_FALSE(number.GetString(&out));
    EXPECT_THROW(sdk::GetAnyValue<std::string>(*number.GetAny()), std::runtime_error);
    ASSERT_EQ(number.ChangeType(sdk::anytag::kString), SDK_OK);
    ASSERT_TRUE(number.GetString(&out));
    EXPECT_EQ(out, "5");

    sdk::SDKAnyHandler empty;
    EXPECT_FALSE(empty.GetString(&out));
    SDKAny nullAny;
    nullAny.tag = sdk::anytag::kNull;
    EXPECT_EQ(sdk::GetAnyValue<std::string>(nullAny), "");
}

struct Counted final : sdk::ISDKComponent {
    int refs = 1;
    uint32_t AddRef() override { return static_cast<uint32_t>(++refs); }
    uint32_t Release() override { return static_cast<uint32_t>(--refs); }
    SDKResult QueryInterface(const char*, void**) override { return SDK_E_NO_INTERFACE; }
};

TEST(SdkRefPtr, CountsAndRelease) {
    Counted object;
    {
        sdk::SDKRefPtr<sdk::ISDKComponent> a;
        EXPECT_TRUE(a.IsNull());
        EXPECT_EQ(a.Release(), 0u);
        *a.GetAddressOf() = &object;  // as an SDK call stores it: one reference owned
        object.AddRef();
        EXPECT_EQ(object.refs, 2);
        a = a;
        EXPECT_EQ(object.refs, 2);
        sdk::SDKRefPtr<sdk::ISDKComponent> b;
        b = a;
        EXPECT_EQ(object.refs, 3);
        b = a;  // same pointer: nothing changes
        EXPECT_EQ(object.refs, 3);
        EXPECT_EQ(b.Release(), 2u);
        EXPECT_TRUE(b.IsNull());
    }
    EXPECT_EQ(object.refs, 1);
}

class SdkConfig : public ::testing::Test {
protected:
    void SetUp() override { sdk::ClearSDKConfig(); }
    void TearDown() override { sdk::ClearSDKConfig(); }
};

TEST_F(SdkConfig, GetSDKConfigStringDefaults) {
    sdk::SetSDKConfigText("global/version/sdk_version", "1.5.4.12");
    sdk::SetSDKConfigInteger("global/number", 12);
    sdk::SetSDKConfigText("global/empty", "");
    sdk::SetSDKConfigNull("global/null");
    EXPECT_EQ(GetSDKConfigString(nullptr, "global/version/sdk_version", "d"), "1.5.4.12");
    EXPECT_EQ(GetSDKConfigString("global/version", "sdk_version", "d"), "1.5.4.12");
    EXPECT_EQ(GetSDKConfigString(nullptr, "global/number", "d"), "d");
    EXPECT_EQ(GetSDKConfigString(nullptr, "global/empty", "d"), "");
    EXPECT_EQ(GetSDKConfigString(nullptr, "global/null", "d"), "");
    EXPECT_EQ(GetSDKConfigString(nullptr, "missing", "d"), "d");
    EXPECT_EQ(GetSDKConfigString("no/such/path", "x", "d"), "d");
}

TEST_F(SdkConfig, GetterCodes) {
    sdk::ConfigRef none;
    SDKAny value;
    EXPECT_EQ(SDKConfigGetAny(none, "k", &value), SDK_E_MISSING_ARGUMENT);
    std::string text = "keep";
    EXPECT_EQ(SDKConfigGetString(none, "k", &text), SDK_E_MISSING_ARGUMENT);
    EXPECT_EQ(SDKGetConfigAny(nullptr, "k", &value), SDK_E_MISSING_ARGUMENT);
    EXPECT_EQ(SDKGetConfigAny("p", nullptr, &value), SDK_E_MISSING_ARGUMENT);

    sdk::SetSDKConfigInteger("n", 3);
    sdk::ConfigRef root;
    ASSERT_EQ(SDKGetConfig(0, nullptr, 0, 0, root.GetAddressOf()), SDK_OK);
    EXPECT_EQ(SDKConfigGetAny(root, nullptr, &value), SDK_E_MISSING_ARGUMENT);
    EXPECT_EQ(SDKConfigGetString(root, "n", &text), SDK_E_NOT_CONVERTIBLE);
    EXPECT_EQ(text, "keep");
    EXPECT_LT(SDKConfigGetString(root, "absent", &text), 0);
    EXPECT_EQ(text, "keep");
}

TEST(SdkComponent, CreateByClassAndInterface) {
    sdk::SDKRefPtr<sdk::ISDKComponent> out;
    EXPECT_EQ(SDKCreateComponentInstance(0, "no-such-class", out.GetAddressOf()), SDK_E_NOT_FOUND);
    EXPECT_EQ(sdk::CreateComponent("x", "I", static_cast<void**>(nullptr)), SDK_E_MISSING_ARGUMENT);
}

}  // namespace
