// The main menu's album of finished cakes: the button opens a grid of the
// kept pictures (newest first), a tap shows one large, a tap goes back; an
// empty album shows its empty plate; damaged and missing files are left out;
// the button keeps clear of the menu's other buttons and the banner on every
// screen shape. CB_RENDER_SHOTS=DIR leaves pictures of each state there.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/services/PictureAlbum.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/local/LocalAds.h"
#include "engine/scene/GameObject.h"
#include "engine/store_test_util.h"
#include "game/album/CakeAlbumPanel.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// Root of the panel in the scene; the helpers below take paths relative to it.
constexpr const char* kPanel = "UI/CakeAlbum";

// The menu with an album of its own, drawn by a headless screen of its size.
struct Menu {
    // The order of these members matters: the album uses dir and record, and the harness holds a
    // pointer to the album, so each is declared before its user and destroyed after it.
    cb::storetest::TempDir dir;
    cb::PrefsStore record;
    cb::PictureAlbum album{dir.path(), &record};
    Harness h;
    std::unique_ptr<cb::Backend> screen;

    explicit Menu(int w = 1920, int hgt = 1080) : h("Mainmenu", {.screenWidth = w, .screenHeight = hgt}) {
        // Replaced before the menu runs its first second, so the panel works with this test's
        // album, which starts empty.
        h.services().services.album = &album;
        std::string why;
        screen = cb::makeHeadlessBackend(w, hgt, h.world().assets().font("Quicksand-Bold")->file, why);
        EXPECT_TRUE(screen) << why;
        h.runFor(1);
    }
    // screen is destroyed before h, so the World must not keep a renderer from it.
    ~Menu() { h.world().setRenderer(nullptr); }

    // Pictures of the menu's own cake, each with a coloured corner to tell them apart.
    void fill(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_Surface* s = screen->renderer().drawObjects(h.world(), *h.find("MenuCake"));
            // In a helper this assertion leaves only fill, not the test; the callers that depend
            // on the number check pictures() themselves.
            ASSERT_NE(s, nullptr);
            // The width alone tells the pictures apart: 24 px, 32 px and so on up to 256 for the
            // 30th. The red value wraps past 255, so i = 9 gives 270 - 256 = 14.
            const SDL_Rect corner{0, 0, 24 + 8 * i, 24};
            SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, static_cast<Uint8>(30 * i), 120, 200, 255));
            album.add(s);
        }
        // The tests list and even alter the files straight afterwards, so the adds must be
        // finished here.
        album.flush();
    }
    CakeAlbumPanel& panel() { return *h.get<CakeAlbumPanel>(kPanel); }
    // An empty rel leaves "UI/CakeAlbum/", which the tests use for the panel itself.
    std::string path(const std::string& rel) { return std::string(kPanel) + "/" + rel; }
    // Takes hidden parents into account, so a cell in a closed album does not count as shown. The
    // object has to exist, since find's result is used unchecked.
    bool shows(const std::string& rel) { return h.find(path(rel))->activeInHierarchy(); }
    // Gives the sprite's file, directly comparable with the album's paths, or an empty string when
    // the image has no sprite.
    std::string pictureIn(const std::string& rel) {
        const cb::Sprite* s = h.get<cb::Image>(path(rel))->sprite;
        return s ? s->file : std::string();
    }
    void open() {
        h.tap("UI/AlbumBtn");
        h.runFor(1.2);  // the cells come in one after another
    }
    // Does nothing unless the variable is set. When it is, one extra frame runs, so a test with
    // shots is a frame further on than one without.
    void shoot(const std::string& name) {
        const char* dir = std::getenv("CB_RENDER_SHOTS");
        if (!dir) return;
        // The renderer is attached for this one frame only; the other frames of the tests run
        // without drawing.
        h.world().setRenderer(&screen->renderer());
        h.runFrames(1);
        h.world().setRenderer(nullptr);
        SDL_Surface* px = screen->renderer().readPixels();
        ASSERT_NE(px, nullptr);
        // The size is part of the name, as in album_grid_1920x1080.png, so the screen shapes do
        // not overwrite one another.
        IMG_SavePNG(px, (fs::path(dir) / (name + "_" + std::to_string(h.world().screenWidth) + "x" +
                                          std::to_string(h.world().screenHeight) + ".png"))
                            .string()
                            .c_str());
        SDL_FreeSurface(px);
    }
};

// An upright box in screen coordinates with y pointing up, so lo is the bottom left. Edges that
// only touch do not overlap: 0 to 10 and 10 to 20 are clear of each other.
struct Rect {
    cb::Vec2 lo, hi;
    bool overlaps(const Rect& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

// Takes the smallest and largest coordinates of the four corners, so the order in which they come
// does not matter.
Rect onScreen(Harness& h, const std::string& path) {
    cb::Vec2 c[4];
    h.get<cb::RectTransform>(path)->screenCorners(c);
    Rect r{c[0], c[0]};
    for (const cb::Vec2& p : c) {
        r.lo = {std::min(r.lo.x, p.x), std::min(r.lo.y, p.y)};
        r.hi = {std::max(r.hi.x, p.x), std::max(r.hi.y, p.y)};
    }
    return r;
}

}  // namespace

TEST(CakeAlbum, GridNewestFirstThenOneLargeAndBack) {
    Menu m;
    m.fill(8);
    const std::vector<std::string> kept = m.album.pictures();
    ASSERT_EQ(kept.size(), 8u);
    EXPECT_FALSE(m.shows(""));
    m.open();
    ASSERT_TRUE(m.shows("Board/Grid"));
    EXPECT_FALSE(m.shows("Board/Empty"));
    // pictures() already lists the newest first, so equality checks the order as well as the set.
    EXPECT_EQ(m.panel().shown(), kept);
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string cell = "Board/Grid/Cell" + std::to_string(i + 1);
        EXPECT_TRUE(m.shows(cell));
        EXPECT_EQ(m.pictureIn(cell + "/Picture"), kept[i]) << cell;
    }
    // Row by row from the top left, six to a row.
    const Rect first = onScreen(m.h, m.path("Board/Grid/Cell1")), second = onScreen(m.h, m.path("Board/Grid/Cell2")),
               seventh = onScreen(m.h, m.path("Board/Grid/Cell7"));
    // With six to a row, Cell7 opens the second row: it lies wholly below Cell1 and starts at the
    // same left edge.
    EXPECT_GT(second.lo.x, first.hi.x);
    EXPECT_LT(seventh.hi.y, first.lo.y);
    EXPECT_FLOAT_EQ(seventh.lo.x, first.lo.x);
    m.shoot("album_grid");

    // The three ways back from the large picture: the picture itself, its close button and the
    // area around it.
    struct Back { const char* tap; };
    for (const Back& b : {Back{"Large/Frame"}, Back{"Large/Close"}, Back{"Large"}}) {
        SCOPED_TRACE(b.tap);
        m.h.tap(m.path("Board/Grid/Cell3"));
        m.h.runFor(0.4);
        ASSERT_TRUE(m.shows("Large"));
        // Cells count from 1 and the list from 0, so Cell3 holds kept[2].
        EXPECT_EQ(m.pictureIn("Large/Frame/Picture"), kept[2]);
        if (std::string(b.tap) == "Large/Frame") m.shoot("album_large");
        // The area is pressed away from its centre so that this case does not repeat the tap on
        // the frame. The comma keeps press and release together under the one if.
        if (std::string(b.tap) == "Large") m.h.pressAt(m.h.centreOf(m.path("Large")) + cb::Vec2{-6, 3}), m.h.release();
        else m.h.tap(m.path(b.tap));
        m.h.runFrames(2);
        EXPECT_FALSE(m.shows("Large"));
        // Going back must leave the grid open, not close the album; the next round taps Cell3
        // again.
        EXPECT_TRUE(m.shows("Board/Grid"));
    }
    m.h.tap(m.path("Board/Close"));
    m.h.runFrames(2);
    EXPECT_FALSE(m.shows(""));
    EXPECT_TRUE(m.h.log().texts(cb::LogLevel::Error).empty());
}

TEST(CakeAlbum, EmptyShowsThePlateAndDamagedOrMissingPicturesAreLeftOut) {
    Menu m;
    m.open();
    EXPECT_TRUE(m.shows("Board/Empty"));
    EXPECT_FALSE(m.shows("Board/Grid"));
    m.shoot("album_empty");
    m.h.tap(m.path("Board/Close"));
    m.h.runFrames(2);

    // The same panel is opened again after showing its empty plate, so it must notice pictures
    // added since.
    m.fill(4);
    std::vector<std::string> kept = m.album.pictures();
    ASSERT_EQ(kept.size(), 4u);
    m.open();
    EXPECT_TRUE(m.shows("Board/Grid/Cell4"));
    m.h.tap(m.path("Board/Close"));
    m.h.runFrames(2);
    // The file still starts with the PNG signature, so looking at its first bytes is not enough to
    // reject it.
    std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n garbage";
    // The beginning stays intact and the data stops after a third, so the failure comes only while
    // decoding.
    fs::resize_file(kept[1], fs::file_size(kept[1]) / 3);
    fs::remove(kept[2]);
    m.open();
    // Only the oldest of the four survives, and it moves up into Cell1 without leaving gaps for
    // the others.
    EXPECT_EQ(m.panel().shown(), std::vector<std::string>{kept[3]});
    EXPECT_TRUE(m.shows("Board/Grid/Cell1"));
    EXPECT_FALSE(m.shows("Board/Grid/Cell2"));  // the cells of the first opening that have no picture now
    EXPECT_EQ(m.pictureIn("Board/Grid/Cell1/Picture"), kept[3]);
    // Bad files are an expected case for the panel and must not be logged as errors.
    EXPECT_TRUE(m.h.log().texts(cb::LogLevel::Error).empty());
}

// The pixels an open album may decode: one picture larger than the album
// makes, or more pictures than its budget, are left out, logged.
TEST(CakeAlbum, PicturesPastThePixelBudgetsAreLeftOut) {
    struct Case {
        const char* what;
        int side, count;  // pictures added, oldest first
        size_t shown;
    };
    // The single picture has 2.25 million pixels and is refused by itself. The others have 1
    // million each: eight are shown and the ninth would bring the total to 9 million.
    const Case cases[] = {
        {"one picture of 1500x1500", 1500, 1, 0},
        {"nine of 1000x1000: eight fit the album's budget", 1000, 9, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        for (int i = 0; i < c.count; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.side, c.side, 32, SDL_PIXELFORMAT_ABGR8888);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(20 * i), 90, 160, 255));
            m.album.add(s, 2048);
        }
        m.album.flush();
        // The album keeps every file; the limits apply when the panel opens, not when pictures are
        // added.
        ASSERT_EQ(m.album.pictures().size(), static_cast<size_t>(c.count));
        m.open();
        const std::vector<std::string> all = m.album.pictures();
        // The list is newest first, so with nine pictures the one dropped is the oldest, added
        // first; with shown at 0 the expected list is empty.
        EXPECT_EQ(m.panel().shown(), std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(c.shown)));
        bool said = false;
        // Looks only for "left out" in any warning, so the rest of the message may change freely.
        for (const std::string& t : m.h.log().texts(cb::LogLevel::Warning)) said = said || t.find("left out") != std::string::npos;
        EXPECT_TRUE(said);
    }
}

TEST(CakeAlbum, TheButtonKeepsClearOfTheOtherButtonsAndTheBannerOnEveryShape) {
    struct Shape { int w, h; };
    // From 4:3 through 16:9 to a very wide 2.4:1, since the layout shifts with the ratio.
    for (const Shape s : {Shape{1024, 768}, Shape{1920, 1080}, Shape{2400, 1000}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Menu m(s.w, s.h);
        const Rect album = onScreen(m.h, "UI/AlbumBtn");
        const Rect screen{{0, 0}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
        EXPECT_TRUE(album.lo.x >= 0 && album.lo.y >= 0 && album.hi.x <= screen.hi.x && album.hi.y <= screen.hi.y);
        for (const char* other : {"UI/Play/Button", "UI/SelectionBtn", "UI/Settings", "UI/SoundSwitch", "UI/Title", "UI/Level"})
            EXPECT_FALSE(album.overlaps(onScreen(m.h, other))) << other;
        Rect banner;
        // Fills both corners for the given screen size, in the same coordinates as onScreen, so
        // the two can be compared directly.
        cb::LocalAds::bannerScreenRect(s.w, s.h, banner.lo, banner.hi);
        EXPECT_FALSE(album.overlaps(banner));
        // Thirty pictures make five full rows of six, which puts Cell30 at the bottom right, where
        // a grid too large for the board would spill.
        m.fill(30);
        m.open();
        const Rect board = onScreen(m.h, m.path("Board"));
        EXPECT_TRUE(board.lo.x >= 0 && board.lo.y >= 0 && board.hi.x <= screen.hi.x && board.hi.y <= screen.hi.y);
        EXPECT_GE(board.lo.y, banner.hi.y) << "the board's foot is under the banner";
        EXPECT_TRUE(m.shows("Board/Grid/Cell30"));
        const Rect last = onScreen(m.h, m.path("Board/Grid/Cell30")), close = onScreen(m.h, m.path("Board/Close"));
        EXPECT_TRUE(last.hi.x <= board.hi.x && last.lo.y >= board.lo.y) << "the last cell leaves the board";
        // Cell6 ends the top row, so it is the cell tested against the close button.
        EXPECT_FALSE(close.overlaps(onScreen(m.h, m.path("Board/Grid/Cell6"))));
        m.shoot("album_full");
        m.h.tap(m.path("Board/Grid/Cell1"));
        m.h.runFor(0.4);
        const Rect large = onScreen(m.h, m.path("Large/Frame"));
        // The large picture has to stay above the banner too, not just the board.
        EXPECT_TRUE(large.lo.y >= banner.hi.y && large.hi.y <= screen.hi.y);
        m.shoot("album_one");
    }
}
