// The game's own asset folder, copied and broken the ways that used to pass
// --check-assets or stop the game: the check names each fault with its code,
// file, object and field, and the program still plays from the splash to the
// menu with broken pictures and a broken sound list.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "engine/world/AssetCheck.h"
#include "engine/assets/Assets.h"
#include "game/GameComponents.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "cb-broken-XXXXXX").string();
        if (char* p = ::mkdtemp(t.data())) path = p;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

fs::path copyOfTheGame(const fs::path& to) {
    const fs::path dir = to / "assets";
    fs::copy(cb::Assets().dir(), dir, fs::copy_options::recursive);
    return dir;
}

json readJson(const fs::path& f) {
    std::ifstream in(f);
    return json::parse(in);
}
void writeJson(const fs::path& f, const json& j) { std::ofstream(f) << j.dump(1); }

// Calls `edit` on the first component entry of `type` in the file; returns the
// path of its object ("MakeProcess/EggStation").
std::string editComponent(const fs::path& file, const std::string& type, const std::function<void(json&)>& edit) {
    json doc = readJson(file);
    std::string found;
    std::function<bool(json&, const std::string&)> walk = [&](json& obj, const std::string& parent) {
        const std::string path = parent.empty() ? obj.value("name", "") : parent + "/" + obj.value("name", "");
        if (obj.contains("components") && obj["components"].is_array())
            for (auto& c : obj["components"])
                if (c.value("type", "") == type) {
                    edit(c);
                    found = path;
                    return true;
                }
        if (obj.contains("children"))
            for (auto& kid : obj["children"])
                if (walk(kid, path)) return true;
        return false;
    };
    for (auto& top : doc["objects"])
        if (walk(top, "")) break;
    writeJson(file, doc);
    return found;
}

// The first string value equal to `from` anywhere in the file becomes `to`.
bool replaceString(const fs::path& file, const std::string& from, const std::string& to) {
    json doc = readJson(file);
    bool done = false;
    std::function<void(json&)> walk = [&](json& j) {
        if (done) return;
        if (j.is_string() && j.get<std::string>() == from) {
            j = to;
            done = true;
        } else if (j.is_structured()) {
            for (auto& e : j) walk(e);
        }
    };
    walk(doc);
    writeJson(file, doc);
    return done;
}

std::string dump(const std::vector<cb::LoadError>& errors) {
    std::string s;
    for (auto& e : errors) s += "[" + std::string(cb::loadCodeName(e.code)) + "] " + e.text() + "\n";
    return s;
}

}  // namespace

TEST(BrokenAssets, CheckNamesEveryFaultThatWouldBreakPlay) {
    const cb::Registry types = makeComponentRegistry();
    TempDir tmp;
    const fs::path a = copyOfTheGame(tmp.path);
    const std::string scenes = (a / "scenes").string() + "/", prefabs = (a / "prefabs").string() + "/";

    struct Expect {
        const char* what;
        cb::LoadCode code;
        std::string file, object, field;
    };
    std::vector<Expect> expected;

    // A station with a required binding removed never starts.
    const std::string egg =
        editComponent(a / "scenes/BatterMake.json", "EggController", [](json& c) { c.erase("Egg"); });
    ASSERT_FALSE(egg.empty());
    expected.push_back({"binding removed", cb::LoadCode::MissingBinding, scenes + "BatterMake.json", egg,
                        "EggController.Egg"});

    // A hold whose end is not a number.
    json blend = readJson(a / "scenes/2.StrawberryBlend.json");
    int rule = -1;
    for (size_t i = 0; i < blend["autoplay"]["rules"].size() && rule < 0; ++i)
        if (blend["autoplay"]["rules"][i].value("until", "").rfind("seconds:", 0) == 0) rule = static_cast<int>(i);
    ASSERT_GE(rule, 0) << "the blender holds for a time";
    blend["autoplay"]["rules"][rule]["until"] = "seconds:x";
    writeJson(a / "scenes/2.StrawberryBlend.json", blend);
    expected.push_back({"until seconds:x", cb::LoadCode::BadAutoplay, scenes + "2.StrawberryBlend.json", "",
                        "autoplay.rules[" + std::to_string(rule) + "].until"});

    // Scene names in the level table, the selection list, a hand-over and a home button.
    const std::string lm = editComponent(a / "prefabs/LevelManager.json", "LevelMenager",
                                         [](json& c) { c["SceneNames"][0] = "1.NoSuchCake"; });
    expected.push_back({"level table", cb::LoadCode::UnknownScene, prefabs + "LevelManager.json", lm,
                        "LevelMenager.SceneNames"});
    const std::string sel = editComponent(a / "scenes/Selection.json", "SelectionObj",
                                          [](json& c) { c["SceneNames"][1] = "2.Nowhere"; });
    expected.push_back({"selection list", cb::LoadCode::UnknownScene, scenes + "Selection.json", sel,
                        "SelectionObj.SceneNames"});
    const std::string pour = editComponent(a / "scenes/BatterMake.json", "BatterMakePour",
                                           [](json& c) { c["SceneName"] = "OvenBak"; });
    expected.push_back({"hand-over", cb::LoadCode::UnknownScene, scenes + "BatterMake.json", pour,
                        "BatterMakePour.SceneName"});
    ASSERT_TRUE(replaceString(a / "scenes/OvenBake.json", "Mainmenu", "MainMenu"));
    const std::string afterBake = editComponent(a / "prefabs/LevelManager.json", "LevelMenager",
                                                [](json& c) { c["AfterBakeScenes"][2] = "3.StrawberyDecor"; });
    expected.push_back({"after-bake table", cb::LoadCode::UnknownScene, prefabs + "LevelManager.json", afterBake,
                        "LevelMenager.AfterBakeScenes"});
    // An autoplay rule whose target is not in its scene (the player would stand stuck).
    json cone = readJson(a / "scenes/2.CaramelCone.json");
    ASSERT_FALSE(cone["autoplay"]["rules"].empty());
    cone["autoplay"]["rules"][0]["when"] = "NoSuchHint";
    writeJson(a / "scenes/2.CaramelCone.json", cone);
    expected.push_back({"autoplay when", cb::LoadCode::BadAutoplay, scenes + "2.CaramelCone.json", "",
                        "autoplay.rules[0].when"});

    // Sound files: one gone, one that is not sound.
    ASSERT_TRUE(fs::remove(a / "sounds/pop.ogg"));
    std::ofstream(a / "sounds/click.ogg") << "this is text, not sound";
    expected.push_back({"sound missing", cb::LoadCode::MissingAsset, (a / "sounds/sounds.json").string(), "pop", "file"});
    expected.push_back({"not sound", cb::LoadCode::BrokenAsset, (a / "sounds/sounds.json").string(), "click", "file"});

    // A picture whose header is fine and whose body does not decode.
    const fs::path logo = a / "sprites/flow/logo_cake.png";
    fs::resize_file(logo, 100);
    expected.push_back({"picture body", cb::LoadCode::BrokenAsset, logo.string(), "", ""});

    cb::Assets assets(a.string(), &types);
    const std::vector<cb::LoadError> problems = cb::assetProblems(assets);
    for (const Expect& x : expected) {
        SCOPED_TRACE(x.what);
        bool found = false;
        for (const cb::LoadError& e : problems)
            found = found || (e.code == x.code && e.file == x.file && e.object == x.object && e.field == x.field);
        EXPECT_TRUE(found) << "expected [" << cb::loadCodeName(x.code) << "] " << x.file << ": " << x.object << ": "
                           << x.field << "\ngot:\n"
                           << dump(problems);
    }
    bool home = false;
    for (const cb::LoadError& e : problems)
        home = home || (e.code == cb::LoadCode::UnknownScene && e.file == scenes + "OvenBake.json" &&
                        e.message.find("\"MainMenu\"") != std::string::npos);
    EXPECT_TRUE(home) << "a home button's scene\n" << dump(problems);
}

// The splash's pictures broken (one missing, one that does not decode) and
// the sound list cut short: the program draws placeholders, plays silently,
// says so, and reaches the menu.
TEST(BrokenAssets, TheSplashStillHandsOverToTheMenu) {
    TempDir tmp;
    const fs::path a = copyOfTheGame(tmp.path);
    ASSERT_TRUE(fs::remove(a / "sprites/flow/logo_cake.png"));
    fs::resize_file(a / "sprites/flow/splash_bg.png", 200);
    std::ofstream(a / "sounds/sounds.json") << R"([{"name": "pop", )";

    const fs::path log = tmp.path / "log.txt";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(99);
        const int rc = cb::runApp({"--headless", "--assets", a.string(), "--data-dir", (tmp.path / "data").string(),
                                   "--seconds", "7", "--screenshot", (tmp.path / "shots").string()});
        std::fflush(stderr);
        ::_exit(rc);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::ifstream in(log);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("scene: Mainmenu"), std::string::npos) << out;
    EXPECT_NE(out.find("flow/logo_cake.png: missing"), std::string::npos) << out;
    EXPECT_NE(out.find("flow/splash_bg.png (sprite \"flow/splash_bg\") cannot be decoded"), std::string::npos) << out;
    EXPECT_NE(out.find("the game plays without sound"), std::string::npos) << out;
}

// A start that meets a broken first scene, a broken menu too, or a level table
// naming a scene that is not there: where play goes and what it says.
TEST(BrokenAssets, TheStartGoesToTheMenuOrSaysWhyItCannot) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        int exit;
        std::vector<std::string> says;
    };
    const auto cut = [](const char* file) { return [file](const fs::path& a) { std::ofstream(a / file) << "{\"objects\": ["; }; };
    const Case cases[] = {
        {"the splash is broken", cut("scenes/Splash.json"), 0,
         {"scene \"Splash\" could not be opened; back to \"Mainmenu\"", "scene: Mainmenu"}},
        {"the splash and the menu are broken",
         [&](const fs::path& a) {
             cut("scenes/Splash.json")(a);
             cut("scenes/Mainmenu.json")(a);
         },
         1, {"scene \"Splash\" is broken and so is \"Mainmenu\": the game cannot start"}},
        {"the level table names a scene that is not there",
         [](const fs::path& a) {
             editComponent(a / "prefabs/LevelManager.json", "LevelMenager", [](json& c) { c["SceneNames"][0] = "1.NoSuchCake"; });
         },
         4,  // each Play comes back to the menu, and the player says it goes round in a loop
         {"LevelMenager.SceneNames: no scene \"1.NoSuchCake\"; play goes back to the main menu when it is asked for",
          "scene: Mainmenu", "scene \"1.NoSuchCake\" has no file", "could not be opened; back to \"Mainmenu\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path a = copyOfTheGame(tmp.path);
        c.breakIt(a);
        const fs::path log = tmp.path / "log.txt";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(99);
            // Autoplay presses Play on the first level: a missing first scene sends it back.
            const int rc = cb::runApp({"--headless", "--assets", a.string(), "--data-dir", (tmp.path / "data").string(),
                                       "--seconds", "40", "--autoplay"});
            std::fflush(stderr);
            ::_exit(rc);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        std::ifstream in(log);
        const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), c.exit) << out;
        for (const std::string& s : c.says) EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
    }
}
