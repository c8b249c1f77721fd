#pragma once
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ListImage.h"
#include "game/rewards/DailyRewardSettings.h"

namespace zorvic {

class GiftToOpen;
class PopupUtils;
class RewardsPickUp;

// The gift popup of the home screen. Daily mode: the player picks one of
// the boxes, its reward is credited at once and the others are shown with
// an offer to take them all for a video. Short mode: a video opens the
// second box, a second video gives the rest.
class DailyReward : public engine::Component {
public:
    engine::Action<> GiftDailyAcceptAction;
    engine::Action<> GiftHourAcceptAction;

    // Authored with the scene. _gifts, _rewards and _quantityViews are
    // parallel: index i is box i, its reward and its amount label.
    DailyRewardSettings _Setting;
    ListImage _UsefulImageList;
    std::vector<GiftToOpen*> _gifts;
    std::vector<RewardsPickUp*> _rewards;
    std::vector<engine::CanvasGroup*> _quantityViews;
    engine::Text* _title = nullptr;
    engine::Text* _labelSuperlatif = nullptr;
    engine::Text* _descriptionText = nullptr;
    engine::Text* _textEmpty = nullptr;
    engine::Button* _bonusVideoButton = nullptr;
    engine::Button* _noButton = nullptr;
    engine::Button* _closeButton = nullptr;
    engine::CanvasGroup* _buttonsView = nullptr;
    // The video button's caption: the prefix (its icon), then the translated text.
    engine::Text* _videoCaption = nullptr;
    std::string _VideoCaptionPrefix;
    float _Force = 0;
    engine::Vec2 _Direction{0, 1};
    float _TransitionTime = 0.4f;
    float _TimeByHeartBit = 0.2f;

    void Activate(bool isDailyReward);
    void UnActivate(bool isDailyReward);
    bool IsDailyReward() const { return _isDailyReward; }
    bool FirstSelectionDone() const { return _FirstSelectionDone; }
    // The video button.
    void BonusVideoAction();

    void Awake() override;
    void OnEnable() override;

private:
    void Initialized();
    engine::Routine SelectionRoutine(int index);
    engine::Routine SelectionBonusRoutine(int index);
    engine::Routine BonusVideoRoutine();
    engine::Routine OpenAndFlyRoutine(GiftToOpen* box, RewardsPickUp* pickup, int index);
    engine::Routine ActivateBonusRoutine(RewardsPickUp* pickup, int index);
    // Fades a pick-up's, a label's or a box's opacity without waiting.
    void Fade(engine::CanvasGroup* group, float from, float to, float time);
    engine::CanvasGroup* QuantityView(int index) const;
    // Title, description and video caption of the stage the popup is at:
    // a short gift first offers to open its box, then every box.
    void ShowTexts(bool offerAll);

    PopupUtils* _popupUtils = nullptr;
    bool _isDailyReward = true;
    bool _FirstSelectionDone = false;
};

}  // namespace zorvic
