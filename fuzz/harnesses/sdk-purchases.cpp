// The test store starting on a purchases.json of the last run.
// links: zorvic_sdk
#include <filesystem>

#include "engine/platform/Storage.h"
#include "fuzz/Harness.h"
#include "sdk/purchases/DesktopPurchaseService.h"

ZORVIC_FUZZ_HARNESS(Purchases, "sdk-purchases") {
    // Runs on the first input alone: the data directory is set before the first store is built
    // here, and later inputs reuse the path.
    static const std::string path = [] {
        engine::Storage::SetDataDir(fuzz::ScratchDir());
        return fuzz::ScratchDir() + "/" + sdk::DesktopPurchaseService::kFile;
    }();
    fuzz::WriteBytes(path, fuzz::Text(data, size));
    {
        sdk::DesktopPurchaseService store;
        sdk::ProductDefinition coins{"coins_1", sdk::ProductType::Consumable, {}, "Coins", "", "0,99"};
        sdk::ProductDefinition noAds{"no_ads", sdk::ProductType::NonConsumable, {}, "No ads", "", "2,99"};
        store.Initialize({coins, noAds});
        for (const sdk::Product& product : store.Products()) (void)store.FindProduct(product.definition.id);
    }
    // The store is already destroyed, as the block above ended its life. The error_code overload
    // keeps a missing file from throwing, and the outcome does not matter.
    std::error_code ignored;
    std::filesystem::remove(path + ".unreadable", ignored);
}
