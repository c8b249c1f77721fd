/*
 * Keeps one process-wide set of service objects and hands out references to them. UseDesktop and
 * UseFakes each clear the set and then fill every slot, while an accessor whose slot is still
 * empty throws std::logic_error. Choosing again or calling Reset destroys the previous services,
 * so a reference obtained earlier must not be kept across either.
 */
#include "sdk/Services.h"

#include <memory>
#include <stdexcept>

#include "sdk/ads/DesktopAdsService.h"
#include "sdk/attribution/DesktopAttributionService.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "sdk/purchases/DesktopPurchaseService.h"
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"
#include "sdk/review/DesktopReviewService.h"
#include "sdk/social/DesktopSocialService.h"

namespace sdk {
namespace {

// The fakes flag may be true only while every pointer holds its Fake type, because Services::Fakes
// downcasts on the strength of it.
struct Registry {
    std::unique_ptr<IRemoteConfigService> remoteConfig;
    std::unique_ptr<IAdsService> ads;
    std::unique_ptr<IAttributionService> attribution;
    std::unique_ptr<ISocialService> social;
    std::unique_ptr<INotificationService> notifications;
    std::unique_ptr<IPurchaseService> purchases;
    std::unique_ptr<IReviewService> review;
    bool fakes = false;
};

// The function-local static is built on the first call, so other static initialisers can reach it
// safely in any order.
Registry& Current() {
    static Registry registry;
    return registry;
}

template <class T>
T& Require(const std::unique_ptr<T>& service) {
    if (!service) throw std::logic_error("sdk::Services used before UseDesktop or UseFakes");
    return *service;
}

}  // namespace

// The old set is destroyed before the first new service is constructed, so two sets never exist
// side by side.
void Services::UseDesktop(const DesktopConfig& config) {
    Reset();
    Registry& r = Current();
    r.remoteConfig = std::make_unique<DesktopRemoteConfigService>(config.contentBaseUrl);
    r.ads = std::make_unique<DesktopAdsService>(config.ads);
    r.attribution = std::make_unique<DesktopAttributionService>();
    r.social = std::make_unique<DesktopSocialService>();
    r.notifications = std::make_unique<DesktopNotificationService>();
    // Configured through its concrete type before the move, which leaves this local pointer null.
    auto purchases = std::make_unique<DesktopPurchaseService>();
    purchases->SetSheetTexts(config.purchaseSheet);
    r.purchases = std::move(purchases);
    r.review = std::make_unique<DesktopReviewService>();
}

void Services::UseFakes() {
    Reset();
    Registry& r = Current();
    r.remoteConfig = std::make_unique<FakeRemoteConfigService>();
    r.ads = std::make_unique<FakeAdsService>();
    r.attribution = std::make_unique<FakeAttributionService>();
    r.social = std::make_unique<FakeSocialService>();
    r.notifications = std::make_unique<FakeNotificationService>();
    r.purchases = std::make_unique<FakePurchaseService>();
    r.review = std::make_unique<FakeReviewService>();
    // Set last: if a constructor above throws, the flag stays false and Fakes() refuses instead of
    // dereferencing an empty slot.
    r.fakes = true;
}

// Move assignment replaces the members in declaration order, so remoteConfig is destroyed first
// and review last, and fakes returns to false.
void Services::Reset() { Current() = Registry(); }

IRemoteConfigService& Services::RemoteConfig() { return Require(Current().remoteConfig); }
IAdsService& Services::Ads() { return Require(Current().ads); }
IAttributionService& Services::Attribution() { return Require(Current().attribution); }
ISocialService& Services::Social() { return Require(Current().social); }
INotificationService& Services::Notifications() { return Require(Current().notifications); }
IPurchaseService& Services::Purchases() { return Require(Current().purchases); }
IReviewService& Services::Review() { return Require(Current().review); }

// The flag check is what makes the unchecked static_casts valid.
FakeServices Services::Fakes() {
    Registry& r = Current();
    if (!r.fakes) throw std::logic_error("sdk::Services::Fakes needs UseFakes");
    return {static_cast<FakeRemoteConfigService&>(*r.remoteConfig), static_cast<FakeAdsService&>(*r.ads),
            static_cast<FakeAttributionService&>(*r.attribution),  static_cast<FakeSocialService&>(*r.social),
            static_cast<FakeNotificationService&>(*r.notifications), static_cast<FakePurchaseService&>(*r.purchases),
            static_cast<FakeReviewService&>(*r.review)};
}

}  // namespace sdk
