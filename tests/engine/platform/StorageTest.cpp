/*
 * Checks Storage against real files in a temporary folder: atomic writes, reads, resource lookup,
 * default folders and the room check for a cache. Storage is used through static functions, so the
 * folders it is pointed at belong to the whole process and must be reset between cases. The cases
 * lay out files or environment variables, call Storage, and compare its answers with the expected
 * text or with what is on disk.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using platform_tests::ReadBytes;
using platform_tests::ScopedEnv;
using platform_tests::TempFolder;
using platform_tests::WriteBytes;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override {
        // These settings outlive the fixture; left alone, the next case would start with paths
        // into this one's folder. The cache folder is not reset here, so a case that sets it must
        // do that itself.
        Storage::SetDataDir("");
        Storage::SetAssetsDir("");
        engine::Log::SetQuiet(false);
    }

    // Lists direct entries without descending, so busy/inside shows up as "busy". The names are
    // sorted because directory_iterator promises no order.
    std::vector<std::string> FolderContent() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder_;
};

TEST_F(StorageTest, AtomicWriteStoresExactBytesAndLeavesNoTemporaryFile) {
    const std::string target = folder_ / "levels.json";
    // These 31 bytes are longer than "abc", so an overwrite that did not cut the old text would
    // leave a tail.
    WriteBytes(target, "an older, longer catalogue text");
    // The explicit length 4 is needed because the text begins with a zero byte, where a plain
    // literal would end. The empty text comes last, so it has to replace 3 MiB.
    const std::string texts[] = {"abc", std::string("\0\xff\n\r", 4), std::string(3 << 20, 'x'), ""};
    for (const std::string& text : texts) {
        ASSERT_TRUE(Storage::WriteFileAtomic(target, text));
        EXPECT_EQ(ReadBytes(target), text) << text.size() << " bytes";
        EXPECT_EQ(Storage::ReadFile(target), text);
    }
    EXPECT_EQ(FolderContent(), std::vector<std::string>{"levels.json"});
}

TEST_F(StorageTest, FailedWriteReportsFalseAndKeepsWhatWasThere) {
    // A folder in the way of the rename, and a folder that does not exist.
    fs::create_directories(folder_ / "busy/inside");
    EXPECT_FALSE(Storage::WriteFileAtomic(folder_ / "busy", "text"));
    EXPECT_TRUE(fs::exists(folder_ / "busy/inside"));
    EXPECT_FALSE(Storage::WriteFileAtomic(folder_ / "missing/levels.json", "text"));
    // Neither failure may leave a temporary file, and the second must not have created "missing".
    EXPECT_EQ(FolderContent(), std::vector<std::string>{"busy"});
}

TEST_F(StorageTest, ReadFileAnswersNoneForWhatIsNotAFile) {
    fs::create_directories(folder_ / "sub");
    WriteBytes(folder_ / "empty", "");
    EXPECT_FALSE(Storage::ReadFile(folder_ / "absent").has_value());
    EXPECT_FALSE(Storage::ReadFile(folder_ / "sub").has_value());
    // An empty file gives a present but empty text, which differs from no value.
    EXPECT_EQ(Storage::ReadFile(folder_ / "empty"), "");
    EXPECT_TRUE(Storage::Exists(folder_ / "sub"));
    EXPECT_FALSE(Storage::Exists(folder_ / "absent"));
}

TEST_F(StorageTest, ResourcesAreFoundWithOrWithoutExtensionAndStayInsideTheAssets) {
    WriteBytes(folder_ / "assets/levels.json", "catalogue");
    WriteBytes(folder_ / "assets/Translations/fr.json", "{\"common\":{}}");
    WriteBytes(folder_ / "assets/Translations/pt-BR.json", "{}");
    WriteBytes(folder_ / "assets/Decoys/words_fr.txt", "chat");
    // This file has to exist: without it the escaping names below would find nothing even if the
    // lookup did leave the assets.
    WriteBytes(folder_ / "secret.json", "outside");
    Storage::SetAssetsDir(folder_ / "assets");

    const std::string outside = folder_ / "secret";
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"levels", "catalogue"},
        {"levels.json", "catalogue"},
        {"Translations/fr", "{\"common\":{}}"},
        {"Decoys/words_fr", "chat"},
        {"Translations/xx", std::nullopt},
        {"Translations", std::nullopt},
        {"../secret", std::nullopt},
        {"Translations/../../secret", std::nullopt},
        {outside, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(Storage::ReadResourceText(name), text) << name;

    EXPECT_EQ(Storage::ListResources("Translations"),
              (std::vector<std::string>{"Translations/fr", "Translations/pt-BR"}));
    EXPECT_TRUE(Storage::ListResources("Absent").empty());
    EXPECT_TRUE(Storage::ListResources("..").empty());
}

TEST_F(StorageTest, DataFolderIsCreatedOnFirstUse) {
    Storage::SetDataDir(folder_ / "data/zorvic");
    EXPECT_EQ(Storage::DataDir(), folder_ / "data/zorvic");
    EXPECT_TRUE(fs::is_directory(folder_ / "data/zorvic"));
}

// The data folder and the cache folder follow the same XDG rules, each with its own variable.
TEST_F(StorageTest, DefaultFoldersFollowXdgRules) {
    const std::string xdg = folder_ / "xdg";
    const std::string home = folder_ / "home";
    struct Kind {
        const char* variable;
        const char* underHome;
        void (*set)(const std::string&);
        const std::string& (*get)();
    };
    const Kind kinds[] = {{"XDG_DATA_HOME", "/.local/share/zorvic", Storage::SetDataDir, Storage::DataDir},
                          {"XDG_CACHE_HOME", "/.cache/zorvic", Storage::SetCacheDir, Storage::CacheDir}};
    // With HOME inside the temporary folder, the fallback folders are created there and not in the
    // real home.
    ScopedEnv homeEnv("HOME", home);
    for (const Kind& kind : kinds) {
        const std::tuple<std::optional<std::string>, std::string> cases[] = {
            {xdg, xdg + "/zorvic"},
            {"relative/path", home + kind.underHome},
            {std::nullopt, home + kind.underHome},
        };
        for (const auto& [xdgValue, expected] : cases) {
            ScopedEnv xdgEnv(kind.variable, xdgValue);
            // Drops the folder of the round before, so it must follow the change of the variable
            // and precede the getter.
            kind.set("");
            EXPECT_EQ(kind.get(), expected) << kind.variable;
            EXPECT_TRUE(fs::is_directory(expected));
        }
    }
    Storage::SetCacheDir("");
}

// A cache never takes the last free space of a disk.
TEST_F(StorageTest, NoRoomForACacheThatWouldFillTheDisk) {
    EXPECT_TRUE(Storage::RoomForCache(folder_.Path(), 1024));
    // 2^62 bytes is 4 EiB; the shift needs the 64-bit type.
    EXPECT_FALSE(Storage::RoomForCache(folder_.Path(), uint64_t{1} << 62));
    EXPECT_FALSE(Storage::RoomForCache(folder_ / "absent", 1024));
}

}  // namespace
