// The link to the other station: the alert follows whether the peer answers.
#include <gtest/gtest.h>

#include "shell/cycles/peer_link.h"

namespace {

using cycles::PeerLinkSupervision;
using LinkAction = PeerLinkSupervision::Action;

TEST(PeerHost, OnlyADottedAddressIsChecked) {
    EXPECT_EQ(cycles::PeerHost("192.168.1.20"), "192.168.1.20");
    EXPECT_EQ(cycles::PeerHost(" 10.0.0.2 "), "10.0.0.2");
    EXPECT_EQ(cycles::PeerHost(""), "");
    EXPECT_EQ(cycles::PeerHost("10.0"), "");
    EXPECT_EQ(cycles::PeerHost("   "), "");
}

TEST(PeerLinkSupervision, TheAlertFollowsThePeersAnswer) {
    PeerLinkSupervision link;
    // Nothing configured and no route transfer: no check, no alert change.
    EXPECT_EQ(link.Step({}), LinkAction::None);
    // A probe not yet back raises nothing.
    EXPECT_EQ(link.Step({true, std::nullopt, false, false}), LinkAction::Clear);
    EXPECT_EQ(link.Step({true, false, false, false}), LinkAction::Raise);
    EXPECT_TRUE(link.linkLost);
    // Lost stays lost while the next probe is out.
    EXPECT_EQ(link.Step({true, std::nullopt, false, false}), LinkAction::Raise);
    EXPECT_EQ(link.Step({true, true, false, false}), LinkAction::Clear);
    EXPECT_TRUE(link.linkUp);
    EXPECT_FALSE(link.linkLost);
}

TEST(PeerLinkSupervision, TheRouteTransfersOwnLinkCounts) {
    PeerLinkSupervision link;
    EXPECT_EQ(link.Step({false, std::nullopt, true, false}), LinkAction::Clear);
    EXPECT_EQ(link.Step({false, std::nullopt, true, true}), LinkAction::Raise);
    EXPECT_EQ(link.Step({true, true, true, true}), LinkAction::Raise);
}

}  // namespace
