/*
 * Checks that PreferenceStore keeps its values through reopening, crashes, damage and locks on its
 * SQLite file. There is one static store, replaced by each Open: reads see a write at once, while
 * the file gets it later, so a test calls Flush or Close before it looks at the file. A copy of
 * the file, opened as a store, shows what a crash would have left. Damage is made on the closed
 * file, through a second SQLite connection or by overwriting bytes, and recovery is judged by the
 * values returned, the files moved aside, LostInRecovery and CannotSave.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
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
        // Tests search the last log lines for messages, so those of an earlier test must not be
        // there.
        engine::Log::ClearLastLines();
    }
    void TearDown() override {
        // Closed here, before the fixture's members go, because folder_ holds the store's file.
        PreferenceStore::Close();
        engine::Storage::SetDataDir("");
        engine::Log::SetQuiet(false);
    }

    PreferenceStore& Reopen() {
        // Open replaces the store in use, so references taken before it must not be used
        // afterwards; tests take the new one from the return value.
        PreferenceStore::Open(path_);
        return PreferenceStore::Instance();
    }

    std::vector<std::string> MovedAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename();
            // Keeps full paths, so that callers can read or remove the files directly.
            if (name.find(".corrupt-") != std::string::npos) names.push_back(entry.path());
        }
        return names;
    }

    TempFolder folder_;
    // Must stay below folder_: members are initialised in the order they are declared, and this
    // one is built from it.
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
    // A second write to a key replaces the first: 300 is expected after reopening, and PIECE is
    // listed once.
    store.SetInt("PIECE", 300);

    PreferenceStore::Close();
    PreferenceStore& reopened = Reopen();
    // The values include one of 15 bytes with a zero inside, which comes back whole only if its
    // length is stored rather than found by the first zero.
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetString(key, "default"), value) << key;
    }
    EXPECT_EQ(reopened.GetInt("PIECE"), 300);
    std::vector<std::string> keys;
    for (const auto& [key, value] : strings) keys.push_back(key);
    for (const auto& [key, value] : ints) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    // Five text and four number keys give nine names, sorted by bytes, which places the accented
    // key by its UTF-8 bytes.
    EXPECT_EQ(reopened.Keys(), keys);
    for (const auto& [key, value] : ints) {
        // PIECE was overwritten after the loop that wrote the table, so its 250 no longer holds;
        // it is checked above.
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
    // The kinds aren't symmetric: text that is a number can be read as an int, but a number isn't
    // turned into text and gives the default.
    EXPECT_EQ(store.GetInt("TEXT", 9), 5);
    EXPECT_EQ(store.GetString("NUMBER", "d"), "d");
    store.SetString("NUMBER", "now text");
    EXPECT_EQ(store.GetString("NUMBER"), "now text");
    // The new text replaced the 3 instead of being kept beside it, and it is no number, so the
    // default comes back.
    EXPECT_EQ(store.GetInt("NUMBER", -2), -2);
}

TEST_F(PreferenceStoreTest, DeletionsAreStoredToo) {
    PreferenceStore& store = Reopen();
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.DeleteKey("A");
    // Reopening without a Flush also shows that replacing the store loses no pending deletion.
    EXPECT_FALSE(Reopen().HasKey("A"));
    EXPECT_EQ(PreferenceStore::Instance().GetInt("B"), 2);
    PreferenceStore::Instance().DeleteAll();
    EXPECT_FALSE(Reopen().HasKey("B"));
    // A store emptied by DeleteAll must still take writes.
    PreferenceStore::Instance().SetInt("C", 3);
    EXPECT_EQ(Reopen().GetInt("C"), 3);
}

TEST_F(PreferenceStoreTest, EveryWriteIsOnDiskOnceLanded) {
    PreferenceStore& store = Reopen();
    store.SetString("UUID", "abc-123");
    store.SetInt("PIECE", 42);
    store.Flush();
    // A copy taken while the store is still open is what a crash would leave.
    fs::copy_file(path_, folder_ / "snapshot.sqlite");
    PreferenceStore::Open(folder_ / "snapshot.sqlite");
    EXPECT_EQ(PreferenceStore::Instance().GetString("UUID"), "abc-123");
    EXPECT_EQ(PreferenceStore::Instance().GetInt("PIECE"), 42);
}

TEST_F(PreferenceStoreTest, WhenCommittedWaitsForTheDurableGateOfAFileStoreOnly) {
    // The gate stands for a platform that keeps a committed file only once it has copied it on.
    std::vector<std::function<void()>> held;
    // The gate is given the function to call once the file is copied on; keeping it in held lets
    // the test choose that moment.
    PreferenceStore::SetDurableGate([&](std::function<void()> fn) { held.push_back(std::move(fn)); });
    // Removes the gate on every way out, a failed ASSERT included. It is declared after held and
    // so destroyed before it, and the gate, which refers to held, can't outlive the vector.
    struct Ungate {
        ~Ungate() { PreferenceStore::SetDurableGate(nullptr); }
    } ungate;
    int confirmed = 0;
    PreferenceStore& store = Reopen();
    {
        PreferenceStore::Transaction together;
        // The write and its handler are made in one transaction, so the handler answers for the
        // commit that holds this write.
        store.SetInt("PIECE", 300);
        store.WhenCommitted([&] { ++confirmed; });
    }
    store.Flush();
    // Runs what is queued for the main thread; without it a count of 0 would prove nothing.
    engine::MainThread::Drain();
    EXPECT_EQ(confirmed, 0) << "committed to the file, not yet copied on";
    ASSERT_EQ(held.size(), 1u);
    // Plays the platform reporting that its copy is done; the drain then lets the handler run.
    held.front()();
    engine::MainThread::Drain();
    EXPECT_EQ(confirmed, 1);

    // A store kept in memory by choice has nothing to copy: its handlers run as before.
    PreferenceStore::Open("");
    PreferenceStore::Instance().SetInt("PIECE", 1);
    PreferenceStore::Instance().WhenCommitted([&] { ++confirmed; });
    PreferenceStore::Instance().Flush();
    engine::MainThread::Drain();
    EXPECT_EQ(confirmed, 2);
    // Still the one entry from the file store: the memory store never went through the gate.
    EXPECT_EQ(held.size(), 1u);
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
        store.Flush();
        fs::copy_file(path_, folder_ / "mid.sqlite");
    }
    store.Flush();
    fs::copy_file(path_, folder_ / "after.sqlite");
    PreferenceStore::Open(folder_ / "mid.sqlite");
    // Finding just one of the two keys here would mean that half a transaction had reached the
    // file.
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
        // 500 values of 64 bytes are 32'000 bytes, enough to fill the pages damaged below.
        for (int i = 0; i < 500; ++i) store.SetString("KEY" + std::to_string(i), std::string(64, 'v'));
        PreferenceStore::Close();
        std::string bytes = ReadBytes(path_);
        ASSERT_GT(bytes.size(), 3 * 4096u);
        // Leaves the first 4096 bytes, with SQLite's header, intact and spoils every seventh byte
        // of the next 8192, so the file still looks like a database when opened.
        for (size_t i = 4096; i < 3 * 4096; i += 7) bytes[i] = '\xa5';
        WriteBytes(path_, bytes);
    };
    const std::pair<const char*, std::function<void()>> cases[] = {{"garbage", writeGarbage},
                                                                    {"damaged pages", damagePages}};
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        // Each case counts the files moved aside from zero, so those of the case before are
        // removed first.
        for (const std::string& old : MovedAside()) fs::remove(old);
        fs::remove(path_);
        damage();
        const std::string damaged = ReadBytes(path_);
        // Cleared after the damage is made, so that the message found below comes from the opening
        // that meets it.
        engine::Log::ClearLastLines();

        PreferenceStore& store = Reopen();
        EXPECT_NE(engine::Log::LastLines().find("moved aside"), std::string::npos) << engine::Log::LastLines();
        const std::vector<std::string> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        // The damaged file is kept byte for byte, so nothing that could still be read from it is
        // thrown away.
        EXPECT_EQ(ReadBytes(moved.front()), damaged);
        // Rows on the damaged pages are gone, and the player is told.
        EXPECT_TRUE(store.LostInRecovery());

        store.SetInt("PIECE", 5);
        EXPECT_EQ(Reopen().GetInt("PIECE"), 5);
        // Opening the fresh file again must find nothing wrong with it and move nothing more.
        EXPECT_EQ(MovedAside().size(), 1u);
    }
}

// Runs SQL on the store's file through a connection of its own.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this function only, not from the test that called it, and needs
    // the function to return void.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it is released here; sqlite3_free accepts the null left by
    // a success.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Numbers written by older builds or other tools: out of the int range, REAL, TEXT.
TEST_F(PreferenceStoreTest, NumbersOfEveryStoredKindReadAsInts) {
    // A first write gives the new file its table.
    Reopen().SetInt("PIECE", 1);
    // The store is closed before another connection writes, so the next opening reads the new rows
    // from the file.
    PreferenceStore::Close();
    Sql(path_, "INSERT INTO prefs VALUES ('BIG', 3000000000), ('LOW', -3000000000), ('REAL', 42.0), "
               "('HALF', 7.5), ('TEXT', ' 1200 '), ('HUGE_TEXT', '99999999999'), ('WORD', 'ten'), "
               "('BLOB', x'01')");
    PreferenceStore& store = Reopen();
    // Numbers outside the int range stop at its ends, also when stored as text: 3000000000 reads
    // as 2147483647. Fractions are cut, 7.5 to 7, and spaces around digits are skipped. A word or
    // a blob has no number, so the default of -1 comes back.
    const std::pair<const char*, int> cases[] = {{"BIG", INT_MAX}, {"LOW", INT_MIN},     {"REAL", 42},
                                                 {"HALF", 7},      {"TEXT", 1200},       {"HUGE_TEXT", INT_MAX},
                                                 {"WORD", -1},     {"BLOB", -1}};
    for (const auto& [key, expected] : cases) EXPECT_EQ(store.GetInt(key, -1), expected) << key;
}

// A broken index passes the quick check and then fails writes.
TEST_F(PreferenceStoreTest, ABrokenIndexIsFoundAtOpenAndItsRowsKept) {
    Reopen().SetInt("PIECE", 500);
    PreferenceStore::Close();
    // Notes the index's root page in a helper table, then takes the index out of the schema and
    // the key out of the table's definition. SQLite now sees a plain table, and a row added to it
    // leaves the index pages untouched.
    Sql(path_, "PRAGMA writable_schema = ON; "
               "CREATE TABLE root AS SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'; "
               "DELETE FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'; "
               "UPDATE sqlite_master SET sql = 'CREATE TABLE prefs (name TEXT NOT NULL, value NOT NULL)' "
               "WHERE name = 'prefs';");
    // A new connection reads the changed schema, so LIFE goes into the table alone. Then the key
    // and the index come back with the old root page: the table has two rows, its index still one.
    Sql(path_, "INSERT INTO prefs VALUES ('LIFE', 3); PRAGMA writable_schema = ON; "
               "UPDATE sqlite_master SET sql = 'CREATE TABLE prefs (name TEXT PRIMARY KEY NOT NULL, value NOT NULL)' "
               "WHERE name = 'prefs'; "
               "INSERT INTO sqlite_master SELECT 'index', 'sqlite_autoindex_prefs_1', 'prefs', rootpage, NULL "
               "FROM root; DROP TABLE root;");
    PreferenceStore& store = Reopen();
    EXPECT_EQ(MovedAside().size(), 1u) << engine::Log::LastLines();
    EXPECT_EQ(store.GetInt("PIECE"), 500);
    EXPECT_EQ(store.GetInt("LIFE"), 3);
    // Writes the very row the index lacked, which shows that the rebuilt file has a sound index.
    store.SetInt("LIFE", 4);
    EXPECT_FALSE(store.CannotSave());
    EXPECT_EQ(Reopen().GetInt("LIFE"), 4);
    EXPECT_EQ(PreferenceStore::Instance().GetInt("PIECE"), 500);
}

// Pages damaged while the game runs: the next write finds them.
TEST_F(PreferenceStoreTest, AWriteAnsweredCorruptRebuildsTheFileFromMemory) {
    PreferenceStore& store = Reopen();
    for (int i = 0; i < 200; ++i) store.SetString("KEY" + std::to_string(i), std::string(64, 'v'));
    // The rows must be in the file before its bytes are read, or there would be little to damage.
    store.Flush();
    std::string bytes = ReadBytes(path_);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Spoils everything after the first page, so the old rows can't be read back from the file;
    // the store has to write them from its memory.
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xa5';
    // SQLite keeps this counter in bytes 24 to 27 of the header, highest byte first, so byte 27 is
    // its lowest.
    bytes[27] = static_cast<char>(bytes[27] + 1);  // the change counter: the store rereads its pages
    WriteBytes(path_, bytes);

    store.SetInt("PIECE", 7);
    store.Flush();
    EXPECT_EQ(MovedAside().size(), 1u) << engine::Log::LastLines();
    EXPECT_FALSE(PreferenceStore::Instance().CannotSave());
    PreferenceStore& reopened = Reopen();
    EXPECT_EQ(reopened.GetInt("PIECE"), 7);
    // This key was never written again after the damage, so finding it shows that the whole store
    // was rebuilt, not just the row being saved.
    EXPECT_EQ(reopened.GetString("KEY150"), std::string(64, 'v'));
}

// Another process holds the file while the game plays: the writes wait off
// the frame thread and land in their order once the lock ends; a short lock
// is not worth a notice.
TEST_F(PreferenceStoreTest, WritesDuringALockLandInOrderOnceItEnds) {
    PreferenceStore& store = Reopen();
    store.SetInt("LIFE", 1);
    store.SetString("GONE", "x");
    store.Flush();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // An exclusive transaction takes its lock at once, without writing anything, and keeps other
    // connections from reading or writing the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("PIECE", 900);
    store.DeleteKey("GONE");
    {
        PreferenceStore::Transaction together;
        store.SetInt("PIECE", 950);
        store.SetInt("LIFE", 2);
    }
    // Nothing has reached the file yet, but waiting for a lock is not reported as being unable to
    // save.
    EXPECT_FALSE(store.CannotSave());
    // Reads answer from memory, with the latest write: 950 from the transaction, not the 900
    // before it.
    EXPECT_EQ(store.GetInt("PIECE"), 950);
    EXPECT_FALSE(store.HasKey("GONE"));
    // Ends the lock before the Flush below, because this same thread holds it and could not let go
    // while waiting there.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.Flush();
    EXPECT_FALSE(store.CannotSave());
    // A locked file is not a damaged one and must stay in its place.
    EXPECT_TRUE(MovedAside().empty());
    PreferenceStore& reopened = Reopen();
    // 950 also proves the order: had the writes landed the other way round, the file would hold
    // 900.
    EXPECT_EQ(reopened.GetInt("PIECE"), 950);
    EXPECT_EQ(reopened.GetInt("LIFE"), 2);
    EXPECT_FALSE(reopened.HasKey("GONE"));
}

// A first launch opens without writing the file: its table comes with the
// first commit, in the same transaction, also when that commit first meets
// another program's lock.
TEST_F(PreferenceStoreTest, ANewFileGetsItsTableWithTheFirstCommit) {
    Reopen();
    // Opening does create the file, as file_size would throw on a missing one, but leaves it
    // empty.
    EXPECT_EQ(fs::file_size(path_), 0u);
    EXPECT_FALSE(fs::exists(path_ + "-journal"));
    PreferenceStore::Close();
    // An empty file left by a launch that saved nothing opens as a usable store.
    EXPECT_FALSE(Reopen().CannotSave());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // These are the file's first writes, so the creation of the table has to wait for the lock
    // together with them.
    PreferenceStore::Instance().SetInt("PIECE", 200);
    PreferenceStore::Instance().SetString("USERNAME", "Ana");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PreferenceStore::Instance().Flush();
    // A copy taken while the store is still open is what a crash would leave.
    fs::copy_file(path_, folder_ / "snapshot.sqlite");
    PreferenceStore::Open(folder_ / "snapshot.sqlite");
    EXPECT_EQ(PreferenceStore::Instance().GetInt("PIECE"), 200);
    EXPECT_EQ(PreferenceStore::Instance().GetString("USERNAME"), "Ana");
    EXPECT_TRUE(MovedAside().empty());
}

// The 8192 first bytes of a store hold its schema and its rows page; the
// index page is cut off. Every row comes back, and nothing is said lost.
TEST_F(PreferenceStoreTest, ATruncatedFileComesBackWholeWhenItsRowsPageIs) {
    PreferenceStore& store = Reopen();
    const std::pair<const char*, int> values[] = {{"PIECE", 1234}, {"CurrentLevelIndex", 17}, {"LIFE", 3},
                                                  {"PURCHASE_tx-1", 1}, {"ZORVIC", 0}};
    for (const auto& [key, value] : values) store.SetInt(key, value);
    store.SetString("USERNAME", "Ana");
    PreferenceStore::Close();
    std::string bytes = ReadBytes(path_);
    // More than two pages of 4096 bytes, so the cut below really takes something away.
    ASSERT_GT(bytes.size(), 8192u);
    WriteBytes(path_, bytes.substr(0, 8192));

    PreferenceStore& recovered = Reopen();
    EXPECT_EQ(MovedAside().size(), 1u) << engine::Log::LastLines();
    // The flag speaks of lost rows, not of damage: the file was moved aside, yet each row was
    // recovered.
    EXPECT_FALSE(recovered.LostInRecovery()) << engine::Log::LastLines();
    // The default of -1 tells a lost key from ZORVIC, whose stored value is 0.
    for (const auto& [key, value] : values) EXPECT_EQ(recovered.GetInt(key, -1), value) << key;
    EXPECT_EQ(recovered.GetString("USERNAME"), "Ana");
    // The fresh file holds them too.
    PreferenceStore& again = Reopen();
    EXPECT_EQ(again.GetInt("PIECE"), 1234);
    // Still the one file from the first recovery, so the rebuilt store opened without another.
    EXPECT_TRUE(MovedAside().size() == 1u);
}

TEST_F(PreferenceStoreTest, UnusableLocationFallsBackToMemoryAndMovesNothing) {
    // The parent folder doesn't exist and isn't created, so SQLite can't open a file there.
    PreferenceStore::Open(folder_ / "absent-folder/prefs.sqlite");
    PreferenceStore& store = PreferenceStore::Instance();
    store.SetInt("PIECE", 8);
    EXPECT_EQ(store.GetInt("PIECE"), 8);
    EXPECT_NE(engine::Log::LastLines().find("in memory"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "absent-folder"));
    // Reads and writes go on working from memory, so this flag is what tells the player's progress
    // won't be kept.
    EXPECT_TRUE(store.CannotSave());
    PreferenceStore::Open("");
    // Memory chosen by the caller is no failure, so the same kind of store reports nothing here.
    EXPECT_FALSE(PreferenceStore::Instance().CannotSave());
}

TEST_F(PreferenceStoreTest, InstanceOpensTheStoreInTheDataFolder) {
    engine::Storage::SetDataDir(folder_ / "data");
    // With no store open, the next Instance call has to open one itself, in the folder just set.
    PreferenceStore::Close();
    PreferenceStore::Instance().SetInt("ZORVIC", 0);
    PreferenceStore::Close();
    EXPECT_TRUE(fs::exists(folder_ / "data/prefs.sqlite"));
    // Asks with a default of 1, so the stored 0 can't be mistaken for a missing key.
    EXPECT_EQ(PreferenceStore::Instance().GetInt("ZORVIC", 1), 0);
}

}  // namespace
