// One game per data folder: a second store on a folder that a first one holds
// reads the progress there and writes nothing; the way each is opened says
// who may write.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"
#include "store_test_util.h"

namespace cb {
namespace {

using storetest::RawDb;
using storetest::TempDir;
using Sharing = PrefsStore::Sharing;

TEST(PrefsStoreSharing, OnlyTheGameHoldingTheFolderWritesThere) {
    // `second` is how the second store is opened, `firstStillPlaying` whether the first is still
    // open by then, and `secondWrites` the outcome expected in memory, in the log and in the file.
    struct Case {
        const char* name;
        Sharing second;
        bool firstStillPlaying;
        bool secondWrites;
    };
    const Case cases[] = {
        {"a second game while the first plays", Sharing::Exclusive, true, false},
        {"a later game once the first has ended", Sharing::Exclusive, false, true},
        {"a visitor by its caller's word", Sharing::Visitor, false, false},
        {"a caller that keeps other games out itself", Sharing::Unlocked, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file(PrefsStore::kFileName);
        auto first = PrefsStore::openFile(path);
        first->SetInt("Levels", 3);
        first->addAnalyticsEvent(1, {"Progression", "Level_1", "Complete"});
        // Closing the first store gives up its hold on the folder, which lets the later Exclusive
        // store write. The visitor may not write even then.
        if (!c.firstStillPlaying) first.reset();

        // Starts after the first store was opened, so the count below leaves out anything said by
        // that opening.
        log::Capture cap;
        auto second = PrefsStore::openFile(path, c.second);
        EXPECT_EQ(second->GetInt("Levels"), 3) << "the progress there is read";
        EXPECT_EQ(second->writable(), c.secondWrites);
        // Asking for zero more bytes still gets a no from a store that may not write.
        EXPECT_EQ(second->leavesReserve(0), c.secondWrites);
        second->SetInt("Levels", 7);
        second->addAnalyticsEvent(2, {"Progression", "Level_2", "Complete"});
        EXPECT_EQ(second->GetInt("Levels"), 7) << "it plays on from memory";
        EXPECT_EQ(second->flush(), c.secondWrites);
        if (first) first->SetInt("Sound", 1);  // the first game goes on saving
        const auto said = cap.texts(LogLevel::Warning);
        if (c.secondWrites) {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            // Two changes and a flush follow the opening, yet one warning is all there may be. The
            // assertion also guards said[0].
            ASSERT_EQ(said.size(), 1u) << "said once";
            EXPECT_NE(said[0].find("another game is already using " + path), std::string::npos) << said[0];
            EXPECT_NE(said[0].find("without saving"), std::string::npos) << said[0];
        }
        // Both stores close before the raw connection looks, so it finds the final state of the
        // file.
        second.reset();
        first.reset();

        RawDb raw(path);
        EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = 'Levels'"),
                  std::vector<std::string>{c.secondWrites ? "7" : "3"});
        // The first store's event counts one; a second comes only from a store that may write.
        EXPECT_EQ(raw.rows("SELECT count(*) FROM analytics"), std::vector<std::string>{c.secondWrites ? "2" : "1"});
        if (c.firstStillPlaying) {
            EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = 'Sound'"), std::vector<std::string>{"1"});
        }
    }
}

}  // namespace
}  // namespace cb
