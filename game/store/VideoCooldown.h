#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace zorvic {

class VideoInApp;

// Stands in the free-coins offer's place while its cooldown runs and tells
// when the offer comes back.
class VideoCooldown : public engine::Component {
public:
    // Authored with the scene.
    VideoInApp* _Video = nullptr;
    engine::GameObject* _Face = nullptr;
    engine::Text* _Text = nullptr;

    // "H:MM:SS" for a number of seconds.
    static std::string Clock(long long seconds);

    void Update() override;

private:
    long long shown_ = -1;
};

}  // namespace zorvic
