#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/online/ResponseBO.h"
#include "game/common/View.h"

namespace zorvic {

class AvatarsSO;

// Creates the player account before the first tournament: a user name and
// an avatar; on success the tournament game starts with one free attempt.
class CreateAccountView : public View {
public:
    // Authored with the scene.
    // Makes one avatar toggle under the container, with its selected mark;
    // the view adds the picture ("Picture") over it.
    std::function<engine::Toggle*(engine::GameObject* container)> _toggleTemplate;
    engine::ToggleGroup* _toggleGroup = nullptr;
    engine::GameObject* _toggleContainer = nullptr;
    // Diameter of an avatar picture in a toggle.
    float _avatarDiameter = 150;
    engine::Button* _validateButton = nullptr;
    engine::GameObject* _closeButton = nullptr;
    engine::InputField* _inputField = nullptr;
    engine::Text* _nameLabel = nullptr;
    engine::Text* _avatarLabel = nullptr;
    engine::GameObject* _highlightFrame = nullptr;
    engine::GameObject* _avatarArea = nullptr;
    // Space between the frame and what it surrounds, each side.
    float _frameMargin = 16;
    engine::Color _labelColor = engine::Color::Black();
    engine::Color _missingColor{0.87f, 0.16f, 0.20f, 1};
    AvatarsSO* _avatarsSO = nullptr;

    static constexpr const char* _adresseError = "userprofile.error.";
    static constexpr const char* _adressInvalide = "invalid";
    static constexpr const char* _adressUnavailable = "unavailable";
    static constexpr const char* _adressUnknown = "unknown";

    void Awake() override;
    void Update() override;

    void Activate();
    void UnActivate();
    // The validate button; the answer comes later (see IsSending).
    void Validate();
    // A toggle changed: on, it chooses its picture.
    void Select(bool value, const std::string& sprite);

    const std::optional<std::string>& CurrentSprite() const { return _currentSprite; }
    bool AvatarFocus() const { return _avatarFocus; }
    // An account request is in flight; validating again waits for its answer.
    bool IsSending() const { return _sending; }
    // The message key of an account outcome that is not a success.
    static std::string ErrorKey(ResponseBO outcome);

private:
    void BuildToggles();
    void MoveFrameOver(engine::GameObject* target);
    engine::Routine FocusRoutine();
    engine::Routine ValidateRoutine(std::string name, int avatarId);

    std::optional<std::string> _currentSprite;
    bool _avatarFocus = false;
    bool _sending = false;
};

}  // namespace zorvic
