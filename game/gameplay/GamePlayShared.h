#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Tuile.h"
#include "game/common/GameRoot.h"

// Small helpers that the level-play files share (GamePlayController and its
// board, jokers, chrono, tutorial and win parts).
namespace zorvic::gameplay {

// The fade of the whole view when a game starts and when it is left.
inline constexpr float kViewFadeTime = 0.4f;

// "{0} {1}" style patterns.
inline std::string Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string key = std::to_string(i);
        key.insert(key.begin(), '{');
        key.push_back('}');
        for (size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + args[i].size()))
            pattern.replace(at, key.size(), args[i]);
    }
    return pattern;
}

inline void SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}

inline void SetText(engine::Text* text, int value) {
    if (text) text->SetText(std::to_string(value));
}

inline void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->interactable = interactable;
}

inline void OnClick(engine::Button* button, std::function<void()> action) {
    if (button) button->onClick += std::move(action);
}

inline bool Contains(const std::vector<Tuile*>& list, const Tuile* tuile) {
    return std::find(list.begin(), list.end(), tuile) != list.end();
}

// Where a coin flight starts: the object's place on screen.
inline engine::Vec3 WorldPositionOf(const engine::GameObject* go) {
    return go ? go->Transform().Position() : engine::Vec3{};
}
inline engine::Vec3 WorldPositionOf(const engine::Component* widget) {
    return WorldPositionOf(widget ? widget->gameObject() : nullptr);
}

inline AdsManagerAbstract* Ads() {
    const GameRoot* controller = GameRoot::Instance();
    return controller ? controller->AdsManager() : nullptr;
}

template <class T>
T* GetOrAdd(engine::GameObject* go) {
    T* found = go->GetComponent<T>();
    return found ? found : go->AddComponent<T>();
}

}  // namespace zorvic::gameplay
