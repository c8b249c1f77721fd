#include "game/common/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "../../engine/platform/TempFolder.h"

namespace zorvic {
namespace {

// 100,000 nested levels used to overflow the stack in merge_patch.
TEST(GameSettingsTest, ADeeplyNestedFileIsRefusedAndTheShippedValuesStay) {
    engine::Log::SetQuiet(true);
    platform_tests::TempFolder folder;
    const std::string path = folder / "deep.json";
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(100000, '}');
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(path, deep));
    GameSettings::Load(path);
    EXPECT_FALSE(GameSettings::LevelContentHost().empty());
    EXPECT_NE(engine::Log::LastLines().find("nested deeper than 64 levels"), std::string::npos)
        << engine::Log::LastLines();
}

TEST(JsonText, ReadsWhatComesBeforeAnErrorAndBoundsTheDepth) {
    const auto cut = engine::ReadJson(R"({"a": 1, "b": [true, "x"], "c": )");
    EXPECT_FALSE(cut.Ok());
    EXPECT_EQ(cut.value, nlohmann::json::parse(R"({"a": 1, "b": [true, "x"]})"));
    EXPECT_EQ(engine::ParseJson(std::string(64, '[') + std::string(64, ']')).value_or(nullptr).is_array(), true);
    std::string error;
    EXPECT_FALSE(engine::ParseJson(std::string(65, '[') + std::string(65, ']'), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    EXPECT_FALSE(engine::ParseJson("{} x", &error));
}

}  // namespace
}  // namespace zorvic
