// The album of kept pictures: newest first, the last 30 only, whole files
// only, and the same after a restart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/PictureFile.h"
#include "engine/core/Log.h"
#include "engine/services/PictureAlbum.h"
#include "engine/services/PrefsStore.h"
#include "store_test_util.h"

namespace fs = std::filesystem;
using cb::PictureAlbum;

namespace {

// A picture filled with one grey level, so each is told apart by its pixels.
SDL_Surface* picture(int shade, int w = 40, int h = 30) {
    // The shade goes into red alone, at full alpha; the cast keeps eight bits, so shades stay
    // apart only from 0 to 255. Callers hand the surface straight to add() and don't free it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(shade), 0, 0, 255));
    return s;
}

std::vector<std::string> names(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) out.push_back(fs::path(f).filename().string());
    return out;
}

}  // namespace

// Numbers start at 0, so thirty adds give 000000 to 000029; the 31st takes 000030 and pushes
// 000000 out, from the list and from the disk. Checks on added pictures come after flush(), as
// their files can't be counted on before it.
TEST(PictureAlbum, KeepsTheNewestThirtyNewestFirstAcrossARestart) {
    cb::storetest::TempDir dir;
    const std::string folder = (fs::path(dir.path()) / "MyCakes").string();
    cb::PrefsStore store;
    {
        // This album ends with the block, so the second one opens the folder with no other in use;
        // the store outlives both and carries the record over.
        PictureAlbum album(folder, &store);
        for (int i = 0; i < 30; ++i) album.add(picture(i));
        album.flush();
        const auto shown = names(album.pictures());
        ASSERT_EQ(shown.size(), 30u);
        EXPECT_EQ(shown.front(), "cake_000029.png");
        EXPECT_EQ(shown.back(), "cake_000000.png");
        album.add(picture(30));  // the 31st drops the oldest
        album.flush();
        const auto after = names(album.pictures());
        ASSERT_EQ(after.size(), 30u);
        EXPECT_EQ(after.front(), "cake_000030.png");
        EXPECT_EQ(after.back(), "cake_000001.png");
        EXPECT_FALSE(fs::exists(fs::path(folder) / "cake_000000.png"));
    }
    PictureAlbum again(folder, &store);  // a new run reads its record and numbers on
    EXPECT_EQ(names(again.pictures()).front(), "cake_000030.png");
    again.add(picture(31));
    again.flush();
    EXPECT_EQ(names(again.pictures()).front(), "cake_000031.png");
    EXPECT_EQ(again.pictures().size(), 30u);
}

TEST(PictureAlbum, BigPicturesAreScaledDown) {
    cb::storetest::TempDir dir;
    cb::PrefsStore store;
    PictureAlbum album(dir.path(), &store);
    // The limit of 256 holds for the longer side and the shape is kept: 1000 by 500 becomes 256 by
    // 500 * 256 / 1000 = 128.
    album.add(picture(9, 1000, 500), 256);
    album.flush();
    ASSERT_EQ(album.pictures().size(), 1u);
    int w = 0, h = 0;
    ASSERT_EQ(cb::readPictureSize(album.pictures()[0], w, h), cb::PictureTrouble::None);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
}

// Five pictures take the numbers 0 to 4, and all but number 1 are then spoilt, each in its own
// way. The next album has to find this out from the files, since the store's record dates from
// when all five were whole.
TEST(PictureAlbum, DamagedMissingAndHalfWrittenFilesAreLeftOut) {
    cb::storetest::TempDir dir;
    const fs::path folder = dir.path();
    cb::PrefsStore store;
    {
        PictureAlbum album(folder.string(), &store);
        for (int i = 0; i < 5; ++i) album.add(picture(40 * i));
        album.flush();
    }
    const auto bytes = [&](const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto put = [&](const std::string& name, const std::string& data) {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << data;
    };
    const std::string whole = bytes("cake_000001.png");
    put("cake_000004.png", whole.substr(0, whole.size() / 2));  // cut off by a full disk
    std::string scribbled = bytes("cake_000002.png");
    // Flips four bits of the middle byte: the length stays right, so only a check of the contents
    // can tell.
    scribbled[scribbled.size() / 2] ^= 0x5A;
    put("cake_000002.png", scribbled);
    put("cake_000003.png", "not a picture at all");
    fs::remove(folder / "cake_000000.png");
    put("cake_000005.png.part", whole.substr(0, 100));  // a write a kill cut short
    put("notes.txt", "someone else's file");

    PictureAlbum album(folder.string(), &store);
    EXPECT_EQ(names(album.pictures()), std::vector<std::string>{"cake_000001.png"});
    album.add(picture(7));
    album.flush();
    // Numbering goes on past the damaged files; the leftover is gone, other files stay.
    EXPECT_EQ(names(album.pictures()), (std::vector<std::string>{"cake_000005.png", "cake_000001.png"}));
    EXPECT_FALSE(fs::exists(folder / "cake_000005.png.part"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(cb::isWholePng((folder / "cake_000005.png").string()));
}

// An empty folder name means no keeping: add() and flush() may still be called, and the list stays
// empty.
TEST(PictureAlbum, WithoutAFolderNothingIsKept) {
    cb::PrefsStore store;
    PictureAlbum album("", &store);
    album.add(picture(1));
    album.flush();
    EXPECT_TRUE(album.pictures().empty());
}

// Files the album did not write, whatever their names: never shown, never
// pruned, never written over, and no push on the album's own numbering.
TEST(PictureAlbum, StrayFilesAreLeftAloneAndNeverShown) {
    // One kind of stray, which plant() puts in the folder between two runs of the album. It is
    // handed the bytes of a real album picture, so a stray file is a whole PNG and can't be told
    // by its contents.
    struct Case {
        const char* what;
        std::function<void(const fs::path&, const std::string& png)> plant;
        std::vector<std::string> strays;  // names that must stay as planted
    };
    std::vector<std::string> many;
    // Pads to five digits after the 1: for 42 that is three zeros, giving cake_100042.png. The
    // names run from 100000 to 109999 and have the album's own six-digit form.
    for (int i = 0; i < 10000; ++i) many.push_back("cake_1" + std::string(5 - std::to_string(i).size(), '0') + std::to_string(i) + ".png");
    // The returned function holds its own copy of the list, as the argument is gone by the time a
    // case runs.
    const auto files = [](std::vector<std::string> names) {
        return [names](const fs::path& folder, const std::string& png) {
            for (const std::string& n : names) std::ofstream(folder / n, std::ios::binary) << png;
        };
    };
    // The first run uses 0 to 2, so 3 and 4 are the very next names and 6 follows a gap. The free
    // ones from there are 5, 7 and 8.
    const std::vector<std::string> ahead{"cake_000003.png", "cake_000004.png", "cake_000006.png"};
    const std::vector<std::string> lookalikes{"cake_12.png", "CAKE_000001.png", "cake_000001.png.bak", "cake_-00001.png"};
    const Case cases[] = {
        {"ten thousand cake_1xxxxx.png", files(many), many},
        {"one cake_999999999.png", files({"cake_999999999.png"}), {"cake_999999999.png"}},
        {"names just ahead of the album's", files(ahead), ahead},
        {"names that only look like the album's", files(lookalikes), lookalikes},
        {"a folder under the next name",
         [](const fs::path& folder, const std::string&) { fs::create_directory(folder / "cake_000003.png"); },
         {"cake_000003.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cb::storetest::TempDir dir;
        const fs::path folder = fs::path(dir.path()) / "MyCakes";
        cb::PrefsStore store;
        // A limit of four leaves the first run's three pictures alone and is passed by three more,
        // so pruning happens while the strays lie there.
        PictureAlbum::Options keepFour;
        keepFour.keep = 4;
        std::string png;
        {
            PictureAlbum album(folder.string(), &store, keepFour);
            for (int i = 0; i < 3; ++i) album.add(picture(10 + i));
            album.flush();
            ASSERT_EQ(album.pictures().size(), 3u);
            std::ifstream in(folder / "cake_000000.png", std::ios::binary);
            png.assign(std::istreambuf_iterator<char>(in), {});
        }
        const std::vector<std::string> own{"cake_000002.png", "cake_000001.png", "cake_000000.png"};
        c.plant(folder, png);

        PictureAlbum album(folder.string(), &store, keepFour);
        EXPECT_EQ(names(album.pictures()), own) << "strays are not shown, and push nothing out";
        for (int i = 0; i < 3; ++i) album.add(picture(20 + i));  // past the count: the oldest own ones go
        album.flush();
        const std::vector<std::string> shown = names(album.pictures());
        ASSERT_GE(shown.size(), 3u);
        EXPECT_LE(shown.size(), 4u);
        for (const std::string& s : shown) EXPECT_EQ(std::count(c.strays.begin(), c.strays.end(), s), 0) << s << " is shown";
        EXPECT_FALSE(fs::exists(folder / "cake_000000.png")) << "the oldest own picture stays past the count";
        for (const std::string& s : c.strays) {
            ASSERT_TRUE(fs::exists(folder / s)) << s << " was removed";
            if (fs::is_regular_file(folder / s)) {
                EXPECT_EQ(fs::file_size(folder / s), png.size()) << s << " was written over";
            }
        }
        // Six adds leave the next number at 6, or a little higher where names were taken; one
        // counted on from a cake_1xxxxx stray would be past 100000.
        EXPECT_LT(store.GetInt("AlbumNext"), 100) << "the numbering was pushed by a stray";
    }
}

// An album from before the record: its own six-digit pictures are taken on,
// nothing else.
TEST(PictureAlbum, AnAlbumWithoutARecordTakesOnItsOldPicturesOnly) {
    cb::storetest::TempDir dir;
    const fs::path folder = dir.path();
    {
        // The record goes with this store at the end of the block, leaving only the files.
        cb::PrefsStore old;
        PictureAlbum album(folder.string(), &old);
        for (int i = 0; i < 3; ++i) album.add(picture(i));
        album.flush();
    }
    std::ofstream(folder / "cake_999999999.png") << "stray";
    cb::PrefsStore fresh;  // no record yet
    PictureAlbum album(folder.string(), &fresh);
    EXPECT_EQ(names(album.pictures()), (std::vector<std::string>{"cake_000002.png", "cake_000001.png", "cake_000000.png"}));
    // Set before this album adds anything: one past the highest number taken on, 2 + 1.
    EXPECT_EQ(fresh.GetInt("AlbumNext"), 3);
    album.add(picture(9));
    album.flush();
    EXPECT_EQ(names(album.pictures()).front(), "cake_000003.png");
    EXPECT_TRUE(fs::exists(folder / "cake_999999999.png"));
}

// The progress comes first: no picture while the store cannot save, or when
// it would leave less than the reserve free; a byte budget as well as a count.
TEST(PictureAlbum, PicturesGiveWayToTheProgressAndKeepWithinTheirBytes) {
    // One state of the disk and the store, with what should be left of five pictures. A null
    // logged means the log isn't checked, not that it must be empty.
    struct Case {
        const char* what;
        uint64_t free;        // bytes the disk has for the folder
        uint64_t keepBytes;
        bool mayWrite;
        size_t kept;          // of five pictures added
        const char* logged;
    };
    // In the last row the budget is 0 bytes and one picture is still expected, so the byte limit
    // must not take the last one away.
    const Case cases[] = {
        {"room enough", 64u << 20, 16u << 20, true, 5, nullptr},
        {"less than the reserve", (2u << 20) + 1000, 16u << 20, true, 0, "kept for the progress"},
        {"another game has the folder", 64u << 20, 16u << 20, false, 0, "another game"},
        {"a byte budget of about two pictures", 64u << 20, 0, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cb::storetest::TempDir dir;
        cb::PrefsStore store;
        PictureAlbum::Options o;
        // The free space is a fixed number that doesn't shrink as files are written, so the answer
        // depends on the size asked for alone.
        o.leavesRoom = [&](uint64_t bytes) { return bytes + PictureAlbum::kReserveBytes <= c.free; };
        o.mayWrite = [&] { return c.mayWrite; };
        o.keepBytes = c.keepBytes;
        cb::log::Capture log;
        PictureAlbum album(dir.path(), &store, o);
        for (int i = 0; i < 5; ++i) album.add(picture(i * 40, 200, 200));
        album.flush();
        EXPECT_EQ(album.pictures().size(), c.kept);
        if (c.logged) {
            bool said = false;
            for (const std::string& t : log.texts(cb::LogLevel::Warning)) said = said || t.find(c.logged) != std::string::npos;
            EXPECT_TRUE(said) << c.logged;
        }
        // Counts what is on the disk, not what the album lists: a leftover part file would fail
        // the PNG check and raise the count as well.
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            ++files;
            EXPECT_TRUE(cb::isWholePng(e.path().string())) << e.path();
        }
        EXPECT_EQ(files, c.kept) << "no broken or leftover file";
    }
}

// What the PNG check reads is bounded by the bytes there, not by what a chunk claims.
TEST(PictureAlbum, ChunkLengthsAreCheckedAgainstTheFile) {
    cb::storetest::TempDir dir;
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The chunk claims 0x3FFFFFF0 bytes, over a thousand million, but only 17 follow its type: 8 +
    // 4 + 4 + 17 = 33. A reader that believed the length would run far past the end.
    png += std::string("\x3F\xFF\xFF\xF0", 4) + "IHDR" + std::string(17, '\0');  // 33 bytes
    const fs::path f = fs::path(dir.path()) / "cake_000000.png";
    std::ofstream(f, std::ios::binary) << png;
    ASSERT_EQ(fs::file_size(f), 33u);
    EXPECT_FALSE(cb::isWholePng(f.string()));
    EXPECT_FALSE(cb::isWholePng(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
}
