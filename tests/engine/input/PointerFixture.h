#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace engine::testing {

// A scene with an input layer, stepped the way the app steps a frame.
class PointerFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    PointerFixture() { Time::Reset(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene.BeginFrame(kDt);
            input.Dispatch(scene);
            scene.UpdateFrame();
        }
    }

    // An object with a raycast-target image, centred at `center` (world).
    GameObject* Box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
        GameObject* go = scene.CreateObject(name, parent);
        go->AddComponent<Image>();
        go->Transform().SetSize(size);
        go->Transform().SetPosition(Vec3(center));
        return go;
    }

    Scene scene;
    Input input;
};

}  // namespace engine::testing
