// The progress store: reads, writes, the file format, and what it does with
// damaged files, bad rows and places it cannot write.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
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

std::string randomBytes(size_t n, uint64_t seed) {
    Random rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng.range(256));
    return s;
}

// Writes a real store with enough keys to span several pages.
void writeBigStore(const std::string& path) {
    auto s = PrefsStore::openFile(path);
    for (int i = 0; i < 400; ++i) s->SetInt("some fairly long key number " + std::to_string(i), i);
}

TEST(PrefsStore, ReadsWritesAndDeletesInMemoryAndOnFile) {
    TempDir dir;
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
        s->DeleteKey("never there");
        EXPECT_FALSE(s->HasKey("Levels"));
        EXPECT_EQ(s->GetInt("Levels"), 0);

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
        for (auto& [k, v] : values) s->SetInt(k, v ^ 1);
        for (auto& [k, v] : values) s->SetInt(k, v);  // overwrites, no duplicates
        s->SetInt("gone", 1);
        s->DeleteKey("gone");

        log::Capture cap;
        s->SetInt(std::string(PrefsStore::kMaxKeyBytes + 1, 'k'), 1);
        EXPECT_EQ(warningsWith(cap, {"refused a key"}), 1);
        EXPECT_EQ(s->keys().size(), values.size());
    }
    {
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        EXPECT_EQ(warnings(cap), 0);
        for (auto& [k, v] : values) EXPECT_EQ(s->GetInt(k, 99), v) << k;
        EXPECT_FALSE(s->HasKey("gone"));
        EXPECT_EQ(s->keys().size(), values.size());
    }
    RawDb raw(path);
    EXPECT_EQ(raw.rows("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"});
    EXPECT_EQ(raw.rows("SELECT sql FROM sqlite_master WHERE name = 'analytics'"),
              std::vector<std::string>{"CREATE TABLE analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT)"});
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.rows("SELECT value, typeof(value) FROM prefs WHERE key = 'VisibleLevels'"),
              std::vector<std::string>{"6|integer"});
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool isFile = true;  // compare the moved file's bytes with what was there
};

TEST(PrefsStore, MovesADamagedFileAsideAndStartsFresh) {
    const DamageCase cases[] = {
        {"random bytes", [](const std::string& p) { writeBytes(p, randomBytes(8192, 1)); }},
        {"random bytes with a -wal",
         [](const std::string& p) {
             writeBytes(p, randomBytes(8192, 2));
             writeBytes(p + "-wal", randomBytes(5000, 3));
         }},
        {"truncated database",
         [](const std::string& p) {
             writeBigStore(p);
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         }},
        {"corrupted page",
         [](const std::string& p) {
             writeBigStore(p);
             std::string b = readBytes(p);
             for (size_t i = 4096 + 8; i < 4096 + 2048; ++i) b[i] = '\xA5';
             writeBytes(p, b);
         }},
        {"prefs with other columns",
         [](const std::string& p) { RawDb(p).exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 1)"); }},
        {"prefs without a primary key",
         [](const std::string& p) {
             RawDb(p).exec("CREATE TABLE prefs(key TEXT, value INTEGER NOT NULL); INSERT INTO prefs VALUES('Levels', 2)");
         }},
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
        const std::string walBefore = readBytes(path + "-wal");
        {
            log::Capture cap;
            auto s = PrefsStore::openFile(path);
            EXPECT_EQ(warningsWith(cap, {path + " is damaged", "moved it to " + aside}), 1);
            EXPECT_TRUE(s->isPersistent());
            EXPECT_TRUE(s->keys().empty());
            s->SetInt("Levels", 2);
        }
        ASSERT_TRUE(std::filesystem::exists(aside));
        if (c.isFile) {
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

TEST(PrefsStore, KeepsEarlierDamagedFilesWhenTheStoreIsDamagedAgain) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    log::Capture cap;
    writeBytes(path, "first garbage, long enough to be taken for a file of some sort.........................");
    PrefsStore::openFile(path);
    writeBytes(path, "second garbage, also long enough to be taken for a file of some sort..................");
    PrefsStore::openFile(path);
    EXPECT_EQ(warningsWith(cap, {"moved it to " + path + ".damaged-2"}), 1);
    EXPECT_EQ(readBytes(path + ".damaged-1").substr(0, 5), "first");
    EXPECT_EQ(readBytes(path + ".damaged-2").substr(0, 6), "second");
}

TEST(PrefsStore, SkipsBadRowsAndKeepsTheGoodOnes) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    RawDb(path).exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "INSERT INTO prefs VALUES('Levels', 3), ('Sound', 1), (123, 9), ('numtext', '7'),"
        "  ('text', 'abc'), ('real', 1.5), ('blob', x'0102'), ('huge', 10000000000), (NULL, 4);");
    {
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        EXPECT_TRUE(s->isPersistent());
        EXPECT_EQ(s->keys(), (std::vector<std::string>{"123", "Levels", "Sound", "numtext"}));
        EXPECT_EQ(s->GetInt("Levels"), 3);
        EXPECT_EQ(s->GetInt("123"), 9);
        EXPECT_EQ(s->GetInt("numtext"), 7);
        EXPECT_EQ(warningsWith(cap, {path, "skipped a bad row"}), 5);
        EXPECT_EQ(warningsWith(cap, {"key 'text': value of type text"}), 1);
        EXPECT_EQ(warningsWith(cap, {"key 'huge': value 10000000000 out of range"}), 1);
        EXPECT_EQ(warningsWith(cap, {"is damaged"}), 0);
        s->SetInt("text", 4);  // a bad row is mended by writing its key
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
    log::Capture cap;
    auto s = PrefsStore::openFile(path);
    EXPECT_EQ(s->GetInt("text"), 4);
    EXPECT_EQ(warningsWith(cap, {"skipped a bad row"}), 4);
}

struct UnwritableCase {
    const char* name;
    // Builds the place; returns the store path. Runs as root (or the user).
    std::function<std::string(TempDir&)> make;
    int levelsBefore;  // "Levels" as the store held it, 0 when there was none
    const char* warning = "cannot write ";  // followed by the path
};

TEST(PrefsStore, GoesOnInMemoryWhereItCannotWrite) {
    auto readOnlyFolder = [](TempDir& d, bool withStore) {
        std::string folder = d.file("ro");
        std::filesystem::create_directory(folder);
        std::string path = folder + "/progress.db";
        if (withStore) PrefsStore::openFile(path)->SetInt("Levels", 3);
        ::chmod(folder.c_str(), 0555);
        return path;
    };
    const UnwritableCase cases[] = {
        {"read-only folder, no store yet", [&](TempDir& d) { return readOnlyFolder(d, false); }, 0},
        {"read-only folder holding a store", [&](TempDir& d) { return readOnlyFolder(d, true); }, 3},
        {"read-only folder, store left by a killed run",
         [](TempDir& d) {
             std::string folder = d.file("ro");
             std::filesystem::create_directory(folder);
             std::string path = folder + "/progress.db";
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
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = c.make(dir);
        Report r = runInChild(true, [&](Report& out) {
            log::Capture cap;
            PrefsStore s;
            out["opened"] = std::to_string(s.open(path));
            out["persistent"] = std::to_string(s.isPersistent());
            out["levels"] = std::to_string(s.GetInt("Levels"));
            s.SetInt("Levels", 9);
            s.SetInt("Sound", 1);
            s.addAnalyticsEvent(1, {"Progression", "Level_1", "Start"});
            out["after"] = std::to_string(s.GetInt("Levels")) + "," + std::to_string(s.GetInt("Sound")) + "," +
                           std::to_string(s.analyticsEvents().size());
            out["warned"] = std::to_string(warningsWith(cap, {path, c.warning, "in memory"}));
            out["warnings"] = std::to_string(warnings(cap));
        });
        EXPECT_EQ(r["exit"], "0") << r["error"];
        EXPECT_EQ(r["opened"], "0");
        EXPECT_EQ(r["persistent"], "0");
        EXPECT_EQ(r["levels"], std::to_string(c.levelsBefore));
        EXPECT_EQ(r["after"], "9,1,1");
        EXPECT_EQ(r["warned"], "1");
        EXPECT_EQ(r["warnings"], "1");

        // The file was neither changed nor moved aside.
        ::chmod(std::filesystem::path(path).parent_path().c_str(), 0755);
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
        if (c.levelsBefore) {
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
        s->SetInt("a", 1);
        // The file-size limit stands in for a full disk: the -wal cannot grow.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        rlimit full = lim;
        full.rlim_cur = std::filesystem::file_size(path + "-wal");
        ::setrlimit(RLIMIT_FSIZE, &full);
        s->SetInt("b", 2);
        s->SetInt("c", 3);
        s->DeleteKey("a");
        s->addAnalyticsEvent(5, {"while", "full"});
        out["full"] = std::to_string(s->isPersistent()) + "," + std::to_string(s->GetInt("b")) + "," +
                      std::to_string(s->GetInt("c")) + "," + std::to_string(s->HasKey("a"));
        out["warned"] = std::to_string(warningsWith(cap, {"writing " + path + " failed", "in memory"}));
        ::setrlimit(RLIMIT_FSIZE, &lim);
        s->SetInt("d", 4);
        out["freed"] = std::to_string(s->isPersistent());
        out["warnings"] = std::to_string(warnings(cap));
    });
    EXPECT_EQ(r["exit"], "0") << r["error"];
    EXPECT_EQ(r["full"], "0,2,3,0");
    EXPECT_EQ(r["warned"], "1");  // once, not once a write
    EXPECT_EQ(r["freed"], "1");
    EXPECT_EQ(r["warnings"], "1");

    auto s = PrefsStore::openFile(path);
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"b", "c", "d"}));
    auto events = s->analyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields, (std::vector<std::string>{"while", "full"}));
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
        LocalAnalytics analytics(*store, [&] { return t += 0.5; });
        for (const auto& e : events) analytics.customEvent(e);
        log::Capture cap;
        analytics.customEvent({"bad \xff byte"});  // replaced, never thrown
        EXPECT_EQ(warnings(cap), 0);
    }
    RawDb raw(path);
    auto rows = raw.rows("SELECT id, at, fields FROM analytics ORDER BY id");
    ASSERT_EQ(rows.size(), events.size() + 1);
    for (size_t i = 0; i < events.size(); ++i) {
        auto bar1 = rows[i].find('|'), bar2 = rows[i].find('|', bar1 + 1);
        EXPECT_EQ(rows[i].substr(0, bar1), std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(std::stod(rows[i].substr(bar1 + 1, bar2 - bar1 - 1)), 1000.5 + 0.5 * static_cast<double>(i));
        auto j = nlohmann::json::parse(rows[i].substr(bar2 + 1));
        ASSERT_TRUE(j.is_array());
        EXPECT_EQ(j.get<std::vector<std::string>>(), events[i]);
    }
    auto read = PrefsStore::openFile(path)->analyticsEvents();
    ASSERT_EQ(read.size(), events.size() + 1);
    EXPECT_EQ(read[2].fields, events[2]);
    EXPECT_EQ(read[4].fields, std::vector<std::string>{"bad \xef\xbf\xbd byte"});

    // The wall clock is the default time, and a memory store keeps its outbox.
    auto mem = PrefsStore::inMemory();
    LocalAnalytics wall(*mem);
    wall.customEvent({"x"});
    ASSERT_EQ(mem->analyticsEvents().size(), 1u);
    EXPECT_GT(mem->analyticsEvents()[0].at, 1.5e9);
}

}  // namespace
}  // namespace cb
