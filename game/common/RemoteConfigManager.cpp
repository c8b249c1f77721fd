/*
 * Starts the remote config service in a routine and answers reads from it once it is ready, or
 * from the local defaults until then. Init hooks the message events and launches InitRoutine,
 * which checks dependencies, hands over the defaults and fetches the live values. The ready flag
 * and the service pointer together decide which source GetRemoteData uses.
 */
#include "game/common/RemoteConfigManager.h"

#include "engine/core/Log.h"
#include "game/common/RemoteNumber.h"
#include "sdk/Services.h"

namespace zorvic {

void RemoteConfigManager::Init() {
    // Sends reads back to the local defaults while a repeated Init runs its checks again.
    _ready = false;
    sdk::IRemoteConfigService& service = sdk::Services::RemoteConfig();
    // Init can run more than once; a second subscription would handle each token and message
    // twice.
    if (!_subscribed) {
        _subscribed = true;
        service.TokenReceived += [this](std::string sender, std::string token) { OnTokenReceived(sender, token); };
        service.MessageReceived += [this](std::string from) { OnMessageReceived(from); };
    }
    StartRoutine(InitRoutine());
}

engine::Routine RemoteConfigManager::InitRoutine() {
    sdk::IRemoteConfigService& service = sdk::Services::RemoteConfig();
    auto status = co_await service.CheckAndFixDependencies();
    if (status != sdk::DependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all remote config dependencies: ") +
                           sdk::DependencyStatusName(status));
        co_return;
    }
    // Reached only with dependencies available. If a first Init stops above, this pointer stays
    // null and reads keep using the local defaults.
    app = &service;
    auto defaultsSet = service.SetDefaults(_RemoteSetting.DataToDict());
    _ready = true;
    co_await defaultsSet;
    co_await service.FetchAndActivate();
    // Raised once the fetch has finished; the early return above skips it.
    RemoteInitialisationEnd.Invoke();
    engine::Log::Info("Remote config done");
}

std::optional<double> RemoteConfigManager::LocalDefault(RemoteKEY key) const {
    auto text = _RemoteSetting.Value(key);
    double value = 0;
    // Text is parsed culture-free, so a default of "1,200.5" gives 1200.5 on any device.
    if (text && RemoteNumber::TryParseInvariant(*text, value)) return value;
    return std::nullopt;
}

double RemoteConfigManager::GetRemoteData(RemoteKEY key) const {
    if (_ready && app) return app->GetValueAsDouble(RemoteKEYName(key));
    if (auto value = LocalDefault(key)) return *value;
    auto text = _RemoteSetting.Value(key);
    engine::Log::Warning(std::string("Remote value ") + (text ? *text : std::string("(none)")) +
                         " of " + RemoteKEYName(key) + " does not parse to a double");
    return 0;
}

void RemoteConfigManager::OnTokenReceived(const std::string&, const std::string& token) {
    // Tokens identify the device for push messages: keep them out of the log.
    engine::Log::Info("Received Registration Token: " + std::string(token.empty() ? "(empty)" : "(hidden)"));
}

void RemoteConfigManager::OnMessageReceived(const std::string& from) {
    engine::Log::Info("Received a new message from: " + from);
}

}  // namespace zorvic
