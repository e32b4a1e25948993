// A damaged store whose prefs record is still there in the bytes keeps the
// level: what SQLite can no longer reach through the schema or the tables is
// read from the pages themselves, and a table whose schema row is damaged is
// read where that row still points.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"
#include "store_test_util.h"

namespace cb {
namespace {

using storetest::RawDb;
using storetest::readBytes;
using storetest::TempDir;
using storetest::writeBytes;

// Progress as six cakes of play leave it: the game's keys and an outbox.
void writePlayedStore(const std::string& path) {
    // The batch below is declared after the store, so it is destroyed first: its writes are
    // committed before the store closes and the caller reads the bytes.
    auto s = PrefsStore::openFile(path);
    PrefsStore::Batch all(*s);
    for (const char* k : {"firsttime", "Sound", "Vib", "PinkDollLock", "StrawberryLock", "BlueDollLock"})
        s->SetInt(k, 1);
    s->SetInt("VisibleLevels", 7);
    s->SetInt("Levels", 0);
    // Event i belongs to level 1 + i / 60, so 0 to 399 cover levels 1 to 7, and each multiple of
    // 60 is a "Complete". The rows also give the file its length: zeroing at 20480 needs a file
    // that reaches there.
    for (int i = 0; i < 400; ++i)
        s->addAnalyticsEvent(i, {"Progression", "Level_" + std::to_string(1 + i / 60), i % 60 ? "Start" : "Complete"});
}

TEST(PrefsStoreSalvage, ADamagedFileWhosePrefsRecordIsIntactKeepsTheLevel) {
    TempDir fixture;
    const std::string source = fixture.file("progress.db");
    writePlayedStore(source);
    const std::string good = readBytes(source);
    const size_t record = good.find("VisibleLevels");
    ASSERT_NE(record, std::string::npos);
    // The min keeps a cut beyond the end from growing the file with zeros.
    auto cut = [](size_t n) { return [n](std::string& b) { b.resize(std::min(n, b.size())); }; };
    // Replaces 512 bytes by as many zeros, so everything after them keeps its offset.
    auto zero = [](size_t at) { return [at](std::string& b) { b.replace(at, 512, 512, '\0'); }; };
    // Inverting a byte changes it whatever it held, so a flip cannot leave the file as it was.
    auto flip = [](size_t at) {
        return [at](std::string& b) {
            b[at] = static_cast<char>(~b[at]);
            b[at + 1] = static_cast<char>(~b[at + 1]);
        };
    };
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // With 4096-byte pages, 3584 is the last 512 bytes of page 1, where its cells start filling
    // up, 12288 is the start of page 4, and 16400 lies 16 bytes into page 5. Page 1's tree header
    // follows the 100-byte file header.
    const Case cases[] = {
        {"cut at 8192 bytes", cut(8192)},
        {"cut at 12288 bytes", cut(12288)},
        {"cut at 20000 bytes", cut(20000)},
        {"cut one byte short", cut(good.size() - 1)},
        {"zeroed at 512", zero(512)},
        {"zeroed at 2048", zero(2048)},
        {"zeroed at 3584, the schema", zero(3584)},
        {"zeroed at 12288", zero(12288)},
        {"zeroed at 20480", zero(20480)},
        {"flipped at 28, the page count", flip(28)},
        {"flipped at 100, page 1's kind", flip(100)},
        {"flipped at 103, page 1's cell count", flip(103)},
        {"flipped at 16400", flip(16400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        // The window runs from 8 bytes before the key's text to 19 after it, taking in the
        // record's header and its value. A case that touched them would ask for progress that is
        // gone.
        ASSERT_EQ(bytes.compare(record - 8, 40, good, record - 8, 40), 0) << "the case damages the record itself";
        TempDir dir;
        const std::string path = dir.file("progress.db");
        writeBytes(path, bytes);
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        EXPECT_EQ(s->GetInt("VisibleLevels"), 7);
        // The stored value is 0, so the default of -1 tells a kept key from a lost one.
        EXPECT_EQ(s->GetInt("Levels", -1), 0);
        EXPECT_EQ(s->GetInt("PinkDollLock"), 1);
        EXPECT_TRUE(s->isPersistent());
    }
}

TEST(PrefsStoreSalvage, ADamagedSchemaRowKeepsEveryKeyAndEvent) {
    TempDir fixture;
    const std::string source = fixture.file("progress.db");
    writePlayedStore(source);
    std::map<std::string, int> keys;
    // What the undamaged store returns is the yardstick for each case; the scope closes that store
    // before its file is read as bytes.
    size_t events = 0;
    {
        auto s = PrefsStore::openFile(source);
        for (const char* k :
             {"firsttime", "Sound", "Vib", "PinkDollLock", "StrawberryLock", "BlueDollLock", "VisibleLevels", "Levels"})
            keys[k] = s->GetInt(k, -1);
        events = s->analyticsEvents().size();
    }
    const std::string good = readBytes(source);
    // The prefs table's schema row: its type, name and table name, a one-byte
    // root page, then its CREATE text.
    const size_t sql = good.find("CREATE TABLE prefs(");
    ASSERT_NE(sql, std::string::npos);
    // "table", "prefs" and "prefs" take 15 bytes and the root page one, so the type starts at sql
    // - 16, the name at sql - 11 and the table name at sql - 6.
    ASSERT_EQ(good.compare(sql - 16, 15, "tableprefsprefs"), 0);
    const size_t index = good.find("sqlite_autoindex_prefs_1");
    const size_t analytics = good.find("CREATE TABLE analytics(");
    ASSERT_NE(index, std::string::npos);
    ASSERT_NE(analytics, std::string::npos);
    auto flip = [](size_t at, size_t n = 2) {
        return [at, n](std::string& b) {
            for (size_t i = at; i < at + n; ++i) b[i] = static_cast<char>(~b[i]);
        };
    };
    auto zero = [](size_t at, size_t n) { return [at, n](std::string& b) { b.replace(at, n, n, '\0'); }; };
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // "CREATE TABLE prefs(" is 19 characters, so sql + 19 is the key column and sql + 28 the word
    // PRIMARY. The whole text is 64 long; zeroing 14 bytes from 50 blanks it to its end.
    const Case cases[] = {
        {"its CREATE word", flip(sql)},
        {"a column's name", flip(sql + 19)},
        {"its PRIMARY KEY", flip(sql + 28, 4)},
        {"its end zeroed", zero(sql + 50, 14)},
        {"all of its CREATE text", flip(sql, 64)},
        {"its type", flip(sql - 16, 3)},
        {"its name", flip(sql - 11)},
        {"its table name", flip(sql - 6)},
        {"its name and its CREATE word", [&](std::string& b) { flip(sql - 11)(b), flip(sql)(b); }},
        {"the key index's name", flip(index + 3)},
        {"the outbox's CREATE word", flip(analytics)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        TempDir dir;
        const std::string path = dir.file("progress.db");
        writeBytes(path, bytes);
        // A second copy for sqlite's own look, so that the file the store opens has not been
        // touched by another connection.
        writeBytes(dir.file("check.db"), bytes);
        // Shows that the damage really stops plain SQL. If this query still worked, the case would
        // pass without any salvage.
        EXPECT_ANY_THROW(RawDb(dir.file("check.db")).rows("SELECT key FROM prefs")) << "the schema still reads";
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        for (const auto& [k, v] : keys) EXPECT_EQ(s->GetInt(k, -1), v) << k;
        EXPECT_EQ(s->analyticsEvents().size(), events);
        EXPECT_TRUE(s->isPersistent());
    }
}

}  // namespace
}  // namespace cb
