#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/PreferenceStore.h"

namespace zorvic {

// Tells the player, once per run and in the alert box, what the game could
// otherwise only write to the log: progress that can no longer be saved, a
// device language the levels are not written in, no levels at all.
class PlayerNotices : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    // The notice for why progress cannot be saved now; null when it can.
    static const char* SaveNotice(engine::PreferenceStore::Problem problem);
    // Every notice told in this run, in order (the state report lists them).
    static const std::vector<std::string>& Told();

private:
    // Opens the alert unless another popup is up; true when it opened.
    static bool Tell(const char* path);

    std::set<const char*> _toldSave;
    bool _toldRecovery = false;
    bool _toldEnglish = false;
    bool _toldNoLevels = false;
};

}  // namespace zorvic
