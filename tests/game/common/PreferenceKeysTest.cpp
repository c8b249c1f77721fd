/*
 * Checks how typed preference keys read back from the store, and how small files are written and
 * read. The key tests write through Prefs or, to plant values Prefs might refuse, straight into
 * PreferenceStore by key name, then read through Prefs. The file test goes through FileUtils in a
 * scene's data folder. Every test builds its GameTestScene first, and the absent-key test needs
 * that scene to start with none of its keys stored.
 */
#include "game/common/PreferenceKeys.h"

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "game/common/FileUtils.h"
#include "game/GameTestScene.h"

namespace zorvic::test {
namespace {

TEST(PreferenceKeysTest, AbsentKeysReadTheirDefaultsWithoutWritingThem) {
    GameTestScene env;
    const std::pair<PrefKey::IntKey, bool> flags[] = {{PrefKey::SoundSettings, true},
                                                      {PrefKey::VibrationSettings, true},
                                                      {PrefKey::NotificationSettings, true},
                                                      {PrefKey::TutorialFirstTimeTournament, true},
                                                      {PrefKey::FirstTimeOpen, true},
                                                      {PrefKey::ReviewDone, false},
                                                      {PrefKey::AdsRemoved, false}};
    for (auto& [key, on] : flags) {
        EXPECT_EQ(Prefs::GetBool(key), on) << key.name;
        // Asked after the read on purpose: a GetBool that saved its default would make the key
        // present and fail here.
        EXPECT_FALSE(Prefs::Has(key.name)) << key.name;
    }
    // The default of this key is negative, so it cannot share the clamp to 0 that balances get.
    EXPECT_EQ(Prefs::Get(PrefKey::TutorialTrash), -1);
    EXPECT_EQ(Prefs::Get(PrefKey::LastTimePubOpen), "0");
    EXPECT_FALSE(Prefs::GetTicks(PrefKey::DailyRewardTime));
}

// A damaged or edited store never gives a negative balance or level index.
TEST(PreferenceKeysTest, BalancesAndProgressNeverReadNegative) {
    GameTestScene env;
    for (const PrefKey::IntKey& key :
         {PrefKey::Piece, PrefKey::Indice, PrefKey::Trash, PrefKey::Life, PrefKey::CurrentLevelIndex}) {
        // Written past Prefs so that the clamp is proved on the read side: -50 is really in the
        // store and comes back as 0.
        engine::PreferenceStore::Instance().SetInt(key.name, -50);
        EXPECT_EQ(Prefs::Get(key), 0) << key.name;
        // An integer key holding text is still parsed, so "12" reads as 12 and not as the default.
        engine::PreferenceStore::Instance().SetString(key.name, "12");
        EXPECT_EQ(Prefs::Get(key), 12) << key.name;
    }
    engine::PreferenceStore::Instance().SetInt(PrefKey::TutorialTrash.name, -1);
    EXPECT_EQ(Prefs::Get(PrefKey::TutorialTrash), -1);
}

TEST(PreferenceKeysTest, BooleansAreTrueExactlyWhenOne) {
    GameTestScene env;
    // Not the C++ rule for integers: 2 and -1 are non-zero and still read false.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, read] : cases) {
        Prefs::Set(PrefKey::SoundSettings, stored);
        EXPECT_EQ(Prefs::GetBool(PrefKey::SoundSettings), read) << stored;
    }
}

TEST(PreferenceKeysTest, TicksAreDecimalStringsAndJunkReadsAsAbsent) {
    GameTestScene env;
    // Eighteen digits do not fit a 32-bit integer or survive a double exactly, so any such detour
    // would change the value.
    Prefs::SetTicks(PrefKey::DailyRewardTime, 638712345678901234LL);
    EXPECT_EQ(Prefs::Get(PrefKey::DailyRewardTime), "638712345678901234");
    EXPECT_EQ(Prefs::GetTicks(PrefKey::DailyRewardTime), 638712345678901234LL);
    // Leading digits are not enough: the whole text must be a number, or the result is empty
    // rather than 12.
    Prefs::Set(PrefKey::DailyRewardTime, "12abc");
    EXPECT_FALSE(Prefs::GetTicks(PrefKey::DailyRewardTime));
    EXPECT_EQ(PrefKey::ScoreBoKey(42, "RANK"), "SCOREBO_42_RANK");
    EXPECT_EQ(PrefKey::FreeAttemptKey(7), "FREEATTEMPTLEFT_TOURNAMENT_7");
}

TEST(FileUtilsTest, WritesWholeFilesAndReadsEmptyAsNone) {
    GameTestScene env;
    std::string path = env.dataDir + "/cache.json";
    ASSERT_TRUE(FileUtils::WriteToFile({"abc", path}));
    EXPECT_EQ(engine::Storage::ReadFile(path)->size(), 3u);
    EXPECT_EQ(FileUtils::GetStoredFileText(path), "abc");
    // Writing nothing succeeds, yet the read gives no text, the same answer as for a missing file.
    ASSERT_TRUE(FileUtils::WriteToFile({"", path}));
    EXPECT_FALSE(FileUtils::GetStoredFileText(path));
    EXPECT_FALSE(FileUtils::GetStoredFileText(env.dataDir + "/missing.json"));
    FileUtils::WriteToFileInBackground({"été", path});
    // The background write may still be running; reading before this wait could see the old, empty
    // file.
    FileUtils::WaitForWrites();
    EXPECT_EQ(FileUtils::GetStoredFileText(path), "été");
    // A folder that does not exist: the write fails and says so.
    EXPECT_FALSE(FileUtils::WriteToFile({"x", env.dataDir + "/no/such/dir/f.json"}));
}

}  // namespace
}  // namespace zorvic::test
