// Live remote values as fetched from the content host.
// links: zorvic_sdk
#include "fuzz/Harness.h"
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"

ZORVIC_FUZZ_HARNESS(RemoteConfigValues, "remote-config-values") {
    (void)sdk::DesktopRemoteConfigService::ParseValues(std::string(fuzz::Text(data, size)));
    (void)sdk::RemoteValues::ParseNumber(fuzz::Text(data, size));
}
