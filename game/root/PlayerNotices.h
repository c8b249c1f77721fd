#pragma once
#include "engine/core/Component.h"

namespace zorvic {

// Tells the player, once per run and in the alert box, what the game could
// otherwise only write to the log: progress that can no longer be saved, a
// device language the levels are not written in, no levels at all.
class PlayerNotices : public engine::Component {
public:
    void Update() override;

private:
    // Opens the alert unless another popup is up; true when it opened.
    static bool Tell(const char* path);

    bool _toldCannotSave = false;
    bool _toldEnglish = false;
    bool _toldNoLevels = false;
};

}  // namespace zorvic
