#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Fonts.h"
#include "game/gameplay/GameplayWorld.h"
#include "game/common/LocalizationManager.h"

namespace zorvic::test {
namespace {

namespace fs = std::filesystem;

// Answers cut by their authors: pieces PA RI S and RO ME, joined PARIS and ROME.
const std::vector<std::string> kAnswers = {"PA ,RI ,S", "RO ,ME"};

// Level play with decoys from a file of our own, for a language of our own.
class DecoyTest : public ::testing::Test {
protected:
    DecoyTest() {
        engine::Fonts::SetFolder(engine::Storage::AssetsDir() + "/fonts");
        assets = fs::path(world.env.dataDir) / "decoys";
        fs::create_directories(assets / "FakeWords");
        LocalizationPlatform platform;
        platform.osLocaleLanguage = [] { return std::string("zz"); };
        LocalizationManager::SetPlatformForTests(platform);
        world.game->Tiles()->_FakeTileFiles.push_back("FakeWords/fake_words_zz");
        engine::Storage::SetAssetsDir(assets.string());
    }
    ~DecoyTest() override {
        engine::Storage::SetAssetsDir("");
        engine::Fonts::SetFolder("");
    }

    bool Start(const std::string& decoyFile, int decoys, std::vector<std::string> answers = kAnswers) {
        std::ofstream(assets / "FakeWords/fake_words_zz.txt") << decoyFile;
        return world.Start(Level(4, 2, decoys), List(std::move(answers)));
    }
    std::vector<Tuile*> TilesShowing(const std::string& text) const {
        std::vector<Tuile*> found;
        for (Tuile* tile : world.game->Tiles()->Tuiles())
            if (tile->Text() == text) found.push_back(tile);
        return found;
    }

    GameplayWorld world;
    fs::path assets;
};

TEST_F(DecoyTest, ADecoyTheAnswersContainIsDrawnAgainOrLeftOut) {
    const std::vector<std::string> joined = {"PARIS", "ROME"};
    const struct {
        const char* decoy;
        bool fits;
    } cases[] = {{"RI", true},  {"ROME", true}, {"PAR", true}, {"ARI", true},
                 {"SR", false}, {"ZU", false},  {"rome", false}};
    for (const auto& c : cases) EXPECT_EQ(TuileManager::FitsAnAnswer(c.decoy, joined), c.fits) << c.decoy;

    // Only ZU may be drawn: every decoy tile shows it.
    ASSERT_TRUE(Start("RI\nROME\nPAR\nZU\n", 4));
    EXPECT_EQ(TilesShowing("ZU").size(), 4u);
    EXPECT_EQ(world.game->Tiles()->Tuiles().size(), 9u);
}

TEST_F(DecoyTest, WhenEveryDecoyIsInsideAnAnswerTheGameHasNone) {
    // Nothing may be drawn: the game has no decoy, and the trash says so.
    ASSERT_TRUE(Start("RI\nPAR\n", 2));
    EXPECT_EQ(world.game->Tiles()->Tuiles().size(), 5u);
    EXPECT_EQ(world.game->CountFakeTile(), 0);
    EXPECT_FALSE(world.game->_TrashsButton->gameObject()->activeSelf());
}

TEST_F(DecoyTest, TheTrashThrowsADecoyStillInTheGrid) {
    Prefs::Set(PrefKey::TutorialTrash, 4);
    ASSERT_TRUE(Start("ZU\n", 2));
    const std::vector<Tuile*> decoys = TilesShowing("ZU");
    ASSERT_EQ(decoys.size(), 2u);
    // The first decoy of the tile list goes to the row to be judged...
    world.input.Tap(decoys[0]->gameObject());
    world.Frames(2);
    ASSERT_EQ(world.game->ChoosenTuiles(), std::vector<Tuile*>{decoys[0]});
    // ...and the trash pressed meanwhile takes the other one.
    world.game->ActivateTrash();
    world.Seconds(2);
    EXPECT_EQ(TilesShowing("ZU"), std::vector<Tuile*>{decoys[0]});
    EXPECT_EQ(world.game->CountFakeTile(), 1);
    EXPECT_EQ(TilesShowing("RO").size(), 1u);
}

TEST_F(DecoyTest, ATapAfterTheLastAnswerCostsNoLife) {
    world.store->AddOrUseLife(3);
    ASSERT_TRUE(Start("ZU\n", 1, {"SU ,N"}));
    ASSERT_TRUE(world.TapTile("SU"));
    world.input.Tap(world.game->FindTuileInGrid("N")->gameObject());
    ASSERT_TRUE(world.FramesUntil([&] { return world.game->WordGame()->CompletedWords().size() == 1; }));
    // The last answer's animation runs: the decoy is tapped now.
    world.input.Tap(TilesShowing("ZU").front()->gameObject());
    ASSERT_TRUE(world.FramesUntil([&] { return world.win->IsShown(); }));
    EXPECT_EQ(world.store->Life(), 3);
    EXPECT_EQ(world.game->CountLife(), 2);
}

}  // namespace
}  // namespace zorvic::test
