// The main window's side of an activation asked for by the route transfer
// window's import.
#include "mainwindow/route_activation_request.h"

#include <gtest/gtest.h>

using namespace mainwindow;

TEST(RouteActivationRequest, TheActivationStartsOnceAndSteersToAtLeastTheAnnouncedWaypoint) {
    shell::RouteExchangeState s;
    EXPECT_FALSE(ActivationWaits(s));
    EXPECT_FALSE(TakePendingActivation(s, false, true));  // nothing asked

    s.pendingActivation = true;
    s.pendingActivationIndex = 3;
    EXPECT_TRUE(ActivationWaits(s));
    EXPECT_FALSE(TakePendingActivation(s, false, false));  // the button cannot be pressed yet
    EXPECT_TRUE(s.pendingActivation);
    EXPECT_TRUE(TakePendingActivation(s, false, true));
    EXPECT_FALSE(ActivationWaits(s));
    EXPECT_FALSE(TakePendingActivation(s, false, true));

    s.steeredWaypointIndex = 1;
    ApplyActivationIndex(s);
    EXPECT_EQ(s.steeredWaypointIndex, 3);
    EXPECT_EQ(s.pendingActivationIndex, -1);
    s.steeredWaypointIndex = 5;
    s.pendingActivationIndex = 2;
    ApplyActivationIndex(s);
    EXPECT_EQ(s.steeredWaypointIndex, 5);  // never lowered
}

TEST(RouteActivationRequest, AWaypointErrorOrAMissingIndexDropsTheRequest) {
    shell::RouteExchangeState s;
    s.pendingActivation = true;
    s.pendingActivationIndex = 0;
    EXPECT_FALSE(TakePendingActivation(s, true, true));
    EXPECT_FALSE(s.pendingActivation);
    EXPECT_EQ(s.pendingActivationIndex, -1);

    // A request without an index is not the transfer window's: it stays.
    s.pendingActivation = true;
    EXPECT_FALSE(TakePendingActivation(s, false, true));
    EXPECT_TRUE(s.pendingActivation);
}

TEST(RouteActivationRequest, TheActivatedRouteIsOfferedOnlyWhileTheExchangeIsReady) {
    shell::RouteExchangeState s;
    s.steeredWaypointIndex = 2;
    int offers = 0, next = -1;
    auto queue = [&](bool monitored, int nextWaypoint) {
        EXPECT_TRUE(monitored);
        ++offers;
        next = nextWaypoint;
    };
    OfferActivatedRoute(s, queue);
    EXPECT_EQ(offers, 0);
    s.ready = true;
    OfferActivatedRoute(s, queue);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(next, 3);
}

TEST(RouteActivationRequest, ARouteChosenInTheLibraryIsOfferedOnceWhenItHasLoaded) {
    shell::RouteExchangeState s;
    shell::R_typ route;
    route.mode = 1;
    RequestRouteOffer(s);  // routes cannot be offered now: no request
    s.ready = true;
    EXPECT_FALSE(TakeRouteOffer(s, route, true));

    RequestRouteOffer(s);
    EXPECT_FALSE(TakeRouteOffer(s, route, false));  // no transfer window
    route.mode = 3;                                 // being edited
    EXPECT_FALSE(TakeRouteOffer(s, route, true));
    route.mode = 1;
    s.ready = false;  // the exchange went down meanwhile
    EXPECT_FALSE(TakeRouteOffer(s, route, true));
    s.ready = true;
    EXPECT_TRUE(TakeRouteOffer(s, route, true));
    EXPECT_FALSE(TakeRouteOffer(s, route, true));  // once
}
