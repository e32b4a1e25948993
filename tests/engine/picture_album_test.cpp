// The album of kept pictures: newest first, the last 30 only, whole files
// only, and the same after a restart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/PictureFile.h"
#include "engine/services/PictureAlbum.h"
#include "store_test_util.h"

namespace fs = std::filesystem;
using cb::PictureAlbum;

namespace {

// A picture filled with one grey level, so each is told apart by its pixels.
SDL_Surface* picture(int shade, int w = 40, int h = 30) {
    // The shade goes into the red channel alone, with green and blue at 0 and alpha full. It is
    // cast to a byte, so it must stay within 0 to 255 or two pictures could look alike. The tests
    // hand the surface straight to the album and never free it themselves.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(shade), 0, 0, 255));
    return s;
}

// Strips the folder and keeps the order, so the checks compare names without knowing the temporary
// path.
std::vector<std::string> names(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) out.push_back(fs::path(f).filename().string());
    return out;
}

}  // namespace

TEST(PictureAlbum, KeepsTheNewestThirtyNewestFirstAcrossARestart) {
    cb::storetest::TempDir dir;
    const std::string folder = (fs::path(dir.path()) / "MyCakes").string();
    {
        // The inner block ends this album's life before the same folder is opened again below;
        // that is the restart.
        PictureAlbum album(folder);
        for (int i = 0; i < 30; ++i) album.add(picture(i));
        album.flush();
        const auto shown = names(album.pictures());
        ASSERT_EQ(shown.size(), 30u);
        // Numbers start at 0 and are padded to six digits, so thirty pictures end at 29, and the
        // highest number stands first.
        EXPECT_EQ(shown.front(), "cake_000029.png");
        EXPECT_EQ(shown.back(), "cake_000000.png");
        album.add(picture(30));  // the 31st drops the oldest
        album.flush();
        const auto after = names(album.pictures());
        ASSERT_EQ(after.size(), 30u);
        EXPECT_EQ(after.front(), "cake_000030.png");
        EXPECT_EQ(after.back(), "cake_000001.png");
        // The dropped picture must leave the disk too, not just the list.
        EXPECT_FALSE(fs::exists(fs::path(folder) / "cake_000000.png"));
    }
    PictureAlbum again(folder);  // a new run reads the folder and numbers on
    EXPECT_EQ(names(again.pictures()).front(), "cake_000030.png");
    // Numbers 1 to 30 are on disk, so the next is 31. The count stays at 30, which shows the limit
    // also covers pictures from an earlier run.
    again.add(picture(31));
    again.flush();
    EXPECT_EQ(names(again.pictures()).front(), "cake_000031.png");
    EXPECT_EQ(again.pictures().size(), 30u);
}

TEST(PictureAlbum, BigPicturesAreScaledDown) {
    cb::storetest::TempDir dir;
    PictureAlbum album(dir.path());
    // The longer side comes down to 256 and the shape is kept: 1000 x 500 times 0.256 gives 256 x
    // 128.
    album.add(picture(9, 1000, 500), 256);
    album.flush();
    ASSERT_EQ(album.pictures().size(), 1u);
    int w = 0, h = 0;
    ASSERT_EQ(cb::readPictureSize(album.pictures()[0], w, h), cb::PictureTrouble::None);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
}

TEST(PictureAlbum, DamagedMissingAndHalfWrittenFilesAreLeftOut) {
    cb::storetest::TempDir dir;
    const fs::path folder = dir.path();
    {
        PictureAlbum album(folder.string());
        for (int i = 0; i < 5; ++i) album.add(picture(40 * i));
        album.flush();
    }
    // Read in binary, since newline translation on some platforms would change the PNG's bytes.
    const auto bytes = [&](const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next step reads the folder.
    const auto put = [&](const std::string& name, const std::string& data) {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << data;
    };
    const std::string whole = bytes("cake_000001.png");
    put("cake_000004.png", whole.substr(0, whole.size() / 2));  // cut off by a full disk
    std::string scribbled = bytes("cake_000002.png");
    // Flips bits in the middle while the length, the header and the end stay right, so only a
    // check of the contents can tell.
    scribbled[scribbled.size() / 2] ^= 0x5A;
    put("cake_000002.png", scribbled);
    put("cake_000003.png", "not a picture at all");
    fs::remove(folder / "cake_000000.png");
    put("cake_000005.png.part", whole.substr(0, 100));  // a write a kill cut short
    put("notes.txt", "someone else's file");

    PictureAlbum album(folder.string());
    EXPECT_EQ(names(album.pictures()), std::vector<std::string>{"cake_000001.png"});
    // The damaged file 4 still holds its number, so this picture becomes 5. Numbering by the count
    // of good pictures would run into names already taken.
    album.add(picture(7));
    album.flush();
    // Numbering goes on past the damaged files; the leftover is gone, other files stay.
    EXPECT_EQ(names(album.pictures()), (std::vector<std::string>{"cake_000005.png", "cake_000001.png"}));
    EXPECT_FALSE(fs::exists(folder / "cake_000005.png.part"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(cb::isWholePng((folder / "cake_000005.png").string()));
}

TEST(PictureAlbum, WithoutAFolderNothingIsKept) {
    PictureAlbum album("");
    album.add(picture(1));
    album.flush();
    EXPECT_TRUE(album.pictures().empty());
}
