// The SDK layer's edges: an exception becomes the failure code, counted by kind.

#include "platform/chartsdk/sdk_boundary.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/chartsdk/sdk_base.h"

namespace {

TEST(SdkBoundary, ThrownFailureIsCountedByKindAndAnsweredWithTheFailureCode) {
    struct Case {
        void (*raise)();
        win::FailureKind kind;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, win::FailureKind::OutOfMemory},
        {[] { throw std::system_error(std::make_error_code(std::errc::io_error)); }, win::FailureKind::System},
        {[] { throw std::runtime_error("bad record"); }, win::FailureKind::Standard},
        {[] { throw 7; }, win::FailureKind::Other},
    };
    for (const Case& c : cases) {
        const uint64_t before = sdk::BoundaryFailures().Count(c.kind);
        const uint64_t total = sdk::BoundaryFailures().Total();
        const SDKResult r = sdk::AtBoundary("test edge", SDK_E_FAIL, [&]() -> SDKResult {
            c.raise();
            return SDK_OK;
        });
        EXPECT_EQ(r, SDK_E_FAIL);
        EXPECT_EQ(sdk::BoundaryFailures().Count(c.kind), before + 1);
        EXPECT_EQ(sdk::BoundaryFailures().Total(), total + 1);
    }
    // A body that returns is not a failure.
    const uint64_t total = sdk::BoundaryFailures().Total();
    EXPECT_EQ(sdk::AtBoundary("test edge", SDK_E_FAIL, [] { return SDK_OK; }), SDK_OK);
    EXPECT_EQ(sdk::BoundaryFailures().Total(), total);
}

TEST(SdkBoundary, EachEdgeIsLoggedOnlyOnItsFirstFailure) {
    auto fail = [](const char* where) {
        sdk::AtBoundary(where, SDK_E_FAIL, []() -> SDKResult { throw std::runtime_error("broken"); });
    };
    testing::internal::CaptureStderr();
    fail("logged edge A");
    fail("logged edge A");
    fail("logged edge B");
    const std::string log = testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("logged edge A failed"), 1u);
    EXPECT_EQ(count("logged edge B failed"), 1u);
    EXPECT_NE(log.find("broken"), std::string::npos);
}

}  // namespace
