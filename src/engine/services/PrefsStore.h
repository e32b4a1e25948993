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
// The store never fails the game and never gives up on its file. A damaged
// file is moved aside and a fresh one started, seeded with every prefs row
// that could still be read. A file that cannot be opened or written just now
// (locked, full disk, read-only folder, no permission) leaves the game
// playing from memory; pump() tries again with back-off and, the moment the
// file takes it, writes the whole state. Each case writes one warning naming
// the file.
//
// Values that belong together go in one Batch: one transaction, so a killed
// game keeps all of them or none.
//
// One game per data folder: the store locks a file beside it. A second game
// on the same folder reads the progress there and plays on from memory; it
// writes nothing (no store, no analytics, no pictures: see writable()).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/FolderLock.h"
#include "engine/services/StoreRecovery.h"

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
    /// Free space on the store's disk that other writers (pictures) leave it.
    static constexpr unsigned long long kReserveBytes = 2ULL * 1024 * 1024;

    /// Who else may write the data folder.
    enum class Sharing {
        Exclusive,  // lock it (flock beside the store); found locked, the store is a Visitor
        Unlocked,   // the caller keeps other games out (the browser's own lock)
        Visitor,    // another game has it: read the progress there, never write
    };

    struct AnalyticsRow {
        long long id = 0;  // row id in the file; 0 while the row is held in memory only
        double at = 0;
        std::vector<std::string> fields;
    };

    /// A store that lives in memory only (tests, and the fallback).
    static std::unique_ptr<PrefsStore> inMemory();
    /// Opens (creating if needed) the store file at `path`; see open().
    static std::unique_ptr<PrefsStore> openFile(const std::string& path, Sharing sharing = Sharing::Exclusive);
    /// Opens `dataDir`/progress.db, creating the folder when it is missing.
    static std::unique_ptr<PrefsStore> openInDataDir(const std::string& dataDir,
                                                     Sharing sharing = Sharing::Exclusive);

    /// Changes made while a Batch lives reach the file in one transaction when
    /// the outermost Batch ends. Reads see every change at once.
    class Batch {
    public:
        explicit Batch(PrefsStore& s) : s_(s) { ++s_.batchDepth_; }
        ~Batch() { s_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefsStore& s_;
    };

    PrefsStore();  // in memory until open()
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Loads the file at `path` and commits later writes to it. Drops whatever
    /// this store held before. Returns true when writes reach the file, false
    /// when the store goes on in memory for now (the reason is logged, and
    /// pump() keeps trying). Never throws.
    bool open(const std::string& path, Sharing sharing = Sharing::Exclusive);

    /// Called once a frame: when the file lags behind memory and the back-off
    /// has run out, one fast attempt to open it or write the whole state.
    void pump();
    /// One attempt now, whatever the back-off; true when the file holds everything.
    bool flush();

    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    /// Writes only when the key is absent, also in a file that could not be
    /// read yet: first-run defaults never overwrite progress found later.
    void SetIntIfMissing(const std::string& key, int value);
    /// Adds `delta`, saturating at the int range; with `modulus` > 0 the
    /// result wraps into [0, modulus). Returns the new value. Kept as a change
    /// (not a value) while the file is unread, so progress found later adds up.
    int AddInt(const std::string& key, int delta, int modulus = 0);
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
    bool isPersistent() const { return db_ != nullptr && !unsaved_ && batchDepth_ == 0; }
    /// Why the file lags behind memory (empty while it does not).
    const std::string& problem() const { return problem_; }
    /// The file this store was opened on (empty for a memory store).
    const std::string& path() const { return path_; }

    /// True when this game may write into its data folder: a store on a file
    /// that no other game holds. Whatever else the game keeps there (the
    /// album's pictures) asks this first. Fixed by open(); safe to read from
    /// any thread after it.
    bool writable() const { return !path_.empty() && !visitor_; }
    /// True when `bytes` more written into the data folder still leave the
    /// store kReserveBytes free on its disk (statvfs); false when !writable().
    /// Progress comes first: a picture that would eat the reserve is not
    /// written. Safe from any thread after open().
    bool leavesReserve(unsigned long long bytes) const;

private:
    enum class Outcome { Ok, Damaged, Unwritable, Unreadable };
    enum class Phase { OpenMain, Read, Write };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string reason;
    };
    struct MemEvent {
        double at;
        std::string json;
    };
    // A change as the game made it, replayed onto the file's rows when they
    // could only be read after the change.
    struct Change {
        enum class Kind { Set, SetIfMissing, Add, Delete, DeleteAll } kind;
        std::string key;
        int value = 0;
        int modulus = 0;
    };
    using Values = std::unordered_map<std::string, int>;

    bool connect(bool announce);
    void adopt(Values fileValues);
    Attempt attach(Values& fileValues, bool& rowsRead);
    Attempt readContents(sqlite3* db, Values& into, bool& hasPrefs, bool& hasAnalytics);
    Attempt failure(sqlite3* db, int rc, Phase phase, const std::string& what) const;
    bool loadReadOnly(Values& into, std::string& reason);
    storefile::Salvage salvage() const;
    void detach();
    bool useRollbackJournal();
    void apply(const Change& c);
    void change(const Change& c);
    void endBatch();
    void save();
    bool writeToFile(bool whole);
    bool tryWrite(bool whole);
    void lag(const std::string& why, bool announce);
    void scheduleRetry();

    bool openAsVisitor(const std::string& why);

    FolderLock lock_;
    bool visitor_ = false;  // another game has the folder: nothing is written
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* insertEvent_ = nullptr;
    std::string path_;
    Values values_;
    std::vector<MemEvent> memEvents_;  // outbox rows not (yet) in the file
    bool loaded_ = true;               // values_ started from the file's rows (or there were none)
    std::vector<Change> journal_;      // changes since open while !loaded_
    std::vector<std::string> touched_; // keys changed since the last commit
    bool clearAll_ = false;            // DeleteAll since the last commit
    int batchDepth_ = 0;
    bool unsaved_ = false;  // the file lags behind memory (or is not open)
    bool journalFallback_ = false;  // said once that the disk is nearly full
    bool wal_ = false;
    bool quiet_ = false;
    std::string problem_;
    int lastRc_ = 0;
    double nextRetry_ = 0;
    double backoff_ = 0;
};

}  // namespace cb
