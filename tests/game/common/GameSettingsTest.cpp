/*
 * Checks that a settings file is laid over the shipped values without being able to damage them,
 * and that the JSON reader beneath it limits nesting. The settings are static, so each Load
 * affects what later calls read. The tests write a file to a temporary folder, load it, then
 * compare the values and the log.
 */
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
    // Builds valid JSON, so that depth is the only reason left to refuse it.
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(100000, '}');
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(path, deep));
    GameSettings::Load(path);
    EXPECT_FALSE(GameSettings::LevelContentHost().empty());
    EXPECT_NE(engine::Log::LastLines().find("nested deeper than 64 levels"), std::string::npos)
        << engine::Log::LastLines();
}

TEST(GameSettingsTest, AWronglyTypedOverrideIsNamedInTheLogAndTheShippedValueKept) {
    engine::Log::SetQuiet(true);
    engine::Log::ClearLastLines();
    platform_tests::TempFolder folder;
    const std::string path = folder / "override.json";
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(
        path, R"({"levelContentHost": 5, "gameApiHost": "http://127.0.0.1:9000",
                  "attributionTokens": {"jokerTrash": ["x"], "jokerBonusTile": "tok"}, "newMember": 3})"));
    // Loading without a file gives the shipped values, which are noted here as the reference for
    // what must survive the override.
    GameSettings::Load(std::nullopt);
    const std::string shippedHost = GameSettings::LevelContentHost();
    const std::string shippedTrash = GameSettings::String("attributionTokens.jokerTrash");
    ASSERT_FALSE(shippedHost.empty());
    GameSettings::Load(path);
    EXPECT_EQ(GameSettings::LevelContentHost(), shippedHost);
    // Types are checked member by member, inside nested objects too: jokerTrash is kept while its
    // neighbour jokerBonusTile is replaced.
    EXPECT_EQ(GameSettings::String("attributionTokens.jokerTrash"), shippedTrash);
    // What is well typed still replaces the shipped value.
    EXPECT_EQ(GameSettings::GameApiHost(), "http://127.0.0.1:9000");
    EXPECT_EQ(GameSettings::String("attributionTokens.jokerBonusTile"), "tok");
    // A member the shipped settings do not have is accepted, as there is no type for it to
    // contradict.
    EXPECT_EQ(GameSettings::Number("newMember", 0), 3);
    const std::string log = engine::Log::LastLines();
    EXPECT_NE(log.find("\"levelContentHost\" is a number where a text is expected; the value \"" + shippedHost +
                       "\" is kept"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\"attributionTokens.jokerTrash\" is an array where a text is expected"), std::string::npos)
        << log;
    // Puts the shared settings back, so the override does not reach tests that run later.
    GameSettings::Load(std::nullopt);
}

TEST(JsonText, ReadsWhatComesBeforeAnErrorAndBoundsTheDepth) {
    const auto cut = engine::ReadJson(R"({"a": 1, "b": [true, "x"], "c": )");
    EXPECT_FALSE(cut.Ok());
    // The unfinished "c" is left out entirely, while the complete members before it are kept.
    EXPECT_EQ(cut.value, nlohmann::json::parse(R"({"a": 1, "b": [true, "x"]})"));
    // 64 levels is the deepest text accepted and 65 the first refused. A failed parse would become
    // a JSON null here, which is not an array.
    EXPECT_EQ(engine::ParseJson(std::string(64, '[') + std::string(64, ']')).value_or(nullptr).is_array(), true);
    std::string error;
    EXPECT_FALSE(engine::ParseJson(std::string(65, '[') + std::string(65, ']'), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    // Anything after the end of the first value makes the whole text invalid.
    EXPECT_FALSE(engine::ParseJson("{} x", &error));
}

}  // namespace
}  // namespace zorvic
