// A damaged store whose prefs record is still there in the bytes keeps the
// level: what SQLite can no longer reach through the schema or the tables is
// read from the pages themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"
#include "store_test_util.h"

namespace cb {
namespace {

using storetest::readBytes;
using storetest::TempDir;
using storetest::writeBytes;

// Progress as six cakes of play leave it: the game's keys and an outbox.
void writePlayedStore(const std::string& path) {
    auto s = PrefsStore::openFile(path);
    PrefsStore::Batch all(*s);
    for (const char* k : {"firsttime", "Sound", "Vib", "PinkDollLock", "StrawberryLock", "BlueDollLock"})
        s->SetInt(k, 1);
    s->SetInt("VisibleLevels", 7);
    s->SetInt("Levels", 0);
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
    auto cut = [](size_t n) { return [n](std::string& b) { b.resize(std::min(n, b.size())); }; };
    auto zero = [](size_t at) { return [at](std::string& b) { b.replace(at, 512, 512, '\0'); }; };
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
        ASSERT_EQ(bytes.compare(record - 8, 40, good, record - 8, 40), 0) << "the case damages the record itself";
        TempDir dir;
        const std::string path = dir.file("progress.db");
        writeBytes(path, bytes);
        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        EXPECT_EQ(s->GetInt("VisibleLevels"), 7);
        EXPECT_EQ(s->GetInt("Levels", -1), 0);
        EXPECT_EQ(s->GetInt("PinkDollLock"), 1);
        EXPECT_TRUE(s->isPersistent());
    }
}

}  // namespace
}  // namespace cb
