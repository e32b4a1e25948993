#include "engine/services/PrefsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/services/StoreRecovery.h"

namespace cb {

namespace {

// Durability: WAL with synchronous=NORMAL. A commit has written its frames to
// the -wal file with write() before sqlite3_step returns, so the data sits in
// the OS page cache and survives anything that kills only the process
// (SIGKILL, a crash, the low-memory killer). What NORMAL gives up is an fsync
// per commit: after a power cut or a kernel crash the last commits since the
// previous checkpoint may be rolled back, but the file stays consistent (WAL
// frames are checksummed). FULL would close that gap at the cost of one fsync
// per write on the main thread.
constexpr const char* kSetupSql =
    "PRAGMA synchronous=NORMAL;"
    // After a checkpoint the -wal shrinks back to this, so the store never
    // holds on to more disk than it needs.
    "PRAGMA journal_size_limit=65536;";

constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT);";

// A second process (a support tool) may hold the write lock for a moment; the
// frame does not wait for it: the write is retried from pump().
constexpr int kBusyTimeoutMs = 4;
constexpr double kFirstRetrySeconds = 0.1;
constexpr double kMaxRetrySeconds = 5;
// Below this much free space the -wal and its 32 KB -shm may not fit; a
// rollback journal needs only the pages a change touches.
constexpr unsigned long long kRoomForWal = 512 * 1024;
constexpr int kMaxBadRowLines = 5;
// More than any child finishes cakes; a damaged outbox must not flood memory.
constexpr size_t kMaxSalvagedEvents = 100000;
// What a store closed with no -wal beside it leaves in its lock file.
constexpr const char* kClosedWithoutWal = "closed without a -wal\n";

bool pathExists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

unsigned long long freeBytes(const std::string& path) {
    struct statvfs st {};
    if (::statvfs(folderOf(path).c_str(), &st) != 0) return ~0ULL;  // unknown: assume room
    return static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
}

bool folderWritable(const std::string& path) {
    return ::access(folderOf(path).c_str(), W_OK | X_OK) == 0;
}

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The reason a file operation fails, in the words a player's parent would
// use; sqlite only says "unable to open database file" or "disk I/O error".
std::string openErrorText(int err) {
    switch (err) {
        case ENOTDIR: return "a part of its path is not a folder";
        case ENAMETOOLONG: return "path too long";
        case EACCES:
        case EPERM: return "permission denied";
        case ENOSPC:
        case EDQUOT: return "disk full";
        case EROFS: return "the disk is read-only";
        case ENOENT: return "its folder is missing or cannot hold files";
        default: return std::strerror(err);
    }
}

int probeOpenErrno(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno;
}

std::string describe(sqlite3* db, int rc) {
    const int err = db ? sqlite3_system_errno(db) : 0;
    if ((rc & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return "disk full";
    const int primary = rc & 0xff;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
         primary == SQLITE_PERM) &&
        err != 0)
        return openErrorText(err);
    std::string s = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && s != msg) s += std::string(": ") + msg;
    }
    return s;
}

bool diskFull(int rc) { return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_WRITE; }

int saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

std::string eventJson(const std::vector<std::string>& fields) {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& f : fields) arr.push_back(f);
    // Event strings come from scene data; a stray invalid UTF-8 byte must not
    // throw out of the analytics call.
    return arr.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    int rc = SQLITE_OK;
    Stmt(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    std::string text(int col) const {
        const unsigned char* t = sqlite3_column_text(s, col);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, col)) : std::string();
    }
};

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

enum class Affinity { Integer, Text, Real, Other };

// The type rules sqlite itself applies, so "INT", "BIGINT" or "VARCHAR" read
// as the columns they are.
Affinity affinityOf(const std::string& declared) {
    const std::string t = lower(declared);
    if (t.find("int") != std::string::npos) return Affinity::Integer;
    if (t.find("char") != std::string::npos || t.find("clob") != std::string::npos ||
        t.find("text") != std::string::npos)
        return Affinity::Text;
    if (t.find("real") != std::string::npos || t.find("floa") != std::string::npos ||
        t.find("doub") != std::string::npos)
        return Affinity::Real;
    return Affinity::Other;
}

struct Wanted {
    const char* name;
    Affinity affinity;
    bool pk;
};

// Our columns must be there with their types and the one primary key; other
// columns are welcome as long as our inserts can leave them empty.
bool columnsFit(sqlite3* db, const char* table, const std::vector<Wanted>& want, int& rc) {
    std::string sql = std::string("PRAGMA table_info(\"") + table + "\")";
    Stmt st(db, sql.c_str());
    if ((rc = st.rc) != SQLITE_OK) return false;
    size_t found = 0;
    bool fits = true;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const std::string name = lower(st.text(1));
        const bool notNull = sqlite3_column_int(st.s, 3) != 0;
        const bool hasDefault = sqlite3_column_type(st.s, 4) != SQLITE_NULL;
        const bool pk = sqlite3_column_int(st.s, 5) != 0;
        auto w = std::find_if(want.begin(), want.end(), [&](const Wanted& x) { return name == x.name; });
        if (w == want.end()) {
            fits = fits && !pk && (!notNull || hasDefault);
            continue;
        }
        ++found;
        fits = fits && affinityOf(st.text(2)) == w->affinity && pk == w->pk;
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return fits && found == want.size();
}

bool readIntRow(sqlite3_stmt* s, int keyCol, std::string& key, int& value) {
    if (sqlite3_column_type(s, keyCol) != SQLITE_TEXT || sqlite3_column_type(s, keyCol + 1) != SQLITE_INTEGER)
        return false;
    const sqlite3_int64 v = sqlite3_column_int64(s, keyCol + 1);
    if (v < INT_MIN || v > INT_MAX) return false;
    key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, keyCol)),
               static_cast<size_t>(sqlite3_column_bytes(s, keyCol)));
    value = static_cast<int>(v);
    return true;
}

int stepOnce(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::make_unique<PrefsStore>(); }

std::unique_ptr<PrefsStore> PrefsStore::openFile(const std::string& path, Sharing sharing) {
    auto s = std::make_unique<PrefsStore>();
    s->open(path, sharing);
    return s;
}

std::unique_ptr<PrefsStore> PrefsStore::openInDataDir(const std::string& dataDir, Sharing sharing) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);  // a failure shows up in open()
    return openFile((std::filesystem::path(dataDir) / kFileName).string(), sharing);
}

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { detach(); }

void PrefsStore::detach() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_, &insertEvent_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    const bool wasOpen = db_ != nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    // A close that leaves no -wal tells the next start that a -wal it finds
    // is none of this store's. (One a full disk kept from its checkpoint
    // stays, and says nothing.)
    if (wasOpen && !pathExists(path_ + "-wal")) lock_.leaveNote(kClosedWithoutWal);
}

bool PrefsStore::open(const std::string& path, Sharing sharing) {
    detach();
    lock_ = FolderLock();
    visitor_ = sharing == Sharing::Visitor;
    values_.clear();
    memEvents_.clear();
    journal_.clear();
    touched_.clear();
    clearAll_ = false;
    path_ = path;
    loaded_ = false;
    unsaved_ = true;
    journalFallback_ = false;
    problem_.clear();
    backoff_ = nextRetry_ = 0;
    if (sharing == Sharing::Exclusive) {
        lock_ = FolderLock(path + ".lock");
        visitor_ = lock_.state() == FolderLock::State::Taken;
        // Where no lock can be had (a read-only folder) the store cannot
        // write either; it goes on as it would without the lock.
        if (lock_.state() == FolderLock::State::Unlockable)
            log::debug("progress store: no lock beside " + path + " (" + lock_.reason() + ")");
    }
    if (visitor_) return openAsVisitor("another game is already using " + path);
    return connect(true);
}

bool PrefsStore::openAsVisitor(const std::string& why) {
    Values readable;
    std::string note;
    std::string what;
    if (probeFile(path_, &what) == FileKind::Regular && !loadReadOnly(readable, note)) readable.clear();
    adopt(std::move(readable));
    unsaved_ = true;
    problem_ = why;
    log::warning("progress store: " + why +
                 "; this game plays on without saving anything: its progress, analytics and pictures stay in "
                 "memory for this run only" +
                 (note.empty() ? "" : "; the progress there could not be read (" + note + ")"));
    return false;
}

bool PrefsStore::leavesReserve(unsigned long long bytes) const {
    if (!writable()) return false;
    const unsigned long long free = freeBytes(path_);
    return free >= kReserveBytes && free - kReserveBytes >= bytes;
}

void PrefsStore::lag(const std::string& why, bool announce) {
    unsaved_ = true;
    problem_ = why;
    scheduleRetry();
    const std::string line = "progress store: " + why + "; keeping progress in memory until it can be saved";
    if (announce)
        log::warning(line);
    else
        log::debug(line);
}

void PrefsStore::scheduleRetry() {
    backoff_ = backoff_ == 0 ? kFirstRetrySeconds : std::min(backoff_ * 2, kMaxRetrySeconds);
    nextRetry_ = nowSeconds() + backoff_;
}

void PrefsStore::adopt(Values fileValues) {
    if (loaded_) return;  // memory already started from the file: it is the truth
    // What the game changed before the file could be read goes on top of it.
    values_ = std::move(fileValues);
    for (const Change& c : journal_) apply(c);
    journal_.clear();
    loaded_ = true;
}

bool PrefsStore::connect(bool announce) {
    quiet_ = !announce;  // a retry does not repeat what the first attempt said
    Values fileValues, inFile;
    bool rowsRead = false;
    Attempt a = attach(fileValues, rowsRead);
    if (a.outcome == Outcome::Damaged) {
        detach();
        storefile::Salvage saved = salvage();
        const std::string kept = saved.values.empty() ? std::string()
                                                      : " with the " + std::to_string(saved.values.size()) +
                                                            " values it could still read";
        // Written whole beside the damaged file, then renamed over it: a kill
        // at any moment leaves one or the other where the next start looks.
        const std::string salvaged = path_ + ".salvage";
        std::string dest, err;
        if (!storefile::writeStore(salvaged, saved, kSchemaVersion, err) ||
            !storefile::replaceDamaged(path_, salvaged, dest, err)) {
            ::unlink(salvaged.c_str());
            adopt(std::move(saved.values));
            lag(path_ + " is damaged (" + a.reason + ") and could not be moved aside (" + err + ")",
                announce);
            return false;
        }
        log::warning("progress store: " + path_ + " is damaged (" + a.reason + "); moved it to " + dest +
                     " and started a fresh store" + kept);
        a = attach(inFile, rowsRead);
        if (a.outcome == Outcome::Damaged) {
            // A fresh file that reads as damaged: the storage itself misbehaves.
            detach();
            adopt(std::move(saved.values));
            lag("a fresh " + path_ + " cannot be used (" + a.reason + ")", announce);
            return false;
        }
        fileValues = std::move(saved.values);
        for (auto& [k, v] : inFile) fileValues[k] = v;
    } else {
        inFile = fileValues;
    }
    if (a.outcome != Outcome::Ok) {
        detach();
        std::string note;
        if (!loaded_ && a.outcome == Outcome::Unwritable) {
            Values readable;
            if (rowsRead) {
                readable = std::move(fileValues);
            } else if (!pathExists(path_) || !loadReadOnly(readable, note)) {
                readable.clear();
                rowsRead = !pathExists(path_);  // nothing there to find later
            } else {
                rowsRead = true;
            }
            if (rowsRead) adopt(std::move(readable));
        }
        if (a.outcome == Outcome::Unreadable)
            lag("cannot read " + path_ + " (" + a.reason + "); leaving it untouched", announce);
        else
            lag("cannot write " + path_ + " (" + a.reason + ")" + (note.empty() ? "" : "; " + note), announce);
        return false;
    }
    adopt(std::move(fileValues));
    touched_.clear();
    clearAll_ = false;
    if ((values_ != inFile || !memEvents_.empty()) && !tryWrite(true)) {
        detach();
        lag("writing " + path_ + " failed (" + problem_ + ")", announce);
        return false;
    }
    unsaved_ = false;
    if (!problem_.empty()) log::info("progress store: " + path_ + " is saved again");
    problem_.clear();
    backoff_ = 0;
    return true;
}

PrefsStore::Attempt PrefsStore::failure(sqlite3* db, int rc, Phase phase, const std::string& what) const {
    Attempt a;
    a.reason = what + ": " + describe(db, rc);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            a.outcome = Outcome::Damaged;
            break;
        case SQLITE_CANTOPEN:
            // A file we may not read is someone's on purpose: left as it is.
            // One that exists and still cannot be opened, in a folder we may
            // change, is no database (a folder, say) and goes aside. Later
            // CANTOPENs are about the -wal/-shm files, i.e. the folder.
            if (phase == Phase::OpenMain && pathExists(path_) && ::access(path_.c_str(), R_OK) != 0) {
                a.outcome = Outcome::Unreadable;
                a.reason = openErrorText(probeOpenErrno(path_));
            } else {
                a.outcome = phase == Phase::OpenMain && pathExists(path_) && folderWritable(path_)
                                ? Outcome::Damaged
                                : Outcome::Unwritable;
            }
            break;
        case SQLITE_IOERR:
            a.outcome = phase == Phase::Read && (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
                            ? Outcome::Damaged
                            : Outcome::Unwritable;
            break;
        default:  // FULL, READONLY, PERM, BUSY, LOCKED, NOMEM: the file may be fine
            a.outcome = Outcome::Unwritable;
    }
    return a;
}

PrefsStore::Attempt PrefsStore::readContents(sqlite3* db, Values& into, bool& hasPrefs, bool& hasAnalytics) {
    {
        Stmt st(db, "PRAGMA quick_check(1)");
        if (st.rc != SQLITE_OK) return failure(db, st.rc, Phase::Read, "reading");
        int rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return failure(db, rc, Phase::Read, "checking");
        std::string verdict = st.text(0);
        if (verdict != "ok") return {Outcome::Damaged, "integrity check: " + verdict};
    }

    hasPrefs = hasAnalytics = false;
    bool foreign = false;
    {
        Stmt st(db, "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')");
        if (st.rc != SQLITE_OK) return failure(db, st.rc, Phase::Read, "reading the schema");
        int rc;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            std::string name = st.text(0), type = st.text(1);
            if (name == "prefs" || name == "analytics") {
                if (type != "table") return {Outcome::Damaged, name + " is not a table"};
                (name == "prefs" ? hasPrefs : hasAnalytics) = true;
            } else if (name.rfind("sqlite_", 0) != 0) {
                foreign = true;
            }
        }
        if (rc != SQLITE_DONE) return failure(db, rc, Phase::Read, "reading the schema");
    }
    // A database with tables but none of ours is some other program's file.
    if (foreign && !hasPrefs && !hasAnalytics) return {Outcome::Damaged, "it holds no progress tables"};

    int rc = SQLITE_OK;
    if (hasPrefs &&
        !columnsFit(db, "prefs", {{"key", Affinity::Text, true}, {"value", Affinity::Integer, false}}, rc))
        return rc != SQLITE_OK ? failure(db, rc, Phase::Read, "reading the schema")
                               : Attempt{Outcome::Damaged, "table prefs has the wrong columns"};
    if (hasAnalytics && !columnsFit(db, "analytics",
                                    {{"id", Affinity::Integer, true},
                                     {"at", Affinity::Real, false},
                                     {"fields", Affinity::Text, false}},
                                    rc))
        return rc != SQLITE_OK ? failure(db, rc, Phase::Read, "reading the schema")
                               : Attempt{Outcome::Damaged, "table analytics has the wrong columns"};

    into.clear();
    if (!hasPrefs) return {};
    Stmt st(db, "SELECT key, value, typeof(key), typeof(value) FROM prefs");
    if (st.rc != SQLITE_OK) return failure(db, st.rc, Phase::Read, "reading prefs");
    std::vector<std::string> bad;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        std::string key;
        int value = 0;
        if (readIntRow(st.s, 0, key, value)) {
            into[key] = value;
            continue;
        }
        std::string keyType = st.text(2), valueType = st.text(3);
        if (keyType != "text")
            bad.push_back("a key of type " + keyType);
        else if (valueType != "integer")
            bad.push_back("key '" + st.text(0) + "': value of type " + valueType);
        else
            bad.push_back("key '" + st.text(0) + "': value " + std::to_string(sqlite3_column_int64(st.s, 1)) +
                          " out of range");
    }
    if (rc != SQLITE_DONE) {
        into.clear();
        return failure(db, rc, Phase::Read, "reading prefs");
    }
    if (quiet_) return {};
    for (size_t i = 0; i < bad.size() && i < static_cast<size_t>(kMaxBadRowLines); ++i)
        log::warning("progress store: " + path_ + ": skipped a bad row (" + bad[i] + ")");
    if (bad.size() > static_cast<size_t>(kMaxBadRowLines))
        log::warning("progress store: " + path_ + ": skipped " + std::to_string(bad.size() - kMaxBadRowLines) +
                     " more bad rows");
    return {};
}

bool PrefsStore::useRollbackJournal() {
    Stmt st(db_, "PRAGMA journal_mode=DELETE");
    if (st.rc != SQLITE_OK || sqlite3_step(st.s) != SQLITE_ROW || lower(st.text(0)) != "delete") return false;
    if (!journalFallback_)
        log::warning("progress store: " + path_ +
                     ": the disk is nearly full; saving with a rollback journal, which needs less room");
    journalFallback_ = true;
    wal_ = false;
    return true;
}

PrefsStore::Attempt PrefsStore::attach(Values& fileValues, bool& rowsRead) {
    rowsRead = false;
    // sqlite would open a FIFO or a device and then wait in its first read
    // for good. A folder is left to the open below, which fails at once.
    std::string what;
    if (probeFile(path_, &what) == FileKind::Other) return {Outcome::Unreadable, "it is " + what + ", not a regular file"};
    // sqlite replays whatever -wal or hot -journal lies beside the file,
    // another database's as well as its own.
    std::string err;
    const bool closedWithoutWal = lock_.note() == kClosedWithoutWal;
    for (const std::string& line : storefile::setAsideForeignCompanions(path_, closedWithoutWal, err))
        log::warning("progress store: " + line);
    if (!err.empty()) return {Outcome::Unwritable, err};
    // From here on a -wal may be this store's own.
    lock_.leaveNote("");
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(db_, rc, Phase::OpenMain, "opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has proved sound, closing must not delete its -wal: a
    // damaged file goes aside together with it, for whoever looks into it.
    int persistWal = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    bool hasPrefs = false, hasAnalytics = false;
    Attempt a = readContents(db_, fileValues, hasPrefs, hasAnalytics);
    if (a.outcome != Outcome::Ok) return a;
    rowsRead = true;
    persistWal = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Unwritable, "the file is read-only"};

    wal_ = false;
    if (freeBytes(path_) >= kRoomForWal) {
        Stmt st(db_, "PRAGMA journal_mode=WAL");
        rc = st.rc == SQLITE_OK ? sqlite3_step(st.s) : st.rc;
        if (rc == SQLITE_ROW) {
            // Where shared memory is missing the file stays in rollback-journal
            // mode, which is just as safe against a killed process.
            wal_ = lower(st.text(0)) == "wal";
            if (!wal_) log::info("progress store: " + path_ + " stays in " + st.text(0) + " mode");
        } else if (!diskFull(rc)) {
            return failure(db_, rc, Phase::Write, "switching to WAL");
        }
        if (rc != SQLITE_ROW && !useRollbackJournal()) return failure(db_, rc, Phase::Write, "switching to WAL");
    } else if (!useRollbackJournal()) {
        return {Outcome::Unwritable, "disk full"};
    }
    if ((rc = sqlite3_exec(db_, kSetupSql, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(db_, rc, Phase::Write, "setting up");
    if (!hasPrefs || !hasAnalytics) {
        std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSql;
        if (!hasPrefs && !hasAnalytics) sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
        sql += "COMMIT;";
        for (int attempt = 0;; ++attempt) {
            rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) break;
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            if (attempt > 0 || !diskFull(rc) || !wal_ || !useRollbackJournal())
                return failure(db_, rc, Phase::Write, "creating tables");
        }
    }

    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } stmts[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        // The id is given, not left to the table, so an id column spelled INT
        // (no row-id alias) still numbers the outbox.
        {&insertEvent_,
         "INSERT INTO analytics(id, at, fields) VALUES((SELECT coalesce(max(id), 0) + 1 FROM analytics), ?1, ?2)"},
    };
    for (auto& s : stmts) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
        if (rc != SQLITE_OK) {
            Attempt f = failure(db_, rc, Phase::Write, "preparing");
            if ((rc & 0xff) == SQLITE_ERROR) f.outcome = Outcome::Damaged;  // schema we cannot write to
            return f;
        }
    }
    return {};
}

bool PrefsStore::loadReadOnly(Values& into, std::string& reason) {
    // Without write access to the folder a WAL file may not open normally (its
    // -shm cannot be made); immutable reads the main file as it stands, which
    // is only the whole truth when no -wal or -journal holds newer pages.
    struct stat wal {};
    const bool sidecars = (::stat((path_ + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) ||
                          pathExists(path_ + "-journal");
    for (const char* query : {"mode=ro", "immutable=1"}) {
        if (sidecars && std::string(query) == "immutable=1") break;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(storefile::fileUri(path_, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool hasPrefs = false, hasAnalytics = false;
        Attempt a;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            a = readContents(db, into, hasPrefs, hasAnalytics);
        } else {
            a = failure(db, rc, Phase::Read, "opening read-only");
        }
        sqlite3_close(db);
        if (a.outcome == Outcome::Ok) {
            reason.clear();
            return true;
        }
        into.clear();
        reason = "its contents could not be read either (" + a.reason + ")";
        if (a.outcome == Outcome::Damaged) return false;
    }
    return false;
}

storefile::Salvage PrefsStore::salvage() const {
    // Row by row, as far as the pages hold: first with the -wal (newest),
    // then the main file alone.
    storefile::Salvage best;
    bool bestWhole = false, outboxWhole = false;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        storefile::Salvage got;
        int rc = SQLITE_ERROR, evRc = SQLITE_ERROR;
        if (sqlite3_open_v2(storefile::fileUri(path_, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            Stmt st(db, "SELECT key, value FROM prefs");
            if (st.rc == SQLITE_OK) {
                while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
                    std::string key;
                    int value = 0;
                    if (readIntRow(st.s, 0, key, value)) got.values[key] = value;
                }
            }
            // The outbox too, so the events of the cakes kept stay with them.
            Stmt ev(db, "SELECT id, at, fields FROM analytics WHERE typeof(id) = 'integer'");
            if (ev.rc == SQLITE_OK) {
                while ((evRc = sqlite3_step(ev.s)) == SQLITE_ROW && got.events.size() < kMaxSalvagedEvents)
                    got.events.push_back({sqlite3_column_int64(ev.s, 0), sqlite3_column_double(ev.s, 1), ev.text(2)});
            }
        }
        sqlite3_close(db);
        const bool whole = rc == SQLITE_DONE;
        outboxWhole = outboxWhole || evRc == SQLITE_DONE;
        if (got.values.size() > best.values.size() || (whole && !got.values.empty() && !bestWhole)) {
            best = std::move(got);
            bestWhole = whole;
        } else if (best.events.empty()) {
            best.events = std::move(got.events);
        }
        if (whole && !best.values.empty()) break;
    }
    if (!bestWhole || !outboxWhole) {
        // A table whose schema row is damaged is still where its row points;
        // what the tables no longer lead to may still lie in their pages.
        storefile::readWithSchemaRebuilt(path_, best, kMaxSalvagedEvents);
        storefile::recoverFromPages(path_, best, kMaxSalvagedEvents);
    }
    return best;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

std::vector<std::string> PrefsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& kv : values_) out.push_back(kv.first);
    std::sort(out.begin(), out.end());
    return out;
}

void PrefsStore::apply(const Change& c) {
    switch (c.kind) {
        case Change::Kind::Set: values_[c.key] = c.value; break;
        case Change::Kind::SetIfMissing: values_.try_emplace(c.key, c.value); break;
        case Change::Kind::Add: {
            int& v = values_[c.key];
            const long long sum = static_cast<long long>(v) + c.value;
            v = c.modulus > 0 ? static_cast<int>((sum % c.modulus + c.modulus) % c.modulus) : saturate(sum);
            break;
        }
        case Change::Kind::Delete: values_.erase(c.key); break;
        case Change::Kind::DeleteAll: values_.clear(); break;
    }
}

void PrefsStore::change(const Change& c) {
    apply(c);
    if (!loaded_) journal_.push_back(c);
    if (c.kind == Change::Kind::DeleteAll) {
        clearAll_ = true;
        touched_.clear();
    } else {
        touched_.push_back(c.key);
    }
    if (batchDepth_ == 0) save();
}

void PrefsStore::endBatch() {
    if (--batchDepth_ == 0) save();
}

void PrefsStore::save() {
    if (path_.empty() || unsaved_) {
        // The next whole write carries these; a memory store keeps its outbox.
        touched_.clear();
        clearAll_ = false;
        if (!path_.empty() && nowSeconds() >= nextRetry_) flush();
        return;
    }
    if (touched_.empty() && !clearAll_ && memEvents_.empty()) return;
    if (!tryWrite(false)) {
        touched_.clear();
        clearAll_ = false;
        // A connection that failed a write may keep failing after the cause
        // is gone: the retry starts from a fresh one.
        detach();
        lag("writing " + path_ + " failed (" + problem_ + ")", true);
    }
}

// One transaction: the keys changed since the last commit (or, `whole`, every
// key, for a file that lags behind memory) and the outbox rows not yet there.
bool PrefsStore::writeToFile(bool whole) {
    if (!db_) return false;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    auto ok = [&](int stepRc) {
        if (stepRc != SQLITE_DONE && stepRc != SQLITE_OK) rc = stepRc;
        return rc == SQLITE_OK;
    };
    if (rc == SQLITE_OK && (whole || clearAll_)) ok(stepOnce(deleteAll_));
    auto put = [&](const std::string& key) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return ok(stepOnce(delete_));
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, it->second);
        return ok(stepOnce(upsert_));
    };
    if (whole) {
        for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) put(it->first);
    } else {
        for (size_t i = 0; rc == SQLITE_OK && i < touched_.size(); ++i) put(touched_[i]);
    }
    for (auto it = memEvents_.begin(); rc == SQLITE_OK && it != memEvents_.end(); ++it) {
        sqlite3_bind_double(insertEvent_, 1, it->at);
        sqlite3_bind_text(insertEvent_, 2, it->json.data(), static_cast<int>(it->json.size()), SQLITE_STATIC);
        ok(stepOnce(insertEvent_));
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        problem_ = describe(db_, rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        lastRc_ = rc;
        return false;
    }
    memEvents_.clear();
    touched_.clear();
    clearAll_ = false;
    return true;
}

bool PrefsStore::tryWrite(bool whole) {
    if (writeToFile(whole)) return true;
    if (!diskFull(lastRc_) || !wal_) return false;
    // A nearly full disk may still take the change once the -wal is emptied
    // into the file, or without the -wal and -shm at all.
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (writeToFile(whole)) return true;
    return diskFull(lastRc_) && useRollbackJournal() && writeToFile(whole);
}

void PrefsStore::pump() {
    if (path_.empty() || visitor_ || !unsaved_ || batchDepth_ > 0 || nowSeconds() < nextRetry_) return;
    flush();
}

bool PrefsStore::flush() {
    if (path_.empty() || visitor_ || batchDepth_ > 0) return false;
    if (!unsaved_) return true;
    detach();
    return connect(false);
}

void PrefsStore::SetInt(const std::string& key, int value) {
    if (key.size() > kMaxKeyBytes) {
        log::warning("progress store: refused a key of " + std::to_string(key.size()) + " bytes (the limit is " +
                     std::to_string(kMaxKeyBytes) + ")");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && loaded_ && !unsaved_) return;  // the file already holds it
    change({Change::Kind::Set, key, value});
}

void PrefsStore::SetIntIfMissing(const std::string& key, int value) {
    if (key.size() > kMaxKeyBytes || (loaded_ && HasKey(key))) return;
    change({Change::Kind::SetIfMissing, key, value});
}

int PrefsStore::AddInt(const std::string& key, int delta, int modulus) {
    if (key.size() > kMaxKeyBytes) return GetInt(key);
    change({Change::Kind::Add, key, delta, modulus});
    return GetInt(key);
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (key.size() > kMaxKeyBytes) return;  // could never have been stored
    // Deleted in the file even when memory never held it: it may be a bad row.
    change({Change::Kind::Delete, key});
}

void PrefsStore::DeleteAll() { change({Change::Kind::DeleteAll, {}}); }

void PrefsStore::addAnalyticsEvent(double at, const std::vector<std::string>& fields) {
    std::string json = eventJson(fields);
    if (json.size() > kMaxEventBytes) {
        log::warning("progress store: refused an analytics event of " + std::to_string(json.size()) +
                     " bytes (the limit is " + std::to_string(kMaxEventBytes) + ")");
        return;
    }
    memEvents_.push_back({at, std::move(json)});
    if (batchDepth_ == 0) save();
}

std::vector<PrefsStore::AnalyticsRow> PrefsStore::analyticsEvents() const {
    std::vector<AnalyticsRow> out;
    auto parse = [&](long long id, double at, const std::string& text) {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_array()) {
            log::warning("progress store: " + path_ + ": analytics row " + std::to_string(id) +
                         " is not a JSON array");
            return;
        }
        AnalyticsRow row{id, at, {}};
        for (const auto& f : j) row.fields.push_back(f.is_string() ? f.get<std::string>() : f.dump());
        out.push_back(std::move(row));
    };
    if (db_) {
        Stmt st(db_, "SELECT id, at, fields FROM analytics ORDER BY id");
        if (st.rc == SQLITE_OK) {
            while (sqlite3_step(st.s) == SQLITE_ROW)
                parse(sqlite3_column_int64(st.s, 0), sqlite3_column_double(st.s, 1), st.text(2));
        }
    }
    for (const auto& e : memEvents_) parse(0, e.at, e.json);
    return out;
}

}  // namespace cb
