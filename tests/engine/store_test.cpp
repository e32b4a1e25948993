// The progress store: reads, writes, the file format, and what it does with
// damaged files, bad rows and places it cannot write.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "store_test_util.h"

namespace cb {
namespace {

using storetest::RawDb;
using storetest::readBytes;
using storetest::Report;
using storetest::runInChild;
using storetest::TempDir;
using storetest::writeBytes;

// Counts the warnings that hold all the parts at once, not one part each. An empty part is found
// in any text, so a case may pass "" for a part it does not care about.
int warningsWith(const log::Capture& cap, std::initializer_list<std::string> parts) {
    int n = 0;
    for (const auto& line : cap.lines) {
        if (line.level != LogLevel::Warning) continue;
        bool all = true;
        for (const auto& p : parts) all = all && line.text.find(p) != std::string::npos;
        n += all;
    }
    return n;
}

int warnings(const log::Capture& cap) { return static_cast<int>(cap.texts(LogLevel::Warning).size()); }

// Each caller passes a fixed seed of its own, so the garbage does not hang on the clock.
std::string randomBytes(size_t n, uint64_t seed) {
    Random rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng.range(256));
    return s;
}

// Writes a real store with enough keys to span several pages.
void writeBigStore(const std::string& path) {
    auto s = PrefsStore::openFile(path);
    // Each value equals the number its key ends with, so a row can later be checked against its
    // own key, with no list of what was written.
    for (int i = 0; i < 400; ++i) s->SetInt("some fairly long key number " + std::to_string(i), i);
}

TEST(PrefsStore, ReadsWritesAndDeletesInMemoryAndOnFile) {
    TempDir dir;
    // The order matters: the checks after the loop take index 0 for the memory store and 1 for the
    // one on file.
    std::unique_ptr<PrefsStore> stores[] = {PrefsStore::inMemory(), PrefsStore::openFile(dir.file("progress.db"))};
    for (auto& s : stores) {
        SCOPED_TRACE(s->path().empty() ? "memory" : "file");
        EXPECT_EQ(s->GetInt("Levels"), 0);
        EXPECT_EQ(s->GetInt("Levels", 7), 7);
        EXPECT_FALSE(s->HasKey("Levels"));

        s->SetInt("Levels", 3);
        s->SetInt("Sound", 0);  // a stored zero is still a key
        EXPECT_EQ(s->GetInt("Levels", 7), 3);
        EXPECT_TRUE(s->HasKey("Sound"));
        EXPECT_EQ(s->keys(), (std::vector<std::string>{"Levels", "Sound"}));

        s->DeleteKey("Levels");
        // Deleting a key that is not there has to pass without effect.
        s->DeleteKey("never there");
        EXPECT_FALSE(s->HasKey("Levels"));
        EXPECT_EQ(s->GetInt("Levels"), 0);

        // "Sound" is still stored here, so DeleteAll has two keys to remove.
        s->SetInt("a", 1);
        s->DeleteAll();
        EXPECT_TRUE(s->keys().empty());
    }
    EXPECT_FALSE(stores[0]->isPersistent());
    EXPECT_TRUE(stores[1]->isPersistent());
}

TEST(PrefsStore, KeepsEveryWriteAcrossReopenInTheDocumentedFormat) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    // Keys are data: quotes, SQL, unicode, an embedded NUL and the empty key.
    const std::vector<std::pair<std::string, int>> values = {
        {"VisibleLevels", 6},
        {"Levels", 0},
        {"x'); DROP TABLE prefs;--", 1},
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", -5},
        {std::string("a\0b", 3), INT_MAX},
        {"", INT_MIN},
    };
    {
        auto s = PrefsStore::openFile(path);
        ASSERT_TRUE(s->isPersistent());
        // Flipping the lowest bit gives a value that differs from the final one, 7 for 6 or -6 for
        // -5, and cannot overflow even at INT_MIN. Had the second pass not overwritten it, the
        // reopened store would show it.
        for (auto& [k, v] : values) s->SetInt(k, v ^ 1);
        for (auto& [k, v] : values) s->SetInt(k, v);  // overwrites, no duplicates
        s->SetInt("gone", 1);
        s->DeleteKey("gone");

        log::Capture cap;
        // One byte over the limit: the key is refused with a warning, and the size check after it
        // shows that nothing was stored under it.
        s->SetInt(std::string(PrefsStore::kMaxKeyBytes + 1, 'k'), 1);
        EXPECT_EQ(warningsWith(cap, {"refused a key"}), 1);
        EXPECT_EQ(s->keys().size(), values.size());
    }
    {
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        EXPECT_EQ(warnings(cap), 0);
        // None of the values is 99, so a key lost on the way to the file cannot pass for a stored
        // one.
        for (auto& [k, v] : values) EXPECT_EQ(s->GetInt(k, 99), v) << k;
        EXPECT_FALSE(s->HasKey("gone"));
        EXPECT_EQ(s->keys().size(), values.size());
    }
    // Both stores are closed by now. From here on the file is read with plain SQL, so the checks
    // bear on the format itself and not on the store's own reading of it.
    RawDb raw(path);
    EXPECT_EQ(raw.rows("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"});
    EXPECT_EQ(raw.rows("SELECT sql FROM sqlite_master WHERE name = 'analytics'"),
              std::vector<std::string>{"CREATE TABLE analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT)"});
    // WAL mode is recorded in the database file, so a new connection reports it without having set
    // it.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.rows("SELECT value, typeof(value) FROM prefs WHERE key = 'VisibleLevels'"),
              std::vector<std::string>{"6|integer"});
}

// One way to spoil a store and what may be left of it. With `fromPages` at 0 the fresh store's
// keys must equal `salvaged` exactly; otherwise `fromPages` is a lower bound and `salvaged` is not
// looked at.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool isFile = true;  // compare the moved file's bytes with what was there
    std::vector<std::string> salvaged = {};  // keys the fresh store starts with
    size_t fromPages = 0;  // or at least this many of writeBigStore's, each with its own value
};

// Each case opens the path twice. The first opening has to move the damage aside and start a store
// that can be written; the second has to find that store in order, with no warning and with the
// value written in between.
TEST(PrefsStore, MovesADamagedFileAsideAndStartsFresh) {
    const DamageCase cases[] = {
        {"random bytes", [](const std::string& p) { writeBytes(p, randomBytes(8192, 1)); }},
        {"random bytes with a -wal",
         [](const std::string& p) {
             writeBytes(p, randomBytes(8192, 2));
             // The -wal belongs to the damaged file, so it has to move along with it under the
             // matching name. Left behind, it would lie beside the fresh store.
             writeBytes(p + "-wal", randomBytes(5000, 3));
         }},
        {"truncated database",
         [](const std::string& p) {
             writeBigStore(p);
             // Half of the pages are gone, so only some of the 400 rows can come back; the case
             // asks for 150 or more.
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         },
         true, {}, 150},
        {"corrupted page",
         [](const std::string& p) {
             writeBigStore(p);
             std::string b = readBytes(p);
             // Spoils 2040 bytes of the second 4096-byte page but leaves its first 8. Rows on
             // other pages are not touched, hence the much higher bound of 350.
             for (size_t i = 4096 + 8; i < 4096 + 2048; ++i) b[i] = '\xA5';
             writeBytes(p, b);
         },
         true, {}, 350},
        {"prefs with other columns",
         [](const std::string& p) { RawDb(p).exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 1)"); }},
        {"prefs without a primary key",
         [](const std::string& p) {
             // The table is not accepted as it stands, yet its row is readable, so the fresh store
             // starts with "Levels" instead of empty.
             RawDb(p).exec("CREATE TABLE prefs(key TEXT, value INTEGER NOT NULL); INSERT INTO prefs VALUES('Levels', 5)");
         },
         true, {"Levels"}},
        {"another program's database", [](const std::string& p) { RawDb(p).exec("CREATE TABLE users(id, name)"); }},
        {"a folder in its place", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("progress.db");
        const std::string aside = path + ".damaged-1";
        c.make(path);
        const std::string before = c.isFile ? readBytes(path) : "";
        // If this comes back empty there was no -wal to follow, and the comparison further down is
        // skipped.
        const std::string walBefore = readBytes(path + "-wal");
        {
            log::Capture cap;
            auto s = PrefsStore::openFile(path);
            // Both parts must stand in the same warning: which file is damaged and where it went.
            EXPECT_EQ(warningsWith(cap, {path + " is damaged", "moved it to " + aside}), 1);
            EXPECT_TRUE(s->isPersistent());
            if (c.fromPages == 0) {
                EXPECT_EQ(s->keys(), c.salvaged);
            } else {
                EXPECT_GE(s->keys().size(), c.fromPages) << "rows the pages still hold are salvaged";
                // The text after a key's last space must be its value: "some fairly long key
                // number 37" has to hold 37. This catches a salvage that pairs a key with another
                // row's value.
                for (const std::string& k : s->keys())
                    EXPECT_EQ(std::to_string(s->GetInt(k)), k.substr(k.rfind(' ') + 1)) << k;
            }
            // Overwrites the salvaged 5 in the case that has one, so the reopening below must read
            // 2 in each case.
            s->SetInt("Levels", 2);
        }
        ASSERT_TRUE(std::filesystem::exists(aside));
        if (c.isFile) {
            // Compared as a plain bool, so that a failure does not print thousands of raw bytes.
            EXPECT_TRUE(readBytes(aside) == before) << "the moved file differs";
        }
        if (!walBefore.empty()) {
            EXPECT_TRUE(readBytes(aside + "-wal") == walBefore) << "the moved -wal differs";
        }

        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        EXPECT_EQ(warnings(cap), 0);
        EXPECT_EQ(s->GetInt("Levels"), 2);
    }
}

// A -wal or hot -journal beside a store is replayed into it by sqlite; one
// that is not the store's own is set aside instead.
TEST(PrefsStore, SetsAsideAWalOrJournalThatIsNotItsOwn) {
    // The store closes as the lambda returns, so 4 and 3 are in the main file before a case puts
    // anything beside it.
    auto threeCakes = [](const std::string& p) {
        auto s = PrefsStore::openFile(p);
        s->SetInt("VisibleLevels", 4);
        s->SetInt("Levels", 3);
    };
    // Runs the SQL in a child that kills itself while the connection is open. No close takes
    // place, so the -wal or -journal stays on disk as a crash would leave it.
    auto killedIn = [](const std::string& p, const std::string& sql) {
        runInChild(false, [&](Report&) {
            RawDb db(p);
            db.exec(sql);
            ::raise(SIGKILL);
        });
    };
    // Another store, 41 cakes in: its -wal, or the hot journal of a write to it.
    auto foreignWal = [&](TempDir& d, const char* pageSize) {
        const std::string other = d.file("other.db");
        // The page size has to come first, since it is fixed once the database has content or is
        // in WAL mode. The connection is a temporary that closes at the end of this statement, so
        // the -wal made next starts from a database that already has its tables.
        RawDb(other).exec(std::string("PRAGMA page_size=") + pageSize +
                          "; PRAGMA journal_mode=WAL;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                          "CREATE TABLE analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT);");
        // 42 and 5 differ from the 4 and 3 of the store under test, so a replay of this -wal would
        // show in the values read.
        killedIn(other, "INSERT INTO prefs VALUES('VisibleLevels', 42), ('Levels', 5)");
        return readBytes(other + "-wal");
    };
    // `companion` is the suffix of the file placed beside the store; it builds both the warning
    // expected and the name under which the file is set aside.
    struct Case {
        const char* name;
        const char* companion;
        std::function<void(TempDir&, const std::string&)> make;
    };
    const Case cases[] = {
        {"another store's -wal over the one a killed game left", "-wal",
         [&](TempDir& d, const std::string& p) {
             threeCakes(p);
             killedIn(p, "INSERT INTO prefs VALUES('Sound', 1)");
             // Replaces the -wal that held the "Sound" row, so what can still be read is what the
             // store's own file held before the kill.
             writeBytes(p + "-wal", foreignWal(d, "4096"));
         }},
        {"another store's -wal beside a store that closed without one", "-wal",
         [&](TempDir& d, const std::string& p) {
             threeCakes(p);
             writeBytes(p + "-wal", foreignWal(d, "4096"));
         }},
        {"a -wal of another page size", "-wal",
         [&](TempDir& d, const std::string& p) {
             threeCakes(p);
             writeBytes(p + "-wal", foreignWal(d, "8192"));
         }},
        {"a -wal beside a store that keeps none", "-wal",
         [&](TempDir& d, const std::string& p) {
             threeCakes(p);
             // Takes the store out of WAL mode for good, as the mode is kept in the file. A -wal
             // found beside it then cannot come from its own writes.
             RawDb(p).exec("PRAGMA journal_mode=DELETE");
             writeBytes(p + "-wal", foreignWal(d, "4096"));
         }},
        {"another database's hot journal", "-journal",
         [&](TempDir& d, const std::string& p) {
             threeCakes(p);
             RawDb(p).exec("PRAGMA journal_mode=DELETE");
             const std::string other = d.file("other.db");
             threeCakes(other);
             RawDb(other).exec("PRAGMA journal_mode=DELETE; UPDATE prefs SET value = 42 WHERE key = 'VisibleLevels'");
             // A rollback journal keeps pages as they were before the write. The transaction sets
             // 43, so the page in the journal carries the committed 42, and playing it back into
             // this store would bring 42 here.
             killedIn(other, "BEGIN; UPDATE prefs SET value = 43 WHERE key = 'VisibleLevels'");
             // Hot, as a sync would have made it: the magic and one record.
             std::string j = readBytes(other + "-journal");
             // The journal needs to reach past its 28-byte header, or there would be no page
             // record to count.
             ASSERT_GT(j.size(), 28u);
             // The length 12 is given because the literal contains NUL bytes, at the first of
             // which it would otherwise end. Twelve bytes replace twelve, so the page record
             // behind them stays where it was.
             j.replace(0, 12, std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7\0\0\0\1", 12));
             writeBytes(p + "-journal", j);
         }},
        {"a FIFO as its -wal", "-wal",
         [&](TempDir&, const std::string& p) {
             threeCakes(p);
             ::mkfifo((p + "-wal").c_str(), 0644);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("progress.db");
        c.make(dir, path);
        {
            log::Capture cap;
            auto s = PrefsStore::openFile(path);
            // 42 here would mean that the other store's data had been replayed.
            EXPECT_EQ(s->GetInt("VisibleLevels"), 4) << "three cakes stay three";
            EXPECT_EQ(s->GetInt("Levels"), 3);
            EXPECT_TRUE(s->isPersistent());
            // The warning about the companion is the one thing said; the next line rules out a
            // second, such as a report of damage.
            EXPECT_EQ(warningsWith(cap, {path + c.companion + " is not the store's own", "moved it to"}), 1);
            EXPECT_EQ(warnings(cap), 1);
        }
        // The companion moves and the store stays: a foreign file beside it is no reason to treat
        // the store itself as damaged.
        EXPECT_TRUE(std::filesystem::exists(path + c.companion + ".foreign-1"));
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
    }
}

// The other side of the rule above: a -wal that a full disk kept from the
// checkpoint of the store's close is the store's own, and is replayed.
TEST(PrefsStore, ReplaysTheWalAFullDiskKeptFromItsClose) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    // In a child, because the file-size limit and the ignored signal apply to the whole process
    // and would otherwise reach the tests that follow.
    Report r = runInChild(false, [&](Report& out) {
        // This first opening and close leave a small, complete file, whose size becomes the limit
        // below.
        auto s = PrefsStore::openFile(path);
        s->SetInt("Levels", 1);
        s.reset();
        ::signal(SIGXFSZ, SIG_IGN);
        // No file may grow past its size now: the checkpoint cannot put the
        // pages the -wal holds into the store's file.
        rlimit full{};
        ::getrlimit(RLIMIT_FSIZE, &full);
        // Only the number is taken here; the limit is set after the batch. The -wal can therefore
        // still take the batch, and it is the close that meets a file that cannot grow. With
        // SIGXFSZ ignored, such a write fails with an error instead of ending the process.
        full.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(path));
        s = PrefsStore::openFile(path);
        {
            PrefsStore::Batch all(*s);
            // 2000 keys need far more pages than the one-key file has, so the checkpoint cannot
            // fit them into its present size.
            for (int i = 0; i < 2000; ++i) s->SetInt("Key " + std::to_string(i), i);
            s->SetInt("VisibleLevels", 9);
        }
        ::setrlimit(RLIMIT_FSIZE, &full);
        // The close runs with the limit in force, so its checkpoint fails and the -wal has to
        // stay.
        s.reset();
        out["wal left"] = std::to_string(std::filesystem::exists(path + "-wal"));
    });
    ASSERT_EQ(r["exit"], "0") << r["error"];
    ASSERT_EQ(r["wal left"], "1") << "the case needs the close to keep its -wal";
    // Without its index too, as a copy of the folder may leave it: nothing
    // but the close tells whose -wal it is.
    std::filesystem::remove(path + "-shm");
    log::Capture cap;
    auto s = PrefsStore::openFile(path);
    // The last key set in the batch and the last of the loop both come back, so the -wal was
    // replayed to its end.
    EXPECT_EQ(s->GetInt("VisibleLevels"), 9);
    EXPECT_EQ(s->GetInt("Key 1999"), 1999);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal.foreign-1"));
}

TEST(PrefsStore, KeepsEarlierDamagedFilesWhenTheStoreIsDamagedAgain) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    log::Capture cap;
    writeBytes(path, "first garbage, long enough to be taken for a file of some sort.........................");
    // The returned store is dropped at once, so it has closed before the next write to the path.
    PrefsStore::openFile(path);
    // Writes over the fresh store that the opening above left there, so the same path is damaged a
    // second time.
    writeBytes(path, "second garbage, also long enough to be taken for a file of some sort..................");
    PrefsStore::openFile(path);
    // The name ending in 1 is taken, so the number goes up and the earlier file is not
    // overwritten, as the two reads below confirm.
    EXPECT_EQ(warningsWith(cap, {"moved it to " + path + ".damaged-2"}), 1);
    EXPECT_EQ(readBytes(path + ".damaged-1").substr(0, 5), "first");
    EXPECT_EQ(readBytes(path + ".damaged-2").substr(0, 6), "second");
}

TEST(PrefsStore, SkipsBadRowsAndKeepsTheGoodOnes) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    // Column types convert some of these as they go in: 123 becomes the key '123' and '7' the
    // integer 7, so both are good rows. 'abc', 1.5 and the blob keep their own types, 10000000000
    // does not fit an int, and SQLite allows a NULL in a text primary key. That makes five bad
    // rows.
    RawDb(path).exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "INSERT INTO prefs VALUES('Levels', 3), ('Sound', 1), (123, 9), ('numtext', '7'),"
        "  ('text', 'abc'), ('real', 1.5), ('blob', x'0102'), ('huge', 10000000000), (NULL, 4);");
    {
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        EXPECT_TRUE(s->isPersistent());
        // The order is by byte value, digits before capitals before small letters, and not the
        // order of insertion.
        EXPECT_EQ(s->keys(), (std::vector<std::string>{"123", "Levels", "Sound", "numtext"}));
        EXPECT_EQ(s->GetInt("Levels"), 3);
        EXPECT_EQ(s->GetInt("123"), 9);
        EXPECT_EQ(s->GetInt("numtext"), 7);
        EXPECT_EQ(warningsWith(cap, {path, "skipped a bad row"}), 5);
        EXPECT_EQ(warningsWith(cap, {"key 'text': value of type text"}), 1);
        EXPECT_EQ(warningsWith(cap, {"key 'huge': value 10000000000 out of range"}), 1);
        // Bad rows alone do not make a damaged store: the file stays in place and goes on being
        // used.
        EXPECT_EQ(warningsWith(cap, {"is damaged"}), 0);
        s->SetInt("text", 4);  // a bad row is mended by writing its key
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
    log::Capture cap;
    auto s = PrefsStore::openFile(path);
    EXPECT_EQ(s->GetInt("text"), 4);
    // One fewer than before, as the row for 'text' now holds an integer.
    EXPECT_EQ(warningsWith(cap, {"skipped a bad row"}), 4);
}

// A place the store cannot write, with what it should still read from there and the words its one
// warning should contain. An empty `reason` matches any warning.
struct UnwritableCase {
    const char* name;
    // Builds the place; returns the store path. Runs as root (or the user).
    std::function<std::string(TempDir&)> make;
    int levelsBefore;  // "Levels" as the store held it, 0 when there was none
    const char* warning = "cannot write ";  // followed by the path
    const char* reason = "";                // also in the warning
};

// In each case a child opens the store and plays on. It must read what it can, keep new values in
// memory and warn once; afterwards the parent checks that the file still holds the old progress.
TEST(PrefsStore, GoesOnInMemoryWhereItCannotWrite) {
    auto readOnlyFolder = [](TempDir& d, bool withStore) {
        std::string folder = d.file("ro");
        std::filesystem::create_directory(folder);
        std::string path = folder + "/progress.db";
        // The temporary store closes at the end of the statement, before the folder loses its
        // write permission.
        if (withStore) PrefsStore::openFile(path)->SetInt("Levels", 3);
        ::chmod(folder.c_str(), 0555);
        return path;
    };
    // Declared outside the cases so that the store one of them opens outlives its `make` and holds
    // the folder while the child runs.
    std::unique_ptr<PrefsStore> holder;  // a game playing on the same folder
    const UnwritableCase cases[] = {
        {"read-only folder, no store yet", [&](TempDir& d) { return readOnlyFolder(d, false); }, 0},
        {"read-only folder holding a store", [&](TempDir& d) { return readOnlyFolder(d, true); }, 3},
        {"read-only folder, store left by a killed run",
         [](TempDir& d) {
             std::string folder = d.file("ro");
             std::filesystem::create_directory(folder);
             std::string path = folder + "/progress.db";
             // The kill skips the close, so the write may still sit in the -wal. Once the folder
             // is read-only, a reader has to find the 5 there without being able to fold it into
             // the file.
             runInChild(false, [&](Report&) {
                 auto s = PrefsStore::openFile(path);
                 s->SetInt("Levels", 5);
                 ::raise(SIGKILL);
             });
             ::chmod(folder.c_str(), 0555);
             return path;
         },
         5},
        {"read-only store file",
         [](TempDir& d) {
             // The folder is opened to everyone, so the file's own mode is the one thing that
             // stops a write.
             std::string path = d.file("progress.db");
             PrefsStore::openFile(path)->SetInt("Levels", 3);
             ::chmod(path.c_str(), 0444);
             ::chmod(d.path().c_str(), 0777);
             return path;
         },
         3},
        {"read-only folder holding a damaged store",
         [](TempDir& d) {
             std::string folder = d.file("ro");
             std::filesystem::create_directory(folder);
             // Damage would normally be moved aside, but a rename needs a writable folder. The
             // file stays where it is, and the warning says so.
             writeBytes(folder + "/progress.db", randomBytes(4096, 4));
             ::chmod(folder.c_str(), 0555);
             return folder + "/progress.db";
         },
         0, "could not be moved aside"},
        {"a plain file where the folder should be",
         [](TempDir& d) {
             writeBytes(d.file("plain"), "x");
             return d.file("plain") + "/progress.db";
         },
         0, "cannot write ", "a part of its path is not a folder"},
        {"a name too long for the file system",
         [](TempDir& d) { return d.file(std::string(300, 'n')) + "/progress.db"; }, 0, "cannot write ",
         "path too long"},
        // Opening a FIFO with sqlite would wait for a writer for good.
        {"a FIFO in its place",
         [](TempDir& d) {
             ::mkfifo(d.file("progress.db").c_str(), 0666);
             ::chmod(d.path().c_str(), 0777);
             return d.file("progress.db");
         },
         0, "cannot read ", "a FIFO, not a regular file"},
        {"another game holds the folder",
         [&](TempDir& d) {
             std::string path = d.file("progress.db");
             // The modes set below let any user read and write here, so it is the hold of this
             // open store, not a permission, that keeps the child from writing.
             holder = PrefsStore::openFile(path);
             holder->SetInt("Levels", 3);
             ::chmod(d.path().c_str(), 0777);
             ::chmod(path.c_str(), 0666);
             return path;
         },
         3, "another game is already using "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = c.make(dir);
        // True makes the child give up root, for whom the read-only modes set by `make` would be
        // no obstacle. Its findings come back as text in the report, with booleans as "0" or "1".
        Report r = runInChild(true, [&](Report& out) {
            log::Capture cap;
            PrefsStore s;
            out["opened"] = std::to_string(s.open(path));
            out["persistent"] = std::to_string(s.isPersistent());
            out["levels"] = std::to_string(s.GetInt("Levels"));
            // These writes follow an open that returned false. They still have to be readable,
            // which gives "9,1,1" for Levels, Sound and the number of events.
            s.SetInt("Levels", 9);
            s.SetInt("Sound", 1);
            s.addAnalyticsEvent(1, {"Progression", "Level_1", "Start"});
            out["after"] = std::to_string(s.GetInt("Levels")) + "," + std::to_string(s.GetInt("Sound")) + "," +
                           std::to_string(s.analyticsEvents().size());
            out["warned"] = std::to_string(warningsWith(cap, {path, c.warning, c.reason, "in memory"}));
            // Both texts would tell a player that the progress was not read. They are checked only
            // for the cases in which it was.
            out["misleading"] = std::to_string(warningsWith(cap, {"could not be read either"}) +
                                               warningsWith(cap, {"unable to open database file"}));
            out["warnings"] = std::to_string(warnings(cap));
            // A place that refuses the store's own file still leaves writable() true; it turns
            // false when another game has the folder.
            out["pictures"] = std::to_string(s.writable());
        });
        EXPECT_EQ(r["exit"], "0") << r["error"];
        EXPECT_EQ(r["opened"], "0");
        EXPECT_EQ(r["persistent"], "0");
        EXPECT_EQ(r["levels"], std::to_string(c.levelsBefore));
        EXPECT_EQ(r["after"], "9,1,1");
        EXPECT_EQ(r["warned"], "1");
        EXPECT_EQ(r["warnings"], "1");
        EXPECT_EQ(r["pictures"], holder ? "0" : "1") << "only a second game keeps out of the folder";
        if (c.levelsBefore) {
            EXPECT_EQ(r["misleading"], "0") << "the file was read";
        }
        // Must come before the store is opened again below, or that opening would itself be a
        // second game on a held folder.
        holder.reset();

        // The file was neither changed nor moved aside.
        ::chmod(std::filesystem::path(path).parent_path().c_str(), 0755);
        // The overlong name makes exists() run into an error, which the overload without an error
        // code would throw.
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1", ec));
        if (c.levelsBefore) {
            // With the folder writable again, the old value and not the child's 9 shows that
            // nothing from memory reached the file.
            EXPECT_EQ(PrefsStore::openFile(path)->GetInt("Levels"), c.levelsBefore);
        }
    }
}

TEST(PrefsStore, KeepsWritesInMemoryWhileTheDiskIsFullAndSavesThemLater) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    Report r = runInChild(false, [&](Report& out) {
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        // Saved before the trouble starts, so the later DeleteKey has a row in the file to remove.
        s->SetInt("a", 1);
        // The file-size limit stands in for a full disk: no file can take a page.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        // `lim` stays as it was, so that the old limit can be put back to end the trouble.
        rlimit full = lim;
        // 1024 bytes is less than one page. The signal is ignored above because going over the
        // limit would otherwise kill the child instead of failing the write.
        full.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &full);
        s->SetInt("b", 2);
        s->SetInt("c", 3);
        // A deletion made while the disk is full has to be remembered like a write, or "a" would
        // come back from the file later.
        s->DeleteKey("a");
        s->addAnalyticsEvent(5, {"while", "full"});
        // Expected as "0,2,3,0": not persistent, b and c readable at their new values, and a gone.
        out["full"] = std::to_string(s->isPersistent()) + "," + std::to_string(s->GetInt("b")) + "," +
                      std::to_string(s->GetInt("c")) + "," + std::to_string(s->HasKey("a"));
        out["warned"] = std::to_string(warningsWith(cap, {"writing " + path + " failed", "in memory"}));
        // With the limit still in force, flush has to report failure and keep the changes waiting.
        out["retry while full"] = std::to_string(s->flush());
        ::setrlimit(RLIMIT_FSIZE, &lim);
        // One more write after the space is back; the flush then has to save it together with all
        // that was held in memory.
        s->SetInt("d", 4);
        s->flush();
        out["freed"] = std::to_string(s->isPersistent());
        out["warnings"] = std::to_string(warnings(cap));
    });
    EXPECT_EQ(r["exit"], "0") << r["error"];
    EXPECT_EQ(r["full"], "0,2,3,0");
    EXPECT_EQ(r["retry while full"], "0");
    EXPECT_EQ(r["warned"], "1");  // once, not once a write
    EXPECT_EQ(r["freed"], "1");
    EXPECT_EQ(r["warnings"], "1");

    auto s = PrefsStore::openFile(path);
    // The list shows all three kinds of change arriving: b and c from the full disk, d from after
    // it, and no a.
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"b", "c", "d"}));
    auto events = s->analyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields, (std::vector<std::string>{"while", "full"}));
}

// A small tmpfs, so a test can fill the disk; unmounted on the way out.
class SmallDisk {
public:
    // Mounting needs a privilege the test may not have. A failure is kept with its reason instead
    // of thrown, so callers must ask mounted() before they rely on the size.
    explicit SmallDisk(const std::string& dir, size_t bytes) : dir_(dir) {
        std::filesystem::create_directories(dir_);
        const std::string opts = "size=" + std::to_string(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // A lazy unmount succeeds even if a file there is still open. Callers declare the disk
        // after its TempDir, so it is gone before the folder is removed.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    /// Fills the disk up to `leave` free bytes with a filler file.
    void fill(size_t leave) {
        struct statvfs st {};
        ::statvfs(dir_.c_str(), &st);
        // With 256 KB free and 64 KB to leave, the filler takes 192 KB. If less than `leave` is
        // free already, the filler is empty.
        const size_t freeBytes = static_cast<size_t>(st.f_bavail) * st.f_frsize;
        writeBytes(dir_ + "/filler", std::string(freeBytes > leave ? freeBytes - leave : 0, 'f'));
        if (leave > 0) return;
        // Full means full: whatever the block count said, not one more byte fits.
        std::FILE* f = std::fopen((dir_ + "/filler").c_str(), "ab");
        if (!f) return;
        // Without buffering each byte goes to the disk at once, so the loop ends at the first one
        // that does not fit. A buffer would go on accepting bytes on a full disk.
        std::setvbuf(f, nullptr, _IONBF, 0);
        const char byte = 'f';
        while (std::fwrite(&byte, 1, 1, f) == 1) {
        }
        std::fclose(f);
    }
    void free() { std::filesystem::remove(dir_ + "/filler"); }

private:
    std::string dir_, why_;
    bool mounted_ = false;
};

// Progress a player had: five levels, the index, one lock; and an outbox.
void writeProgress(const std::string& path) {
    auto s = PrefsStore::openFile(path);
    s->SetInt("VisibleLevels", 5);
    s->SetInt("Levels", 4);
    s->SetInt("Sound", 0);
    // All of these say "Start", so a later search for "Complete" finds only events written by the
    // test itself.
    for (int i = 0; i < 200; ++i) s->addAnalyticsEvent(i, {"Progression", "Level_" + std::to_string(i), "Start"});
}

// One trouble and the expected course through it: `make` sets it up, the game opens and plays,
// `end` lifts it, and the file is then read. A null `warning` means that the log must stay quiet.
struct Trouble {
    const char* name;
    // Makes the trouble at `path` (in a folder on a small disk when `disk`).
    std::function<void(const std::string& path, SmallDisk* disk, std::unique_ptr<RawDb>& holder)> make;
    // Ends it (nullptr: it lasts).
    std::function<void(SmallDisk* disk, std::unique_ptr<RawDb>& holder)> end;
    bool needsDisk = false;
    bool dropRoot = false;  // a file root could read anyway
    // What the game sees at once: "VisibleLevels,Levels,Sound,persistent".
    const char* atOpen;
    const char* warning;  // part of the one warning the player's log shows
    // The file afterwards, as a support tool reads it: "VisibleLevels,Levels,Sound,PinkDollLock";
    // for a file the game must leave alone, the progress written before.
    const char* inFile;
    bool movedAside = false;
};

TEST(PrefsStore, OtherWritersLeaveTheStoreItsReserve) {
    TempDir dir;
    SmallDisk disk(dir.file("disk"), 8 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.why() << ")";
    auto s = PrefsStore::openInDataDir(dir.file("disk"));
    // Leaves the reserve plus 1 MiB. A further 512 KiB therefore fits and 2 MiB does not; the
    // largest 64-bit number is there to show that adding the reserve to it does not wrap round to
    // something small.
    disk.fill(PrefsStore::kReserveBytes + (1 << 20));
    struct Case {
        unsigned long long bytes;
        bool fits;
    } cases[] = {{0, true}, {512 << 10, true}, {2 << 20, false}, {~0ULL, false}};
    for (const auto& c : cases) EXPECT_EQ(s->leavesReserve(c.bytes), c.fits) << c.bytes;
    // The old filler has to go first. fill() measures the space with that file in place and then
    // replaces it, so it would otherwise leave too much free.
    disk.free();
    disk.fill(PrefsStore::kReserveBytes / 2);
    EXPECT_FALSE(s->leavesReserve(0)) << "the reserve is already short";
    EXPECT_FALSE(PrefsStore::inMemory()->leavesReserve(0)) << "no folder to write";
}

TEST(PrefsStore, KeepsWhatItCanReadAndSavesOnceItCan) {
    auto lockIt = [](const std::string& p, SmallDisk*, std::unique_ptr<RawDb>& holder) {
        writeProgress(p);
        holder = std::make_unique<RawDb>(p);
        // The row stays uncommitted, so the connection holds its lock for as long as the holder
        // lives, and the 'tool' key must not turn up in the end.
        holder->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('tool', 1);");
    };
    auto unlock = [](SmallDisk*, std::unique_ptr<RawDb>& holder) {
        // In exclusive locking mode the file lock outlasts the transaction, so the connection has
        // to be closed as well.
        holder->exec("ROLLBACK");
        holder.reset();
    };
    // The expected file follows from the play below. From 5,4,0 the cake makes VisibleLevels 6 and
    // Levels 5, Sound stays 0 and the lock is 1: "6,5,0,1". From nothing, the first-run values
    // 1,0,1 come first, and the cake makes them "2,1,1,1".
    const Trouble cases[] = {
        {"locked by another program at start, then released", lockIt, unlock, false, false, "5,4,0,0",
         "database is locked", "6,5,0,1"},
        {"full disk at start, then space freed",
         [](const std::string& p, SmallDisk* disk, std::unique_ptr<RawDb>&) {
             writeProgress(p);
             std::filesystem::remove(p + "-shm");  // its room would let a small journal in
             disk->fill(0);
         },
         [](SmallDisk* disk, std::unique_ptr<RawDb>&) { disk->free(); }, true, false, "5,4,0,1",
         "failed (disk full)", "6,5,0,1"},
        {"no store yet on a full disk, then space freed",
         [](const std::string&, SmallDisk* disk, std::unique_ptr<RawDb>&) { disk->fill(0); },
         [](SmallDisk* disk, std::unique_ptr<RawDb>&) { disk->free(); }, true, false, "0,0,0,0", "cannot write",
         "2,1,1,1"},
        {"64 KB free: no room for a write-ahead log",
         [](const std::string&, SmallDisk* disk, std::unique_ptr<RawDb>&) { disk->fill(64 * 1024); }, nullptr, true,
         false, "0,0,0,1", "the disk is nearly full", "2,1,1,1"},
        {"damaged analytics page, prefs intact",
         [](const std::string& p, SmallDisk*, std::unique_ptr<RawDb>&) {
             writeProgress(p);
             // SQLite numbers its pages from 1, so page n starts at (n - 1) * 4096, page 4 for
             // example at 12288. Asking for the root page spoils the outbox and leaves the prefs
             // pages whole.
             const int page = std::stoi(RawDb(p).rows("SELECT rootpage FROM sqlite_master WHERE name = 'analytics'")[0]);
             std::string b = readBytes(p);
             for (size_t i = 0; i < 4096; ++i) b[static_cast<size_t>(page - 1) * 4096 + i] = '\x5A';
             writeBytes(p, b);
         },
         nullptr, false, false, "5,4,0,1", "started a fresh store with the 3 values it could still read", "6,5,0,1",
         true},
        {"tables with a column more",
         [](const std::string& p, SmallDisk*, std::unique_ptr<RawDb>&) {
             // Extra columns and an extra table must not count as damage: the file stays in place,
             // no warning is given, and new rows go in beside the old.
             RawDb(p).exec(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT DEFAULT 'x');"
                 "CREATE TABLE analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT, sent INTEGER);"
                 "CREATE TABLE uploads(id INTEGER);"
                 "INSERT INTO prefs(key, value) VALUES('VisibleLevels', 5), ('Levels', 4), ('Sound', 0);");
         },
         nullptr, false, false, "5,4,0,1", nullptr, "6,5,0,1"},
        {"value column spelled INT",
         [](const std::string& p, SmallDisk*, std::unique_ptr<RawDb>&) {
             // An id declared INT, unlike INTEGER, is an ordinary column that SQLite does not
             // number by itself. Adding an event to such a table still has to work.
             RawDb(p).exec(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INT NOT NULL);"
                 "CREATE TABLE analytics(id INT PRIMARY KEY, at REAL, fields TEXT);"
                 "INSERT INTO prefs VALUES('VisibleLevels', 5), ('Levels', 4), ('Sound', 0);"
                 "INSERT INTO analytics VALUES(7, 1, '[\"old\"]');");
         },
         nullptr, false, false, "5,4,0,1", nullptr, "6,5,0,1"},
        {"a file the game may not read (mode 000)",
         [](const std::string& p, SmallDisk*, std::unique_ptr<RawDb>&) {
             writeProgress(p);
             ::chmod(p.c_str(), 0);
         },
         nullptr, false, true, "0,0,0,0", "(permission denied); leaving it untouched", "5,4,0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Declared after the folder, so the disk is unmounted before the folder is deleted.
        std::unique_ptr<SmallDisk> disk;
        if (c.needsDisk) {
            disk = std::make_unique<SmallDisk>(dir.file("disk"), 256 * 1024);
            if (!disk->mounted()) {
                // Prints and goes on, because GTEST_SKIP would return from the test and drop the
                // remaining cases with it.
                std::printf("[  SKIPPED ] %s: cannot mount a small tmpfs here (%s)\n", c.name, disk->why().c_str());
                continue;
            }
        }
        const std::string path = c.needsDisk ? dir.file("disk") + "/progress.db" : dir.file("progress.db");
        std::unique_ptr<RawDb> holder;
        c.make(path, disk.get(), holder);
        // Taken once the trouble is set up, for the comparison in the case where the file must be
        // left alone.
        const std::string before = readBytes(path);

        // The game: opens the store, first-run values, a cake finished with its
        // lock, all while the trouble lasts; then the trouble ends.
        auto play = [&](Report& out) {
            log::Capture cap;
            PrefsStore s;
            s.open(path);
            out["atOpen"] = std::to_string(s.GetInt("VisibleLevels")) + "," + std::to_string(s.GetInt("Levels")) +
                            "," + std::to_string(s.GetInt("Sound")) + "," + std::to_string(s.isPersistent());
            {
                // These values may only fill gaps. A store that hid progress it had read would let
                // 1, 0 and 1 take the place of 5, 4 and 0.
                PrefsStore::Batch firstRun(s);
                s.SetIntIfMissing("VisibleLevels", 1);
                s.SetIntIfMissing("Levels", 0);
                s.SetIntIfMissing("Sound", 1);
            }
            {
                PrefsStore::Batch cake(s);
                s.addAnalyticsEvent(1, {"Progression", "Level_x", "Complete"});
                s.AddInt("VisibleLevels", 1);
                // The modulus of 6 keeps the index between 0 and 5: 4 becomes 5, and 5 would
                // become 0.
                s.AddInt("Levels", 1, 6);
                s.SetInt("PinkDollLock", 1);
            }
            s.pump();  // too soon: the back-off has not run out
            if (c.end) c.end(disk.get(), holder);
            // Called after the trouble has ended, flush tries at once, without waiting for the
            // back-off that held pump() up.
            s.flush();
            out["persistent"] = std::to_string(s.isPersistent());
            out["problem"] = s.problem();
            // The notice of a smaller journal is counted apart: a full disk may add it.
            int n = 0, notices = 0;
            for (const std::string& w : cap.texts(LogLevel::Warning)) {
                out["warning"] += w + "\n";
                (w.find("the disk is nearly full") != std::string::npos ? notices : n) += 1;
            }
            out["warnings"] = std::to_string(n);
            out["notices"] = std::to_string(notices);
        };
        Report r;
        // Only the case that has to give up root needs a child. The others run here, where the
        // disk and the open connection that `end` acts on belong to this process.
        if (c.dropRoot) {
            r = runInChild(true, play);
            EXPECT_EQ(r["exit"], "0") << r["error"];
        } else {
            play(r);
        }
        EXPECT_EQ(r["atOpen"], c.atOpen);
        // For the case whose expected text is the notice itself, no other warning may appear, and
        // the search below proves that the notice did.
        const bool notice = c.warning && std::strstr(c.warning, "nearly full");
        EXPECT_EQ(r["warnings"], c.warning && !notice ? "1" : "0") << r["warning"];
        EXPECT_LE(std::stoi(r["notices"]), notice || c.needsDisk ? 1 : 0) << r["warning"];
        if (c.warning) {
            EXPECT_NE(r["warning"].find(c.warning), std::string::npos) << r["warning"];
        }
        EXPECT_EQ(std::filesystem::exists(path + ".damaged-1"), c.movedAside);
        // True for the file that may not be read: its trouble lasts and no fresh store may replace
        // it, so it has to keep its bytes and the game stays in memory.
        const bool leftAlone = c.end == nullptr && c.dropRoot;
        EXPECT_EQ(r["persistent"], leftAlone ? "0" : "1") << r["problem"];
        if (leftAlone) {
            EXPECT_TRUE(readBytes(path) == before) << "the file was changed";
        }
        ::chmod(path.c_str(), 0644);
        RawDb raw(path);
        auto get = [&](const char* k) {
            // A key without a row counts as "0", as GetInt would give it. The untouched file has
            // no PinkDollLock, for example, and reads "5,4,0,0".
            auto v = raw.rows(std::string("SELECT value FROM prefs WHERE key = '") + k + "'");
            return v.empty() ? std::string("0") : v[0];
        };
        EXPECT_EQ(get("VisibleLevels") + "," + get("Levels") + "," + get("Sound") + "," + get("PinkDollLock"),
                  c.inFile);
        EXPECT_EQ(raw.rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        if (!leftAlone) {
            // The event was added in the same batch as the cake's values, so it has to arrive with
            // them, and once in spite of the retries.
            EXPECT_EQ(raw.rows("SELECT count(*) FROM analytics WHERE fields LIKE '%Complete%'"),
                      std::vector<std::string>{"1"});
        }
    }
}

TEST(PrefsStore, ABatchReachesTheFileWhole) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    auto s = PrefsStore::openFile(path);
    // A second connection sees committed data only, which makes the moment of the commit visible
    // from outside.
    RawDb raw(path);
    {
        PrefsStore::Batch outer(*s);
        s->SetInt("VisibleLevels", 2);
        {
            PrefsStore::Batch inner(*s);
            s->SetInt("Levels", 1);
        }
        s->addAnalyticsEvent(1, {"Progression", "Level_1", "Complete"});
        EXPECT_EQ(s->GetInt("Levels"), 1) << "reads see a change at once";
        EXPECT_TRUE(raw.rows("SELECT key FROM prefs").empty()) << "an inner batch does not commit";
        // Changes waiting in an open batch are not in the file yet, so the store does not call
        // itself persistent until the outer batch ends.
        EXPECT_FALSE(s->isPersistent());
    }
    EXPECT_TRUE(s->isPersistent());
    EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Levels|1", "VisibleLevels|2"}));
    EXPECT_EQ(raw.rows("SELECT count(*) FROM analytics"), std::vector<std::string>{"1"});

    // Counters saturate; a modulus wraps either way.
    struct Case { int start, delta, modulus, result; };
    // A modulus of 0 means none, and the sum stops at the int limits. Otherwise the result lies
    // from 0 up to the modulus: 999 + 1 = 1000 leaves 4, and -1 gives 5. INT_MAX + 1 leaves 2,
    // which needs a sum wider than int.
    for (const Case c : {Case{INT_MAX, 1, 0, INT_MAX}, Case{INT_MIN, -1, 0, INT_MIN}, Case{5, 1, 6, 0},
                         Case{-1, 0, 6, 5}, Case{999, 1, 6, 4}, Case{INT_MAX, 1, 6, 2}}) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.delta << " mod " << c.modulus);
        s->SetInt("n", c.start);
        EXPECT_EQ(s->AddInt("n", c.delta, c.modulus), c.result);
    }
    // No batch is open, so each AddInt commits by itself and the file already holds the last
    // case's 2.
    EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = 'n'"), std::vector<std::string>{"2"});
}

TEST(LocalAnalytics, WritesEachEventAsAJsonArrayRow) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    const std::vector<std::vector<std::string>> events = {
        {"Progression", "Level_1", "Start"},
        {"Progression", "Level_1", "Complete"},
        {"quote \" and \\ and \n", "\xe2\x98\x85"},
        {},
    };
    {
        auto store = PrefsStore::openFile(path);
        double t = 1000.0;
        // The clock moves on 0.5 at each call, so the first event is stamped 1000.5 and event i
        // 1000.5 + 0.5 * i. An additional call per event would shift the times checked below.
        LocalAnalytics analytics(*store, [&] { return t += 0.5; });
        for (const auto& e : events) analytics.customEvent(e);
        log::Capture cap;
        // The byte 0xff cannot occur in UTF-8. It must come back as the replacement character
        // U+FFFD, the three bytes ef bf bd in the last check on this store.
        analytics.customEvent({"bad \xff byte"});  // replaced, never thrown
        EXPECT_EQ(warnings(cap), 0);
    }
    RawDb raw(path);
    auto rows = raw.rows("SELECT id, at, fields FROM analytics ORDER BY id");
    ASSERT_EQ(rows.size(), events.size() + 1);
    for (size_t i = 0; i < events.size(); ++i) {
        // A row reads like 1|1000.5|[...]. Only the first two bars separate columns; all that
        // follows is the JSON text, even if it contains a bar.
        auto bar1 = rows[i].find('|'), bar2 = rows[i].find('|', bar1 + 1);
        EXPECT_EQ(rows[i].substr(0, bar1), std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(std::stod(rows[i].substr(bar1 + 1, bar2 - bar1 - 1)), 1000.5 + 0.5 * static_cast<double>(i));
        auto j = nlohmann::json::parse(rows[i].substr(bar2 + 1));
        ASSERT_TRUE(j.is_array());
        EXPECT_EQ(j.get<std::vector<std::string>>(), events[i]);
    }
    // The store is a temporary that closes at the end of this line; `read` is a list of its own
    // and can be used after that.
    auto read = PrefsStore::openFile(path)->analyticsEvents();
    ASSERT_EQ(read.size(), events.size() + 1);
    EXPECT_EQ(read[2].fields, events[2]);
    EXPECT_EQ(read[4].fields, std::vector<std::string>{"bad \xef\xbf\xbd byte"});

    // The wall clock is the default time, and a memory store keeps its outbox.
    auto mem = PrefsStore::inMemory();
    LocalAnalytics wall(*mem);
    wall.customEvent({"x"});
    ASSERT_EQ(mem->analyticsEvents().size(), 1u);
    // 1.5e9 seconds after the Unix epoch falls in 2017, so a clock that counted from the start of
    // the process or the machine would not pass.
    EXPECT_GT(mem->analyticsEvents()[0].at, 1.5e9);
}

}  // namespace
}  // namespace cb
