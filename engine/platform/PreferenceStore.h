#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Key-value store on SQLite: every write is its own durable transaction.
// A file found damaged at open, or that answers a write as corrupt or
// read-only, is moved aside (logged) and a fresh one is written from the
// values held in memory. Where no file can be written the values live in
// memory for the run and CannotSave() tells the game to warn the player.
class PreferenceStore {
public:
    // Opens (or creates) the store file; Open("") keeps everything in memory.
    static void Open(const std::string& path);
    static void Close();
    static PreferenceStore& Instance();  // opens <DataDir>/prefs.sqlite on first use

    // Whole numbers outside the int range saturate; REAL values are truncated
    // and decimal TEXT is read as a number. A key holding anything else, or a
    // number read as a string, reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    // Every key held, in key order (the store file's own check and tools).
    std::vector<std::string> Keys();
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes no longer reach a file: what the player does now is lost at exit.
    bool CannotSave() const;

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
    void Begin();
    void End();
    void Landed(int code, const char* what);
    void Rebuild(const std::string& reason);
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
