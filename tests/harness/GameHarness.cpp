/*
 * Runs the whole game without a window for tests. The constructor prepares a temporary data
 * folder, writes stored values and settings into it, boots the game on it and sends the launch
 * focus. After that, time moves only through RunFrames, which taps, drags and waits all use, so a
 * test sees the same frames on any machine. The search functions walk the active part of the
 * canvas and compare labels without their markup.
 */
#include "harness/GameHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/content/Worker.h"
#include "game/root/DebugManager.h"
#include "game/common/GameSettings.h"

namespace zorvic::test {
namespace {

// Every frame lasts exactly one sixtieth of a second, whatever the real time.
constexpr float kDt = 1.0f / 60.0f;

std::string MakeTempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable string of our own.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorvic-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

// Plain text of a label: markup tags dropped.
std::string StripMarkup(const std::string& s) {
    // Drops everything from an opening angle bracket to the next closing one; a bracket that is
    // never closed swallows the rest.
    std::string out;
    bool inTag = false;
    for (char c : s) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) out.push_back(c);
    }
    return out;
}

void Collect(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    // An inactive object hides its whole subtree. The others are listed parent first, children in
    // their order.
    if (!go->activeInHierarchy()) return;
    out.push_back(go);
    for (size_t i = 0; i < go->ChildCount(); ++i) Collect(go->Child(i), out);
}

}  // namespace

GameHarness::GameHarness(Setup setup) {
    // Test machines have no sound card: the mixer plays into SDL's dummy device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dataDir_ = MakeTempDir();
    engine::Log::SetQuiet(true);
    engine::Clock::UseTestClock(1767225600000);  // 2026-01-01 00:00 UTC
    // Values a test stores before launch go in the real file the game opens.
    engine::Storage::SetDataDir(dataDir_);
    // The copy comes before the file is opened, so the single values below are written over what
    // it holds.
    if (!setup.prefsFrom.empty()) std::filesystem::copy_file(setup.prefsFrom, dataDir_ + "/prefs.sqlite");
    engine::PreferenceStore::Open(dataDir_ + "/prefs.sqlite");
    for (auto& [k, v] : setup.ints) engine::PreferenceStore::Instance().SetInt(k, v);
    for (auto& [k, v] : setup.strings) engine::PreferenceStore::Instance().SetString(k, v);
    // Closed again so that the game opens the file by itself, as at a normal launch.
    engine::PreferenceStore::Close();
    if (!setup.settings.empty()) {
        std::ofstream(dataDir_ + "/settings.json") << setup.settings.dump();
    }

    GameBoot::Config config;
    config.options.headless = true;
    config.options.lang = setup.lang;
    config.options.seed = setup.seed;
    config.options.autoplay = setup.autoplay;
    config.options.debug = setup.debug;
    config.options.open = setup.open;
    config.options.clockOffset = setup.clockOffset;
    config.options.dataDir = dataDir_;
    config.options.cacheDir = dataDir_ + "/cache";
    config.fakeSdks = !setup.desktopSdks;
    boot_ = std::make_unique<GameBoot>(config);
    // The app sends focus at launch; so does the harness.
    RunFrames(1);
    Scene().SendApplicationFocus(true);
}

GameHarness::~GameHarness() {
    // Requests still under way are cancelled while the game they may call back into exists.
    engine::HttpClient::Instance().CancelAll();
    boot_.reset();
    engine::Clock::UseSystemClock();
    std::error_code ec;
    // The error_code form does not throw on a failed delete, which a destructor must not do.
    std::filesystem::remove_all(dataDir_, ec);
}

void GameHarness::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // The test clock advances by the same step as the scene, before input and updates, so both
        // see the new time. Downloads are polled after the update, and their results show from the
        // next frame on.
        Scene().BeginFrame(kDt);
        engine::Clock::Advance(kDt);
        boot_->Input().Dispatch(Scene());
        Scene().UpdateFrame();
        engine::HttpClient::Instance().Poll();
        // A download's parse on a worker ends before the next frame, so frame counts do not depend on load.
        Worker::WaitAll();
        ++frames_;
    }
}

bool GameHarness::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Asked before each frame and once more after the last, so a condition that already holds
        // costs no frame.
        if (pred()) return true;
        RunFrames(1);
    }
    return pred();
}

void GameHarness::Tap(const engine::GameObject* target) {
    boot_->Input().Tap(target);
    RunFrames(2);
}

void GameHarness::Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    boot_->Input().Drag(from, to, frames);
    // Two frames more than the drag lasts, so that its end is handled too.
    RunFrames(frames + 2);
}

bool GameHarness::Screenshot(const std::string& path) {
    engine::Renderer renderer;
    std::string error;
    if (!renderer.CreateOffscreen(1080, 1920, &error)) return false;
    // Runs no frame, so the picture shows the scene as the test left it.
    renderer.SyncCanvas(Scene());
    renderer.Draw(Scene());
    return renderer.SavePng(path);
}

bool GameHarness::Screenshot(const std::string& path, int width, int height) {
    engine::Renderer renderer;
    std::string error;
    if (!renderer.CreateOffscreen(width, height, &error)) return false;
    renderer.SyncCanvas(Scene());
    // The canvas has just been fitted to another size; ten frames let the layout follow before the
    // picture is drawn.
    RunFrames(10);
    renderer.Draw(Scene());
    return renderer.SavePng(path);
}

void GameHarness::StartFresh() {
    Scene().CreateObject("TestManager")->AddComponent<TestManager>();
    // One frame for the new TestManager to do its work before the test goes on.
    RunFrames(1);
}

std::vector<engine::GameObject*> GameHarness::FindAllByText(const std::string& text) const {
    // The whole label must match, upper and lower case included, once its markup is dropped.
    std::vector<engine::GameObject*> all, found;
    Collect(boot_->Scene().Canvas(), all);
    for (auto* go : all)
        if (auto* t = go->GetComponent<engine::Text>(); t && StripMarkup(t->text()) == text) found.push_back(go);
    return found;
}

engine::GameObject* GameHarness::FindByText(const std::string& text) const {
    auto all = FindAllByText(text);
    // The first match in tree order, or null when no active label has this text.
    return all.empty() ? nullptr : all.front();
}

std::vector<std::string> GameHarness::VisibleTexts() const {
    std::vector<engine::GameObject*> all;
    std::vector<std::string> texts;
    Collect(boot_->Scene().Canvas(), all);
    for (auto* go : all)
        if (auto* t = go->GetComponent<engine::Text>(); t && !t->text().empty()) texts.push_back(StripMarkup(t->text()));
    return texts;
}

}  // namespace zorvic::test
