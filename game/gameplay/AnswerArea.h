#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/gameplay/AnswerAreaSetting.h"

namespace zorvic {

class Tuile;
class TuileManager;

// The row under the grid where tapped tiles line up, centred and edge to
// edge, at a scale that fits the row's height and never enlarges them.
class AnswerArea : public engine::Component {
public:
    // Authored with the scene.
    AnswerAreaSetting _Setting;
    engine::GameObject* _Container = nullptr;

    const std::vector<Tuile*>& ChoosenTuiles() const { return _choosenTuiles; }
    const AnswerAreaSetting& Setting() const { return _Setting; }
    engine::GameObject* Container() const { return _Container; }

    // Puts the tile at the end of the row and lays the row out again; ends
    // once no tile of the row moves.
    engine::Routine AddTuileRoutine(Tuile* tuile);
    void AddTuile(Tuile* tuile);
    // The others stay where they are until the next tile comes.
    void RemoveTuile(Tuile* tuile);
    void Clean() { _choosenTuiles.clear(); }
    float TotalWidth(float scale) const;

    void Awake() override;

private:
    TuileManager* _tuileManager = nullptr;
    std::vector<Tuile*> _choosenTuiles;
};

}  // namespace zorvic
