#include "engine/services/PrefsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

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
    "PRAGMA synchronous=NORMAL;";

constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT);";

// A second process (a support tool) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 250;
constexpr int kMaxBadRowLines = 5;

bool pathExists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool folderWritable(const std::string& path) {
    return ::access(folderOf(path).c_str(), W_OK | X_OK) == 0;
}

std::string describe(sqlite3* db, int rc) {
    std::string s = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && s != msg) s += std::string(": ") + msg;
    }
    return s;
}

std::string uriFor(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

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

struct Column {
    std::string name, type;
    bool pk;
};

bool expectColumns(sqlite3* db, const char* table, const std::vector<Column>& want, int& rc) {
    std::string sql = std::string("PRAGMA table_info(\"") + table + "\")";
    Stmt st(db, sql.c_str());
    if ((rc = st.rc) != SQLITE_OK) return false;
    std::vector<Column> got;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
        got.push_back({lower(st.text(1)), lower(st.text(2)), sqlite3_column_int(st.s, 5) != 0});
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
        if (got[i].name != want[i].name || got[i].type != want[i].type || got[i].pk != want[i].pk) return false;
    return true;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::make_unique<PrefsStore>(); }

std::unique_ptr<PrefsStore> PrefsStore::openFile(const std::string& path) {
    auto s = std::make_unique<PrefsStore>();
    s->open(path);
    return s;
}

std::unique_ptr<PrefsStore> PrefsStore::openInDataDir(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);  // a failure shows up in open()
    return openFile((std::filesystem::path(dataDir) / kFileName).string());
}

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { detach(); }

void PrefsStore::detach() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_, &insertEvent_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    unsaved_ = false;
}

bool PrefsStore::open(const std::string& path) {
    detach();
    values_.clear();
    memEvents_.clear();
    path_ = path;

    bool loaded = false;
    Attempt a = attach(loaded);
    if (a.outcome == Outcome::Damaged) {
        detach();
        values_.clear();
        std::string dest, err;
        if (!moveAside(dest, err)) {
            log::warning("progress store: " + path_ + " is damaged (" + a.reason +
                         ") and could not be moved aside (" + err + "); keeping progress in memory for this run");
            return false;
        }
        log::warning("progress store: " + path_ + " is damaged (" + a.reason + "); moved it to " + dest +
                     " and started a fresh store");
        loaded = false;
        a = attach(loaded);
        if (a.outcome == Outcome::Damaged) {
            // A fresh file that reads as damaged: the storage itself misbehaves.
            detach();
            values_.clear();
            log::warning("progress store: a fresh " + path_ + " cannot be used (" + a.reason +
                         "); keeping progress in memory for this run");
            return false;
        }
    }
    if (a.outcome == Outcome::Unwritable) {
        detach();
        std::string note;
        if (!loaded && pathExists(path_) && !loadReadOnly(note)) values_.clear();
        log::warning("progress store: cannot write " + path_ + " (" + a.reason + ")" +
                     (note.empty() ? "" : "; " + note) + "; keeping progress in memory for this run");
        return false;
    }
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
            // The main file exists but cannot be opened even read-only, in a
            // folder we may change: unreadable, so it goes aside. Later
            // CANTOPENs are about the -wal/-shm files, i.e. the folder.
            a.outcome = phase == Phase::OpenMain && pathExists(path_) && folderWritable(path_) ? Outcome::Damaged
                                                                                             : Outcome::Unwritable;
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

PrefsStore::Attempt PrefsStore::readContents(sqlite3* db, bool& hasPrefs, bool& hasAnalytics) {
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
    if (hasPrefs && !expectColumns(db, "prefs", {{"key", "text", true}, {"value", "integer", false}}, rc))
        return rc != SQLITE_OK ? failure(db, rc, Phase::Read, "reading the schema")
                               : Attempt{Outcome::Damaged, "table prefs has the wrong columns"};
    if (hasAnalytics &&
        !expectColumns(db, "analytics", {{"id", "integer", true}, {"at", "real", false}, {"fields", "text", false}},
                       rc))
        return rc != SQLITE_OK ? failure(db, rc, Phase::Read, "reading the schema")
                               : Attempt{Outcome::Damaged, "table analytics has the wrong columns"};

    values_.clear();
    if (!hasPrefs) return {};
    Stmt st(db, "SELECT key, value, typeof(key), typeof(value) FROM prefs");
    if (st.rc != SQLITE_OK) return failure(db, st.rc, Phase::Read, "reading prefs");
    std::vector<std::string> bad;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        std::string keyType = st.text(2), valueType = st.text(3);
        if (keyType != "text") {
            bad.push_back("a key of type " + keyType);
            continue;
        }
        std::string key = st.text(0);
        sqlite3_int64 v = sqlite3_column_int64(st.s, 1);
        if (valueType != "integer")
            bad.push_back("key '" + key + "': value of type " + valueType);
        else if (v < INT_MIN || v > INT_MAX)
            bad.push_back("key '" + key + "': value " + std::to_string(v) + " out of range");
        else
            values_[key] = static_cast<int>(v);
    }
    if (rc != SQLITE_DONE) {
        values_.clear();
        return failure(db, rc, Phase::Read, "reading prefs");
    }
    for (size_t i = 0; i < bad.size() && i < static_cast<size_t>(kMaxBadRowLines); ++i)
        log::warning("progress store: " + path_ + ": skipped a bad row (" + bad[i] + ")");
    if (bad.size() > static_cast<size_t>(kMaxBadRowLines))
        log::warning("progress store: " + path_ + ": skipped " + std::to_string(bad.size() - kMaxBadRowLines) +
                     " more bad rows");
    return {};
}

PrefsStore::Attempt PrefsStore::attach(bool& rowsLoaded) {
    rowsLoaded = false;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(db_, rc, Phase::OpenMain, "opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has proved sound, closing must not delete its -wal: a
    // damaged file goes aside together with it, for whoever looks into it.
    int persistWal = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    bool hasPrefs = false, hasAnalytics = false;
    Attempt a = readContents(db_, hasPrefs, hasAnalytics);
    if (a.outcome != Outcome::Ok) return a;
    rowsLoaded = true;
    persistWal = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Unwritable, "the file is read-only"};

    {
        Stmt st(db_, "PRAGMA journal_mode=WAL");
        if (st.rc != SQLITE_OK) return failure(db_, st.rc, Phase::Write, "switching to WAL");
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return failure(db_, rc, Phase::Write, "switching to WAL");
        // Where shared memory is missing the file stays in rollback-journal
        // mode, which is just as safe against a killed process.
        if (lower(st.text(0)) != "wal") log::info("progress store: " + path_ + " stays in " + st.text(0) + " mode");
    }
    if ((rc = sqlite3_exec(db_, kSetupSql, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(db_, rc, Phase::Write, "setting up");
    if (!hasPrefs || !hasAnalytics) {
        std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSql;
        if (!hasPrefs && !hasAnalytics) sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
        sql += "COMMIT;";
        if ((rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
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
        {&insertEvent_, "INSERT INTO analytics(at, fields) VALUES(?1, ?2)"},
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

bool PrefsStore::loadReadOnly(std::string& reason) {
    // Without write access to the folder a WAL file may not open normally (its
    // -shm cannot be made); immutable reads the main file as it stands.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uriFor(path_, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool hasPrefs = false, hasAnalytics = false;
        Attempt a;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            a = readContents(db, hasPrefs, hasAnalytics);
        } else {
            a = failure(db, rc, Phase::Read, "opening read-only");
        }
        sqlite3_close(db);
        if (a.outcome == Outcome::Ok) return true;
        values_.clear();
        reason = "its contents could not be read either (" + a.reason + ")";
        if (a.outcome == Outcome::Damaged) return false;
    }
    return false;
}

bool PrefsStore::moveAside(std::string& dest, std::string& err) const {
    static const char* sidecars[] = {"-wal", "-shm", "-journal"};
    for (int n = 1;; ++n) {
        if (n > 100000) {
            err = "no free name";
            return false;
        }
        dest = path_ + ".damaged-" + std::to_string(n);
        bool taken = pathExists(dest);
        for (const char* s : sidecars) taken = taken || pathExists(dest + s);
        if (!taken) break;
    }
    if (std::rename(path_.c_str(), dest.c_str()) != 0) {
        err = std::strerror(errno);
        return false;
    }
    // The -wal must go with its file: left behind, it would be replayed into
    // the fresh store.
    for (const char* s : sidecars) {
        std::string from = path_ + s;
        if (!pathExists(from)) continue;
        if (std::rename(from.c_str(), (dest + s).c_str()) != 0 && std::remove(from.c_str()) != 0) {
            err = from + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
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

namespace {
int stepOnce(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}
}  // namespace

bool PrefsStore::writeKey(const std::string& key, int value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    int rc = stepOnce(upsert_);
    if (rc != SQLITE_DONE) writeFailed(rc);
    return rc == SQLITE_DONE;
}

bool PrefsStore::eraseKey(const std::string& key) {
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = stepOnce(delete_);
    if (rc != SQLITE_DONE) writeFailed(rc);
    return rc == SQLITE_DONE;
}

bool PrefsStore::eraseAll() {
    int rc = stepOnce(deleteAll_);
    if (rc != SQLITE_DONE) writeFailed(rc);
    return rc == SQLITE_DONE;
}

bool PrefsStore::insertEvent(double at, const std::string& json) {
    sqlite3_bind_double(insertEvent_, 1, at);
    sqlite3_bind_text(insertEvent_, 2, json.data(), static_cast<int>(json.size()), SQLITE_STATIC);
    int rc = stepOnce(insertEvent_);
    if (rc != SQLITE_DONE) writeFailed(rc);
    return rc == SQLITE_DONE;
}

void PrefsStore::writeFailed(int rc) {
    unsaved_ = true;
    log::warning("progress store: writing " + path_ + " failed (" + describe(db_, rc) +
                 "); keeping progress in memory until it can be saved");
}

void PrefsStore::resync() {
    // After a failed write the file lags behind memory in ways a single
    // statement cannot mend, so the whole (small) state goes in one transaction.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM prefs;", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
        sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, it->second);
        ok = stepOnce(upsert_) == SQLITE_DONE;
    }
    for (auto it = memEvents_.begin(); ok && it != memEvents_.end(); ++it) {
        sqlite3_bind_double(insertEvent_, 1, it->at);
        sqlite3_bind_text(insertEvent_, 2, it->json.data(), static_cast<int>(it->json.size()), SQLITE_STATIC);
        ok = stepOnce(insertEvent_) == SQLITE_DONE;
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    unsaved_ = false;
    memEvents_.clear();
    log::info("progress store: " + path_ + " is saved again");
}

void PrefsStore::SetInt(const std::string& key, int value) {
    if (key.size() > kMaxKeyBytes) {
        log::warning("progress store: refused a key of " + std::to_string(key.size()) + " bytes (the limit is " +
                     std::to_string(kMaxKeyBytes) + ")");
        return;
    }
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value && !unsaved_) return;  // the file already holds it
        it->second = value;
    }
    if (!db_) return;
    if (unsaved_) resync();
    else writeKey(key, value);
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (key.size() > kMaxKeyBytes) return;  // could never have been stored
    values_.erase(key);
    if (!db_) return;
    // Deleted in the file even when memory never held it: it may be a bad row.
    if (unsaved_) resync();
    else eraseKey(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    if (!db_) return;
    if (unsaved_) resync();
    else eraseAll();
}

void PrefsStore::addAnalyticsEvent(double at, const std::vector<std::string>& fields) {
    std::string json = eventJson(fields);
    if (json.size() > kMaxEventBytes) {
        log::warning("progress store: refused an analytics event of " + std::to_string(json.size()) +
                     " bytes (the limit is " + std::to_string(kMaxEventBytes) + ")");
        return;
    }
    if (db_ && !unsaved_) {
        if (!insertEvent(at, json)) memEvents_.push_back({at, std::move(json)});
        return;
    }
    memEvents_.push_back({at, std::move(json)});
    if (db_) resync();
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
