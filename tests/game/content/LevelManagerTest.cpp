#include "game/content/LevelManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/platform/Culture.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "game/common/FileUtils.h"
#include "game/content/CheckedCatalogues.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"
#include "harness/TestHttpServer.h"
#include "game/GameTestScene.h"

namespace zorvic::test {
namespace {

// Two groups: levels 0-2, then 3-4; English only.
const char* kCatalogue = R"({
  "levels": [
    {"theme": {"backgroundColor": "#3366ff"}, "name": {"en": "First"},
     "levels": [{"index": 0, "lists": {"en": "a"}}, {"index": 1, "lists": {"en": "b"}},
                {"index": 2, "lists": {"en": "c"}}]},
    {"theme": {"backgroundColor": "#ff6633"}, "name": {"en": "Second"},
     "levels": [{"index": 3, "lists": {"en": "d"}}, {"index": 4, "lists": {"en": "e"}}]}
  ],
  "lists": [
    {"id": "a", "answers": ["CHAT"], "title": "A", "titleShort": "A"},
    {"id": "b", "answers": ["LION"], "title": "B", "titleShort": "B"},
    {"id": "c", "answers": ["OURS"], "title": "C", "titleShort": "C"},
    {"id": "d", "answers": ["LOUP"], "title": "D", "titleShort": "D"},
    {"id": "e", "answers": ["PUMA"], "title": "E", "titleShort": "E"}
  ]
})";

class LevelManagerTest : public ::testing::Test {
protected:
    TestHttpServer server;
    GameTestScene env{nlohmann::json{{"levelContentHost", server.BaseUrl()}}};
    LevelManager* manager = env.scene->CreateObject("levels")->AddComponent<LevelManager>();
    const std::string path = "/zorvic/1.2_levels_en.json";

    ~LevelManagerTest() override { engine::Storage::SetAssetsDir(""); }

    void Focus() { manager->OnApplicationFocus(true); }
    // The small catalogue in use: cached, and shipped too, since a cache that
    // plays less than the shipped copy is set aside.
    void UseSmallCatalogue() {
        const std::string shipped = engine::Storage::DataDir() + "/shipped";
        std::filesystem::create_directories(shipped);
        ASSERT_TRUE(engine::Storage::WriteFileAtomic(shipped + "/levels.json", kCatalogue));
        engine::Storage::SetAssetsDir(shipped);
        ASSERT_TRUE(engine::Storage::WriteFileAtomic(LevelManager::PATH(), kCatalogue));
    }
    // Each frame first waits for the loopback answer itself; the deadline
    // only bounds a failure.
    bool DownloadDone() {
        return env.FramesUntil(
            [this] {
                engine::HttpClient::Instance().WaitAll(60);
                return !manager->FetchInProgress();
            },
            100);
    }
};

TEST_F(LevelManagerTest, RewardTiers) {
    const std::pair<int, int> cases[] = {{0, 10}, {20, 10}, {21, 25}, {30, 25}, {31, 50}, {60, 50}};
    for (auto [tiles, coins] : cases) EXPECT_EQ(LevelManager::Reward(tiles), coins) << tiles;
}

// The clamp holds for reading only: the stored progress survives a shorter
// language or catalogue, and nothing negative is ever read or stored.
TEST_F(LevelManagerTest, ShippedCatalogueLoadsAndTheStoredIndexIsClampedOnReadOnly) {
    ASSERT_TRUE(manager->HasLevels());
    int last = manager->GetLevels().LastIndexForLocalization();
    EXPECT_GE(last, 119);
    Prefs::Set(PrefKey::CurrentLevelIndex, 250);
    EXPECT_EQ(manager->CurrentLevelIndex(), last);
    EXPECT_EQ(Prefs::Get(PrefKey::CurrentLevelIndex), 250);
    engine::PreferenceStore::Instance().SetInt("CurrentLevelIndex", -7);
    EXPECT_EQ(manager->CurrentLevelIndex(), 0);
    manager->SetCurrentLevelIndex(-1);
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("CurrentLevelIndex"), 0);
}

// Level 4 is the last one of the small catalogue; the player was at 80.
TEST_F(LevelManagerTest, WinningWithAShorterCatalogueKeepsTheProgressMadeElsewhere) {
    UseSmallCatalogue();
    Prefs::Set(PrefKey::CurrentLevelIndex, 80);
    manager->UpdateInfos();
    ASSERT_TRUE(manager->CurrentLevel);
    EXPECT_EQ(manager->CurrentLevel->index, 4);
    manager->ValidateLevel();
    EXPECT_EQ(Prefs::Get(PrefKey::CurrentLevelIndex), 80);
    EXPECT_EQ(manager->CurrentLevelIndex(), 4);
}

// A device language without levels plays the English lists instead of
// leaving nothing to start.
TEST_F(LevelManagerTest, ALanguageWithoutLevelsPlaysInEnglish) {
    for (const char* lang : {"ja", "nl"}) {
        engine::Culture::SetOverride(lang);
        LocalizationManager::ResetForTests();
        manager->ResetCatalogue();
        Prefs::Set(PrefKey::CurrentLevelIndex, 5);
        const LevelsBO& levels = manager->GetLevels();
        EXPECT_TRUE(levels.FellBackToEnglish()) << lang;
        EXPECT_EQ(levels.PlayLanguage(), "en") << lang;
        EXPECT_GE(levels.LastIndexForLocalization(), 119) << lang;
        manager->UpdateInfos();
        ASSERT_TRUE(manager->CurrentList) << lang;
        EXPECT_EQ(levels.GetListFromIndexLevel(5)->id, manager->CurrentList->id) << lang;
    }
    engine::Culture::SetOverride("en");
    LocalizationManager::ResetForTests();
    manager->ResetCatalogue();
    EXPECT_FALSE(manager->GetLevels().FellBackToEnglish());
}

TEST_F(LevelManagerTest, GoodDownloadReplacesTheCatalogueAndIsCachedAsUtf8) {
    UseSmallCatalogue();
    std::string served = std::string(kCatalogue).replace(std::string(kCatalogue).find("\"A\""), 3, "\"ÉTÉ\"");
    server.Route("GET", path, {200, served});
    Focus();
    ASSERT_TRUE(DownloadDone());
    EXPECT_TRUE(manager->IsReady());
    EXPECT_FALSE(manager->IsOffLine());
    EXPECT_EQ(manager->GetLevels().levels().size(), 2u);
    FileUtils::WaitForWrites();
    EXPECT_EQ(engine::Storage::ReadFile(LevelManager::PATH()).value_or(""), served);
}

TEST_F(LevelManagerTest, FailedDownloadsKeepTheCacheAndAllowALaterTry) {
    struct Case {
        const char* name;
        TestHttpResponse response;
        bool offline;
    };
    const Case cases[] = {
        {"404", {404, "not here", "text/plain"}, false},
        {"broken body", {200, "<html>oops</html>", "text/html"}, false},
        {"no playable group", {200, R"({"levels": [], "lists": []})"}, false},
    };
    for (const Case& c : cases) {
        server.Route("GET", path, c.response);
        int hits = server.Hits(path);
        Focus();
        ASSERT_TRUE(DownloadDone()) << c.name;
        EXPECT_EQ(server.Hits(path), hits + 1) << c.name;
        EXPECT_FALSE(manager->IsReady()) << c.name;
        EXPECT_EQ(manager->IsOffLine(), c.offline) << c.name;
        EXPECT_FALSE(engine::Storage::Exists(LevelManager::PATH())) << c.name;
        EXPECT_GE(manager->GetLevels().levels().size(), 12u) << c.name;  // still the shipped copy
    }
}

// Downloads that break the catalogue rules or offer fewer levels than the
// catalogue in use are refused; the cache stays as it was.
TEST_F(LevelManagerTest, RefusedDownloadsLeaveTheCacheAndTheCatalogueAlone) {
    UseSmallCatalogue();
    ASSERT_EQ(manager->GetLevels().LastIndexForLocalization(), 4);
    const auto variant = [](const std::string& from, const std::string& to) {
        std::string text = kCatalogue;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"huge decoy count", variant(R"("index": 0,)", R"("index": 0, "fakeTileCount": 2147483647,)")},
        {"answer of spaces", variant(R"(["CHAT"])", R"(["   "])")},
        {"fewer levels", variant(R"(, {"index": 4, "lists": {"en": "e"}})", "")},
    };
    for (const auto& [name, served] : cases) {
        server.Route("GET", path, {200, served});
        Focus();
        ASSERT_TRUE(DownloadDone()) << name;
        EXPECT_FALSE(manager->IsReady()) << name;
        FileUtils::WaitForWrites();
        EXPECT_EQ(engine::Storage::ReadFile(LevelManager::PATH()).value_or(""), kCatalogue) << name;
        EXPECT_EQ(manager->GetLevels().LastIndexForLocalization(), 4) << name;
    }
}

TEST_F(LevelManagerTest, NoServerMeansOffline) {
    GameSettings::SetForTests({{"levelContentHost", "http://127.0.0.1:1"}});
    Focus();
    ASSERT_TRUE(DownloadDone());
    EXPECT_TRUE(manager->IsOffLine());
    EXPECT_FALSE(manager->IsReady());
}

TEST_F(LevelManagerTest, FocusChangesDuringADownloadStartNoSecondOne) {
    server.NeverAnswer(path);
    Focus();
    // Frames drive the client; each waits a moment on the request's arrival.
    ASSERT_TRUE(env.FramesUntil([&] { return server.WaitForHits(path, 1, 0.05); }, 1200));
    manager->OnApplicationFocus(false);
    manager->OnApplicationFocus(true);
    for (int i = 0; i < 20; ++i) env.Frames();
    EXPECT_TRUE(manager->FetchInProgress());
    EXPECT_EQ(server.Hits(path), 1);
}

// A cache from before an update that shipped more levels is set aside, and
// the stored progress beyond it is played.
TEST_F(LevelManagerTest, ACacheShorterThanTheShippedCopyIsSetAside) {
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(LevelManager::PATH(), kCatalogue));
    Prefs::Set(PrefKey::CurrentLevelIndex, 80);
    EXPECT_GE(manager->GetLevels().LastIndexForLocalization(), 119);
    EXPECT_EQ(manager->CurrentLevelIndex(), 80);
}

TEST_F(LevelManagerTest, UnreadableCacheFallsBackToTheShippedCopy) {
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(LevelManager::PATH(), "{ \"levels\": [ torn"));
    EXPECT_GE(manager->GetLevels().levels().size(), 12u);
}

// The game reads the catalogue on a worker while it boots: the catalogue it
// then plays is the one a plain read picks, whatever the cache holds.
TEST_F(LevelManagerTest, APreloadedCatalogueIsTheOneAPlainReadPicks) {
    const struct {
        const char* name;
        std::optional<std::string> cache;
    } cases[] = {{"no cache", std::nullopt}, {"shorter cache", kCatalogue}, {"torn cache", "{ \"levels\": [ torn"}};
    for (const auto& c : cases) {
        std::filesystem::remove(LevelManager::PATH());
        if (c.cache) {
            ASSERT_TRUE(engine::Storage::WriteFileAtomic(LevelManager::PATH(), *c.cache));
        }
        manager->ResetCatalogue();
        const int plain = manager->GetLevels().LastIndexForLocalization();
        const size_t groups = manager->GetLevels().levels().size();
        LevelManager::PreloadCatalogue();
        manager->ResetCatalogue();
        EXPECT_EQ(manager->GetLevels().LastIndexForLocalization(), plain) << c.name;
        EXPECT_EQ(manager->GetLevels().levels().size(), groups) << c.name;
    }
}

// Read for other folders, a preload is dropped rather than played.
TEST_F(LevelManagerTest, APreloadForOtherFoldersIsNotPlayed) {
    LevelManager::PreloadCatalogue();
    UseSmallCatalogue();
    manager->ResetCatalogue();
    EXPECT_EQ(manager->GetLevels().LastIndexForLocalization(), 4);
}

// A start reads the shipped and cached copies without the content rules
// only when their exact text passed them before; any other text, and every
// download, is checked in full.
TEST_F(LevelManagerTest, OnlyATextThatPassedTheRulesBeforeSkipsThem) {
    UseSmallCatalogue();
    ASSERT_EQ(manager->GetLevels().LastIndexForLocalization(), 4);
    EXPECT_TRUE(CheckedCatalogues::Known(CheckedCatalogues::Key(kCatalogue)));
    // Parses as records, but its last answer can never be rebuilt.
    std::string unplayable = kCatalogue;
    unplayable.replace(unplayable.find("PUMA"), 4, "   ");
    const auto lastAnswer = [this] { return manager->GetLevels().GetListFromID("e")->answers.at(0); };

    ASSERT_TRUE(engine::Storage::WriteFileAtomic(LevelManager::PATH(), unplayable));
    manager->ResetCatalogue();
    EXPECT_EQ(lastAnswer(), "PUMA") << "an unknown cache is checked and refused";
    EXPECT_FALSE(CheckedCatalogues::Known(CheckedCatalogues::Key(unplayable)));

    // Remembered as passed (so this device once checked it): read as it stands.
    CheckedCatalogues::Remember(CheckedCatalogues::Key(unplayable));
    manager->ResetCatalogue();
    EXPECT_EQ(lastAnswer(), "   ");

    // The same text downloaded is checked all the same.
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(LevelManager::PATH(), kCatalogue));
    manager->ResetCatalogue();
    server.Route("GET", path, {200, unplayable});
    Focus();
    ASSERT_TRUE(DownloadDone());
    EXPECT_FALSE(manager->IsReady());
    EXPECT_EQ(lastAnswer(), "PUMA");
}

// The build checks the shipped catalogue and stamps its key beside it.
TEST_F(LevelManagerTest, TheBuildStampsTheShippedCatalogueAsChecked) {
    const std::optional<std::string> shipped = engine::Storage::ReadResourceText(LevelManager::LocalName);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(engine::Storage::ReadResourceText(CheckedCatalogues::kStampName).value_or(""),
              CheckedCatalogues::Key(*shipped) + "\n");
    std::string error;
    EXPECT_TRUE(LevelManager::ReadCatalogue(*shipped, error)) << error;
}

// The cache keeps the newest keys; a damaged list counts as none.
TEST_F(LevelManagerTest, TheCheckedListKeepsTheNewestKeys) {
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(CheckedCatalogues::CachePath(), std::string("\0\xff torn", 7)));
    EXPECT_FALSE(CheckedCatalogues::Known(CheckedCatalogues::Key("a")));
    const size_t count = CheckedCatalogues::kCacheKeys + 2;
    for (size_t i = 0; i < count; ++i) CheckedCatalogues::Remember(CheckedCatalogues::Key(std::to_string(i)));
    EXPECT_FALSE(CheckedCatalogues::Known(CheckedCatalogues::Key("0")));
    EXPECT_FALSE(CheckedCatalogues::Known(CheckedCatalogues::Key("1")));
    for (size_t i = 2; i < count; ++i)
        EXPECT_TRUE(CheckedCatalogues::Known(CheckedCatalogues::Key(std::to_string(i)))) << i;
}

TEST_F(LevelManagerTest, ValidateLevelAnnouncesLevelsAndNewGroups) {
    UseSmallCatalogue();
    std::vector<int> levels, groups;
    manager->ValidateLevelAction += [&](int i) { levels.push_back(i); };
    manager->ValidateGroupeAction += [&](int g) { groups.push_back(g); };

    Prefs::Set(PrefKey::CurrentLevelIndex, 1);
    manager->UpdateInfos();
    manager->ValidateLevel();  // 1 -> 2, same group
    EXPECT_EQ(levels, std::vector<int>{1});
    EXPECT_TRUE(groups.empty());
    ASSERT_TRUE(manager->CurrentList);
    EXPECT_EQ(manager->CurrentList->id, "c");

    manager->ValidateLevel();  // 2 -> 3, opens the second group
    EXPECT_EQ(levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(groups, std::vector<int>{1});

    manager->ValidateLevel();
    manager->ValidateLevel();  // the last level: the index stays on it
    EXPECT_EQ(manager->CurrentLevelIndex(), 4);
}

}  // namespace
}  // namespace zorvic::test
