#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

class b2World;
class b2Body;

namespace engine {

class Scene;
class Rigidbody2D;
class BoxCollider2D;

// The scene's 2D physics, simulated by Box2D.
//
// Units: positions, sizes and velocities are layout units, and 100 layout
// units make 1 metre, so a 200 x 100 tile is a 2 x 1 m box, well inside the
// 0.1 to 10 m range Box2D is tuned for. Angles are degrees, masses
// kilograms, forces kg * layout units / s^2 and impulses kg * layout units / s.
//
// The world advances in fixed steps of 1/60 s of game time, after the
// routines and before layout. It is generally best to keep the time step
// fixed: the same inputs then give the same motion on every run.
//
// The world lives on a hidden object beside the canvas and dies with the scene.
class PhysicsWorld : public Component {
public:
    static constexpr float kUnitsPerMetre = 100.0f;
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // A slow frame runs at most this many steps; the rest of its time is dropped
    // so a hitch never snowballs into ever longer frames.
    static constexpr int kMaxStepsPerFrame = 5;
    static constexpr int kSystemOrder = 100;
    // Earth gravity, 9.81 m/s^2 downwards.
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f * kUnitsPerMetre};

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The scene's world, created and hooked into the frame on the first call.
    static PhysicsWorld& Install(Scene& scene);
    // The scene's world, or null when none was installed.
    static PhysicsWorld* Get(const Scene& scene);

    // Layout units per second squared.
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);

    // Static floor and side walls along the edges of a world rectangle,
    // facing inwards. No ceiling: what is thrown up comes back down.
    // Replaces earlier bounds.
    void SetScreenBounds(Rect world);
    void ClearScreenBounds();

    // Runs as many fixed steps as the frame's game time allows.
    void FixedUpdate();
    // One fixed step: objects moved by code first, then the simulation,
    // then the bodies' poses written back to their objects.
    void Step();

private:
    friend class Rigidbody2D;
    friend class BoxCollider2D;
    b2World& World() { return *world_; }
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(BoxCollider2D* collider);
    void Remove(BoxCollider2D* collider);

    std::unique_ptr<b2World> world_;
    b2Body* bounds_ = nullptr;
    double accumulator_ = 0;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<BoxCollider2D*> colliders_;
};

}  // namespace engine
