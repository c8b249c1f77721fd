#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zorvic {

class Vibrate;

// One tile on screen: coloured shapes over a shadow and a text. It knows its
// size, remembers its place in the grid, moves itself with constant-speed
// moves, pops, swings, fades, and runs ActionOnClick when tapped. Which
// list it belongs to (grid, row, completed) is level play's business.
class Tuile : public engine::Component, public engine::IPointerClickHandler {
public:
    // Authored with the tile template.
    std::vector<engine::Image*> _backgrounds;
    engine::GameObject* _BackgroundShadow = nullptr;
    engine::Text* _text = nullptr;
    engine::CanvasGroup* _opacityGroup = nullptr;
    Vibrate* _virbrate = nullptr;

    // Where the grid last placed it: local position, scale and rotation in
    // degrees (only z is ever non-zero), and the grid container.
    engine::Vec3 CoordonateGrid{0, 0, 0};
    engine::Vec3 ScaleGrid{1, 1, 1};
    engine::Vec3 RotationGrid{0, 0, 0};
    engine::GameObject* Container = nullptr;

    engine::Action<> ActionOnClick;

    // The size matches the current text.
    bool IsUpdate = false;

    const std::vector<engine::Image*>& Backgrounds() const { return _backgrounds; }
    engine::GameObject* BackgroundShadow() const { return _BackgroundShadow; }
    engine::CanvasGroup* OpacityGroup() const { return _opacityGroup; }
    engine::RectTransform& Rect() const { return transform(); }
    bool IsMoving() const { return _isMoving; }
    bool IsPopping() const { return _pingPongAnimation; }

    float Width() const;
    // The shadow hangs below the tile, so it adds to the height.
    float Heigth() const;
    // How far the shadow sits below the face (negative: downwards).
    float ShadowOffsetY() const;
    const std::string& Text() const;

    void UpdateInfos(const std::string& text);
    void Clean() { ActionOnClick.Clear(); }
    void UpdateGridInfos(engine::Vec3 coordinate, engine::Vec3 angle, engine::Vec3 scale, engine::GameObject* parent);
    // 0 places the tile at once in its grid container; otherwise it moves there.
    void ApplyGridInfos(float time);
    void UpdateColor(engine::Color color);
    void Activate(float scaleOffsetValue, float speed);
    bool IsVibrating() const;
    void FadeOut(float time);

    // Straight moves over `time` seconds, in the current parent's space.
    engine::Routine GoToDestinationInContainerWithScaleAndRotation(float time, engine::Vec3 localpositionTarget,
                                                                   engine::Vec3 scaleTarget);
    engine::Routine GoToDestinationInContainerWithScaleAndRotation(float time, engine::Vec3 localpositionTarget,
                                                                   engine::Vec3 scaleTarget,
                                                                   engine::Vec3 rotationTarget);
    // Toward a point of another container's space, followed if it moves.
    engine::Routine GoToDestinationInContainerWithScaleAndRotation(float time, engine::Vec3 localpositionTarget,
                                                                   engine::Vec3 scaleTarget,
                                                                   engine::Handle<engine::GameObject> reference);
    engine::Routine VibrateRoutine(int count, float timeByVibration, float angle);
    engine::Routine FadeOutRoutine(float time);
    engine::Routine ActivateRoutine(float scaleOffsetValue, float speed);

    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnDisable() override;

private:
    engine::Routine SizeRoutine();
    // The one move behind the three forms: rotation when given, world space
    // toward `reference` when given, local space otherwise.
    engine::Routine MoveRoutine(float time, engine::Vec3 positionTarget, engine::Vec3 scaleTarget,
                                std::optional<engine::Vec3> rotationTarget,
                                engine::Handle<engine::GameObject> reference);

    bool _pingPongAnimation = false;
    bool _isMoving = false;
};

}  // namespace zorvic
