#include "engine/assets/Assets.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace cb {

#ifndef CB_DEFAULT_ASSET_DIR
#define CB_DEFAULT_ASSET_DIR "assets"
#endif

std::string LoadError::text() const {
    std::string s = file;
    if (!object.empty()) s += ": " + object;
    if (!field.empty()) s += ": " + field;
    return s + ": " + message;
}

const char* loadCodeName(LoadCode c) {
    switch (c) {
        case LoadCode::NoFile: return "no file";
        case LoadCode::BadJson: return "bad JSON";
        case LoadCode::TooDeep: return "too deep";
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

Assets::Assets(std::string dir) : dir_(dir.empty() ? std::string(CB_DEFAULT_ASSET_DIR) : std::move(dir)) {}

namespace {
// Width and height straight from the PNG header: loading a scene needs sizes,
// not pixels, and headless tests never decode an image.
bool pngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return w > 0 && h > 0;
}
}  // namespace

const Sprite* Assets::sprite(const std::string& id) {
    if (auto it = sprites_.find(id); it != sprites_.end()) return it->second.get();
    if (id.empty() || id.find("..") != std::string::npos) return nullptr;
    const std::string file = dir_ + "/sprites/" + id + ".png";
    int w = 0, h = 0;
    if (!pngSize(file, w, h)) return nullptr;
    auto s = std::make_unique<Sprite>();
    s->id = id;
    s->name = fs::path(id).filename().string();
    s->file = file;
    s->width = w;
    s->height = h;
    return sprites_.emplace(id, std::move(s)).first->second.get();
}

std::vector<std::string> Assets::spriteFilesOf(const std::string& scene) {
    std::vector<std::string> files;
    std::set<std::string> seenFiles, seenPrefabs;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_string()) {
            const std::string& v = j.get_ref<const std::string&>();
            if (v.find('/') == std::string::npos || v.find(':') != std::string::npos) return;
            if (const Sprite* s = sprite(v); s && seenFiles.insert(s->file).second) files.push_back(s->file);
            return;
        }
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "prefab" && it->is_string() && seenPrefabs.insert(it->get<std::string>()).second) {
                    std::ifstream in(prefabPath(it->get<std::string>()));
                    const auto p = nlohmann::json::parse(in, nullptr, false);
                    if (!p.is_discarded()) walk(p);
                }
                walk(*it);
            }
        } else if (j.is_array()) {
            for (const auto& e : j) walk(e);
        }
    };
    std::ifstream in(scenePath(scene));
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded()) walk(j);
    return files;
}

void Assets::loadClipManifest() {
    manifestLoaded_ = true;
    const std::string file = dir_ + "/sounds/sounds.json";
    std::ifstream in(file);
    if (!in) return;
    try {
        const auto j = nlohmann::json::parse(in);
        const auto& list = j.is_array() ? j : j.value("clips", nlohmann::json::array());
        for (const auto& c : list) {
            auto clip = std::make_unique<AudioClip>();
            clip->name = c.value("name", "");
            clip->file = dir_ + "/sounds/" + c.value("file", "");
            clip->kind = c.value("kind", "effect");
            clip->duration = c.value("duration", 0.0f);
            clip->loop = c.value("loop", false);
            if (!clip->name.empty()) clips_[clip->name] = std::move(clip);
        }
    } catch (const std::exception& e) {
        log::error(file + ": " + e.what());
    }
}

const AudioClip* Assets::clip(const std::string& name) {
    if (!manifestLoaded_) loadClipManifest();
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

const Font* Assets::font(const std::string& name) {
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
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    return fs::is_regular_file(scenePath(name), ec);
}

namespace {
std::vector<std::string> jsonNames(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> Assets::sceneNames() const { return jsonNames(dir_ + "/scenes"); }
std::vector<std::string> Assets::prefabNames() const { return jsonNames(dir_ + "/prefabs"); }

}  // namespace cb
