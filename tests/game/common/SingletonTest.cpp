#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/GameTestScene.h"
#include "game/common/AInGameSingleton.h"

namespace zorvic {

// A service of the game's own namespace, as the real ones are.
class ScoreBoard : public AInGameSingleton<ScoreBoard> {};

namespace test {
namespace {

TEST(SingletonTest, ADuplicateServiceNamesItsTypeReadably) {
    GameTestScene env;
    engine::Scene& s = *env.scene;
    s.BeginBuild();
    s.CreateObject("first")->AddComponent<ScoreBoard>();
    ScoreBoard* second = s.CreateObject("second")->AddComponent<ScoreBoard>();
    s.EndBuild();
    engine::Log::ClearLastLines();
    env.FramesUntil([] { return false; }, 2);
    EXPECT_NE(ScoreBoard::Instance(), second);
    EXPECT_NE(engine::Log::LastLines().find("ScoreBoard > InGameSingleton : InitializedCompletion is null"),
              std::string::npos)
        << engine::Log::LastLines();
}

}  // namespace
}  // namespace test
}  // namespace zorvic
