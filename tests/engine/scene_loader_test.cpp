// Scene and prefab files: what loads, what is refused and how the refusal
// reads. The fixture asset folder is written per run: a sprite, a clip, a font
// and a few prefabs, next to a component that has a field of every kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/world/AssetCheck.h"
#include "engine/assets/Assets.h"
#include "engine/assets/internal/SceneLoader.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "support/Harness.h"

using namespace cb;
namespace fs = std::filesystem;

namespace {

// Loads scenes and prefabs from JSON and checks either the objects that result or the wording of
// the errors. Probe is the component being loaded: registerProbe ties its fields and methods to
// the names used in JSON, and its counters record wakes and presses. The suite set-up fills one
// registry and one temporary asset folder before the first test, and the tests share both.
// Refusals are mostly checked by calling Assets directly with an error list, while good scenes
// mostly run inside a Harness, where objects also wake and take taps.
enum class Mode { Calm = 0, Busy = 1 };

// The plain values and pointers start out different from what the good scene sets, so a field the
// loader skipped shows up as a failed check. The pointers do not own what they point to.
struct Probe : Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 v2;
    Vec3 v3;
    Color tint;
    Mode mode = Mode::Calm;
    GameObject* target = nullptr;
    Probe* peer = nullptr;
    Camera* camera = nullptr;
    const Sprite* sprite = nullptr;
    const AudioClip* clip = nullptr;
    const Font* font = nullptr;
    std::vector<GameObject*> targets;
    std::vector<int> numbers;
    Event onPoke;
    // Left out of registerProbe, so no scene file can set them; they change only when Awake or
    // OnPointerDown runs.
    int awakes = 0, downs = 0;

    void Awake() override { ++awakes; }
    void OnPointerDown() override { ++downs; }
    void SetCount(int n) { count = n; }
    void SetMode(Mode m) { mode = m; }
    // Lets a test fire the wired calls by hand and look at their effect on the next line.
    void Poke() { onPoke.Invoke(); }
};

// The strings are the names that JSON files use and that error messages print. Renaming one here
// breaks the fixture files and the expected texts below, even if the C++ member keeps its name.
void registerProbe(Registry& reg) {
    // The enum's name links this value list to the mode field and the SetMode method, which both
    // refer to it as "Mode", and it also appears in the error for an unknown value.
    reg.addEnum("Mode", {{"Calm", 0}, {"Busy", 1}});
    reg.add<Probe>("Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("tint", &Probe::tint)
        .enumField("mode", &Probe::mode, "Mode")
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("camera", &Probe::camera)
        .field("sprite", &Probe::sprite)
        .field("clip", &Probe::clip)
        .field("font", &Probe::font)
        .field("targets", &Probe::targets)
        .field("numbers", &Probe::numbers)
        .field("onPoke", &Probe::onPoke)
        .method("SetCount", &Probe::SetCount)
        .enumMethod("SetMode", &Probe::SetMode, "Mode")
        .method("Poke", &Probe::Poke);
}

// Creates missing parent folders and replaces an existing file. Binary mode keeps the bytes as
// given, which the PNG header needs. The stream is a temporary, so the file is closed and complete
// when the statement ends.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Prefabs of the fixture folder. "Button" refers inside itself (its label,
// its root through the empty path) so each placement must point into its own copy.
const char* kButtonPrefab = R"({"objects": [{
  "name": "Button",
  "components": [{"type": "Probe", "label": "default", "count": 1, "target": "Label",
                  "onPoke": [{"target": "", "call": "Probe.SetCount", "arg": 9}]}],
  "children": [{"name": "Label", "components": [{"type": "Probe", "label": "text"}]}]
}]})";

// GoogleTest makes a new fixture object for each test, so what the tests share is static: the
// registry and the folder are built once per suite.
class SceneLoaderTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        registerEngineComponents(types_);
        registerProbe(types_);
        std::string tmpl = (fs::temp_directory_path() / "cb-loader-test-XXXXXX").string();
        // mkdtemp replaces the X's inside tmpl, so the real folder name exists only after this
        // call. On failure the assertion leaves the function before dir_ is set and before any
        // file is written.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // A PNG header is all the loader reads of a sprite: its size.
        const unsigned char png[24] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                       0, 0, 0, 64, 0, 0, 0, 32};
        // The length is passed explicitly because the header contains zero bytes; a string built
        // from the pointer alone would end at the first of them.
        write(dir_ / "sprites/test/dot.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
        write(dir_ / "sounds/sounds.json", R"([{"name": "pop", "file": "pop.ogg", "duration": 0.1}])");
        // An empty file is enough here, since the tests ask only that the name "Round" resolves to
        // a font.
        write(dir_ / "fonts/Round.ttf", "");
        write(dir_ / "prefabs/Button.json", kButtonPrefab);
        // Places one prefab inside another under a new name, so the paths inside Button have to
        // work two levels down, at Panel/Close.
        write(dir_ / "prefabs/Panel.json",
              R"({"objects": [{"name": "Panel", "children": [{"prefab": "Button", "name": "Close"}]}]})");
        // Loop1 and Loop2 place each other, so expanding either one would never end unless the
        // loader tracks the chain of prefabs it is in.
        write(dir_ / "prefabs/Loop1.json", R"({"objects": [{"name": "L1", "children": [{"prefab": "Loop2"}]}]})");
        write(dir_ / "prefabs/Loop2.json", R"({"objects": [{"name": "L2", "children": [{"prefab": "Loop1"}]}]})");
    }
    static void TearDownTestSuite() {
        // With an error code passed in, a failed removal is not thrown as an exception. The
        // "check" folder that a later test writes lies inside dir_ and goes with it.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string dir() { return dir_.string(); }
    static cb::test::HarnessOptions fixtureAssets() {
        cb::test::HarnessOptions o;
        o.assetDir = dir();
        // Only the address is handed over, so the registry has to outlive each Harness; as a
        // static member it does.
        o.registry = &types_;
        return o;
    }
    static inline Registry types_;

private:
    // Private, so the tests, which are subclasses, read the folder through dir() and cannot
    // redirect it.
    static inline fs::path dir_;
};

// One error per line, so a search finds the expected text whichever error holds it, and a failed
// check can print the whole list.
std::string texts(const std::vector<LoadError>& errors) {
    std::string s;
    for (auto& e : errors) s += e.text() + "\n";
    return s;
}

// Builds a chain of objects, each the only child of the one before. A depth of 2 gives {"objects":
// [{"name": "n", "children": [{"name": "n", "children": []}]}]}. The brackets always balance, so
// what gets refused is the depth and not the syntax.
std::string nested(int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

}  // namespace

// Each case pairs a broken file with the error it must produce. An error names the file, then the
// object, then the component and field. The object is given by its path, such as A/B, or by its
// index, such as objects[0], when it has no name to show.
TEST_F(SceneLoaderTest, BrokenFilesAreRefusedWithFileObjectAndField) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // A problem inside a prefab is reported against the prefab's own file with its full path, not
    // against the scene that placed it.
    const std::string pre = dir() + "/prefabs/";
    // In the first case the parser stops at the closing brace after the trailing comma: four
    // spaces and 13 characters come before it, hence column 18.
    const Case cases[] = {
        {"bad JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         "t.json: bad JSON at line 3, column 18: syntax error"},
        {"top level not an object", "[1, 2]", "t.json: the file must hold a JSON object"},
        {"unknown top-level key", R"({"objects": [], "objcts": 1})", "t.json: objcts: unknown key"},
        {"duplicate key", R"({"objects": [{"name": "A", "name": "B"}]})",
         "t.json: duplicate key \"name\" at /objects/0"},
        {"object without a name", R"({"objects": [{"active": true}]})",
         "t.json: objects[0]: name: an object needs a name"},
        {"unknown key in an object", R"({"objects": [{"name": "A", "positon": [0, 0]}]})",
         "t.json: A: positon: unknown key (an object has name, active, position, rotation, scale, dontDestroyOnLoad, "
         "components, children, comment) (did you mean position?)"},
        {"bad transform", R"({"objects": [{"name": "A", "scale": "big"}]})",
         "t.json: A: scale: expected a number or [x, y, z]"},
        {"unknown component type", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Prob"}]}]}]})",
         "t.json: A/B: components[0]: unknown component type \"Prob\" (did you mean Probe?)"},
        {"abstract component type", R"({"objects": [{"name": "A", "components": [{"type": "Collider2D"}]}]})",
         "t.json: A: components[0]: component type Collider2D cannot be placed"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cont": 1}]}]})",
         "t.json: A: Probe.cont: unknown field (did you mean count?)"},
        {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
         "t.json: A: Probe.count: expected an integer"},
        {"wrong vector size", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "v2": [1]}]}]})",
         "t.json: A: Probe.v2: expected [x, y]"},
        {"unknown enum value", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mode": "Wild"}]}]})",
         "t.json: A: Probe.mode: unknown value \"Wild\" of Mode"},
        {"number out of range", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1e300}]}]})",
         "t.json: A: Probe.count: number out of range"},
        {"dangling object reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/Nope"}]}]})",
         "t.json: A: Probe.target: no object \"A/Nope\": \"A\" has no child \"Nope\""},
        {"dangling reference in a list",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "targets": ["A", "Gone"]}]}]})",
         "t.json: A: Probe.targets: no object \"Gone\""},
        {"component reference to an object without it",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
         "t.json: A: Probe.peer: \"B\" has no Probe"},
        {"unknown method in a wired event",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "A", "call": "Probe.Pok"}]}]}]})",
         "t.json: A: Probe.onPoke: unknown method Probe.Pok"},
        {"wrong argument kind",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "onPoke": [{"target": "A", "call": "Probe.SetCount", "arg": "x"}]}]}]})",
         "t.json: A: Probe.onPoke: Probe.SetCount needs an argument of another kind"},
        {"unknown key in a call",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "onPoke": [{"target": "A", "call": "Probe.SetCount", "args": 3}]}]}]})",
         "t.json: A: Probe.onPoke: unknown key \"args\" in a call"},
        {"missing sprite", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sprite": "test/nope"}]}]})",
         "t.json: A: Probe.sprite: missing sprite \"test/nope\""},
        {"missing clip", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "clip": "boom"}]}]})",
         "t.json: A: Probe.clip: missing clip \"boom\""},
        {"unknown prefab", R"({"objects": [{"prefab": "Buton"}]})",
         "t.json: objects[0]: prefab: unknown prefab \"Buton\" (did you mean Button?)"},
        {"prefab recursion", R"({"objects": [{"prefab": "Loop1"}]})",
         pre + "Loop2.json: L2/children[0]: prefab: prefab recursion: Loop1 -> Loop2 -> Loop1"},
        {"override of an unknown field", R"({"objects": [{"prefab": "Button", "name": "Ok", "set": {"Label:Probe.cont": 1}}]})",
         "t.json: Ok: set.Label:Probe.cont: unknown field of Probe (did you mean count?)"},
        {"override on a missing child", R"({"objects": [{"prefab": "Button", "name": "Ok", "set": {"Icon:Probe.count": 1}}]})",
         "t.json: Ok: set.Icon:Probe.count: no object \"Icon\" in prefab Button"},
        {"survivor that is not top-level",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "dontDestroyOnLoad": true}]}]})",
         "t.json: A/B: dontDestroyOnLoad: only top-level objects of a scene can survive loads"},
        {"nesting beyond the limit", nested(kMaxObjectDepth + 5), "nested deeper than 64 levels"},
    };
    // One Assets serves all the cases, so an earlier refusal must not change the result of a later
    // one.
    Assets assets(dir(), &types_);
    for (const Case& c : cases) {
        // Scene and error list are fresh for each case; otherwise leftovers of one case could
        // satisfy or spoil the checks of the next.
        Scene scene("t");
        std::vector<LoadError> errors;
        EXPECT_FALSE(assets.buildSceneFromText("t.json", c.text, scene, errors)) << c.what;
        // Looks for a part of the text, so further errors in the same file do not fail the case.
        EXPECT_NE(texts(errors).find(c.expected), std::string::npos)
            << c.what << "\n expected: " << c.expected << "\n got:\n" << texts(errors);
        // Loading is all or nothing: in the case with the missing peer both A and B are well
        // formed as objects, yet neither may stay in the scene.
        EXPECT_EQ(scene.root().childCount(), 0) << c.what << ": a refused scene stays empty";
    }
}

TEST_F(SceneLoaderTest, EveryProblemOfAFileIsReportedNotJustTheFirst) {
    const char* text = R"({"objects": [
      {"name": "A", "components": [{"type": "Nope"}, {"type": "Probe", "count": "x", "target": "Gone"}]},
      {"name": "B", "colour": 1}
    ]})";
    Assets assets(dir(), &types_);
    Scene scene("t");
    std::vector<LoadError> errors;
    EXPECT_FALSE(assets.buildSceneFromText("t.json", text, scene, errors));
    // The four are the type Nope, the count "x", the target Gone and the key colour. So an unknown
    // component does not stop the next one from being read, a bad value does not hide a dangling
    // reference, and trouble in A does not hide trouble in B.
    EXPECT_EQ(errors.size(), 4u) << texts(errors);
}

TEST_F(SceneLoaderTest, GoodSceneReadsEveryFieldKindWithReferencesBothWays) {
    // Early stands before Holder in the file and Late after it, so the references in Probe point
    // both ways. Holder also has a turned and scaled transform, and its child is both inactive and
    // disabled.
    auto h = Harness::fromJson(R"({
      "autoplay": {"rules": [{"when": "Early", "tap": "Late"}]},
      "objects": [
        {"name": "Early", "components": [{"type": "Probe", "label": "early"}]},
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4}]},
        {"name": "Holder", "position": [1, 2], "rotation": [0, 0, 90], "scale": 2, "children": [
          {"name": "Probe", "active": false, "components": [{"type": "Probe", "enabled": false,
            "flag": true, "count": 3, "speed": 2, "label": "hi", "v2": [1, 2], "v3": [1, 2, 3],
            "tint": "#FF0000", "mode": "Busy", "target": "Early", "peer": "Late:Probe", "camera": "Main Camera",
            "sprite": "test/dot", "clip": "pop", "font": "Round", "targets": ["Early", "Late", null],
            "numbers": [4, 5]}]}
        ]},
        {"name": "Late", "components": [{"type": "Probe", "label": "late"},
                                        {"type": "BoxCollider2D", "offset": [0.5, 0], "size": [2, 1]}]}
      ]})",
                               fixtureAssets());
    // Paths start at the scene root and also reach objects that are inactive.
    auto* p = h.get<Probe>("Holder/Probe");
    EXPECT_FALSE(h.find("Holder/Probe")->activeSelf());
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->awakes, 0) << "an inactive object does not wake";
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->speed, 2.0f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->v2, (Vec2{1, 2}));
    EXPECT_EQ(p->v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(p->mode, Mode::Busy);
    EXPECT_EQ(p->target, h.find("Early")) << "backward reference";
    // "Late:Probe" names the component after the colon, while "Main Camera" gives only the object
    // and the field's type picks the Camera. Late is not yet read when this field is met, so
    // references can be resolved only once all objects exist.
    EXPECT_EQ(p->peer, h.get<Probe>("Late")) << "forward reference";
    EXPECT_EQ(p->camera, h.get<Camera>("Main Camera"));
    ASSERT_NE(p->sprite, nullptr);
    // The width comes from the header written in the suite set-up.
    EXPECT_EQ(p->sprite->width, 64);
    ASSERT_NE(p->clip, nullptr);
    EXPECT_EQ(p->clip->name, "pop");
    ASSERT_NE(p->font, nullptr);
    // A null in the list keeps its place, so the result has three entries and not two.
    EXPECT_EQ(p->targets, (std::vector<GameObject*>{h.find("Early"), h.find("Late"), nullptr}));
    EXPECT_EQ(p->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(h.get<Probe>("Late")->awakes, 1) << "active objects wake once the scene is whole";

    const Transform& t = h.find("Holder")->transform();
    // Two numbers are enough for a position and leave z at 0; below, the single scale number is
    // used for all three axes.
    EXPECT_EQ(t.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(t.localEulerAngles(), (Vec3{0, 0, 90}));
    EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2}));
    auto* box = h.get<BoxCollider2D>("Late");
    EXPECT_EQ(box->offset, (Vec2{0.5f, 0})) << "a base type's field";
    EXPECT_EQ(box->size, (Vec2{2, 1}));
    EXPECT_EQ(h.world().activeScene()->autoplayRules().at(0).when, "Early");
}

TEST_F(SceneLoaderTest, PrefabPlacementsAreSeparateCopiesWithOverrides) {
    // In "set", a key such as "Probe.count" addresses the prefab's root, and "Label:Probe.label"
    // addresses the child before the colon. Children listed next to "set" are added to those the
    // prefab already has.
    auto h = Harness::fromJson(R"({"objects": [
      {"name": "Other"},
      {"prefab": "Button", "name": "Ok", "position": [3, 0], "set": {
         "Probe.count": 5, "Probe.target": "Other", "Label:Probe.label": "Okay", "Label:Probe.enabled": false},
       "children": [{"name": "Extra", "components": [{"type": "Probe", "target": "Ok/Label"}]}]},
      {"prefab": "Button"},
      {"prefab": "Panel"}
    ]})",
                               fixtureAssets());
    auto* ok = h.get<Probe>("Ok");
    EXPECT_EQ(ok->count, 5);
    EXPECT_EQ(ok->label, "default") << "fields not overridden keep the prefab's values";
    // The same field is read from two starting points: the prefab's own "Label" would be looked up
    // inside the copy, while the override "Other" is looked up in the scene.
    EXPECT_EQ(ok->target, h.find("Other")) << "override paths start at the scene root";
    EXPECT_EQ(h.get<Probe>("Ok/Label")->label, "Okay");
    EXPECT_FALSE(h.get<Probe>("Ok/Label")->enabled());
    EXPECT_EQ(h.find("Ok")->transform().localPosition(), (Vec3{3, 0, 0}));
    // Extra is written in the scene file, so its path has to include Ok, although it sits inside
    // the placed prefab.
    EXPECT_EQ(h.get<Probe>("Ok/Extra")->target, h.find("Ok/Label"));

    // A placement without a name keeps the one from the prefab.
    auto* plain = h.get<Probe>("Button");
    EXPECT_EQ(plain->count, 1);
    EXPECT_EQ(plain->target, h.find("Button/Label")) << "paths in a prefab start at its own root";
    EXPECT_EQ(h.get<Probe>("Panel/Close")->target, h.find("Panel/Close/Label")) << "nested prefab";

    // The wired call runs SetCount(9) on the copy that was poked, so its count goes from 1 to 9
    // while Ok stays at 5. A shared event target would show up here.
    plain->Poke();
    EXPECT_EQ(plain->count, 9) << "the empty path is the prefab's root";
    EXPECT_EQ(ok->count, 5);

    // Placed at run time into the live scene: whole, then woken.
    std::vector<LoadError> errors;
    // Other is the parent of the new copy. A top-level Button already exists, so the target check
    // below also proves that the copy found its own Label and not that one's.
    GameObject* spawned = h.world().assets().instantiatePrefab("Button", *h.find("Other"), errors);
    ASSERT_NE(spawned, nullptr) << texts(errors);
    EXPECT_EQ(spawned->GetComponent<Probe>()->awakes, 1);
    EXPECT_EQ(spawned->GetComponent<Probe>()->target, h.find("Other/Button/Label"));
    // A prefab that cannot be built gives null, with the reason added to the list.
    EXPECT_EQ(h.world().assets().instantiatePrefab("Loop1", *h.find("Other"), errors), nullptr);
    EXPECT_NE(texts(errors).find("prefab recursion"), std::string::npos);
}

TEST_F(SceneLoaderTest, EventsWiredToSetActiveAndMethodsRunInOrder) {
    // The three calls cover a bool, an integer and an enum argument given by name. SetActive is
    // listed first so that the other two are aimed at an object already switched off.
    auto h = Harness::fromJson(R"({"objects": [
      {"name": "Lamp", "components": [{"type": "Probe"}]},
      {"name": "Switch", "components": [{"type": "Probe", "onPoke": [
        {"target": "Lamp", "call": "GameObject.SetActive", "arg": false},
        {"target": "Lamp", "call": "Probe.SetCount", "arg": 7},
        {"target": "Lamp", "call": "Probe.SetMode", "arg": "Busy"}]}]}
    ]})",
                               fixtureAssets());
    h.get<Probe>("Switch")->Poke();
    EXPECT_FALSE(h.find("Lamp")->activeSelf());
    EXPECT_EQ(h.get<Probe>("Lamp")->count, 7) << "a call to an inactive object still runs";
    EXPECT_EQ(h.get<Probe>("Lamp")->mode, Mode::Busy);
}

TEST_F(SceneLoaderTest, FiveHundredObjectsLoad) {
    std::string text = R"({"objects": [)";
    // Object i points at object 499 - i, so O10 targets O489. The first half of the references
    // therefore point forward in the file and the second half back. The comma goes before every
    // object but the first, which keeps the JSON valid.
    for (int i = 0; i < 500; ++i)
        text += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                R"(", "components": [{"type": "Probe", "count": )" + std::to_string(i) + R"(, "target": "O)" +
                std::to_string(499 - i) + R"("}]})";
    text += "]}";
    Assets assets(dir(), &types_);
    Scene scene("big");
    std::vector<LoadError> errors;
    // Asserted rather than expected, because the lines below dereference objects that exist only
    // if the load worked.
    ASSERT_TRUE(assets.buildSceneFromText("big.json", text, scene, errors)) << texts(errors);
    ASSERT_EQ(scene.root().childCount(), 500);
    EXPECT_EQ(scene.find("O10")->GetComponent<Probe>()->target, scene.find("O489"));
}

TEST_F(SceneLoaderTest, CheckAssetsPrintsEachProblemOnce) {
    // A folder of its own keeps the looping prefabs of the suite out of the count.
    const fs::path d = fs::path(dir()) / "check";
    write(d / "scenes/Good.json", R"({"objects": [{"prefab": "Ok"}]})");
    write(d / "scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}, {"prefab": "Broken"}]})");
    write(d / "scenes/AlsoBad.json", R"({"objects": [{"prefab": "Broken"}]})");
    write(d / "prefabs/Ok.json", R"({"objects": [{"name": "Ok"}]})");
    write(d / "prefabs/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "count": true}]}]})");
    Assets assets(d.string(), &types_);
    std::ostringstream out;
    // Broken is placed by two scenes and is a prefab file itself, yet its bad count is one
    // problem. Together with the unknown type in Bad.json that makes 2.
    EXPECT_EQ(checkAssets(assets, out), 2) << out.str();
    EXPECT_NE(out.str().find("Bad.json: A: components[0]: unknown component type \"Nope\"\n"), std::string::npos);
    EXPECT_NE(out.str().find("Broken.json: X: Probe.count: expected an integer\n"), std::string::npos) << out.str();

    // This folder is never created, so there is no scene to find, and that alone counts as one
    // problem.
    Assets empty((fs::path(dir()) / "nothing").string());
    std::ostringstream none;
    EXPECT_EQ(checkAssets(empty, none), 1) << "a folder without scenes is not a pass";
}

TEST_F(SceneLoaderTest, HarnessTapsGoThroughPointerRouting) {
    auto h = Harness::fromJson(R"({"objects": [
      {"name": "Under", "components": [{"type": "Probe"}, {"type": "BoxCollider2D", "size": [2, 2]}]},
      {"name": "Over", "position": [0, 0, -1], "components": [{"type": "Probe"}, {"type": "BoxCollider2D", "size": [2, 2]}]},
      {"name": "Off", "position": [5, 0], "components": [{"type": "Probe"}, {"type": "BoxCollider2D", "enabled": false}]}
    ]})",
                               fixtureAssets());
    // Both boxes are centred on the same spot, but Over has z -1 and is nearer to the camera, so a
    // tap aimed at Under lands on Over.
    h.tap("Under");
    EXPECT_EQ(h.get<Probe>("Under")->downs, 0) << "covered by Over";
    EXPECT_EQ(h.get<Probe>("Over")->downs, 1);
    // Off sits at x = 5 and the other boxes reach only to x = 1, so the missing press comes from
    // the disabled collider and not from something covering it.
    h.tap("Off");
    EXPECT_EQ(h.get<Probe>("Off")->downs, 0) << "a disabled collider takes no press";
    EXPECT_TRUE(h.exists("HarnessCamera")) << "a scene without a camera gets one for the pointer";
}
