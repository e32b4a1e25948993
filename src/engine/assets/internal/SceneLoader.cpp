// Scene and prefab files -> object trees. See SceneLoader.h for the two passes
// and docs/scene-format.md for the format.
#include "engine/assets/internal/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/internal/JsonLimits.h"
#include "engine/core/RegularFile.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#ifndef CB_DEFAULT_ASSET_DIR
// fileLabel compares the asset folder with this string to recognise the default one, so it has to
// be the value Assets.cpp falls back to.
#define CB_DEFAULT_ASSET_DIR "assets"
#endif

namespace cb {

using json = nlohmann::json;

namespace {

// Names from a file go into messages; a fuzzed file may hold megabytes of them.
std::string quote(std::string_view s) {
    std::string out = "\"";
    // At most 80 bytes are shown. When a two-byte character occupies bytes 79 and 80, n steps back
    // to 79 and the character is left out whole instead of being cut in half.
    size_t n = std::min<size_t>(s.size(), 80);
    while (n < s.size() && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // whole UTF-8 characters
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        // Control characters, line breaks among them, become '?', so a name from a file cannot
        // split a message over several lines.
        out += ch < 0x20 || ch == 0x7f ? '?' : static_cast<char>(ch);
    }
    if (s.size() > n) out += "...";
    return out + "\"";
}

// Counts the single-character inserts, deletes and replacements that turn a into b, ignoring case.
// One table row is kept: before cell j is overwritten, row[j] is the value above, row[j - 1] the
// one to the left and diag the one above left. "Sprit" against "sprite" gives 1.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

/// " (did you mean X?)" when one known name is a typo away.
std::string suggest(std::string_view wrong, const std::vector<std::string>& known) {
    // The distance costs the product of both lengths, so a very long name from a file is not
    // compared at all.
    if (wrong.size() > 64) return {};
    const std::string* best = nullptr;
    // Starting at 3 lets only distances 0 to 2 through. A distance of 0 means that just the case
    // differs. On a tie the strict comparison keeps the name that comes first in the list.
    size_t bestDist = 3;
    for (auto& k : known) {
        const size_t d = editDistance(wrong, k);
        if (d < bestDist) {
            bestDist = d;
            best = &k;
        }
    }
    return best ? " (did you mean " + *best + "?)" : std::string();
}

std::vector<std::string> fieldNames(const TypeInfo& t) {
    // "enabled" is handled apart from the registered fields, so it is added by hand to be offered
    // as a suggestion. The type's own fields come before those of its bases.
    std::vector<std::string> out{"enabled"};
    for (const TypeInfo* p = &t; p; p = p->base)
        for (auto& f : p->fields) out.push_back(f.name);
    return out;
}

// The keys an object entry may have, and those of a prefab placement.
const std::vector<std::string> kObjectKeys = {"name",  "active",     "position", "rotation", "scale",
                                              "dontDestroyOnLoad", "components", "children", "comment"};
// A placement takes "set" where an object takes "components": it changes the components the prefab
// already has.
const std::vector<std::string> kPlacementKeys = {"prefab", "name", "active", "position", "rotation", "scale",
                                                 "dontDestroyOnLoad", "set", "children", "comment"};

bool isKey(std::string_view k, const std::vector<std::string>& keys) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

std::string keyList(const std::vector<std::string>& keys) {
    std::string s;
    for (const std::string& k : keys) s += (s.empty() ? "" : ", ") + k;
    return s;
}

// Scene data needs nothing near these magnitudes; refusing them keeps every
// float and int conversion downstream well defined.
constexpr double kMaxMagnitude = 1e9;

/// False when a value holds an out-of-range number or nests too deep.
bool sane(const json& v, int depth, std::string& why) {
    if (depth > kMaxJsonDepth) {
        why = "value nested too deep";
        return false;
    }
    // Numbers are the only leaves that can fail; strings, booleans and null pass. In [1, [2e9]]
    // the outer list recurses into the inner one, and its number is refused.
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) {
            why = "number out of range (keep values within \u00b11e9)";
            return false;
        }
        return true;
    }
    if (v.is_array() || v.is_object()) {
        for (auto& e : v)
            if (!sane(e, depth + 1, why)) return false;
    }
    return true;
}

bool readNumbers(const json& v, int minN, int maxN, float* out) {
    // Slots of out past the end of the list are left alone, so callers put a default there first:
    // with limits 2 and 3, [4, 5] fills out[0] and out[1] and keeps out[2]. On failure out may be
    // partly written.
    if (!v.is_array() || static_cast<int>(v.size()) < minN || static_cast<int>(v.size()) > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

/// Builds the document as nlohmann's own DOM parser does, and notes every
/// key written twice in one object (the parser would silently keep the last).
class DomBuilder final : public json::json_sax_t {
public:
    // stack_ holds the open arrays and objects, innermost last, and slot_ the object member the
    // next value fills. An array grows only while it is the innermost open container, so no
    // pointer to one of its elements is on the stack when it reallocates.
    explicit DomBuilder(json& root) : root_(root) {}
    std::vector<std::string> duplicates;
    size_t errorByte = 0;
    std::string errorText;

    bool null() override { return value(nullptr); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    bool string(string_t& v) override { return value(std::move(v)); }
    bool binary(binary_t& v) override { return value(std::move(v)); }
    bool start_object(std::size_t) override {
        // The empty container is put into its parent first and filled in place, so nothing is
        // copied when it closes.
        stack_.push_back(place(json::value_t::object));
        return true;
    }
    bool key(string_t& k) override {
        auto& obj = stack_.back()->get_ref<json::object_t&>();
        // For a repeated key emplace leaves the first entry alone. slot_ then points at that
        // entry, and the value that follows replaces it. The list of duplicates stops at 20, which
        // is enough to refuse the file.
        auto [it, fresh] = obj.emplace(std::move(k), nullptr);
        if (!fresh && duplicates.size() < 20) duplicates.push_back("duplicate key " + quote(it->first) + " at " + pointer());
        slot_ = &it->second;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        stack_.push_back(place(json::value_t::array));
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&, const json::exception& e) override {
        errorByte = byte;
        errorText = e.what();
        // Returning false ends the parse. The byte position is kept so that the caller can turn it
        // into a line and a column.
        return false;
    }

private:
    template <class V>
    bool value(V&& v) {
        place(std::forward<V>(v));
        return true;
    }
    template <class V>
    json* place(V&& v) {
        if (stack_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            auto& arr = top.get_ref<json::array_t&>();
            arr.emplace_back(std::forward<V>(v));
            return &arr.back();
        }
        *slot_ = json(std::forward<V>(v));
        return slot_;
    }
    // "/objects/3/components/0": where the object being read sits.
    std::string pointer() const {
        std::string p;
        // Starts at 1 because stack_[0] is the document itself. In an array the index is the
        // distance from the first element; in an object the key is found by comparing the
        // addresses of the values.
        for (size_t i = 1; i < stack_.size(); ++i) {
            const json& parent = *stack_[i - 1];
            if (parent.is_array()) {
                const auto& arr = parent.get_ref<const json::array_t&>();
                p += "/" + std::to_string(static_cast<size_t>(stack_[i] - arr.data()));
            } else {
                for (auto& [k, v] : parent.items())
                    if (&v == stack_[i]) p += "/" + k;
            }
        }
        return p.empty() ? "the top level" : p;
    }
    json& root_;
    std::vector<json*> stack_;
    json* slot_ = nullptr;
};

std::string fileLabel(const Assets& assets, const char* folder, const std::string& name) {
    // Messages name the file a developer edits, not the build's copy.
    const std::string rel = std::string(folder) + "/" + name + ".json";
    if (assets.dir() == CB_DEFAULT_ASSET_DIR) return "assets/" + rel;
    return assets.dir() + "/" + rel;
}

std::pair<size_t, size_t> lineAndColumn(const std::string& text, size_t byte) {
    const size_t at = std::min(byte, text.size());
    size_t line = 1, col = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

// False with `why`: "missing", or the path and what is wrong with it.
bool readText(const std::string& path, std::string& out, std::string& why) {
    if (probeFile(path) == FileKind::Missing) {
        // Callers compare why with this exact word to tell an absent file from one that cannot be
        // read.
        why = "missing";
        return false;
    }
    return readRegularFile(path, kMaxSceneFileBytes, out, why);
}

bool validAssetName(const std::string& n) {
    // The name is put between a folder and ".json", so anything that could lead to another folder
    // or end the path early is refused.
    return !n.empty() && n.size() < 200 && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos && n.find('\0') == std::string::npos;
}

}  // namespace

// Does one load, and is made anew for it, so its counters, budgets and error memory start from
// zero. Pass one builds the objects and components and queues their fields; pass two reads the
// fields, when each object a path may name exists. As the FieldReader it also resolves what field
// values refer to. Problems are collected and the load goes on, so one run can show many; any new
// error makes the whole load fail.
class SceneBuilder final : public FieldReader {
public:
    SceneBuilder(Assets& assets, std::vector<LoadError>& out) : assets_(assets), out_(out) {}

    bool buildScene(const std::string& label, const std::string& text, Scene& scene) {
        // The caller's list may already hold errors, so success is judged by whether it has grown.
        const size_t before = out_.size();
        GameObject& root = scene.root();
        const size_t keep = root.children_.size();
        File& file = newFile(label, &root, false);
        // Declared outside the try block because the queued field jobs point into it. It must not
        // be changed or freed before setFields is done.
        json doc;
        try {
            if (parse(file, text, doc) && checkTop(file, doc, false)) {
                const json& objects = doc["objects"];
                for (size_t i = 0; i < objects.size() && !stopped_; ++i)
                    buildEntry(objects[i], root, file, 1, "objects", i, true);
                // Runs even when some entries failed, so that field problems are reported in the
                // same run as structural ones.
                setFields();
                checkAutoplayTargets(file, root);
            }
        } catch (const std::exception& e) {
            error(Where{&file}, LoadCode::BadValue, std::string("could not be read: ") + e.what());
        }
        if (out_.size() != before) {
            while (root.children_.size() > keep) root.children_.pop_back();
            // The children were removed directly from the vector, so the world has to be told that
            // the tree is different.
            if (World* w = scene.world()) w->treeChanged();
            scene.setAutoplay(json());
            return false;
        }
        // Reached only after a clean load. A file without a table leaves the scene's autoplay as
        // it was. Moving out of doc is fine here because the field jobs are finished.
        if (doc.contains("autoplay")) scene.setAutoplay(std::move(doc["autoplay"]), std::move(autoplayRules_));
        return true;
    }

    GameObject* instantiatePrefab(const std::string& name, GameObject& parent) {
        const size_t before = out_.size();
        // Built apart from any scene, so nothing wakes until it is whole.
        GameObject holder("");
        // Stands for the caller of the prefab, so that the placement code has a file to report
        // against. It carries the prefab file's label and counts as a scene file, with holder as
        // its root.
        File& caller = newFile(fileLabel(assets_, "prefabs", name), &holder, false);
        GameObject* root = nullptr;
        try {
            // A placement as a file would write it, {"prefab": name}, so placing from code follows
            // the same path as placing from a scene.
            json entry = json::object();
            entry["prefab"] = name;
            root = placePrefab(entry, holder, caller, 1, "objects", 0, false);
            if (root) setFields();
        } catch (const std::exception& e) {
            error(Where{&caller}, LoadCode::BadValue, std::string("could not be read: ") + e.what());
        }
        if (!root && out_.size() == before)
            out_.push_back({caller.label, {}, {}, "prefab could not be placed", LoadCode::MissingAsset});
        // On failure the part-built tree is still owned by holder and goes away with it; parent
        // has not been touched.
        if (!root || out_.size() != before) return nullptr;
        auto owned = holder.detachChild(root);
        parent.attachChild(std::move(owned));
        // Waking comes last, after the tree is whole and attached. It is skipped when parent is in
        // no live world or when the object or something above it is inactive.
        if (World* w = parent.liveWorld(); w && root->activeInHierarchy())
            w->activate(*root);
        return root;
    }

    static void move(Scene& from, Scene& to) {
        GameObject& src = from.root();
        // Takes the first child each time until none is left, since detaching changes the vector
        // being read.
        while (!src.children_.empty()) {
            GameObject* first = src.children_.front().get();
            to.root().attachChild(src.detachChild(first));
        }
        to.setAutoplay(from.autoplay(), from.autoplayRules());
        from.setAutoplay(json());
    }

    // FieldReader ------------------------------------------------------------
    GameObject* object(const std::string& path) override {
        const File& f = *current_->file;
        // An empty path names the prefab's own root, so a prefab can refer to itself whatever a
        // placement calls it. In a scene file there is no such object, and the empty path is an
        // error.
        if (path.empty()) {
            if (f.prefab && f.base) return f.base;
            fail(LoadCode::UnresolvedReference, "empty object path (use null for none)");
            return nullptr;
        }
        std::string why;
        GameObject* o = resolve(f.base, path, why);
        if (!o) fail(LoadCode::UnresolvedReference, why);
        return o;
    }

    Component* component(const std::string& path, const std::type_info& type) override {
        std::string objPath = path, typeName;
        // "Door:Lock" splits into the object "Door" and the type "Lock". The last colon counts, so
        // an object name may contain one. ":Lock" has an empty path and so looks on the prefab's
        // root.
        if (const auto colon = path.rfind(':'); colon != std::string::npos) {
            objPath = path.substr(0, colon);
            typeName = path.substr(colon + 1);
        }
        GameObject* obj = object(objPath);
        if (!obj) return nullptr;
        const Registry& reg = assets_.types();
        if (!typeName.empty()) {
            const TypeInfo* t = reg.find(typeName);
            if (!t) {
                fail(LoadCode::UnknownType, "unknown component type " + quote(typeName) + suggest(typeName, reg.typeNames()));
                return nullptr;
            }
            if (Component* c = obj->getComponentByTypeName(typeName)) return c;
            fail(LoadCode::UnresolvedReference, quote(objPath) + " has no " + typeName);
            return nullptr;
        }
        // With no type in the path the field's own type decides. A registered type also accepts
        // components derived from it; an unregistered one needs an exact match. The first fitting
        // component in the object's order is taken.
        const TypeInfo* want = reg.find(std::type_index(type));
        for (auto& c : obj->components()) {
            const Component& each = *c;
            if (want ? (each.typeInfo() && each.typeInfo()->isA(*want)) : typeid(each) == type) return c.get();
        }
        fail(LoadCode::UnresolvedReference, quote(objPath) + " has no " + (want ? want->name : std::string("component of the field's type")));
        return nullptr;
    }

    const Sprite* sprite(const std::string& id) override {
        if (const Sprite* s = assets_.sprite(id)) return withinPixelBudget(*s);
        const std::string why = assets_.pictureTrouble(id);
        // Missing and unusable pictures get different codes, told apart by the text of the reason.
        if (why == "missing") fail(LoadCode::MissingAsset, "missing sprite " + quote(id));
        else fail(LoadCode::BrokenAsset, "sprite " + quote(id) + " " + why);
        return nullptr;
    }
    const AudioClip* clip(const std::string& name) override {
        if (const AudioClip* c = assets_.clip(name)) return c;
        fail(LoadCode::MissingAsset, "missing clip " + quote(name));
        return nullptr;
    }
    const Font* font(const std::string& name) override {
        if (const Font* f = assets_.font(name)) return f;
        fail(LoadCode::MissingAsset, "missing font " + quote(name));
        return nullptr;
    }
    bool scene(const std::string& name) override {
        if (assets_.hasScene(name)) return true;
        // Play goes on: a passage to a missing scene goes back to the main menu, saying so.
        if (assets_.standIns()) {
            assets_.warnMissingScene(name, current_->file ? current_->file->label : std::string());
            return true;
        }
        fail(LoadCode::UnknownScene, "no scene " + quote(name) + suggest(name, assets_.sceneNames()));
        return false;
    }
    void fail(LoadCode code, const std::string& message) override {
        // Counted apart from the error list, because error() may drop a repeated message.
        // readField compares this count to learn whether a reason has already been given.
        ++failures_;
        error(*current_, code, message);
    }
    const Registry& registry() const override { return assets_.types(); }

private:
    // One file being read. Paths in it start at `base`: the scene root, or
    // the root object of this placement of a prefab.
    struct File {
        std::string label;
        // For a prefab it stays null until an object has been built for it; paths cannot be
        // resolved in the file before that.
        GameObject* base = nullptr;
        bool prefab = false;
        std::string rootName;  // the prefab root's own name (a placement may rename it)
    };
    // Where a problem is: the object (or, before it exists, a label for its
    // entry) and the field.
    struct Where {
        Where() = default;
        explicit Where(const File* f, GameObject* o = nullptr, std::string l = {}, std::string fld = {})
            : file(f), obj(o), label(std::move(l)), field(std::move(fld)) {}
        const File* file = nullptr;
        GameObject* obj = nullptr;
        std::string label;
        // Used as it stands when type is null; otherwise the field's name is put together from
        // type and key.
        std::string field;
        // A component field, named "Type.field" only if a message needs it.
        const std::string* type = nullptr;
        // A view and not a copy: the key's text has to outlive this object, as the keys of the
        // parsed document and the registered field names do.
        std::string_view key;
    };
    struct FieldJob {
        // In jobs_ exactly one of entry and value is set; in built_ neither is, and just the
        // component and its place are used.
        Component* comp;
        const json* entry;          // a component entry: every field in it
        const json* value;          // a prefab override: one field
        const FieldInfo* field;
        Where where;
    };
    struct PrefabDoc {
        bool ok = false;  // read, parsed and its top level is sound
        std::string label;
        json doc;
    };

    File& newFile(std::string label, GameObject* base, bool prefab) {
        // The reference stays valid as more files are added, because a deque does not move its
        // elements when it grows at the end. Jobs and error places keep such pointers.
        return files_.emplace_back(File{std::move(label), base, prefab, {}});
    }

    std::string display(const Where& w) const {
        if (!w.obj) return w.label;
        const File* f = w.file;
        // Objects of a scene file are shown by their full path. For a prefab the path is built
        // upwards to its root and begins with the name in the file: if "Crate" is placed as "Box",
        // its child is shown as "Crate/Lid", which is what a reader finds in the prefab file.
        if (!f || !f->prefab || !f->base) return w.obj->path();
        std::string p;
        for (const GameObject* o = w.obj; o; o = o->parent()) {
            if (o == f->base) return p.empty() ? f->rootName : f->rootName + "/" + p;
            p = p.empty() ? o->name() : o->name() + "/" + p;
        }
        return w.obj->path();
    }

    void error(const Where& w, LoadCode code, std::string message) {
        if (stopped_) return;
        // The joined name is built here and not while fields are read, so a load without problems
        // does not pay for it.
        std::string field = w.type ? *w.type + "." + std::string(w.key) : w.field;
        LoadError e{w.file ? w.file->label : std::string(), display(w), std::move(field), std::move(message), code};
        // A broken prefab placed ten times gives the same text each time, so it is listed once.
        // The test comes before the count, so repeats do not use up the limit.
        if (!seen_.insert(e.text()).second) return;
        // The first problem past the limit is replaced by a closing message and the load stops.
        // The list therefore grows by at most one more than kMaxLoadErrors.
        if (++count_ > kMaxLoadErrors) {
            out_.push_back({e.file, {}, {}, "too many problems; the rest was not read", LoadCode::TooManyProblems});
            stopped_ = true;
            return;
        }
        out_.push_back(std::move(e));
    }

    std::string entryLabel(const File& file, GameObject& parent, const char* list, size_t index) const {
        const std::string item = std::string(list) + "[" + std::to_string(index) + "]";
        // A top-level entry of a scene is just "objects[2]". Deeper ones get the parent's path in
        // front, as in "UI/children[1]".
        if (&parent == file.base && !file.prefab) return item;
        Where w{&file, &parent, {}, {}};
        const std::string p = display(w);
        return p.empty() ? item : p + "/" + item;
    }

    GameObject* resolve(GameObject* base, const std::string& path, std::string& why) const {
        if (!base) {
            why = "no object " + quote(path);
            return nullptr;
        }
        // Goes down one name at a time, looking only at direct children. The path leaves out the
        // base object's own name: from the scene root "UI/Play" finds the child "UI" and then its
        // child "Play".
        GameObject* cur = base;
        size_t start = 0;
        while (true) {
            const size_t slash = path.find('/', start);
            const std::string_view part =
                std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // An empty path, a slash at either end or two in a row all give an empty part,
            // reported as a bad path and not as a missing object.
            if (part.empty()) {
                why = "bad object path " + quote(path);
                return nullptr;
            }
            GameObject* next = cur->findChild(part);
            if (!next) {
                why = "no object " + quote(path);
                // Past the first step the message also names the object where the search stopped,
                // so the wrong part of a long path is plain.
                if (cur != base) why += ": " + quote(cur->name()) + " has no child " + quote(part);
                return nullptr;
            }
            cur = next;
            if (slash == std::string::npos) return cur;
            start = slash + 1;
        }
    }

    // Reading files ---------------------------------------------------------
    bool parse(const File& file, const std::string& text, json& doc) {
        // Has to come before the parser: the tree it builds is walked by recursion.
        if (const size_t deep = jsonTooDeepAt(text); deep != std::string::npos) {
            const auto [line, col] = lineAndColumn(text, deep);
            error(Where{&file}, LoadCode::TooDeep,
                  "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at line " +
                      std::to_string(line) + ", column " + std::to_string(col));
            doc = json();
            return false;
        }
        DomBuilder builder(doc);
        if (!json::sax_parse(text, &builder)) {
            // Line and column of the byte where the parser gave up.
            const auto [line, col] = lineAndColumn(text, builder.errorByte == 0 ? 0 : builder.errorByte - 1);
            std::string what = builder.errorText;
            // The library's message has its own position in front. The text is cut after the ": "
            // that follows its column, since the position is already given above.
            if (auto c = what.find("column "); c != std::string::npos)
                if (auto sep = what.find(": ", c); sep != std::string::npos) what = what.substr(sep + 2);
            error(Where{&file}, LoadCode::BadJson, "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(col) + ": " +
                                    what);
            doc = json();
            return false;
        }
        for (auto& d : builder.duplicates) error(Where{&file}, LoadCode::BadJson, d + " (one of the values would be lost)");
        // Duplicate keys fail the file although it parsed and doc is filled, so callers must look
        // at the result and not at doc.
        return builder.duplicates.empty();
    }

    bool checkTop(const File& file, const json& doc, bool prefab) {
        if (!doc.is_object()) {
            error(Where{&file}, LoadCode::BadStructure, "the file must hold a JSON object {\"objects\": [...]}");
            return false;
        }
        // Unknown keys and a bad autoplay table are noted and the checks go on, so several can be
        // reported together. A bad "objects" returns at once, because callers index into it after
        // a true result.
        bool ok = true;
        for (auto& [k, v] : doc.items()) {
            if (isKey(k, {"objects", "comment"}) || (!prefab && k == "autoplay")) continue;
            error(Where{&file, nullptr, {}, k}, LoadCode::UnknownKey,
                  prefab && k == "autoplay" ? "autoplay tables belong in scene files"
                                            : "unknown key (a file has objects, autoplay and comment)");
            ok = false;
        }
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            error(Where{&file, nullptr, {}, "objects"}, LoadCode::BadStructure, "the file needs an \"objects\" list");
            return false;
        }
        if (prefab && doc["objects"].size() != 1) {
            error(Where{&file, nullptr, {}, "objects"}, LoadCode::BadStructure,
                  "a prefab holds exactly one top-level object (found " + std::to_string(doc["objects"].size()) + ")");
            return false;
        }
        if (doc.contains("autoplay")) {
            std::vector<AutoplayProblem> problems;
            // On success the rules are left in autoplayRules_ for buildScene to use. A null table
            // is refused even if the table parser accepts it, and gets the general message when
            // the parser gave none.
            if (!parseAutoplayTable(doc["autoplay"], autoplayRules_, problems) || doc["autoplay"].is_null()) {
                if (problems.empty()) problems.push_back({"autoplay", "expected {\"rules\": [...]}"});
                for (const AutoplayProblem& p : problems)
                    error(Where{&file, nullptr, {}, p.field}, LoadCode::BadAutoplay, p.message);
                ok = false;
            }
        }
        return ok;
    }

    // The player presses what the table names: a name that is not in the scene
    // would only show as a stuck run. Play leaves the table to the player.
    void checkAutoplayTargets(const File& file, GameObject& root) {
        if (assets_.standIns()) return;
        for (size_t i = 0; i < autoplayRules_.size(); ++i) {
            const AutoplayRule& r = autoplayRules_[i];
            const std::pair<const char*, const std::string*> paths[] = {{"when", &r.when}, {"target", &r.target}, {"over", &r.over}};
            for (const auto& [key, path] : paths) {
                std::string why;
                if (path->empty() || resolve(&root, *path, why)) continue;
                // A station may move its tool to the top while it works: the
                // name somewhere in the scene is taken as the same object.
                if (hasObjectNamed(root, std::string_view(*path).substr(path->rfind('/') + 1))) continue;
                error(Where{&file, nullptr, {}, "autoplay.rules[" + std::to_string(i) + "]." + key}, LoadCode::BadAutoplay,
                      why + " in this scene");
            }
        }
    }

    static bool hasObjectNamed(const GameObject& o, std::string_view name) {
        // Looks below o but not at o itself, and stops at the first match at any depth.
        for (const auto& c : o.children_)
            if (c->name() == name || hasObjectNamed(*c, name)) return true;
        return false;
    }

    /// Null when there is no such prefab; `why` says so when it is there and cannot be read.
    PrefabDoc* loadPrefab(const std::string& name, std::string& why) {
        // A prefab that was read but found broken is returned too, with ok false. Its problems
        // were reported when it was read, and later placements do not read it again.
        if (auto it = prefabs_.find(name); it != prefabs_.end()) return &it->second;
        std::string text;
        if (!validAssetName(name)) return nullptr;
        if (!readText(assets_.prefabPath(name), text, why)) {
            // An empty why together with a null result means there is no such prefab, which lets
            // the caller suggest a similar name. A bad name ends the same way.
            if (why == "missing") why.clear();
            return nullptr;
        }
        // Map entries do not move when others are added. The field jobs rely on that, as they
        // point into doc until pass two.
        PrefabDoc& d = prefabs_[name];
        d.label = fileLabel(assets_, "prefabs", name);
        // This file entry serves only for problems of the file as a whole. A placement gets its
        // own, because the base object differs from one to the next.
        File& f = newFile(d.label, nullptr, true);
        d.ok = parse(f, text, d.doc) && checkTop(f, d.doc, true);
        return &d;
    }

    // Each picture a scene names is decoded once for it: past the budget a
    // picture is refused (play draws a placeholder of its size instead).
    const Sprite* withinPixelBudget(const Sprite& s) {
        if (s.placeholder || !pictured_.insert(&s).second) return &s;
        const long long pixels = static_cast<long long>(s.width) * s.height;
        // Pixels are added only for an accepted picture, so a small one can still fit after a
        // large one was refused. A picture that lands exactly on the limit is taken.
        if (pixels_ + pixels <= kMaxScenePixels) {
            pixels_ += pixels;
            return &s;
        }
        const std::string why = "picture " + quote(s.id) + " (" + std::to_string(s.width) + "x" +
                                std::to_string(s.height) + ") takes this load's pictures past " +
                                std::to_string(kMaxScenePixels) + " pixels";
        if (const Sprite* standIn = assets_.overBudgetStandIn(s, why)) return standIn;
        fail(LoadCode::TooLarge, why);
        return nullptr;
    }

    // Prefabs placing prefabs multiply: ten of them, each placing the next
    // ten times, would make ten billion objects from a few hundred bytes. The
    // count goes up as they are made, and the load stops at the first past it.
    bool withinBudget(const File& file, GameObject& parent, const char* list, size_t index) {
        // Objects and components share this count, and it is raised before one is made, so the
        // limit itself is still allowed.
        if (++made_ <= kMaxLoadObjects) return true;
        std::string where;
        for (const std::string& p : prefabStack_) where += (where.empty() ? "" : " -> ") + quote(p);
        error(Where{&file, nullptr, entryLabel(file, parent, list, index)}, LoadCode::TooLarge,
              "more than " + std::to_string(kMaxLoadObjects) + " objects and components in one load" +
                  (where.empty() ? std::string() : "; the prefab placing them: " + where));
        // Set after the report, because error() ignores everything once the load is stopped.
        stopped_ = true;
        return false;
    }

    // Pass one: objects and components ---------------------------------------
    GameObject* buildEntry(const json& j, GameObject& parent, File& file, int depth, const char* list, size_t index,
                           bool topLevel) {
        if (stopped_) return nullptr;
        if (!j.is_object()) {
            error(Where{&file, nullptr, entryLabel(file, parent, list, index)}, LoadCode::BadStructure, "an object entry must be a JSON object");
            return nullptr;
        }
        // A prefab's root takes the depth of its placement, so nesting through prefabs counts
        // towards the same limit as nesting within a file.
        if (depth > kMaxObjectDepth) {
            error(Where{&file, nullptr, entryLabel(file, parent, list, index)}, LoadCode::TooDeep,
                  "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return nullptr;
        }
        // A placement is told from a plain object by this key alone, whatever the type of its
        // value; placePrefab reports a value that is not a string.
        if (j.contains("prefab")) {
            GameObject* root = placePrefab(j, parent, file, depth, list, index, topLevel);
            if (root && file.prefab && !file.base) {
                // This prefab is a variant of another: its paths start at that one's root.
                file.base = root;
                file.rootName = root->name();
            }
            return root;
        }

        std::string name;
        bool named = false;
        if (!j.contains("name")) {
            error(Where{&file, nullptr, entryLabel(file, parent, list, index), "name"}, LoadCode::BadValue, "an object needs a name");
        } else if (!j["name"].is_string() || j["name"].get_ref<const std::string&>().empty()) {
            error(Where{&file, nullptr, entryLabel(file, parent, list, index), "name"}, LoadCode::BadValue,
                  "an object's name must be a non-empty string");
        } else if (j["name"].get_ref<const std::string&>().find('/') != std::string::npos) {
            error(Where{&file, nullptr, entryLabel(file, parent, list, index), "name"}, LoadCode::BadValue,
                  "a name may not contain '/' (paths could not reach it)");
        } else {
            name = j["name"].get<std::string>();
            named = true;
        }
        // Asked just before the object is made. A placement does not count itself, since its
        // prefab's root object comes through here.
        if (!withinBudget(file, parent, list, index)) return nullptr;
        // Built even when unnamed, so the problems further in are found too.
        GameObject* obj = parent.createChild(named ? name : std::string(list) + "[" + std::to_string(index) + "]");
        // When a prefab's one entry is a plain object, it is built first and becomes the base. The
        // name is copied now because a placement may rename the object later.
        if (file.prefab && !file.base) {
            file.base = obj;
            file.rootName = obj->name();
        }
        Where at{&file, obj, {}, {}};
        for (auto& [k, v] : j.items()) {
            if (isKey(k, kObjectKeys)) continue;
            at.field = k;
            // A misspelt "prefab" is suggested too: the entry may have meant a placement.
            std::vector<std::string> likely = kObjectKeys;
            likely.push_back("prefab");
            error(at, LoadCode::UnknownKey,
                  "unknown key (an object has " + keyList(kObjectKeys) + ")" + suggest(k, likely));
        }
        // Set before the components are added and before the children are built below this object.
        placement(j, *obj, file, topLevel);

        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) {
                at.field = "components";
                error(at, LoadCode::BadValue, "expected a list of components");
            } else {
                for (size_t i = 0; i < comps.size() && !stopped_; ++i) addComponent(comps[i], *obj, file, i);
            }
        }
        buildChildren(j, *obj, file, depth);
        return obj;
    }

    /// active, position, rotation, scale and dontDestroyOnLoad, shared by
    /// objects and prefab placements.
    void placement(const json& j, GameObject& obj, const File& file, bool topLevel) {
        // Only keys that are present change anything, so a placement keeps the prefab's own values
        // for the rest. A wrong value is reported and the next key is still read.
        Where at{&file, &obj, {}, {}};
        float v[3];
        if (j.contains("active")) {
            at.field = "active";
            if (j["active"].is_boolean()) {
                // The member is written directly, so hierarchyChanged is called by hand
                // afterwards.
                obj.activeSelf_ = j["active"].get<bool>();
                GameObject::hierarchyChanged();
            }
            else error(at, LoadCode::BadValue, "expected true or false");
        }
        if (j.contains("position")) {
            at.field = "position";
            // The present z goes in first, so a position of two numbers keeps it: [3, 4] on an
            // object at z 5 gives (3, 4, 5). Rotation does the same.
            v[2] = obj.transform().localPosition().z;
            if (readNumbers(j["position"], 2, 3, v)) obj.transform().setLocalPosition({v[0], v[1], v[2]});
            else error(at, LoadCode::BadValue, "expected [x, y] or [x, y, z]");
        }
        if (j.contains("rotation")) {
            at.field = "rotation";
            v[2] = obj.transform().localEulerAngles().z;
            if (readNumbers(j["rotation"], 2, 3, v)) obj.transform().setLocalEulerAngles({v[0], v[1], v[2]});
            else error(at, LoadCode::BadValue, "expected [x, y, z] in degrees");
        }
        if (j.contains("scale")) {
            at.field = "scale";
            const json& s = j["scale"];
            // A list of two numbers leaves the z scale at 1 and not at its former value. A single
            // number scales the object evenly.
            v[2] = 1;
            const bool uniform = s.is_number() && std::isfinite(s.get<double>()) && std::fabs(s.get<double>()) <= kMaxMagnitude;
            if (uniform) obj.transform().setLocalScale(static_cast<float>(s.get<double>()));
            else if (readNumbers(s, 2, 3, v)) obj.transform().setLocalScale(Vec3{v[0], v[1], v[2]});
            else error(at, LoadCode::BadValue, "expected a number or [x, y, z]");
        }
        if (j.contains("dontDestroyOnLoad")) {
            at.field = "dontDestroyOnLoad";
            if (!j["dontDestroyOnLoad"].is_boolean()) {
                error(at, LoadCode::BadValue, "expected true or false");
            } else if (j["dontDestroyOnLoad"].get<bool>()) {
                // Refused inside a prefab file, and for entries below the top of a scene. A value
                // of false is accepted and changes nothing.
                if (!topLevel || file.prefab) error(at, LoadCode::BadValue, "only top-level objects of a scene can survive loads");
                else keepOnLoad(obj);
            }
        }
    }

    static void keepOnLoad(GameObject& obj) {
        obj.keepOnLoad_ = true;
        for (auto& c : obj.children_) keepOnLoad(*c);
    }

    void buildChildren(const json& j, GameObject& obj, File& file, int depth) {
        if (!j.contains("children")) return;
        const json& kids = j["children"];
        if (!kids.is_array()) {
            error(Where{&file, &obj, {}, "children"}, LoadCode::BadValue, "expected a list of objects");
            return;
        }
        // Children are one level deeper than their parent and are never top-level. The loop ends
        // as soon as the load is stopped.
        for (size_t i = 0; i < kids.size() && !stopped_; ++i) buildEntry(kids[i], obj, file, depth + 1, "children", i, false);
    }

    void addComponent(const json& c, GameObject& obj, const File& file, size_t index) {
        Where at{&file, &obj, {}, "components[" + std::to_string(index) + "]"};
        // Asked before the entry is looked at, so a malformed entry uses up budget too.
        if (!withinBudget(file, obj, "components", index)) return;
        if (!c.is_object()) {
            error(at, LoadCode::BadStructure, "a component entry must be a JSON object");
            return;
        }
        if (!c.contains("type") || !c["type"].is_string()) {
            error(at, LoadCode::BadStructure, "a component needs a \"type\"");
            return;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const Registry& reg = assets_.types();
        const TypeInfo* t = reg.find(typeName);
        if (!t) {
            error(at, LoadCode::UnknownType, "unknown component type " + quote(typeName) + suggest(typeName, reg.typeNames()));
            return;
        }
        // A type can be registered and still give no object; it is then reported as one that
        // cannot be placed.
        auto made = reg.create(typeName);
        if (!made) {
            error(at, LoadCode::UnknownType, "component type " + typeName + " cannot be placed (it is abstract)");
            return;
        }
        Component* comp = obj.addComponent(std::move(made));
        // Applied now and not in pass two, which skips this key. Overrides set it directly as
        // well, and they run after the prefab's components exist, so the placement's value wins.
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) comp->setEnabled(c["enabled"].get<bool>());
            else error(Where{&file, &obj, {}, typeName + ".enabled"}, LoadCode::BadValue, "expected true or false");
        }
        // The job keeps a pointer to the entry inside the parsed document. Reading its fields here
        // would fail for a path to an object further down the file.
        jobs_.push_back({comp, &c, nullptr, nullptr, Where{&file, &obj, {}, {}}});
        built_.push_back({comp, nullptr, nullptr, nullptr, Where{&file, &obj, {}, {}}});
    }

    GameObject* placePrefab(const json& j, GameObject& parent, File& file, int depth, const char* list, size_t index,
                            bool topLevel) {
        std::string label = entryLabel(file, parent, list, index);
        // The object does not exist yet, so its label is made from the placement: with the name
        // "Play", "UI/children[1]" becomes "UI/Play" and "objects[2]" becomes "Play".
        if (j.contains("name") && j["name"].is_string() && !j["name"].get_ref<const std::string&>().empty())
            label = (label.find('/') == std::string::npos ? std::string() : label.substr(0, label.rfind('/') + 1)) +
                    j["name"].get<std::string>();
        Where at{&file, nullptr, label, "prefab"};
        for (auto& [k, v] : j.items()) {
            if (isKey(k, kPlacementKeys)) continue;
            error(Where{&file, nullptr, label, k}, LoadCode::UnknownKey,
                  "unknown key (a prefab placement has " + keyList(kPlacementKeys) + ")");
        }
        if (!j["prefab"].is_string()) {
            error(at, LoadCode::BadValue, "expected a prefab name");
            return nullptr;
        }
        const std::string name = j["prefab"].get<std::string>();
        // The stack holds the prefabs now being built, outermost first. If A places B and B places
        // A, the second A is found here and the message reads "A -> B -> A". Placing the same
        // prefab twice side by side is fine, as it has left the stack by then.
        if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
            std::string chain;
            for (auto& p : prefabStack_) chain += p + " -> ";
            error(at, LoadCode::Recursion, "prefab recursion: " + chain + name);
            return nullptr;
        }
        if (static_cast<int>(prefabStack_.size()) >= kMaxPrefabDepth) {
            error(at, LoadCode::TooDeep, "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth) + " levels");
            return nullptr;
        }
        std::string unreadable;
        PrefabDoc* doc = loadPrefab(name, unreadable);
        if (!doc && !unreadable.empty()) {
            error(at, LoadCode::NoFile, "prefab " + quote(name) + " cannot be read: " + unreadable);
            return nullptr;
        }
        if (!doc) {
            error(at, LoadCode::MissingAsset, "unknown prefab " + quote(name) + suggest(name, assets_.prefabNames()));
            return nullptr;
        }
        if (!doc->ok) return nullptr;  // its own problems are reported against its file

        prefabStack_.push_back(name);
        // Each placement gets a fresh file entry with no base yet, while the parsed document is
        // shared by all of them.
        File& inner = newFile(doc->label, nullptr, true);
        // The list has exactly one entry, which checkTop made sure of before ok became true. The
        // prefab's own fields are queued during this call.
        GameObject* root = buildEntry(doc->doc["objects"][0], parent, inner, depth, "objects", 0, false);
        prefabStack_.pop_back();
        if (!root) return nullptr;

        // Renamed after the prefab is built. Messages about the prefab's inside still use
        // rootName, which was taken before this.
        if (j.contains("name")) {
            if (j["name"].is_string() && !j["name"].get_ref<const std::string&>().empty() &&
                j["name"].get_ref<const std::string&>().find('/') == std::string::npos)
                root->setName(j["name"].get<std::string>());
            else
                error(Where{&file, nullptr, label, "name"}, LoadCode::BadValue, "an object's name must be a non-empty string without '/'");
        }
        // Runs after the prefab's own placement values were applied, so those given here win.
        placement(j, *root, file, topLevel);
        // Comes before the extra children are built, so "set" reaches objects of the prefab but
        // not the children this placement adds; those carry their own components.
        if (j.contains("set")) overrides(j["set"], *root, file, name);
        buildChildren(j, *root, file, depth);
        return root;
    }

    /// "set": {"Type.field": v, "Child/Path:Type.field": v}. Queued after the
    /// prefab's own fields, so they win; values read paths from `file`.
    void overrides(const json& set, GameObject& root, const File& file, const std::string& prefabName) {
        if (!set.is_object()) {
            error(Where{&file, &root, {}, "set"}, LoadCode::BadValue, "expected an object of \"Path:Type.field\": value");
            return;
        }
        const Registry& reg = assets_.types();
        for (auto& [key, value] : set.items()) {
            Where at{&file, &root, {}, "set." + key};
            std::string path, rest = key;
            // "Lid:Hinge.angle" gives the path "Lid", the type "Hinge" and the field "angle".
            // Without a colon the path is empty and the prefab's root is meant.
            if (const auto colon = key.rfind(':'); colon != std::string::npos) {
                path = key.substr(0, colon);
                rest = key.substr(colon + 1);
            }
            const auto dot = rest.find('.');
            // There must be text on both sides of the first dot: "Hinge", ".angle" and "Hinge."
            // are all refused.
            if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
                error(at, LoadCode::BadValue, "an override is \"Type.field\" or \"Child/Path:Type.field\"");
                continue;
            }
            const std::string typeName = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
            GameObject* target = &root;
            if (!path.empty()) {
                std::string why;
                // The path starts at this placement's root, so the same prefab placed elsewhere is
                // not affected.
                target = resolve(&root, path, why);
                if (!target) {
                    error(at, LoadCode::UnresolvedReference, why + " in prefab " + prefabName);
                    continue;
                }
            }
            const TypeInfo* t = reg.find(typeName);
            if (!t) {
                error(at, LoadCode::UnknownType, "unknown component type " + quote(typeName) + suggest(typeName, reg.typeNames()));
                continue;
            }
            Component* comp = target->getComponentByTypeName(typeName);
            if (!comp) {
                error(at, LoadCode::UnresolvedReference, quote(path.empty() ? root.name() : path) + " has no " + typeName);
                continue;
            }
            if (fieldName == "enabled") {
                if (value.is_boolean()) comp->setEnabled(value.get<bool>());
                else error(at, LoadCode::BadValue, "expected true or false");
                continue;
            }
            // Looked up on the component's actual type and not on the type named in the key.
            const FieldInfo* f = reg.findField(*comp->typeInfo(), fieldName);
            if (!f) {
                error(at, LoadCode::UnknownField, "unknown field of " + comp->typeInfo()->name +
                              suggest(fieldName, fieldNames(*comp->typeInfo())));
                continue;
            }
            // The queue keeps document order from the inside out. With prefabs placed in prefabs
            // the inner "set" comes first and the outermost last, and the last value read is the
            // one that stays.
            jobs_.push_back({comp, nullptr, &value, f, at});
        }
    }

    // Pass two: fields --------------------------------------------------------
    void setFields() {
        const Registry& reg = assets_.types();
        for (size_t i = 0; i < jobs_.size() && !stopped_; ++i) {
            FieldJob& job = jobs_[i];
            // An override job carries a single value with its field already looked up; the other
            // kind goes through a whole component entry.
            if (job.value) {
                readField(*job.comp, *job.field, *job.value, job.where);
                continue;
            }
            const TypeInfo& t = *job.comp->typeInfo();
            for (auto& [k, v] : job.entry->items()) {
                // Both were used up in pass one and are not registered fields.
                if (k == "type" || k == "enabled") continue;
                Where at = job.where;
                // Only pointers are stored for the name here; error() joins them into "Type.field"
                // if there is something to report.
                at.type = &t.name;
                at.key = k;
                const FieldInfo* f = reg.findField(t, k);
                if (!f) {
                    error(at, LoadCode::UnknownField, "unknown field" + suggest(k, fieldNames(t)));
                    continue;
                }
                readField(*job.comp, *f, v, at);
            }
        }
        // Cleared because the jobs point into documents that may go away after this. The bindings
        // are checked next, when overrides have had their chance to fill them.
        jobs_.clear();
        checkBindings();
    }

    // Once every field and override is in: what the components need to work.
    void checkBindings() {
        for (FieldJob& job : built_) {
            const Component& c = *job.comp;
            // Climbs from the component's own type through its bases, so a binding required by a
            // base is checked for derived types too. Messages name the component's own type.
            for (const TypeInfo* t = c.typeInfo(); t; t = t->base)
                for (const FieldInfo& f : t->fields) {
                    Where at = job.where;
                    at.type = &c.typeInfo()->name;
                    at.key = f.name;
                    // Asks the component and not the file, so a field left out, set to null or
                    // filled by an override is judged by its final state.
                    if (f.isSet && !f.isSet(c)) error(at, LoadCode::MissingBinding, "required binding is not set");
                    if (!f.scenes) continue;
                    std::vector<std::string> names;
                    // The field supplies the scene names it holds, and each is checked separately,
                    // so a field with three names can give three problems.
                    f.scenes(c, names);
                    for (const std::string& n : names) {
                        if (assets_.hasScene(n)) continue;
                        // Play goes on: a passage to a missing scene goes back to the main menu, saying so.
                        if (assets_.standIns())
                            assets_.warnMissingScene(n, at.file ? at.file->label + ": " + display(at) + ": " + *at.type + "." + std::string(at.key) : std::string());
                        else
                            error(at, LoadCode::UnknownScene, "no scene " + quote(n) + suggest(n, assets_.sceneNames()));
                    }
                }
        }
        built_.clear();
    }

    void readField(Component& c, const FieldInfo& f, const json& v, const Where& at) {
        // Lets fail(), object() and scene() know which field and file they work for. It points at
        // the caller's variable, so it is only good while this call runs.
        current_ = &at;
        std::string why;
        // Done before the field's own reader sees the value, so that reader can convert numbers
        // without checking their range.
        if (!sane(v, 0, why)) {
            error(at, LoadCode::BadValue, why);
            return;
        }
        // Unknown keys in a call are only reported; the field is still read, so other problems in
        // it can show up as well.
        if (f.kindName == "event" && v.is_array())
            for (auto& call : v)
                if (call.is_object())
                    for (auto& [k, x] : call.items())
                        if (!isKey(k, {"target", "call", "arg", "comment"}))
                            error(at, LoadCode::UnknownKey, "unknown key " + quote(k) + " in a call (a call has target, call, arg)");
        // A reader that called fail() has already given a precise reason. The general message is
        // added only when the count has not moved, so a failure is never silent or told twice.
        const int before = failures_;
        if (!f.read(c, v, *this) && failures_ == before) error(at, LoadCode::BadValue, std::string("could not read a ") + f.kindName);
    }

    Assets& assets_;
    std::vector<LoadError>& out_;
    // A deque, because pointers to its elements are kept while more are added.
    std::deque<File> files_;
    std::map<std::string, PrefabDoc> prefabs_;
    std::vector<std::string> prefabStack_;
    std::vector<FieldJob> jobs_;
    // One entry for each component made, kept until checkBindings has looked at it.
    std::vector<FieldJob> built_;
    std::vector<AutoplayRule> autoplayRules_;  // every component made, for the checks after the fields
    // Texts of the problems reported so far in this load.
    std::unordered_set<std::string> seen_;
    const Where* current_ = nullptr;
    // Distinct problems so far; compared with kMaxLoadErrors.
    int count_ = 0;
    long long made_ = 0;  // objects and components made by this load
    long long pixels_ = 0;  // of the pictures it names
    std::unordered_set<const Sprite*> pictured_;
    int failures_ = 0;
    // Once set, loops end early and error() adds nothing more.
    bool stopped_ = false;
};

// Assets entry points ---------------------------------------------------------

bool Assets::buildScene(const std::string& name, Scene& scene, std::vector<LoadError>& errors) {
    const std::string label = fileLabel(*this, "scenes", name);
    std::string text, why;
    // An unusable name is treated as a missing file, so the disk is not asked. An empty why after
    // these two lines is taken as success.
    if (!validAssetName(name)) why = "missing";
    else readText(scenePath(name), text, why);
    if (!why.empty()) {
        errors.push_back({label, {}, {}, why == "missing" ? "no such scene file" : "the scene file cannot be read: " + why, LoadCode::NoFile});
        return false;
    }
    return buildSceneFromText(label, text, scene, errors);
}

bool Assets::buildSceneFromText(const std::string& label, const std::string& text, Scene& scene,
                                std::vector<LoadError>& errors) {
    // The builder lives for this one call, and what it parsed goes with it; by then the fields
    // have been read.
    SceneBuilder b(*this, errors);
    return b.buildScene(label, text, scene);
}

GameObject* Assets::instantiatePrefab(const std::string& name, GameObject& parent, std::vector<LoadError>& errors) {
    // The pixel and object budgets apply to this prefab alone, not to the scene it is placed in.
    SceneBuilder b(*this, errors);
    return b.instantiatePrefab(name, parent);
}

// A free function, so that callers can move a scene's contents without seeing the builder class,
// which is defined in this file.
void moveSceneContents(Scene& from, Scene& to) { SceneBuilder::move(from, to); }

}  // namespace cb
