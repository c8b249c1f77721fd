/*
 * Plays a store on the desktop: it loads owned and unconfirmed purchases from a JSON file, marks
 * the catalog with their receipts and reports readiness. A purchase opens a sheet whose two
 * buttons lead to Finish, which records the result before announcing success. A bought item stays
 * unconfirmed until the game calls ConfirmPendingPurchase with its transaction id, and is
 * delivered again after the next Initialize if that never happens. Early failures, readiness and
 * restores are posted through deferred_, so those callbacks come after the call that caused them.
 */
#include "sdk/purchases/DesktopPurchaseService.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Storage.h"

namespace sdk {
namespace {

std::string FilePath() { return engine::Storage::DataDir() + "/" + DesktopPurchaseService::kFile; }

}  // namespace

void DesktopPurchaseService::Initialize(std::vector<ProductDefinition> products) {
    if (products.empty()) {
        engine::Log::Warning("Store: no products to sell");
        deferred_.Post([this] { InitializeFailed(InitializationFailureReason::NoProductsAvailable); });
        return;
    }
    Load();
    catalog_.Load(products);
    // Follows the catalog's own Load because receipts are attached to the products it holds.
    for (const auto& [id, receipt] : owned_) catalog_.SetReceipt(id, receipt);
    engine::Log::Info("Store: desktop test store ready with " + std::to_string(products.size()) + " products");
    deferred_.Post([this] {
        // The game hears that the store is ready before older purchases start to arrive.
        Initialized();
        DeliverUnconfirmed();
    });
}

void DesktopPurchaseService::DeliverUnconfirmed() {
    // A copy: a handler may confirm (and so erase) while we walk.
    const std::map<std::string, Delivery> deliveries = unconfirmed_;
    for (const auto& [transaction, delivery] : deliveries) {
        // A product no longer on sale is skipped but stays recorded, so a later start that lists
        // it again can still deliver it.
        if (!catalog_.Find(delivery.productId)) continue;
        engine::Log::Info("Store: delivering unconfirmed purchase " + transaction + " of " + delivery.productId);
        // Delivery does not clear the record; ConfirmPendingPurchase does.
        PurchaseSucceeded(delivery.productId, delivery.receipt);
    }
}

// Gives the first reason that applies, or nothing when the purchase may go ahead. InitiatePurchase
// relies on an empty result to mean that the product exists in the catalog.
std::optional<PurchaseFailureReason> DesktopPurchaseService::Refusal(const std::string& productId) const {
    if (!IsInitialized()) return PurchaseFailureReason::PurchasingUnavailable;
    // One purchase runs at a time; pending_ holds its product id while the sheet is open.
    if (!pending_.empty()) return PurchaseFailureReason::ExistingPurchasePending;
    const Product* product = catalog_.Find(productId);
    if (!product) return PurchaseFailureReason::ProductUnavailable;
    // A consumable passes here however often it was bought.
    if (product->definition.type == ProductType::NonConsumable && product->hasReceipt)
        return PurchaseFailureReason::DuplicateTransaction;
    return std::nullopt;
}

void DesktopPurchaseService::InitiatePurchase(const std::string& productId) {
    std::optional<PurchaseFailureReason> refusal = Refusal(productId);
    // The sheet opens after the checks pass, because opening replaces what is shown and would wipe
    // the sheet of a purchase still running.
    engine::GameObject* content = refusal ? nullptr : sheet_.Open();
    // Without a scene to draw in there is no sheet, and the player could never answer.
    if (!refusal && !content) refusal = PurchaseFailureReason::PurchasingUnavailable;
    if (refusal) {
        engine::Log::Warning("Store: purchase of " + productId + " refused: " + PurchaseFailureReasonName(*refusal));
        deferred_.Post([this, productId, reason = *refusal] { PurchaseFailed(productId, reason); });
        return;
    }
    // Set once the sheet exists, so a failed opening does not block later purchases as already
    // pending.
    pending_ = productId;
    const Product& product = *catalog_.Find(productId);
    const std::string& title = product.metadata.localizedTitle.empty() ? productId : product.metadata.localizedTitle;
    PurchaseSheet::Build(content, texts_, title, DisplayPrice(product.metadata),
                         [this] { Finish(true); }, [this] { Finish(false); });
}

void DesktopPurchaseService::Finish(bool bought) {
    // A second tap on the sheet finds nothing pending and is ignored, so one purchase cannot
    // finish twice.
    if (pending_.empty()) return;
    // Cleared before any callback, so a handler may start the next purchase straight away.
    const std::string id = std::exchange(pending_, std::string());
    sheet_.Close();
    if (!bought) {
        engine::Log::Info("Store: purchase of " + id + " cancelled");
        PurchaseFailed(id, PurchaseFailureReason::UserCancelled);
        return;
    }
    // Joins the clock and a running number: if transactions_ was 7 at time 1700000000000, the id
    // is "desktop-1700000000000-8". The number keeps ids apart within the same millisecond.
    const std::string transaction =
        "desktop-" + std::to_string(engine::Clock::UnixMs()) + "-" + std::to_string(++transactions_);
    const std::string receipt =
        nlohmann::ordered_json{{"Store", "DesktopTestStore"}, {"TransactionID", transaction}, {"Payload", id}}.dump();
    // Recorded before delivery: a crash from here on delivers it at the next start.
    unconfirmed_[transaction] = {id, receipt};
    // A non-consumable is also kept as owned, which is what blocks buying it twice and lets
    // RestorePurchases find it. A consumable lives in the unconfirmed list alone.
    if (catalog_.Find(id)->definition.type == ProductType::NonConsumable) {
        owned_[id] = receipt;
        catalog_.SetReceipt(id, receipt);
    }
    if (!Save()) {
        // Not recorded, so not charged: nothing the player paid for can be lost.
        unconfirmed_.erase(transaction);
        PurchaseFailed(id, PurchaseFailureReason::Unknown);
        return;
    }
    engine::Log::Info("Store: purchase of " + id + " confirmed");
    PurchaseSucceeded(id, receipt);
}

void DesktopPurchaseService::ConfirmPendingPurchase(const std::string& transactionId) {
    // An unknown or already confirmed id changes nothing, so the file is not rewritten.
    if (unconfirmed_.erase(transactionId) == 0) return;
    Save();
}

void DesktopPurchaseService::RestorePurchases() {
    if (!IsInitialized()) {
        deferred_.Post([this] { RestoreFinished(false); });
        return;
    }
    deferred_.Post([this] {
        // Reports one success for each catalog product with a receipt, then the end of the
        // restore, so a listener has them all by the time RestoreFinished arrives.
        for (const Product& product : catalog_.All())
            if (product.hasReceipt) PurchaseSucceeded(product.definition.id, product.receipt);
        RestoreFinished(true);
    });
}

void DesktopPurchaseService::Load() {
    // Emptied first so a repeated Initialize reflects the file instead of adding to the earlier
    // state.
    owned_.clear();
    unconfirmed_.clear();
    transactions_ = 0;
    const std::optional<std::string> text = engine::Storage::ReadFile(FilePath());
    if (!text) return;
    try {
        const nlohmann::json document = engine::ParseJson(*text).value_or(nlohmann::json());
        // The "owned" list is required, and a file without it counts as unreadable. The
        // "unconfirmed" list and the counter may be absent and then start empty and at 0.
        for (const auto& entry : document.at("owned"))
            owned_[entry.at("id").get<std::string>()] = entry.value("receipt", "");
        for (const auto& entry : document.value("unconfirmed", nlohmann::json::array()))
            unconfirmed_[entry.at("transaction").get<std::string>()] = {entry.at("id").get<std::string>(),
                                                                       entry.at("receipt").get<std::string>()};
        transactions_ = document.value("transactions", 0LL);
    } catch (const nlohmann::json::exception& e) {
        // Keep the unreadable file aside so no owned product is lost for good.
        owned_.clear();
        unconfirmed_.clear();
        const std::string aside = FilePath() + ".unreadable";
        engine::Storage::WriteFileAtomic(aside, *text);
        engine::Log::Error(std::string("Store: unreadable ") + kFile + " kept as " + aside + ": " + e.what());
    }
}

// Rewrites the whole state in one atomic write. The result matters to Finish, which reports a
// purchase as failed when it could not be recorded.
bool DesktopPurchaseService::Save() const {
    nlohmann::ordered_json owned = nlohmann::ordered_json::array();
    for (const auto& [id, receipt] : owned_) owned.push_back({{"id", id}, {"receipt", receipt}});
    nlohmann::ordered_json unconfirmed = nlohmann::ordered_json::array();
    for (const auto& [transaction, d] : unconfirmed_)
        unconfirmed.push_back({{"transaction", transaction}, {"id", d.productId}, {"receipt", d.receipt}});
    // Transaction numbers carry on across runs, so an id never comes back.
    nlohmann::ordered_json document{{"owned", owned}, {"unconfirmed", unconfirmed}, {"transactions", transactions_}};
    if (engine::Storage::WriteFileAtomic(FilePath(), document.dump(2))) return true;
    engine::Log::Error("Store: could not record the purchase in " + FilePath());
    return false;
}

}  // namespace sdk
