#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using platform_tests::ReadBytes;
using platform_tests::TempFolder;
using platform_tests::WriteBytes;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearLastLines();
    }
    void TearDown() override {
        PreferenceStore::Close();
        engine::Storage::SetDataDir("");
        engine::Log::SetQuiet(false);
    }

    PreferenceStore& Reopen() {
        PreferenceStore::Open(path_);
        return PreferenceStore::Instance();
    }

    std::vector<std::string> MovedAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename();
            if (name.find(".corrupt-") != std::string::npos) names.push_back(entry.path());
        }
        return names;
    }

    TempFolder folder_;
    std::string path_ = folder_ / "prefs.sqlite";
};

TEST_F(PreferenceStoreTest, ValuesSurviveClosingAndReopening) {
    // Keys and values that would break a store building SQL text.
    const std::pair<std::string, std::string> strings[] = {
        {"USERNAME", "O'Brien"},
        {"x'); DROP TABLE prefs; --", "still here"},
        {"clé \"quoted\"", std::string("line\nbreak\0zero", 15)},
        {"LONG", std::string(100'000, 'z')},
        {"EMPTY", ""},
    };
    const std::pair<std::string, int> ints[] = {{"PIECE", 250}, {"MIN", INT_MIN}, {"MAX", INT_MAX}, {"NEG", -1}};
    PreferenceStore& store = Reopen();
    for (const auto& [key, value] : strings) store.SetString(key, value);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    store.SetInt("PIECE", 300);

    PreferenceStore::Close();
    PreferenceStore& reopened = Reopen();
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetString(key, "default"), value) << key;
    }
    EXPECT_EQ(reopened.GetInt("PIECE"), 300);
    for (const auto& [key, value] : ints) {
        if (key != "PIECE") {
            EXPECT_EQ(reopened.GetInt(key, 7), value) << key;
        }
    }
}

TEST_F(PreferenceStoreTest, AbsentOrOtherKindReadsTheDefault) {
    PreferenceStore& store = Reopen();
    store.SetString("TEXT", "5");
    store.SetInt("NUMBER", 3);
    EXPECT_FALSE(store.HasKey("ABSENT"));
    EXPECT_EQ(store.GetInt("ABSENT", 1), 1);
    EXPECT_EQ(store.GetString("ABSENT"), "");
    EXPECT_EQ(store.GetString("ABSENT", "0"), "0");
    EXPECT_EQ(store.GetInt("TEXT", 9), 9);
    EXPECT_EQ(store.GetString("NUMBER", "d"), "d");
    store.SetString("NUMBER", "now text");
    EXPECT_EQ(store.GetString("NUMBER"), "now text");
    EXPECT_EQ(store.GetInt("NUMBER", -2), -2);
}

TEST_F(PreferenceStoreTest, DeletionsAreStoredToo) {
    PreferenceStore& store = Reopen();
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.DeleteKey("A");
    EXPECT_FALSE(Reopen().HasKey("A"));
    EXPECT_EQ(PreferenceStore::Instance().GetInt("B"), 2);
    PreferenceStore::Instance().DeleteAll();
    EXPECT_FALSE(Reopen().HasKey("B"));
    PreferenceStore::Instance().SetInt("C", 3);
    EXPECT_EQ(Reopen().GetInt("C"), 3);
}

TEST_F(PreferenceStoreTest, EveryWriteIsOnDiskAtOnce) {
    PreferenceStore& store = Reopen();
    store.SetString("UUID", "abc-123");
    store.SetInt("PIECE", 42);
    // A copy taken while the store is still open is what a crash would leave.
    fs::copy_file(path_, folder_ / "snapshot.sqlite");
    PreferenceStore::Open(folder_ / "snapshot.sqlite");
    EXPECT_EQ(PreferenceStore::Instance().GetString("UUID"), "abc-123");
    EXPECT_EQ(PreferenceStore::Instance().GetInt("PIECE"), 42);
}

TEST_F(PreferenceStoreTest, WritesOfATransactionLandTogether) {
    PreferenceStore& store = Reopen();
    {
        PreferenceStore::Transaction outer;
        store.SetInt("PIECE", 150);
        {
            PreferenceStore::Transaction inner;
            store.SetInt("PAID", 1);
        }
        // A crash here (a copy of the file) holds neither write: the inner scope joined the outer one.
        fs::copy_file(path_, folder_ / "mid.sqlite");
    }
    fs::copy_file(path_, folder_ / "after.sqlite");
    PreferenceStore::Open(folder_ / "mid.sqlite");
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("PIECE"));
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("PAID"));
    PreferenceStore::Open(folder_ / "after.sqlite");
    EXPECT_EQ(PreferenceStore::Instance().GetInt("PIECE"), 150);
    EXPECT_EQ(PreferenceStore::Instance().GetInt("PAID"), 1);
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshStoreUsed) {
    const auto writeGarbage = [this] { WriteBytes(path_, std::string(8192, 'G')); };
    const auto damagePages = [this] {
        PreferenceStore& store = Reopen();
        for (int i = 0; i < 500; ++i) store.SetString("KEY" + std::to_string(i), std::string(64, 'v'));
        PreferenceStore::Close();
        std::string bytes = ReadBytes(path_);
        ASSERT_GT(bytes.size(), 3 * 4096u);
        for (size_t i = 4096; i < 3 * 4096; i += 7) bytes[i] = '\xa5';
        WriteBytes(path_, bytes);
    };
    const std::pair<const char*, std::function<void()>> cases[] = {{"garbage", writeGarbage},
                                                                    {"damaged pages", damagePages}};
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        for (const std::string& old : MovedAside()) fs::remove(old);
        fs::remove(path_);
        damage();
        const std::string damaged = ReadBytes(path_);
        engine::Log::ClearLastLines();

        PreferenceStore& store = Reopen();
        EXPECT_NE(engine::Log::LastLines().find("moved aside"), std::string::npos) << engine::Log::LastLines();
        const std::vector<std::string> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved.front()), damaged);
        EXPECT_FALSE(store.HasKey("KEY1"));

        store.SetInt("PIECE", 5);
        EXPECT_EQ(Reopen().GetInt("PIECE"), 5);
        EXPECT_EQ(MovedAside().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, UnusableLocationFallsBackToMemoryAndMovesNothing) {
    PreferenceStore::Open(folder_ / "absent-folder/prefs.sqlite");
    PreferenceStore& store = PreferenceStore::Instance();
    store.SetInt("PIECE", 8);
    EXPECT_EQ(store.GetInt("PIECE"), 8);
    EXPECT_NE(engine::Log::LastLines().find("in memory"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "absent-folder"));
}

TEST_F(PreferenceStoreTest, InstanceOpensTheStoreInTheDataFolder) {
    engine::Storage::SetDataDir(folder_ / "data");
    PreferenceStore::Close();
    PreferenceStore::Instance().SetInt("ZORVIC", 0);
    PreferenceStore::Close();
    EXPECT_TRUE(fs::exists(folder_ / "data/prefs.sqlite"));
    EXPECT_EQ(PreferenceStore::Instance().GetInt("ZORVIC", 1), 0);
}

}  // namespace
