#include "engine/assets/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/internal/JsonLimits.h"
#include "engine/assets/PictureFile.h"
#include "engine/assets/internal/SceneLoader.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace fs = std::filesystem;

namespace cb {

#ifndef CB_DEFAULT_ASSET_DIR
// A relative path, so with this fallback the assets are looked for from the working directory.
// SceneLoader.cpp has the same fallback.
#define CB_DEFAULT_ASSET_DIR "assets"
#endif

// Empty parts are left out with their separator: file "a.json", object "Door", no field and
// message "bad" give "a.json: Door: bad". The loader and the asset check both use this text to
// recognise a repeated problem, so wording that drops a detail also merges problems.
std::string LoadError::text() const {
    std::string s = file;
    if (!object.empty()) s += ": " + object;
    if (!field.empty()) s += ": " + field;
    return s + ": " + message;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// code added without a name. The "?" is for a value outside the enum.
const char* loadCodeName(LoadCode c) {
    switch (c) {
        case LoadCode::NoFile: return "no file";
        case LoadCode::BadJson: return "bad JSON";
        case LoadCode::TooDeep: return "too deep";
        case LoadCode::TooLarge: return "too large";
        case LoadCode::BadStructure: return "bad structure";
        case LoadCode::UnknownKey: return "unknown key";
        case LoadCode::UnknownType: return "unknown type";
        case LoadCode::UnknownField: return "unknown field";
        case LoadCode::UnknownMethod: return "unknown method";
        case LoadCode::BadValue: return "bad value";
        case LoadCode::MissingBinding: return "missing binding";
        case LoadCode::UnresolvedReference: return "unresolved reference";
        case LoadCode::MissingAsset: return "missing asset";
        case LoadCode::BrokenAsset: return "broken asset";
        case LoadCode::UnknownScene: return "unknown scene";
        case LoadCode::Recursion: return "recursion";
        case LoadCode::BadAutoplay: return "bad autoplay table";
        case LoadCode::TooManyProblems: return "too many problems";
    }
    return "?";
}

Assets::Assets(std::string dir, const Registry* types)
    : dir_(dir.empty() ? std::string(CB_DEFAULT_ASSET_DIR) : std::move(dir)), types_(types) {}

// Defined here, where Registry is a complete type: the header only declares it, and destroying
// ownTypes_ needs the full definition.
Assets::~Assets() = default;

const Registry& Assets::types() {
    // Made on first use when the constructor got no registry. ownTypes_ owns it and types_ points
    // at it, so later calls return the same one.
    if (!types_) {
        ownTypes_ = std::make_unique<Registry>();
        registerEngineComponents(*ownTypes_);
        types_ = ownTypes_.get();
    }
    return *types_;
}

const Sprite* Assets::sprite(const std::string& id) {
    // Placeholders are cached here as well, so an unusable picture is logged on the first request
    // and returned silently after that.
    if (auto it = sprites_.find(id); it != sprites_.end()) return it->second.get();
    // The id becomes part of a path. A '/' is allowed, since ids look like "family/name", but ".."
    // could climb out of the folder. No reason is stored for a refused id, so pictureTrouble
    // answers "missing" for it.
    if (id.empty() || id.size() > 200 || id.find("..") != std::string::npos || id.find('\0') != std::string::npos)
        return nullptr;
    const std::string file = dir_ + "/sprites/" + id + ".png";
    // Sizes come from the header: loading a scene needs sizes, not pixels, and
    // headless tests never decode an image.
    int w = 0, h = 0;
    const PictureTrouble trouble = readPictureSize(file, w, h);
    if (trouble != PictureTrouble::None) {
        const std::string why = describe(trouble, w, h);
        if (!standIns_) {
            // The failure itself is not cached: the next request reads the header again and may
            // succeed if the file has appeared meanwhile.
            pictureTrouble_[id] = why;
            return nullptr;
        }
        log::error("picture " + file + ": " + why + "; a placeholder is drawn instead");
        // Comes after the reason text is made, because for a picture that is too large w and h
        // still hold the size its header claims.
        w = h = 128;
    }
    auto s = std::make_unique<Sprite>();
    s->placeholder = trouble != PictureTrouble::None;
    s->id = id;
    s->name = fs::path(id).filename().string();
    s->file = file;
    s->width = w;
    s->height = h;
    return sprites_.emplace(id, std::move(s)).first->second.get();
}

const Sprite* Assets::overBudgetStandIn(const Sprite& real, const std::string& why) {
    if (!standIns_) return nullptr;
    // Kept apart from sprites_, so the real sprite stays available under the same id to a load
    // that has room for it.
    if (auto it = overBudget_.find(real.id); it != overBudget_.end()) return it->second.get();
    log::error(why + "; a placeholder is drawn instead");
    // The copy keeps the size and names, so layout does not change. Its backend is dropped so that
    // the placeholder does not hold on to the real picture's.
    auto s = std::make_unique<Sprite>(real);
    s->backend.reset();
    s->placeholder = true;
    return overBudget_.emplace(real.id, std::move(s)).first->second.get();
}

void Assets::warnMissingScene(const std::string& name, const std::string& namedIn) {
    // The length test comes first, so an overlong name is never stored in the set. The insert
    // fails for a name already warned about, which ends the call.
    if (name.size() > 200 || !missingScenesWarned_.insert(name).second) return;
    log::warning((namedIn.empty() ? std::string() : namedIn + ": ") + "no scene \"" + name +
                 "\"; play goes back to the main menu when it is asked for");
}

std::string Assets::pictureTrouble(const std::string& id) const {
    // The words are a contract: the scene loader compares the result with "missing" to choose
    // between a missing and a broken asset.
    auto it = pictureTrouble_.find(id);
    return it == pictureTrouble_.end() ? std::string("missing") : it->second;
}

namespace {
// Null when the file is missing, not JSON or nests deeper than any walk goes.
nlohmann::json readBoundedJson(const std::string& file, std::string* why = nullptr) {
    std::string s, trouble;
    if (probeFile(file) == FileKind::Missing) {
        if (why) *why = "cannot be read";
        return nullptr;
    }
    if (!readRegularFile(file, kMaxSceneFileBytes, s, trouble)) {
        if (why) *why = "cannot be read: " + trouble;
        return nullptr;
    }
    // Checked on the raw text, before the parser builds a tree that the walks would then have to
    // recurse through.
    if (jsonTooDeepAt(s) != std::string::npos) {
        if (why) *why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return nullptr;
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value. A file
    // holding just null also returns null, but with why left empty.
    auto j = nlohmann::json::parse(s, nullptr, false);
    if (j.is_discarded()) {
        if (why) *why = "is not JSON";
        return nullptr;
    }
    return j;
}
}  // namespace

std::vector<std::string> Assets::spriteFilesOf(const std::string& scene) {
    std::vector<std::string> files;
    std::set<std::string> seenFiles, seenPrefabs;
    long long pixels = 0;
    // Looks at each string value without knowing which fields are sprites; the tests below sort
    // out the ones that are. It only gathers files to decode ahead, so a string it passes over is
    // no error.
    std::function<void(const nlohmann::json&, int)> walk = [&](const nlohmann::json& j, int depth) {
        if (depth > kMaxJsonDepth) return;
        if (j.is_string()) {
            const std::string& v = j.get_ref<const std::string&>();
            if (v.find('/') == std::string::npos || v.find(':') != std::string::npos) return;
            // Object paths ("UI/Play/Button") look like sprite names too: only a
            // picture that is there is listed, so a guess never logs or leaves a placeholder.
            std::error_code ec;
            if (!sprites_.count(v) && !fs::is_regular_file(dir_ + "/sprites/" + v + ".png", ec)) return;
            const Sprite* s = sprite(v);
            if (!s || s->placeholder || seenFiles.count(s->file)) return;
            // No more than the load will take: the rest become placeholders there.
            const long long px = static_cast<long long>(s->width) * s->height;
            if (pixels + px > kMaxScenePixels) return;
            pixels += px;
            seenFiles.insert(s->file);
            files.push_back(s->file);
            return;
        }
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // A prefab name is followed once, which also ends the walk when prefabs place each
                // other in a circle. Depth restarts at 0 because the nesting bound applies to one
                // file at a time.
                if (it.key() == "prefab" && it->is_string() && seenPrefabs.insert(it->get<std::string>()).second)
                    walk(readBoundedJson(prefabPath(it->get<std::string>())), 0);
                walk(*it, depth + 1);
            }
        } else if (j.is_array()) {
            for (const auto& e : j) walk(e, depth + 1);
        }
    };
    if (hasScene(scene)) walk(readBoundedJson(scenePath(scene)), 0);
    return files;
}

std::string Assets::clipManifestPath() const { return dir_ + "/sounds/sounds.json"; }

void Assets::loadClipManifest() {
    // Set before anything can fail, so a missing or broken list is not read again and its problems
    // are not added twice.
    manifestLoaded_ = true;
    const std::string file = clipManifestPath();
    std::error_code ec;
    if (!fs::exists(file, ec)) return;  // a folder without sounds; scenes naming clips say so
    std::string why;
    const nlohmann::json j = readBoundedJson(file, &why);
    // Two layouts are accepted: a bare list, or an object whose "clips" member is the list. When
    // neither fits, list stays null and the loop below does not run.
    const nlohmann::json* list = j.is_array() ? &j : nullptr;
    if (j.is_object() && j.contains("clips") && j["clips"].is_array()) list = &j["clips"];
    if (!list && why.empty()) why = "expected a list of clips";
    for (size_t i = 0; list && i < list->size(); ++i) {
        const nlohmann::json& c = (*list)[i];
        // The optional members are type-checked too, because value() further down throws when a
        // member exists with another type.
        const bool ok = c.is_object() && c.contains("name") && c["name"].is_string() && c.contains("file") &&
                        c["file"].is_string() && (!c.contains("duration") || c["duration"].is_number()) &&
                        (!c.contains("loop") || c["loop"].is_boolean()) &&
                        (!c.contains("kind") || c["kind"].is_string());
        if (!ok) {
            manifestProblems_.push_back({file, {}, "[" + std::to_string(i) + "]",
                                         "a clip needs a name and a file (and a number for duration)",
                                         LoadCode::BadValue});
            continue;
        }
        const std::string f = c["file"].get<std::string>();
        if (f.empty() || f.find("..") != std::string::npos || f.find('/') != std::string::npos) {
            manifestProblems_.push_back({file, {}, "[" + std::to_string(i) + "].file",
                                         "a clip file is a name in the sounds folder", LoadCode::BadValue});
            continue;
        }
        auto clip = std::make_unique<AudioClip>();
        clip->name = c["name"].get<std::string>();
        clip->file = dir_ + "/sounds/" + f;
        clip->kind = c.value("kind", "effect");
        // Clamped as a double before it is narrowed: -5 becomes 0 and 9000 becomes 3600.
        clip->duration = static_cast<float>(std::clamp(c.value("duration", 0.0), 0.0, 3600.0));
        clip->loop = c.value("loop", false);
        // A later entry with the same name replaces the earlier one and frees it. That can only
        // happen while the list loads, before a pointer to the clip has been given out.
        if (!clip->name.empty()) clips_[clip->name] = std::move(clip);
    }
    if (!why.empty()) {
        manifestProblems_.push_back({file, {}, {}, "the sound list " + why, LoadCode::BadJson});
        log::error("sound list " + file + " " + why + ": the game plays without sound");
    }
}

const AudioClip* Assets::clip(const std::string& name) {
    if (!manifestLoaded_) loadClipManifest();
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    if (!standIns_ || name.empty() || name.size() > 200) return nullptr;
    // A silent stand-in keeps the scene playable; a broken list said so once.
    if (manifestProblems_.empty()) log::warning("sound \"" + name + "\" is not in the sound list: it stays silent");
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    clip->kind = "effect";
    return clips_.emplace(name, std::move(clip)).first->second.get();
}

const std::vector<LoadError>& Assets::clipManifestProblems() {
    if (!manifestLoaded_) loadClipManifest();
    return manifestProblems_;
}

std::vector<const AudioClip*> Assets::clips() {
    if (!manifestLoaded_) loadClipManifest();
    std::vector<const AudioClip*> out;
    for (auto& [n, c] : clips_)
        if (!c->file.empty()) out.push_back(c.get());
    return out;
}

const Font* Assets::font(const std::string& name) {
    // Only fonts that were found are cached; a missing one is looked for on disk at each request.
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
    const std::string file = dir_ + "/fonts/" + name + ".ttf";
    if (!fs::exists(file)) return nullptr;
    auto f = std::make_unique<Font>();
    f->name = name;
    f->file = file;
    return fonts_.emplace(name, std::move(f)).first->second.get();
}

std::string Assets::scenePath(const std::string& name) const { return dir_ + "/scenes/" + name + ".json"; }
std::string Assets::prefabPath(const std::string& name) const { return dir_ + "/prefabs/" + name + ".json"; }

bool Assets::hasScene(const std::string& name) const {
    // A scene name is a single file name, so a slash or ".." is refused before the disk is asked.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    return fs::is_regular_file(scenePath(name), ec);
}

namespace {
std::vector<std::string> jsonNames(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code overload a missing folder yields an empty loop, and so an empty list.
    // The names are sorted below because directory order is unspecified.
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> Assets::sceneNames() const { return jsonNames(dir_ + "/scenes"); }
std::vector<std::string> Assets::prefabNames() const { return jsonNames(dir_ + "/prefabs"); }

}  // namespace cb
