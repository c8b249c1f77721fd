#include "sdk/purchases/DesktopPurchaseService.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Storage.h"
#include "sdk/purchases/PurchaseSheet.h"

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
    LoadOwned();
    catalog_.Load(products);
    for (const auto& [id, receipt] : owned_) catalog_.SetReceipt(id, receipt);
    engine::Log::Info("Store: desktop test store ready with " + std::to_string(products.size()) + " products");
    deferred_.Post([this] { Initialized(); });
}

std::optional<PurchaseFailureReason> DesktopPurchaseService::Refusal(const std::string& productId) const {
    if (!IsInitialized()) return PurchaseFailureReason::PurchasingUnavailable;
    if (!pending_.empty()) return PurchaseFailureReason::ExistingPurchasePending;
    const Product* product = catalog_.Find(productId);
    if (!product) return PurchaseFailureReason::ProductUnavailable;
    if (product->definition.type == ProductType::NonConsumable && product->hasReceipt)
        return PurchaseFailureReason::DuplicateTransaction;
    return std::nullopt;
}

void DesktopPurchaseService::InitiatePurchase(const std::string& productId) {
    std::optional<PurchaseFailureReason> refusal = Refusal(productId);
    engine::GameObject* content = refusal ? nullptr : sheet_.Open();
    if (!refusal && !content) refusal = PurchaseFailureReason::PurchasingUnavailable;
    if (refusal) {
        engine::Log::Warning("Store: purchase of " + productId + " refused: " + PurchaseFailureReasonName(*refusal));
        deferred_.Post([this, productId, reason = *refusal] { PurchaseFailed(productId, reason); });
        return;
    }
    pending_ = productId;
    const Product& product = *catalog_.Find(productId);
    const std::string& title = product.metadata.localizedTitle.empty() ? productId : product.metadata.localizedTitle;
    PurchaseSheet::Build(content, title, product.metadata.localizedPriceString, [this] { Finish(true); },
                         [this] { Finish(false); });
}

void DesktopPurchaseService::Finish(bool bought) {
    if (pending_.empty()) return;
    const std::string id = std::exchange(pending_, std::string());
    sheet_.Close();
    if (!bought) {
        engine::Log::Info("Store: purchase of " + id + " cancelled");
        PurchaseFailed(id, PurchaseFailureReason::UserCancelled);
        return;
    }
    const std::string receipt = NewReceipt(id);
    if (catalog_.Find(id)->definition.type == ProductType::NonConsumable) {
        owned_[id] = receipt;
        catalog_.SetReceipt(id, receipt);
        SaveOwned();
    }
    engine::Log::Info("Store: purchase of " + id + " confirmed");
    PurchaseSucceeded(id, receipt);
}

std::string DesktopPurchaseService::NewReceipt(const std::string& productId) {
    const std::string transaction =
        "desktop-" + std::to_string(engine::Clock::UnixMs()) + "-" + std::to_string(++transactions_);
    nlohmann::ordered_json receipt{{"Store", "DesktopTestStore"}, {"TransactionID", transaction}, {"Payload", productId}};
    return receipt.dump();
}

void DesktopPurchaseService::RestorePurchases() {
    if (!IsInitialized()) {
        deferred_.Post([this] { RestoreFinished(false); });
        return;
    }
    deferred_.Post([this] {
        for (const Product& product : catalog_.All())
            if (product.hasReceipt) PurchaseSucceeded(product.definition.id, product.receipt);
        RestoreFinished(true);
    });
}

void DesktopPurchaseService::LoadOwned() {
    owned_.clear();
    const std::optional<std::string> text = engine::Storage::ReadFile(FilePath());
    if (!text) return;
    try {
        const nlohmann::json document = engine::ParseJson(*text).value_or(nlohmann::json());
        for (const auto& entry : document.at("owned"))
            owned_[entry.at("id").get<std::string>()] = entry.value("receipt", "");
    } catch (const nlohmann::json::exception& e) {
        // Keep the unreadable file aside so no owned product is lost for good.
        owned_.clear();
        const std::string aside = FilePath() + ".unreadable";
        engine::Storage::WriteFileAtomic(aside, *text);
        engine::Log::Error(std::string("Store: unreadable ") + kFile + " kept as " + aside + ": " + e.what());
    }
}

void DesktopPurchaseService::SaveOwned() const {
    nlohmann::ordered_json owned = nlohmann::ordered_json::array();
    for (const auto& [id, receipt] : owned_) owned.push_back({{"id", id}, {"receipt", receipt}});
    nlohmann::ordered_json document{{"owned", owned}};
    if (!engine::Storage::WriteFileAtomic(FilePath(), document.dump(2)))
        engine::Log::Error("Store: could not record the purchase in " + FilePath());
}

}  // namespace sdk
