// The remote configuration defaults asset (key name -> default text).
// links: zorvic_game_parsers
#include "fuzz/Harness.h"
#include "game/common/RemoteConfigSetting.h"

using namespace zorvic;

ZORVIC_FUZZ_HARNESS(RemoteConfigDefaults, "remote-config-defaults") {
    const RemoteConfigSetting setting = RemoteConfigSetting::FromJson(std::string(fuzz::Text(data, size)));
    (void)setting.DataToDict();
    for (const DataRemote& entry : setting.Datas()) (void)setting.Value(entry.KEY());
}
