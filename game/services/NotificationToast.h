#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace zorvic {

// Hands due notifications to the system each frame, and shows the ones
// the system could not (due while the game was closed, or no desktop
// notification service) as a toast at the top of the screen, one at a time.
class NotificationToast : public engine::Component {
public:
    // Authored with the scene.
    engine::CanvasGroup* _group = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _text = nullptr;
    float _ShowTime = 4.0f;
    float _FadeTime = 0.3f;

    bool IsShowing() const { return _showing; }

    void Start() override;
    void Update() override;

private:
    engine::Routine ShowRoutine(std::string title, std::string text);

    struct Item {
        std::string title;
        std::string text;
    };
    std::deque<Item> _queue;
    bool _showing = false;
};

}  // namespace zorvic
