#pragma once
#include <optional>

#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/content/LevelBO.h"
#include "game/content/ListeLevelBO.h"
#include "game/presentation/carousel/AbstractCarouselElement.h"

namespace zorvic {

// One level row of a group card: done, ready or locked, derived from the
// current level index. The ready row has white texts.
class ListGroupElement : public AbstractCarouselElement {
public:
    static constexpr engine::Color kReadyColor{1, 1, 1, 1};

    engine::Action<> OnSelectAction;

    // Authored with the scene.
    engine::Graphic* _IconeLock = nullptr;
    engine::Graphic* _IconeDone = nullptr;
    engine::Text* _TextTitle = nullptr;
    engine::Text* _TextNumber = nullptr;
    engine::GameObject* _button = nullptr;
    // The texts of done and locked rows.
    engine::Color _IdleColor{0, 0, 0, 1};

    // False when the level has no list in the device language.
    bool Initialize(const LevelBO& level);
    // Applies the state of the row; a ready row is also selected.
    void UpdateIcone();
    // Makes the row's level the one to play.
    void Select() override;
    void UnSelect();
    // The ready look alone: no done icon, white texts.
    void ShowReady();

    engine::Routine LockEffectRoutine();
    engine::Routine DoneEffectRoutine();
    engine::Routine ReadyEffectRoutine();

    bool IsActif() const;
    bool IsCurrent() const;
    const std::optional<LevelBO>& Level() const { return _level; }
    const std::optional<ListeLevelBO>& List() const { return _list; }

private:
    void SetTextColor(engine::Color color);
    static void SetShown(engine::Graphic* g, bool shown);
    // The three parts of an effect: an icon fade and the text colour change, in parallel.
    engine::Routine Effect(engine::Graphic* icon, float iconFrom, float iconTo, engine::Color textFrom,
                           engine::Color textTo);

    std::optional<LevelBO> _level;
    std::optional<ListeLevelBO> _list;
};

}  // namespace zorvic
