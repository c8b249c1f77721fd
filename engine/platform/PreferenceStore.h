#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Key-value store on SQLite. Reads and writes go to values held in memory at
// once; the file is written off the frame thread by a writer that commits
// whole transactions in the order they were made (each write outside a
// Transaction is one). Where threads are missing (a browser build without
// them) the same transactions commit inline, in the same order.
//
// A file found damaged at open has every readable row recovered (SQLite's
// recovery extension) into a fresh store, the damaged one moved aside; one
// that answers a write as corrupt is rewritten from the values committed so
// far. A file held by another program at open is not read at all: the store
// waits for it (WaitingForFile) and the game must not start meanwhile. Where
// no file can be written the values live in memory for the run and
// CannotSave() tells the game to warn the player.
class PreferenceStore {
public:
    // Why the file lags behind the values held in memory.
    enum class Problem { None, Locked, NoSpace, ReadOnly, Unavailable };

    // Opens (or creates) the store file; Open("") keeps everything in memory.
    static void Open(const std::string& path);
    // Whether the store of this file is the one open now.
    static bool IsOpen(const std::string& path);
    // Waits for the queued transactions first.
    static void Close();
    static PreferenceStore& Instance();  // opens <DataDir>/prefs.sqlite on first use
    // Called on the thread that committed, after each transaction is durable
    // (a browser build flushes its persistent storage here).
    static void SetCommitHook(std::function<void()> hook);
    // Where a committed file is kept only once the platform has copied it on
    // (a browser build mirrors its files to IndexedDB after the commit), the
    // WhenCommitted handlers are handed to gate, which runs each once the copy
    // holds its writes.
    static void SetDurableGate(std::function<void(std::function<void()>)> gate);

    // The file exists but another program holds it: nothing has been read.
    bool WaitingForFile() const;
    // One more try at a file found held; true once it is open.
    bool TryOpenAgain();

    // Whole numbers outside the int range saturate; REAL values are truncated
    // and decimal TEXT is read as a number. A key holding anything else, or a
    // number read as a string, reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    // Every key held, in key order.
    std::vector<std::string> Keys();
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes do not reach the file now: what the player does may be lost at exit.
    bool CannotSave() const;
    Problem SaveProblem() const;
    // A damaged file was found at open and some of its rows could not be read back.
    bool LostInRecovery() const;

    // Runs fn on the main thread (through MainThread) once every write made so
    // far is durably in the file; never when the file cannot be written.
    void WhenCommitted(std::function<void()> fn);
    // Writes the log line once every write made so far is durably in the file.
    void LogWhenCommitted(std::string line);
    // Waits until every queued transaction has landed (or been given up).
    void Flush();

    // Groups the writes made while it lives into one durable transaction, so
    // related values (a reward and the flag that says it was paid) land
    // together or not at all. Nested scopes join the outermost one.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    ~PreferenceStore();

private:
    struct Impl;
    struct Writer;
    void Begin();
    void End();
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
