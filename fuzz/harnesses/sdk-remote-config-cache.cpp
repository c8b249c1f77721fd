// The remote configuration stand-in starting on a cache file of the last run.
// links: zorvic_sdk
#include "engine/platform/Storage.h"
#include "fuzz/Harness.h"
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"

ZORVIC_FUZZ_HARNESS(RemoteConfigCache, "sdk-remote-config-cache") {
    static const std::string path = [] {
        engine::Storage::SetDataDir(fuzz::ScratchDir());
        return fuzz::ScratchDir() + "/" + sdk::DesktopRemoteConfigService::kCacheFile;
    }();
    fuzz::WriteBytes(path, fuzz::Text(data, size));
    sdk::DesktopRemoteConfigService service("");
    for (const char* name : {"ads_interval", "", "coins"}) (void)service.GetValueAsDouble(name);
}
