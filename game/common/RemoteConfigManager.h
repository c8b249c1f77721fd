#pragma once
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "game/common/RemoteConfigSetting.h"

namespace sdk {
class IRemoteConfigService;
}

namespace zorvic {

// Remote tuning values: hands the local defaults to the service, fetches
// the live values and answers every read with a double.
class RemoteConfigManager : public engine::Component {
public:
    RemoteConfigSetting _RemoteSetting;
    engine::Action<> RemoteInitialisationEnd;

    void Init();
    double GetRemoteData(RemoteKEY key) const;
    // The key's local default as a number; none when it has none or it does not parse.
    std::optional<double> LocalDefault(RemoteKEY key) const;
    bool IsReady() const { return _ready; }

    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& from);

private:
    engine::Routine InitRoutine();
    sdk::IRemoteConfigService* app = nullptr;
    bool _ready = false;
    bool _subscribed = false;
};

}  // namespace zorvic
