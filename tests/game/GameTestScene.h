#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "game/content/Worker.h"
#include "game/common/GameSettings.h"
#include "game/common/LocalizationManager.h"
#include "sdk/Services.h"

namespace zorvic::test {

// A bare scene for unit tests of game components: a temporary data folder,
// an in-memory preference store, English, and settings given by the test.
class GameTestScene {
public:
    explicit GameTestScene(nlohmann::json settings = nlohmann::json::object(), const std::string& lang = "en") {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zorvic-unit-XXXXXX").string();
        dataDir = mkdtemp(tmpl.data());
        engine::Log::SetQuiet(true);
        engine::Storage::SetDataDir(dataDir);
        engine::Storage::SetCacheDir(dataDir + "/cache");
        engine::PreferenceStore::Open("");
        engine::Culture::SetOverride(lang);
        LocalizationManager::ResetForTests();
        GameSettings::SetForTests(std::move(settings));
        engine::Time::Reset();
        // Services such as the wallet's purchase service reach the fakes.
        sdk::Services::UseFakes();
        scene = std::make_unique<engine::Scene>();
    }
    ~GameTestScene() {
        engine::HttpClient::Instance().CancelAll();
        scene.reset();
        sdk::Services::Reset();
        engine::PreferenceStore::Close();
        engine::Culture::ClearOverride();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // One frame of 1/60 s, with web completions.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene->Frame(1.0f / 60.0f);
            engine::HttpClient::Instance().Poll();
            // A download's parse on a worker ends before the next frame, so frame counts do not depend on load.
            Worker::WaitAll();
        }
    }
    template <class Pred>
    bool FramesUntil(Pred pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !pred(); ++i) Frames();
        return pred();
    }

    std::string dataDir;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace zorvic::test
