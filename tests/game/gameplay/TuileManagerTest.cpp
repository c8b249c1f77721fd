/*
 * Checks how TuileManager turns a word list into pooled tiles, mixes in decoys drawn from a
 * per-language file, measures the tiles and reveals them. The fixture builds a small scene with a
 * grid, a pool and the manager, and redirects the assets folder to one it fills itself. SetTuile
 * starts each game; readiness and measurements come frames later, so tests that need them run
 * frames until IsReady. The language comes through a callback, which lets a test change it just
 * before SetTuile.
 */
#include "game/gameplay/TuileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/Fonts.h"
#include "engine/ui/LayoutSystem.h"
#include "game/GameTestScene.h"
#include "game/gameplay/Tuile.h"
#include "game/presentation/PoolManager.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/common/LocalizationManager.h"

namespace zorvic::test {
namespace {

namespace fs = std::filesystem;

// A carriage return followed by a line feed counts as one break, and empty lines yield no word.
// Spaces belong to the word, so " AB " keeps both of its own.
TEST(TuileManagerFakeWords, OneWordPerLineWhateverTheLineEnd) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"AB\r\nCD\rEF\nGH", {"AB", "CD", "EF", "GH"}},
        {"\n\nAB\r\n\r\nCD\n", {"AB", "CD"}},
        {"\r\n", {}},
        {"", {}},
        {" AB \nÉTÉ", {" AB ", "ÉTÉ"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TuileManager::ReadFakeWords(c.text), c.words) << c.text;
}

// Tiles from the real template in a grid, decoy files in a folder of our own.
class TuileManagerTest : public ::testing::Test {
protected:
    TuileManagerTest() {
        // The fonts folder must be taken before SetAssetsDir below, because AssetsDir still points
        // at the real assets here and the temporary folder holds no fonts.
        engine::Fonts::SetFolder(engine::Storage::AssetsDir() + "/fonts");
        assets = fs::path(env.dataDir) / "assets";
        // An output stream does not create missing folders, so this has to come before the two
        // writes.
        fs::create_directories(assets / "FakeWords");
        // One word only, so every decoy drawn for "zz" is "QU" and the tests can count on it
        // despite the draw.
        Write("FakeWords/fake_words_zz.txt", "QU\r\n");
        Write("FakeWords/fake_words_yy.txt", "KA\nLO\rMI\r\n");
        engine::Storage::SetAssetsDir(assets.string());
        LocalizationPlatform platform;
        // Reads the member at each call rather than a copy, so a test can set another language
        // after the fixture is built.
        platform.osLocaleLanguage = [this] { return language; };
        LocalizationManager::SetPlatformForTests(platform);

        engine::Scene& s = *env.scene;
        engine::LayoutSystem::Install(s);
        s.BeginBuild();
        engine::GameObject* holder = s.CreateObject("GamePlay");
        grid = holder->CreateChild("Grid");
        grid->Transform().SetSize(1000, 800);
        pools = holder->AddComponent<PoolManager>();
        pools->Tuiles().Pool()._objectToPool = &GameplayViewBuilder::MakeTuile;
        pools->Tuiles().Container = grid;
        tiles = holder->AddComponent<TuileManager>();
        // Paths are given without the ".txt" of the files on disk. The default language matches
        // the second entry, so taking the first one blindly would fail the tests.
        tiles->_FakeTileFiles = {"FakeWords/fake_words_yy", "FakeWords/fake_words_zz"};
        s.EndBuild();
    }
    ~TuileManagerTest() override {
        // Both folders are process-wide settings; clearing them keeps the next test from using
        // this fixture's paths.
        engine::Storage::SetAssetsDir("");
        engine::Fonts::SetFolder("");
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(assets / name) << text; }
    int CountText(const std::string& text) const {
        return static_cast<int>(std::count_if(tiles->Tuiles().begin(), tiles->Tuiles().end(),
                                              [&](const Tuile* t) { return t->Text() == text; }));
    }

    GameTestScene env;
    fs::path assets;
    std::string language = "zz";
    engine::GameObject* grid = nullptr;
    PoolManager* pools = nullptr;
    TuileManager* tiles = nullptr;
};

TEST_F(TuileManagerTest, MeasuresTheTilesOnceTheirTextIsLaidOut) {
    tiles->SetTuile({"LE", "CHAT", "ORANGE"}, 0);
    ASSERT_EQ(tiles->Tuiles().size(), 3u);
    // SetTuile creates the tiles at once, but their widths are known only after the text layout
    // has run in a later frame.
    EXPECT_FALSE(tiles->IsReady());
    ASSERT_TRUE(env.FramesUntil([&] { return tiles->IsReady(); }, 60));
    float total = 0;
    for (const Tuile* t : tiles->Tuiles()) {
        EXPECT_TRUE(t->IsUpdate);
        total += t->Width();
    }
    EXPECT_FLOAT_EQ(tiles->WidthTotal(), total);
    EXPECT_FLOAT_EQ(tiles->WidthAverage(), total / 3);
    // The height is that of one tile and not the sum of the three, unlike the width.
    EXPECT_FLOAT_EQ(tiles->HeigthTotal(), tiles->Tuiles().front()->Heigth());
    // No decoys asked: none drawn, and the list is empty rather than absent.
    ASSERT_TRUE(tiles->CurrentFakeWords().has_value());
    EXPECT_TRUE(tiles->CurrentFakeWords()->empty());
}

TEST_F(TuileManagerTest, EmptyGameIsReadyAtOnce) {
    tiles->SetTuile({}, 0);
    ASSERT_TRUE(env.FramesUntil([&] { return tiles->IsReady(); }, 10));
    // With no tiles the total and the count are both zero; a bare division would give NaN instead
    // of 0.
    EXPECT_EQ(tiles->WidthAverage(), 0);
}

TEST_F(TuileManagerTest, SameDecoyDrawnTwiceMakesTwoTilesRemovedOneAtATime) {
    tiles->SetTuile({"AB", "CD"}, 3);
    EXPECT_EQ(tiles->Tuiles().size(), 5u);
    EXPECT_EQ(CountText("QU"), 3);
    // Goes 2, 1, 0: each pass removes one tile and one list entry, though all entries hold the
    // same text. Removing by value would drop all three at the first pass.
    for (int left = 2; left >= 0; --left) {
        Tuile* decoy = tiles->GetFakeTile();
        ASSERT_NE(decoy, nullptr);
        EXPECT_EQ(decoy->Text(), "QU");
        tiles->RemoveFakeTile(decoy);
        EXPECT_EQ(CountText("QU"), left);
        EXPECT_EQ(tiles->CurrentFakeWords()->size(), static_cast<size_t>(left));
        EXPECT_FALSE(decoy->gameObject()->activeSelf());
    }
    // With no decoy left the getter returns null and the removal below does nothing, so the two
    // real words stay.
    EXPECT_EQ(tiles->GetFakeTile(), nullptr);
    tiles->RemoveAFakeTile();
    EXPECT_EQ(tiles->Tuiles().size(), 2u);
}

TEST_F(TuileManagerTest, DecoysComeFromTheFileNamedForTheLanguage) {
    // Upper case on purpose: the file name ends in "yy", so the match must ignore case.
    language = "YY";
    tiles->SetTuile({"AB"}, 20);
    ASSERT_EQ(tiles->Tuiles().size(), 21u);
    for (const std::string& word : *tiles->CurrentFakeWords()) EXPECT_TRUE(word == "KA" || word == "LO" || word == "MI");
    // All 20 decoys match exactly, which also shows that the three different line ends in the file
    // left no stray character in a word.
    EXPECT_EQ(CountText("KA") + CountText("LO") + CountText("MI"), 20);
}

TEST_F(TuileManagerTest, LanguageWithoutDecoyFilePlaysWithoutDecoys) {
    language = "xx";
    // The log is shared by the process, so it is emptied first; otherwise an older message could
    // satisfy the search below.
    engine::Log::ClearLastLines();
    tiles->SetTuile({"AB", "CD"}, 4);
    EXPECT_EQ(tiles->Tuiles().size(), 2u);
    // No list at all means no file for the language, while an empty list means that no decoys were
    // asked for.
    EXPECT_FALSE(tiles->CurrentFakeWords().has_value());
    EXPECT_NE(engine::Log::LastLines().find("No Fake Tile find"), std::string::npos);
    EXPECT_EQ(tiles->GetFakeTile(), nullptr);
}

TEST_F(TuileManagerTest, TilesAppearOnePerFrame) {
    tiles->SetTuile({"AB", "CD", "EF", "GH"}, 0);
    for (Tuile* t : tiles->Tuiles()) t->gameObject()->SetActive(false);
    tiles->StartRoutine(tiles->ActivateWithLatenessRoutine(0.1f, 0.1f, tiles->Tuiles()));
    // The count is checked before the frame advances, so the first tile must already show when
    // StartRoutine returns, and the fourth after three frames.
    for (int frame = 1; frame <= 4; ++frame) {
        const auto shown = std::count_if(tiles->Tuiles().begin(), tiles->Tuiles().end(),
                                         [](const Tuile* t) { return t->gameObject()->activeSelf(); });
        EXPECT_EQ(shown, frame);
        env.Frames();
    }
}

TEST_F(TuileManagerTest, NewGameTakesTheTilesBackToThePool) {
    tiles->SetTuile({"AB", "CD", "EF"}, 0);
    // A copy, because the next SetTuile replaces the manager's own list. The pointers stay usable
    // since the tiles go back to the pool.
    const std::vector<Tuile*> first = tiles->Tuiles();
    tiles->SetTuile({"GH"}, 0);
    EXPECT_EQ(tiles->Tuiles().size(), 1u);
    EXPECT_EQ(pools->Tuiles().Pool().PoolObjectInUse().size(), 1u);
    for (const Tuile* t : first) {
        // The pool may hand one of the old tiles to the new game; that one is rightly active.
        if (t == tiles->Tuiles().front()) continue;
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
}

}  // namespace
}  // namespace zorvic::test
