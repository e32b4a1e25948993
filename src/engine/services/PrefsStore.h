#pragma once
// The progress store: integer values by string key, kept in memory for reads
// and committed to an SQLite file on every write, so a killed game loses
// nothing it has written. The same file holds the analytics outbox.
//
// File format (support tools and tests read it; change it only with a
// migration that bumps user_version):
//   prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
//   analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT)   fields: JSON array of strings
//
// The store never fails the game: a damaged file is moved aside and a fresh
// one started; a file that cannot be written (read-only folder, full disk)
// leaves the store working in memory for the run. Each case writes a warning
// naming the file.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cb {

class PrefsStore {
public:
    static constexpr const char* kFileName = "progress.db";
    static constexpr int kSchemaVersion = 1;
    /// Longer keys are refused (with a warning) rather than stored: no key of
    /// the game comes near this, and a runaway one must not wedge the file.
    static constexpr size_t kMaxKeyBytes = 4096;
    static constexpr size_t kMaxEventBytes = 64 * 1024;

    struct AnalyticsRow {
        long long id = 0;  // row id in the file; 0 while the row is held in memory only
        double at = 0;
        std::vector<std::string> fields;
    };

    /// A store that lives in memory only (tests, and the fallback).
    static std::unique_ptr<PrefsStore> inMemory();
    /// Opens (creating if needed) the store file at `path`; see open().
    static std::unique_ptr<PrefsStore> openFile(const std::string& path);
    /// Opens `dataDir`/progress.db, creating the folder when it is missing.
    static std::unique_ptr<PrefsStore> openInDataDir(const std::string& dataDir);

    PrefsStore();  // in memory until open()
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Loads the file at `path` and commits later writes to it. Drops whatever
    /// this store held before. Returns true when writes reach the file, false
    /// when the store goes on in memory (the reason is logged). Never throws.
    bool open(const std::string& path);

    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    /// Removes every key. The analytics outbox is not touched.
    void DeleteAll();

    /// Every key, sorted.
    std::vector<std::string> keys() const;

    /// Appends one event to the analytics outbox.
    void addAnalyticsEvent(double at, const std::vector<std::string>& fields);
    /// The outbox in order: rows in the file, then rows held in memory.
    std::vector<AnalyticsRow> analyticsEvents() const;

    /// True while every write so far has reached the file.
    bool isPersistent() const { return db_ != nullptr && !unsaved_; }
    /// The file this store was opened on (empty for a memory store).
    const std::string& path() const { return path_; }

private:
    enum class Outcome { Ok, Damaged, Unwritable };
    enum class Phase { OpenMain, Read, Write };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string reason;
    };
    struct MemEvent {
        double at;
        std::string json;
    };

    Attempt attach(bool& rowsLoaded);
    Attempt readContents(sqlite3* db, bool& hasPrefs, bool& hasAnalytics);
    Attempt failure(sqlite3* db, int rc, Phase phase, const std::string& what) const;
    bool loadReadOnly(std::string& reason);
    bool moveAside(std::string& dest, std::string& err) const;
    void detach();
    bool writeKey(const std::string& key, int value);
    bool eraseKey(const std::string& key);
    bool eraseAll();
    bool insertEvent(double at, const std::string& json);
    void writeFailed(int rc);
    void resync();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* insertEvent_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, int> values_;
    std::vector<MemEvent> memEvents_;  // outbox rows not (yet) in the file
    bool unsaved_ = false;             // a write failed; the file lags behind memory
};

}  // namespace cb
