// Data that must not break the game: every fault in a scene file is refused
// with a code, the object and the field; nesting is bounded before anything
// walks it; picture headers are checked before anything decodes them; with
// stand-ins on (play), a broken picture or sound list degrades instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/world/AssetCheck.h"
#include "engine/assets/Assets.h"
#include "engine/assets/internal/JsonLimits.h"
#include "engine/assets/PictureFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/PictureDecode.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
namespace fs = std::filesystem;

namespace {

// Feeds broken scenes, prefabs, pictures and sound lists to the asset loader and checks how each
// is reported or replaced. The fixture registers the component types and fills one temporary
// folder for the whole suite; load() then builds a scene from a text against that folder and hands
// back the errors. TestStation is the component whose declared fields the faulty texts aim at.
// Tests that need other files write them into subfolders, so the shared scenes, sprites and sounds
// stay as set up. The last test goes on to the screen and counts pixels in a screenshot.
struct TestStation : Component {
    GameObject* Tool = nullptr;
    GameObject* Spare = nullptr;
    std::string Next = "Menu";
    std::vector<std::string> Levels;
    void Go(const std::string&) {}
};

// Replaces a file that is already there, which lets a test write the same path again for each of
// its cases.
void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Builds just the first 24 bytes of a PNG: the signature, the IHDR length and name, then width and
// height. No pixel data follows, so a tiny file can claim any size and a full decode has nothing
// to work on.
std::string pngHeader(uint32_t w, uint32_t h) {
    unsigned char b[24] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        // PNG stores its numbers with the highest byte first: 30000 is 0x7530 and becomes 00 00 75
        // 30.
        b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    // The length is passed because the header contains zero bytes; taken as a C string it would
    // end after the signature.
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// A depth of 2 gives [[]], which is valid JSON, so depth is the only thing wrong with a large one.
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class HostileDataTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        registerEngineComponents(types_);
        // This declaration is what the cases test against: Tool must be bound, Spare may be left
        // out, and Next, Levels and the argument of Go must name scenes that exist.
        types_.add<TestStation>("TestStation")
            .required("Tool", &TestStation::Tool)
            .field("Spare", &TestStation::Spare)
            .sceneField("Next", &TestStation::Next)
            .sceneField("Levels", &TestStation::Levels)
            .sceneMethod("Go", &TestStation::Go);
        // mkdtemp fills in the X characters in place, so it needs a string it can change, and the
        // folder's name is read from tmpl only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "cb-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Menu and Play exist only so that scene names have something to resolve to; any other
        // name in a case is a fault.
        write(dir_ / "scenes/Menu.json", R"({"objects": []})");
        write(dir_ / "scenes/Play.json", R"({"objects": []})");
        write(dir_ / "sprites/t/ok.png", pngHeader(64, 32));
        write(dir_ / "sprites/t/huge.png", pngHeader(30000, 30000));
        write(dir_ / "sprites/t/text.png", "not a picture at all, only words");
        write(dir_ / "prefabs/Self.json", R"({"objects": [{"name": "S", "children": [{"prefab": "Self"}]}]})");
        write(dir_ / "sounds/sounds.json", R"([{"name": "pop", "file": "pop.ogg"}])");
    }
    static void TearDownTestSuite() {
        // With the error code given, a failed removal is reported there and does not throw out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static fs::path dir() { return dir_; }
    static inline Registry types_;

    // Uses a new Assets and Scene for each text, so nothing loaded for one case can affect the
    // next. It also holds the loader to one rule for every text: it returns true exactly when it
    // reports no error.
    static std::vector<LoadError> load(const std::string& text) {
        Assets assets(dir().string(), &types_);
        Scene scene("T");
        std::vector<LoadError> errors;
        const bool built = assets.buildSceneFromText("t.json", text, scene, errors);
        EXPECT_EQ(built, errors.empty());
        return errors;
    }

private:
    static inline fs::path dir_;
};

std::string dump(const std::vector<LoadError>& errors) {
    std::string s;
    for (auto& e : errors) s += "[" + std::string(loadCodeName(e.code)) + "] " + e.text() + "\n";
    return s;
}

// One scene object holding a station, with the entry's fields given as JSON.
std::string station(const std::string& fields, const std::string& extra = "") {
    // The fields land inside the TestStation object, after its type. A text containing "}, {"
    // therefore closes the station and opens a second component on the same object, which is how
    // the Button cases are made. The extra text goes after the objects list, at the top level
    // where autoplay belongs.
    return R"({"objects": [{"name": "Tool"}, {"name": "St", "components": [{"type": "TestStation")" +
           (fields.empty() ? "" : ", " + fields) + "}]}]" + extra + "}";
}

}  // namespace

TEST_F(HostileDataTest, EachFaultIsRefusedWithItsCodeObjectAndField) {
    struct Case {
        const char* what;
        std::string text;
        LoadCode code;
        std::string object, field;
        // Errors are expected against the scene text itself; only the self-placing prefab names
        // another file, since the fault sits in the prefab.
        std::string file = "t.json";
    };
    // Binds the required field, so that a case built on it holds no missing binding beside the
    // fault it is about.
    const std::string ok = R"("Tool": "Tool")";
    const Case cases[] = {
        {"required binding left out", station(""), LoadCode::MissingBinding, "St", "TestStation.Tool"},
        {"required binding set to none", station(R"("Tool": null)"), LoadCode::MissingBinding, "St",
         "TestStation.Tool"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", LoadCode::UnknownType,
         "A", "components[0]"},
        {"unknown field", station(ok + R"(, "Tol": 1)"), LoadCode::UnknownField, "St", "TestStation.Tol"},
        {"reference to nothing", station(ok + R"(, "Spare": "Gone")"), LoadCode::UnresolvedReference, "St",
         "TestStation.Spare"},
        {"wrong value kind", station(R"("Tool": 3)"), LoadCode::BadValue, "St", "TestStation.Tool"},
        {"scene field naming no scene", station(ok + R"(, "Next": "Nowhere")"), LoadCode::UnknownScene, "St",
         "TestStation.Next"},
        {"level table naming no scene", station(ok + R"(, "Levels": ["Play", "Menu", "Plya"])"),
         LoadCode::UnknownScene, "St", "TestStation.Levels"},
        {"scene button naming no scene",
         station(ok + R"(, "Next": "Play"}, {"type": "Button", "onClick": [{"target": "St", "call": "TestStation.Go", "arg": "Mainmenu"}])"),
         LoadCode::UnknownScene, "St", "Button.onClick"},
        {"event calling an unknown method",
         station(ok + R"(}, {"type": "Button", "onClick": [{"target": "St", "call": "TestStation.Run"}])"),
         LoadCode::UnknownMethod, "St", "Button.onClick"},
        {"missing picture", R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "t/gone"}]}]})",
         LoadCode::MissingAsset, "A", "SpriteRenderer.sprite"},
        {"picture too large to decode",
         R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "t/huge"}]}]})",
         LoadCode::BrokenAsset, "A", "SpriteRenderer.sprite"},
        {"picture that is not a PNG",
         R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "t/text"}]}]})",
         LoadCode::BrokenAsset, "A", "SpriteRenderer.sprite"},
        {"missing clip", R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "boom"}]}]})",
         LoadCode::MissingAsset, "A", "AudioSource.clip"},
        {"prefab placing itself", R"({"objects": [{"prefab": "Self"}]})", LoadCode::Recursion, "S/children[0]",
         "prefab", (dir() / "prefabs/Self.json").string()},
        {"deep nesting in a comment", R"({"comment": )" + nestedArrays(20000) + R"(, "objects": []})",
         LoadCode::TooDeep, "", ""},
        {"not JSON", R"({"objects": [)", LoadCode::BadJson, "", ""},
        {"autoplay hold for seconds:x",
         station(ok, R"(, "autoplay": {"rules": [{"when": "St", "hold": "Tool", "until": "seconds:x"}]})"),
         LoadCode::BadAutoplay, "", "autoplay.rules[0].until"},
        {"autoplay seconds with trailing junk",
         station(ok, R"(, "autoplay": {"rules": [{"when": "St", "hold": "Tool", "until": "seconds:3s"}]})"),
         LoadCode::BadAutoplay, "", "autoplay.rules[0].until"},
        {"autoplay unknown until word",
         station(ok, R"(, "autoplay": {"rules": [{"when": "St", "hold": "Tool", "until": "forever"}]})"),
         LoadCode::BadAutoplay, "", "autoplay.rules[0].until"},
        {"autoplay unknown action",
         station(ok, R"(, "autoplay": {"rules": [{"when": "St", "poke": "Tool"}]})"), LoadCode::BadAutoplay, "",
         "autoplay.rules[0].poke"},
        {"autoplay delay not a number",
         station(ok, R"(, "autoplay": {"rules": [{"when": "St", "tap": "Tool", "delay": "soon"}]})"),
         LoadCode::BadAutoplay, "", "autoplay.rules[0].delay"},
        {"autoplay negative stroke",
         station(ok, R"(, "autoplay": {"rules": [{"when": "St", "drag": "Tool", "over": "St", "stroke": -1}]})"),
         LoadCode::BadAutoplay, "", "autoplay.rules[0].stroke"},
        {"autoplay drag without area",
         station(ok, R"(, "autoplay": {"rules": [{"when": "St", "drag": "Tool"}]})"), LoadCode::BadAutoplay, "",
         "autoplay.rules[0].over"},
        {"autoplay rules not a list", station(ok, R"(, "autoplay": {"rules": 3})"), LoadCode::BadAutoplay, "",
         "autoplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto errors = load(c.text);
        bool found = false;
        // One single error has to match in code, object, field and file. Further errors do not
        // fail the case, as one fault may lead to others.
        for (const LoadError& e : errors)
            found = found || (e.code == c.code && e.object == c.object && e.field == c.field && e.file == c.file);
        EXPECT_TRUE(found) << "expected [" << loadCodeName(c.code) << "] at " << c.object << " / " << c.field
                           << ", got:\n"
                           << dump(errors);
    }
}

TEST_F(HostileDataTest, WhatLoadsIsTypedAndTheStationChecksTheSameBindings) {
    Assets assets(dir().string(), &types_);
    Scene scene("T");
    std::vector<LoadError> errors;
    ASSERT_TRUE(assets.buildSceneFromText(
        "t.json",
        station(R"("Tool": "Tool", "Next": "Play", "Levels": ["Menu", "Play"])",
                R"(, "autoplay": {"rules": [{"when": "St", "hold": "Tool", "until": "seconds:2.5"},
                                            {"when": "St", "drag": "Tool", "over": "St", "until": "colliderOff", "stroke": 2}]})"),
        scene, errors))
        << dump(errors);
    // The rules come back in the order of the file, so index 0 is the hold and index 1 the drag.
    // The 2.5 shows that fractions of a second are read.
    const auto& rules = scene.autoplayRules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].until, AutoplayRule::Until::Seconds);
    EXPECT_FLOAT_EQ(rules[0].untilSeconds, 2.5f);
    EXPECT_EQ(rules[1].action, AutoplayRule::Action::Drag);
    EXPECT_EQ(rules[1].until, AutoplayRule::Until::ColliderOff);
    TestStation* st = scene.find("St")->GetComponent<TestStation>();
    EXPECT_TRUE(bindingsMissing(*st).empty());
    // Clearing the pointer after the load imitates a binding lost later on. bindingsMissing gives
    // the bare field name, without the type in front as in load errors.
    st->Tool = nullptr;
    EXPECT_EQ(bindingsMissing(*st), std::vector<std::string>{"Tool"}) << "the station's own check reads the same declaration";
}

TEST_F(HostileDataTest, NestingIsRefusedBeforeAnyWalk) {
    EXPECT_EQ(jsonTooDeepAt(nestedArrays(kMaxJsonDepth)), std::string::npos);
    // The answer is the offset of the first bracket that goes too deep. With nothing but brackets,
    // offsets 0 to kMaxJsonDepth - 1 are allowed, so the offender stands at kMaxJsonDepth.
    EXPECT_EQ(jsonTooDeepAt(nestedArrays(kMaxJsonDepth + 1)), static_cast<size_t>(kMaxJsonDepth));
    EXPECT_EQ(jsonTooDeepAt("[\"" + std::string(5000, '[') + "\"]"), std::string::npos) << "brackets in strings";
    // The text inside the string starts with an escaped quote. Taken for the end of the string, it
    // would make the 5000 braces count as nesting.
    EXPECT_EQ(jsonTooDeepAt("[\"\\\"" + std::string(5000, '{') + "\"]"), std::string::npos) << "escaped quotes";

    // The picture lister and the sound list read the same files the loader refuses.
    const fs::path d = dir() / "deep";
    const std::string deep = R"({"objects": [{"name": "A", "comment": )" + nestedArrays(20000) +
                             R"(, "components": [{"type": "SpriteRenderer", "sprite": "t/ok"}]}]})";
    write(d / "scenes/Deep.json", deep);
    write(d / "prefabs/Deep.json", deep);
    // This scene is shallow itself; the depth lies in the prefab it places, so the limit has to
    // hold for prefabs read along the way too.
    write(d / "scenes/Placer.json", R"({"objects": [{"prefab": "Deep"}]})");
    write(d / "sounds/sounds.json", "[" + nestedArrays(20000) + "]");
    Assets assets(d.string());
    EXPECT_TRUE(assets.spriteFilesOf("Deep").empty());
    EXPECT_TRUE(assets.spriteFilesOf("Placer").empty());
    EXPECT_EQ(assets.clip("pop"), nullptr);
    // A null clip alone would look the same as a sound missing from the list, so the list's own
    // path must also turn up among the reported problems.
    bool listRefused = false;
    for (const LoadError& e : assetProblems(assets)) listRefused = listRefused || e.file == assets.clipManifestPath();
    EXPECT_TRUE(listRefused);
}

TEST_F(HostileDataTest, PictureHeadersAreCheckedBeforeDecoding) {
    struct Case {
        const char* what;
        std::string bytes;
        PictureTrouble trouble;
    };
    // The limit itself is still allowed and one pixel more is not. A width of 0x80000010 would be
    // negative as a signed 32-bit number and slip under a plain upper limit, yet it must count as
    // too large. Cut to 20 bytes, the header still has its width but no height.
    const Case cases[] = {
        {"fine", pngHeader(64, 32), PictureTrouble::None},
        {"at the limit", pngHeader(kMaxPictureSide, 1), PictureTrouble::None},
        {"30000 x 30000", pngHeader(30000, 30000), PictureTrouble::TooLarge},
        {"one side too long", pngHeader(16, kMaxPictureSide + 1), PictureTrouble::TooLarge},
        {"width with the top bit set", pngHeader(0x80000010u, 16), PictureTrouble::TooLarge},
        {"zero width", pngHeader(0, 16), PictureTrouble::NotPng},
        {"empty file", "", PictureTrouble::NotPng},
        {"cut short", pngHeader(64, 32).substr(0, 20), PictureTrouble::NotPng},
        {"text", "hello, this is not a picture", PictureTrouble::NotPng},
    };
    const fs::path f = dir() / "header.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(f, c.bytes);
        int w = 0, h = 0;
        EXPECT_EQ(readPictureSize(f.string(), w, h), c.trouble);
        std::string why;
        // Even the headers that pass the size check end in null here, because no picture data
        // follows them.
        SDL_Surface* s = decodePicture(f.string(), why);
        EXPECT_EQ(s, nullptr) << "headers only: nothing here decodes";
        if (s) SDL_FreeSurface(s);
        if (c.trouble == PictureTrouble::TooLarge) {
            EXPECT_NE(why.find("larger than"), std::string::npos) << why;
        }
        // Searching backwards from position 0 can match only at the start, so this asks for a
        // message that begins with these words, whatever the trouble was.
        EXPECT_EQ(why.rfind("cannot be decoded", 0), 0u) << why;
    }
    int w = 0, h = 0;
    // A file that is not there has its own code and its own message, so it cannot be mistaken for
    // a damaged one.
    EXPECT_EQ(readPictureSize((dir() / "none.png").string(), w, h), PictureTrouble::Missing);
    std::string why;
    EXPECT_EQ(decodePicture((dir() / "none.png").string(), why), nullptr);
    EXPECT_EQ(why, "missing");
}

TEST_F(HostileDataTest, StandInsKeepABrokenSceneOpenForPlay) {
    const fs::path d = dir() / "standins";
    write(d / "sprites/t/text.png", "garbage");
    write(d / "sounds/sounds.json", R"([{"name": "pop", "file": )");  // cut short
    const std::string text =
        R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "t/text"},
                                                      {"type": "Image", "sprite": "t/gone"},
                                                      {"type": "AudioSource", "clip": "pop"}]}]})";
    Assets strict(d.string());
    Scene refused("T");
    std::vector<LoadError> errors;
    EXPECT_FALSE(strict.buildSceneFromText("t.json", text, refused, errors)) << "checks and tests stay strict";

    Assets play(d.string());
    play.setStandIns(true);
    Scene scene("T");
    // The strict attempt left its errors in the list; without clearing, they would be mixed with
    // those of the second build.
    errors.clear();
    ASSERT_TRUE(play.buildSceneFromText("t.json", text, scene, errors)) << dump(errors);
    const Sprite* broken = play.sprite("t/text");
    const Sprite* gone = play.sprite("t/gone");
    ASSERT_TRUE(broken && gone);
    // A file with garbage in it and a file that does not exist end the same way, as a sprite
    // marked placeholder.
    EXPECT_TRUE(broken->placeholder && gone->placeholder);
    EXPECT_GT(broken->width, 0);
    // The sound list was cut short and cannot be parsed, yet the clip the scene asks for is still
    // an object that can be used, only without a file.
    const AudioClip* pop = play.clip("pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->file.empty()) << "a silent stand-in";
    EXPECT_TRUE(play.spriteFilesOf("T").empty()) << "placeholders are never queued for decoding";

    // The picture lister meets object paths that look like sprite names; it
    // lists the real picture and neither logs nor keeps a stand-in for the rest.
    write(d / "sprites/t/ok.png", pngHeader(64, 32));
    // UI/Play/Button has slashes like a sprite name but no picture behind it. Only t/ok, which now
    // has a file, may come out of the listing.
    write(d / "scenes/Lister.json",
          R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "t/ok"},
                                                       {"type": "Note", "target": "UI/Play/Button"}]}]})");
    log::Capture logged;
    const std::vector<std::string> listed = play.spriteFilesOf("Lister");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed[0].find("t/ok.png"), std::string::npos);
    // The message is put together only when the check fails, and then there is at least one text
    // to take.
    EXPECT_TRUE(logged.texts(LogLevel::Error).empty()) << logged.texts(LogLevel::Error)[0];
}

// A picture whose body does not decode shows as the checked placeholder where
// the sprite stands, not as a gap.
TEST_F(HostileDataTest, APictureThatDoesNotDecodeIsDrawnAsAPlaceholder) {
    const fs::path d = dir() / "draw";
    // The header is sound and gives 100 x 100, so the size check lets the file through; the 64
    // bytes after it are no valid PNG data, so the failure comes from the decoder.
    write(d / "broken.png", pngHeader(100, 100) + std::string(64, '\x01'));
    // Filled in by hand instead of loaded through Assets. The renderer keeps a pointer to it, so
    // it is declared before the World and outlives it.
    Sprite broken;
    broken.id = "broken";
    broken.file = (d / "broken.png").string();
    broken.width = broken.height = 100;
    broken.pixelsPerUnit = 100;

    World::Options o;
    o.screenWidth = 320;
    o.screenHeight = 180;
    World w(o);
    Scene& s = w.newEmptyScene("Tiny");
    GameObject* cam = s.root().createChild("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    auto* camera = cbtest::addComp<Camera>(cam, "Camera");
    camera->orthographicSize = 1;  // 90 px per unit
    // A blue far from both placeholder colours, so that a gap in the drawing would show up in the
    // count below.
    camera->backgroundColor = Color::hex(0x2040A0);
    cbtest::addComp<SpriteRenderer>(s.root().createChild("Cake"), "SpriteRenderer")->sprite = &broken;

    std::string why;
    auto backend = makeHeadlessBackend(320, 180, "", why);
    ASSERT_TRUE(backend) << why;
    LoopOptions lo;
    // Even with no time to run, the loop has to draw and save a first frame, since the picture
    // checked below comes from it.
    lo.seconds = 0;
    lo.screenshotDir = d.string();
    MainLoop loop(w, *backend, lo);
    EXPECT_EQ(loop.run(), 0);

    fs::path shot;
    // The screenshots share the folder with broken.png, so the first one is picked out by the
    // start of its name.
    for (auto& e : fs::directory_iterator(d))
        if (e.path().filename().string().rfind("0001_", 0) == 0) shot = e.path();
    ASSERT_FALSE(shot.empty());
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted to one fixed layout, so reading pixels does not depend on how the PNG was stored.
    // The result is a new surface, which is why the loaded one can be freed right after.
    SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    int pink = 0, white = 0, background = 0;
    // The sprite is 100 px at 100 px per unit, so one unit or 90 screen pixels wide, centred on
    // (160, 90): x from 115 to 205, y from 45 to 135. The sampled 80 x 80 square stays 5 pixels
    // inside, clear of blended edges.
    for (int y = 50; y < 130; ++y)
        for (int x = 120; x < 200; ++x) {
            const cbtest::Rgba p = cbtest::pixel(px, x, y);
            // Each comparison adds 1 or 0. The margin of 8 allows for small shifts in colour, and
            // a pixel blended between two checks may count as neither, so the limits of 1000 are
            // well below the 6400 pixels sampled.
            pink += std::abs(p.r - 0xE8) < 8 && std::abs(p.g - 0x41) < 8 && std::abs(p.b - 0x4F) < 8;
            white += p.r > 245 && p.g > 245 && p.b > 245;
            background += std::abs(p.r - 0x20) < 8 && std::abs(p.g - 0x40) < 8 && std::abs(p.b - 0xA0) < 8;
        }
    SDL_FreeSurface(px);
    EXPECT_GT(pink, 1000) << "the placeholder's checks where the sprite is";
    EXPECT_GT(white, 1000);
    EXPECT_EQ(background, 0) << "nothing of the background shows through the sprite's square";
}
