// Cost of one frame of the engine: the scene update and the offscreen
// render at 1080 x 1920 of 200 widgets (rounded tiles with a shadow and a
// label), some of them turning and fading as tiles do in play.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFitter.h"

namespace {

using namespace engine;

constexpr int kWidgets = 200;
constexpr float kDt = 1.0f / 60;

// Swings and fades its tile, as a wrong answer or a finished word does.
class Wobble : public Component {
public:
    float phase = 0;
    bool fade = false;
    CanvasGroup* group = nullptr;
    void Update() override {
        const float t = Time::time() * 3 + phase;
        transform().SetLocalEulerAngles({0, 0, 12 * std::sin(t)});
        if (fade) group->alpha = 0.5f + 0.5f * std::cos(t);
    }
};

const char* const kWords[] = {"CHAT", "SOLEIL", "MER", "PLAGE", "ÉTÉ", "VOILIER", "SABLE", "ÎLE", "VAGUE", "CRÈME"};

void BuildTiles(Scene& scene, bool animate) {
    for (int i = 0; i < kWidgets; ++i) {
        GameObject* tile = scene.CreateObject("tile" + std::to_string(i));
        tile->Transform().SetPosition({90.0f + (i % 8) * 128, 80.0f + (i / 8) * 72, 0});
        tile->Transform().SetSize(120, 64);
        Image* image = tile->AddComponent<Image>();
        image->color = {0.2f + 0.6f * (i % 5) / 4.0f, 0.5f, 0.9f, 1};
        image->cornerRadius = 16;
        image->shadow = true;
        image->shadowBlur = 12;
        Text* label = tile->CreateChild("label")->AddComponent<Text>();
        label->transform().Stretch();
        label->SetText(kWords[i % 10]);
        label->fontSize = 28;
        label->bold = true;
        if (!animate || i % 4 != 0) continue;
        Wobble* wobble = tile->AddComponent<Wobble>();
        wobble->phase = static_cast<float>(i);
        wobble->fade = i % 8 == 0;
        wobble->group = tile->AddComponent<CanvasGroup>();
    }
    scene.AddSystem(200, [&scene] { TextFitter::Apply(scene); });
}

void RunFrames(benchmark::State& state, bool animate) {
    Renderer renderer;
    std::string error;
    if (!renderer.CreateOffscreen(1080, 1920, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Time::Reset();
    Scene scene;
    renderer.SyncCanvas(scene);
    BuildTiles(scene, animate);
    for (auto _ : state) {
        scene.Frame(kDt);
        renderer.Draw(scene);
        renderer.Present();
    }
    state.counters["textures_made"] = static_cast<double>(renderer.TexturesCreated());
    state.counters["textures_cached"] = static_cast<double>(renderer.CachedTextures());
}

// A quarter of the tiles swing (and half of those fade) every frame.
void BM_Frame200WidgetsAnimated(benchmark::State& state) { RunFrames(state, true); }
// Nothing moves: what an idle screen costs.
void BM_Frame200WidgetsStill(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_Frame200WidgetsAnimated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200WidgetsStill)->Unit(benchmark::kMillisecond);

}  // namespace
