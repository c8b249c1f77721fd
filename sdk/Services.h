#pragma once
#include "sdk/DesktopConfig.h"
#include "sdk/ads/FakeAdsService.h"
#include "sdk/ads/IAdsService.h"
#include "sdk/attribution/FakeAttributionService.h"
#include "sdk/attribution/IAttributionService.h"
#include "sdk/notifications/FakeNotificationService.h"
#include "sdk/notifications/INotificationService.h"
#include "sdk/purchases/FakePurchaseService.h"
#include "sdk/purchases/IPurchaseService.h"
#include "sdk/remoteconfig/FakeRemoteConfigService.h"
#include "sdk/remoteconfig/IRemoteConfigService.h"
#include "sdk/review/FakeReviewService.h"
#include "sdk/review/IReviewService.h"
#include "sdk/social/FakeSocialService.h"
#include "sdk/social/ISocialService.h"

namespace sdk {

// The fakes in use, for tests to drive.
struct FakeServices {
    FakeRemoteConfigService& remoteConfig;
    FakeAdsService& ads;
    FakeAttributionService& attribution;
    FakeSocialService& social;
    FakeNotificationService& notifications;
    FakePurchaseService& purchases;
    FakeReviewService& review;
};

// The one instance of each third-party service. The game reaches services
// only through here; the app picks the desktop stand-ins, tests the fakes.
// Using a service before either choice is a programming error and throws.
class Services {
public:
    // Desktop services read the data folder when made: set it first.
    static void UseDesktop(const DesktopConfig& config);
    static void UseFakes();
    static void Reset();

    static IRemoteConfigService& RemoteConfig();
    static IAdsService& Ads();
    static IAttributionService& Attribution();
    static ISocialService& Social();
    static INotificationService& Notifications();
    static IPurchaseService& Purchases();
    static IReviewService& Review();

    // Throws unless UseFakes is in force.
    static FakeServices Fakes();
};

}  // namespace sdk
