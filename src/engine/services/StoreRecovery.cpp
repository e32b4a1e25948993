#include "engine/services/StoreRecovery.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/RegularFile.h"

#if defined(CB_HAVE_SQLITE_RECOVER)
#include <sqlite3recover.h>
#endif

namespace cb::storefile {

namespace {

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

long long sizeOf(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string folderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Up to `n` bytes from `offset`; fewer when the file is shorter or no file.
std::string readAt(const std::string& path, long long offset, size_t n) {
    std::string err;
    int fd = openRegularFile(path, O_RDONLY, err);
    if (fd < 0) return {};
    std::string out(n, '\0');
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, out.data() + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

bool syncFile(const std::string& path) {
    std::string err;
    int fd = openRegularFile(path, O_RDONLY, err);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool copyFile(const std::string& from, const std::string& to, std::string& err) {
    std::string bytes;
    // A store is small; its -wal is cut back to 64 KB after each checkpoint.
    if (!readRegularFile(from, 256u << 20, bytes, err)) return false;
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = to + ": " + std::strerror(errno);
        return false;
    }
    size_t off = 0;
    while (off < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        off += static_cast<size_t>(n);
    }
    const bool ok = off == bytes.size() && ::fsync(fd) == 0;
    if (!ok) err = to + ": " + std::strerror(errno ? errno : EIO);
    ::close(fd);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// A second name for the damaged file, or a copy where there are no links.
bool keepCopy(const std::string& from, const std::string& to, std::string& err) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    return copyFile(from, to, err);
}

struct DbHeader {
    bool valid = false;
    uint32_t pageSize = 0;
    bool walMode = false;
    uint32_t changeCounter = 0;
};

DbHeader readDbHeader(const std::string& path) {
    DbHeader h;
    const std::string b = readAt(path, 0, 100);
    if (b.size() < 100 || b.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return h;
    const uint32_t ps = (uint32_t(uint8_t(b[16])) << 8) | uint8_t(b[17]);
    h.pageSize = ps == 1 ? 65536 : ps;
    h.walMode = b[18] == 2 && b[19] == 2;
    h.changeCounter = be32(b, 24);
    h.valid = h.pageSize >= 512 && (h.pageSize & (h.pageSize - 1)) == 0;
    return h;
}

// Why a -wal beside a store is not the store's own, or empty when it may be.
std::string foreignWal(const std::string& path, const DbHeader& db, bool closedWithoutWal) {
    const std::string wal = path + "-wal";
    const std::string h = readAt(wal, 0, 32);
    if (h.size() < 32) return {};  // no frames: nothing to replay
    const uint32_t magic = be32(h, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return {};  // sqlite ignores it
    const uint32_t pageSize = be32(h, 8);
    if (sizeOf(wal) < 32 + 24 + static_cast<long long>(pageSize)) return {};
    if (!db.valid) return "the store beside it is empty";
    if (pageSize != db.pageSize) return "its page size differs from the store's";
    // A store makes its -wal only once its header says so.
    if (!db.walMode) return "the store does not keep a -wal";
    // The index a killed game leaves names the salts of its -wal. Without an
    // index only the store's last close tells: sqlite itself leaves a -wal
    // alone when a full disk stops the checkpoint of its close.
    const std::string shm = readAt(path + "-shm", 0, 96);
    const bool indexed = shm.size() >= 96 && shm[12] != 0 && shm.compare(0, 48, shm, 48, 48) == 0;
    if (indexed && shm.compare(32, 8, h, 16, 8) != 0) return "it is not the -wal that the store's index describes";
    if (!indexed && closedWithoutWal && !exists(path + "-shm"))
        return "the store last closed without a -wal, and nothing of it has written since";
    return {};
}

// Why a hot -journal beside a store is not the store's own, or empty.
std::string foreignJournal(const std::string& path, const DbHeader& db, bool) {
    const std::string journal = path + "-journal";
    const std::string h = readAt(journal, 0, 28);
    static const char kMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    if (h.size() < 28 || h.compare(0, 8, kMagic, 8) != 0) return {};  // not hot
    if (!db.valid) return "the store beside it is empty";
    const uint32_t pageSize = be32(h, 24), sector = be32(h, 20);
    if (pageSize != db.pageSize) return "its page size differs from the store's";
    if (sector < 512 || sector > 65536) return {};
    // Every write of a rollback-journal store changes page 1's change counter,
    // and the journal keeps page 1 as it was: one step behind the store, or
    // level with it when the kill came before page 1 was written. A journal
    // without page 1 was killed before the commit began, when nothing of it
    // had reached the store's file: rolling it back could only bring in
    // someone else's pages.
    const long long size = sizeOf(journal);
    const long long record = 8 + static_cast<long long>(pageSize);
    for (long long at = sector, n = 0; at + record <= size && n < 100000; at += record, ++n) {
        const std::string r = readAt(journal, at, 4 + 28);
        if (r.size() < 32) break;
        if (be32(r, 0) != 1) continue;
        const uint32_t was = be32(r, 4 + 24);
        if (was != db.changeCounter && was + 1 != db.changeCounter) return "it was written for another database";
        return {};
    }
    return "it holds no page of the store's own";
}

std::string freeName(const std::string& base) {
    for (int n = 1; n <= 100000; ++n) {
        std::string name = base + std::to_string(n);
        bool taken = exists(name);
        for (const char* c : kCompanions) taken = taken || exists(name + c);
        if (!taken) return name;
    }
    return {};
}

}  // namespace

std::string fileUri(const std::string& path, const char* query) {
    static constexpr char hex[] = "0123456789ABCDEF";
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

namespace {

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : std::string();
}

template <typename Row>
void eachRow(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
}

// Adds the prefs and outbox rows of `db` that `into` does not hold: from its
// tables, and from the "lost_and_found" table a recovery fills with the rows
// of table pages no table leads to any more (index entries have no row id):
// a text and an integer is a prefs row; a row id, a number and a text, an
// outbox row.
void fillFrom(sqlite3* db, Salvage& into, size_t maxEvents) {
    auto value = [&](sqlite3_stmt* st) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v < INT32_MIN || v > INT32_MAX) return;
        into.values.try_emplace(columnText(st, 0), static_cast<int>(v));
    };
    eachRow(db, "SELECT key, value FROM prefs WHERE typeof(key) = 'text' AND typeof(value) = 'integer'", value);
    eachRow(db,
            "SELECT c0, c1 FROM lost_and_found WHERE id IS NOT NULL AND nfield = 2 AND typeof(c0) = 'text' AND "
            "typeof(c1) = 'integer'",
            value);
    std::vector<long long> have;
    for (const auto& e : into.events) have.push_back(e.id);
    std::sort(have.begin(), have.end());
    auto event = [&](sqlite3_stmt* st) {
        const long long id = sqlite3_column_int64(st, 0);
        if (into.events.size() >= maxEvents || std::binary_search(have.begin(), have.end(), id)) return;
        into.events.push_back({id, sqlite3_column_double(st, 1), columnText(st, 2)});
    };
    eachRow(db, "SELECT id, at, fields FROM analytics WHERE typeof(id) = 'integer' AND typeof(fields) = 'text'",
            event);
    eachRow(db,
            "SELECT id, c1, c2 FROM lost_and_found WHERE id IS NOT NULL AND nfield = 3 AND c0 IS NULL AND "
            "typeof(c2) = 'text'",
            event);
    std::sort(into.events.begin(), into.events.end(), [](const Salvage::Event& a, const Salvage::Event& b) {
        return a.id < b.id;
    });
}

#if defined(CB_HAVE_SQLITE_RECOVER)
// What SQLite's recovery finds in the pages of `src`, in a new database in
// memory (nothing is written beside a store that may sit on a full disk);
// null when the recovery could not run.
sqlite3* recoverInto(sqlite3* src) {
    // The connection returned keeps the shared memory database alive while
    // the recovery writes into it through its own; named after the source,
    // which lives as long.
    const std::string memory = "file:cb-recovered-" + std::to_string(reinterpret_cast<uintptr_t>(src)) +
                               "?mode=memory&cache=shared";
    sqlite3* out = nullptr;
    if (sqlite3_open_v2(memory.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(out);
        return nullptr;
    }
    bool ran = false;
    if (sqlite3_recover* r = sqlite3_recover_init(src, "main", memory.c_str())) {
        sqlite3_recover_config(r, SQLITE_RECOVER_LOST_AND_FOUND, const_cast<char*>("lost_and_found"));
        sqlite3_recover_run(r);
        ran = sqlite3_recover_finish(r) == SQLITE_OK;
    }
    if (ran) return out;
    sqlite3_close(out);
    return nullptr;
}
#endif

struct SchemaRow {
    sqlite3_int64 rowid;
    std::string type, name, tableName, sql;
    bool hasSql;
};

// Same length and at least half the bytes in place: a text a few flipped or
// zeroed bytes made from `known`.
bool damagedFrom(const std::string& text, const std::string& known) {
    if (text.size() != known.size()) return false;
    size_t same = 0;
    for (size_t i = 0; i < text.size(); ++i) same += text[i] == known[i];
    return same * 2 >= known.size();
}

// What no program writes in a schema: control bytes (a zeroed run) or bytes
// that are not UTF-8 (flipped ones).
bool garbled(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return true;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return true;
        i += n;
    }
    return false;
}

// A copy in memory of the store at `path` as its pages read now (the -wal's
// newest), or null. Damaged pages read as zeros.
sqlite3* copyInMemory(const std::string& path) {
    constexpr sqlite3_int64 kMaxBytes = 256ll << 20;  // as for the copies kept of a damaged store
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* src = nullptr;
        unsigned char* bytes = nullptr;
        sqlite3_int64 size = 0;
        if (sqlite3_open_v2(fileUri(path, query).c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            // A schema that does not parse must not stop the pages being read.
            sqlite3_db_config(src, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            sqlite3_int64 pages = 0, pageSize = 0;
            eachRow(src, "PRAGMA page_count", [&](sqlite3_stmt* st) { pages = sqlite3_column_int64(st, 0); });
            eachRow(src, "PRAGMA page_size", [&](sqlite3_stmt* st) { pageSize = sqlite3_column_int64(st, 0); });
            if (pages > 0 && pages * pageSize <= kMaxBytes) bytes = sqlite3_serialize(src, "main", &size, 0);
        }
        sqlite3_close(src);
        if (!bytes || size < 100) {
            sqlite3_free(bytes);
            continue;
        }
        // A database in memory keeps no -wal: the copy says rollback journal.
        bytes[18] = bytes[19] = 1;
        sqlite3* copy = nullptr;
        if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_free(bytes);
        } else if (sqlite3_deserialize(copy, "main", bytes, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK) {
            return copy;
        }
        sqlite3_close(copy);  // a failed deserialize frees the bytes itself
    }
    return nullptr;
}

}  // namespace

bool readWithSchemaRebuilt(const std::string& path, Salvage& into, size_t maxEvents) {
    sqlite3* copy = copyInMemory(path);
    if (!copy) return false;
    sqlite3_db_config(copy, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    std::vector<SchemaRow> rows;
    eachRow(copy, "SELECT rowid, type, name, tbl_name, sql FROM sqlite_schema WHERE typeof(rootpage) = 'integer'",
            [&](sqlite3_stmt* st) {
                rows.push_back({sqlite3_column_int64(st, 0), columnText(st, 1), columnText(st, 2),
                                columnText(st, 3), columnText(st, 4), sqlite3_column_type(st, 4) == SQLITE_TEXT});
            });
    auto intact = [](const SchemaRow& r, const Table& t) {
        return r.type == "table" && r.name == t.name && r.tableName == t.name && r.sql == t.sql;
    };
    auto namesOther = [](const SchemaRow& r, const Table& t) {
        for (const Table& o : kTables)
            if (&o != &t && r.name == o.name) return true;
        return false;
    };
    bool rebuilt = false;
    for (const Table& t : kTables) {
        if (std::any_of(rows.begin(), rows.end(), [&](const SchemaRow& r) { return intact(r, t); })) continue;
        // A table of that name that SQLite still reads, described in plain
        // text, is another layout, not a damaged one: its rows are no prefs.
        sqlite3_stmt* probe = nullptr;
        const bool reads = sqlite3_prepare_v2(copy, ("SELECT 1 FROM " + std::string(t.name)).c_str(), -1, &probe,
                                              nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        auto damaged = [&](const SchemaRow& r) {
            return !reads || garbled(r.type) || garbled(r.name) || garbled(r.tableName) || garbled(r.sql);
        };
        // The table's row: the one that still bears its name or most of its
        // text. An index row (no text) names the table too, but is not it.
        const SchemaRow* found = nullptr;
        int candidates = 0;
        for (const SchemaRow& r : rows) {
            if (!r.hasSql || r.type == "index" || namesOther(r, t)) continue;
            if ((r.name == t.name || r.tableName == t.name || damagedFrom(r.sql, t.sql)) && damaged(r)) {
                found = &r;
                ++candidates;
            }
        }
        if (candidates != 1) continue;
        sqlite3_stmt* fix = nullptr;
        if (sqlite3_prepare_v2(copy,
                               "UPDATE sqlite_schema SET type = 'table', name = ?1, tbl_name = ?1, sql = ?2 "
                               "WHERE rowid = ?3",
                               -1, &fix, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(fix, 1, t.name, -1, SQLITE_STATIC);
            sqlite3_bind_text(fix, 2, t.sql, -1, SQLITE_STATIC);
            sqlite3_bind_int64(fix, 3, found->rowid);
            rebuilt = sqlite3_step(fix) == SQLITE_DONE || rebuilt;
        }
        sqlite3_finalize(fix);
    }
    if (rebuilt) {
        // Read again with the schema as the rows now say.
        sqlite3_exec(copy, "PRAGMA writable_schema=RESET", nullptr, nullptr, nullptr);
        sqlite3_db_config(copy, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        fillFrom(copy, into, maxEvents);
#if defined(CB_HAVE_SQLITE_RECOVER)
        // Pages of the table itself may be damaged too.
        if (sqlite3* out = recoverInto(copy)) {
            fillFrom(out, into, maxEvents);
            sqlite3_close(out);
        }
#endif
    }
    sqlite3_close(copy);
    return rebuilt;
}

bool recoverFromPages(const std::string& path, Salvage& into, size_t maxEvents) {
#if defined(CB_HAVE_SQLITE_RECOVER)
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* src = nullptr;
        sqlite3* out = nullptr;
        if (sqlite3_open_v2(fileUri(path, query).c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK)
            out = recoverInto(src);
        sqlite3_close(src);
        if (!out) continue;
        fillFrom(out, into, maxEvents);
        sqlite3_close(out);
        return true;
    }
    return false;
#else
    (void)path;
    (void)into;
    (void)maxEvents;
    return false;
#endif
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeStore(const std::string& file, const Salvage& s, int schemaVersion, std::string& err) {
    for (const char* c : {"", "-journal", "-wal", "-shm"}) ::unlink((file + c).c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* what) {
        err = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        for (const char* c : {"", "-journal"}) ::unlink((file + c).c_str());
        return false;
    };
    if (rc != SQLITE_OK) return fail("creating the salvaged store");
    // A rollback journal: nothing is left beside the file once it commits.
    std::string sql = std::string("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN IMMEDIATE;") +
                      kTables[0].sql + ";" + kTables[1].sql + ";PRAGMA user_version=" +
                      std::to_string(schemaVersion) + ";";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail("creating tables");
    sqlite3_stmt* put = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &put, nullptr) !=
        SQLITE_OK)
        return fail("preparing");
    for (const auto& [k, v] : s.values) {
        sqlite3_bind_text(put, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        sqlite3_bind_int(put, 2, v);
        rc = sqlite3_step(put);
        sqlite3_reset(put);
        if (rc != SQLITE_DONE) break;
    }
    sqlite3_finalize(put);
    if (rc != SQLITE_DONE && !s.values.empty()) return fail("writing prefs");
    sqlite3_stmt* ev = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO analytics(id, at, fields) VALUES(?1, ?2, ?3)", -1, &ev,
                           nullptr) != SQLITE_OK)
        return fail("preparing");
    rc = SQLITE_DONE;
    for (const auto& e : s.events) {
        sqlite3_bind_int64(ev, 1, e.id);
        sqlite3_bind_double(ev, 2, e.at);
        sqlite3_bind_text(ev, 3, e.fields.data(), static_cast<int>(e.fields.size()), SQLITE_STATIC);
        rc = sqlite3_step(ev);
        sqlite3_reset(ev);
        if (rc != SQLITE_DONE) break;
    }
    sqlite3_finalize(ev);
    if (rc != SQLITE_DONE) return fail("writing analytics");
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("committing");
    if (sqlite3_close(db) != SQLITE_OK) {
        db = nullptr;
        return fail("closing");
    }
    db = nullptr;
    if (exists(file + "-journal") || !syncFile(file)) {
        err = "syncing the salvaged store";
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

bool replaceDamaged(const std::string& path, const std::string& salvaged, std::string& dest, std::string& err) {
    dest = freeName(path + ".damaged-");
    if (dest.empty()) {
        err = "no free name to keep it under";
        return false;
    }
    const std::string folder = folderOf(path);
    if (probeFile(path) == FileKind::Folder) {
        // Nothing to keep in a folder, and a file cannot be renamed over one.
        if (std::rename(path.c_str(), dest.c_str()) != 0 || std::rename(salvaged.c_str(), path.c_str()) != 0) {
            err = std::strerror(errno);
            return false;
        }
        syncFolder(folder);
        return true;
    }
    for (const char* c : {"", "-wal", "-journal"}) {
        if (!exists(path + c)) continue;
        if (!keepCopy(path + c, dest + c, err)) {
            for (const char* d : {"", "-wal", "-journal"}) ::unlink((dest + d).c_str());
            return false;
        }
    }
    syncFolder(folder);
    // The moment the salvage takes the store's place. Until here a restart
    // finds the damaged file and salvages again; after it, the salvage, and
    // the damaged -wal beside it is set aside at the next start (a store in
    // rollback-journal mode has no -wal of its own).
    if (std::rename(salvaged.c_str(), path.c_str()) != 0) {
        err = std::strerror(errno);
        return false;
    }
    syncFolder(folder);
    for (const char* c : kCompanions) ::unlink((path + c).c_str());
    syncFolder(folder);
    return true;
}

std::vector<std::string> setAsideForeignCompanions(const std::string& path, bool closedWithoutWal,
                                                   std::string& err) {
    std::vector<std::string> said;
    err.clear();
    if (probeFile(path) == FileKind::Other) return said;  // the store itself is refused
    const DbHeader db = readDbHeader(path);
    struct {
        const char* suffix;
        std::string (*foreign)(const std::string&, const DbHeader&, bool);
    } checks[] = {{"-wal", foreignWal}, {"-journal", foreignJournal}};
    for (const auto& c : checks) {
        const std::string file = path + c.suffix;
        std::string kind;
        const FileKind k = probeFile(file, &kind);
        if (k == FileKind::Missing) continue;
        std::string why = k == FileKind::Regular ? c.foreign(path, db, closedWithoutWal) : "it is " + kind + ", not a regular file";
        if (why.empty()) continue;
        const std::string to = freeName(file + ".foreign-");
        if (to.empty() || std::rename(file.c_str(), to.c_str()) != 0) {
            err = file + " is not the store's own (" + why + ") and could not be moved aside (" +
                  (to.empty() ? "no free name" : std::strerror(errno)) + ")";
            return said;
        }
        // The index of a -wal that went is of no use to anyone.
        if (std::string(c.suffix) == "-wal") ::unlink((path + "-shm").c_str());
        said.push_back(file + " is not the store's own (" + why + "); moved it to " + to + " instead of replaying it");
    }
    if (!said.empty()) syncFolder(folderOf(path));
    return said;
}

}  // namespace cb::storefile
