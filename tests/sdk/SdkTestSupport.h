#pragma once
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Storage.h"

namespace sdktest {

// A data folder of its own for each test, removed afterwards.
class TempDataDir {
public:
    TempDataDir() {
        char pattern[] = "/tmp/zorvic-sdk-XXXXXX";
        path_ = mkdtemp(pattern);
        engine::Storage::SetDataDir(path_);
    }
    ~TempDataDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A scene driven at a fixed 60 frames per second, with a clean clock and
// no main-thread work left over from an earlier test.
class SceneDriver {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    SceneDriver() {
        engine::Log::SetQuiet(true);
        engine::MainThread::Drain();
        engine::Time::Reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Frame(kDt);
    }
    void RunSeconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }
    engine::GameObject* Find(const std::string& name) const { return scene.Canvas()->Find(name); }
    engine::GameObject* LastOnCanvas() const {
        engine::GameObject* canvas = scene.Canvas();
        return canvas->ChildCount() ? canvas->Child(canvas->ChildCount() - 1) : nullptr;
    }

    engine::Scene scene;
};

}  // namespace sdktest
