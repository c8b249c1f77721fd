/*
 * Feeds small JSON documents to the readers that fill the gameplay settings. One test checks that
 * values land in the right fields and that a field left out keeps its default. The other checks
 * that a value of the wrong kind, at any depth tried, is passed over without an exception.
 */
#include <gtest/gtest.h>

#include "game/scene/GameplayViewBuilder.h"

namespace zorvic::test {
namespace {

// The keys follow no single spelling: "speed" has no underscore, "_HeigthTakenByTuile" is spelt as
// it stands, and "_MultSizeBy" fills MultSizeCollBy. Changing a key here or in the reader silently
// gives the default.
TEST(GameplaySettings, AuthoredValuesAreReadByFieldName) {
    const nlohmann::json settings = nlohmann::json::parse(R"({
        "GridGameSetting": {"_maxItemSpacing": 70, "_timeComeBack": 0.25, "speed": 0.2},
        "AnswerAreaSetting": {"_HeigthTakenByTuile": 0.3, "_CorectAnswerColor": "#2E9E4F"},
        "GamePlayControllerSetting": {"_NumberOfVibration": 5, "_BodyType": "Kinematic",
                                      "_PhysicsMaterial": {"friction": 0.1, "bounciness": 0.6}, "_MultSizeBy": 0.9},
        "SoloModeSetting": {"_IndexLevelLife": 4, "_MaxVideoIndice": 1}
    })");
    const GridGameSetting grid = GameplayViewBuilder::ReadGridGameSetting(settings);
    EXPECT_FLOAT_EQ(grid.MaxItemSpacing, 70);
    EXPECT_FLOAT_EQ(grid.TimeComeBack, 0.25f);
    EXPECT_FLOAT_EQ(grid.Speed, 0.2f);
    // Not in the document, so the default of 40 stays. The last check of each group below does the
    // same for one omitted field.
    EXPECT_FLOAT_EQ(grid.MinItemSpacing, 40);

    const AnswerAreaSetting row = GameplayViewBuilder::ReadAnswerAreaSetting(settings);
    EXPECT_FLOAT_EQ(row.HeigthTakenByTuile, 0.3f);
    // Colour channels are scaled to 0..1: the middle pair 9E is 158, and 158 / 255 is about 0.62.
    EXPECT_NEAR(row.CorectAnswerColor.g, 0x9E / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(row.TimeToCome, 0.5f);

    const GamePlayControllerSetting play = GameplayViewBuilder::ReadGamePlayControllerSetting(settings);
    EXPECT_EQ(play.NumberOfVibration, 5);
    // Body types are written as the enum's names, not as numbers.
    EXPECT_EQ(play.BodyType, engine::RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(play.PhysicsMaterial.bounciness, 0.6f);
    EXPECT_FLOAT_EQ(play.MultSizeCollBy, 0.9f);
    EXPECT_FLOAT_EQ(play.TimeFade, 0.4f);

    const SoloModeSetting solo = GameplayViewBuilder::ReadSoloModeSetting(settings);
    EXPECT_EQ(solo.IndexLevelLife, 4);
    EXPECT_EQ(solo.MaxVideoIndice, 1);
    EXPECT_EQ(solo.IndexLevelLoupe, 7);
}

TEST(GameplaySettings, UnreadableValuesKeepTheirDefaults) {
    // Four depths of damage: single fields of the wrong kind or with unknown text, whole sections
    // that are not objects, a root that is an array, and a null root.
    const nlohmann::json cases[] = {
        nlohmann::json::parse(R"({"GridGameSetting": {"_maxItemSpacing": "wide"},
                                  "AnswerAreaSetting": {"_BadAnswerColor": "#nothex", "_TimeToCome": null},
                                  "GamePlayControllerSetting": {"_BodyType": "Floating", "_PhysicsMaterial": 3}})"),
        nlohmann::json::parse(R"({"GridGameSetting": [], "AnswerAreaSetting": 12})"),
        nlohmann::json::array(),
        nlohmann::json(),
    };
    // Default-built structs give the expected values, so this test holds when a default is
    // changed.
    const GridGameSetting grid;
    const AnswerAreaSetting row;
    const GamePlayControllerSetting play;
    // Every reader gets every document, including those where its section is absent. The document
    // is printed on failure to show which one it was.
    for (const nlohmann::json& settings : cases) {
        EXPECT_EQ(GameplayViewBuilder::ReadGridGameSetting(settings).MaxItemSpacing, grid.MaxItemSpacing) << settings;
        EXPECT_EQ(GameplayViewBuilder::ReadAnswerAreaSetting(settings).BadAnswerColor, row.BadAnswerColor) << settings;
        EXPECT_EQ(GameplayViewBuilder::ReadAnswerAreaSetting(settings).TimeToCome, row.TimeToCome) << settings;
        EXPECT_EQ(GameplayViewBuilder::ReadGamePlayControllerSetting(settings).BodyType, play.BodyType) << settings;
        EXPECT_EQ(GameplayViewBuilder::ReadGamePlayControllerSetting(settings).PhysicsMaterial, play.PhysicsMaterial)
            << settings;
    }
}

}  // namespace
}  // namespace zorvic::test
