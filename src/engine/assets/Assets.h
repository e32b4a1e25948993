#pragma once
// The game's asset folder: scenes, prefabs, sprites, clips and fonts, looked up
// by name and cached for the life of the program.
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/core/LoadError.h"

namespace cb {

class Scene;
class GameObject;
class Registry;

class Assets {
public:
    /// Empty dir: the build's own asset folder. `types` are the component
    /// types scene files may name; it must outlive these assets. Null: the
    /// engine's own types (made at the first build).
    explicit Assets(std::string dir = {}, const Registry* types = nullptr);
    ~Assets();
    const std::string& dir() const { return dir_; }
    /// What scenes and prefabs are built with.
    const Registry& types();

    /// Play turns this on: a picture that is missing or whose header is unusable
    /// becomes a placeholder sprite, and a clip the sound list lacks a silent
    /// one, each logged, instead of failing the scene that names it. Off (the
    /// default), they are load errors, as --check-assets and tests want.
    void setStandIns(bool on) { standIns_ = on; }
    bool standIns() const { return standIns_; }
    /// With stand-ins on, a scene name a file hands over to that has no scene
    /// file is kept, with one warning a name: asking for it goes to the fallback.
    void warnMissingScene(const std::string& name, const std::string& namedIn);

    /// "family/name" -> the sprite made from assets/art/family/name.svg; null
    /// when missing or unusable (pictureTrouble says which).
    const Sprite* sprite(const std::string& id);
    /// With stand-ins on: a placeholder of `real`'s size, logged once with
    /// `why`, for a picture a load may not decode; null with them off.
    const Sprite* overBudgetStandIn(const Sprite& real, const std::string& why);
    /// Why sprite(id) gave null: "missing", "cannot be decoded: ...".
    std::string pictureTrouble(const std::string& id) const;
    /// A clip of sounds/sounds.json by name; null when missing.
    const AudioClip* clip(const std::string& name);
    /// Every clip of the sound list, and what was wrong with the list itself.
    std::vector<const AudioClip*> clips();
    const std::vector<LoadError>& clipManifestProblems();
    std::string clipManifestPath() const;
    const Font* font(const std::string& name);

    /// The picture files a scene file names, its prefabs' included (for decoding ahead).
    std::vector<std::string> spriteFilesOf(const std::string& scene);

    std::string scenePath(const std::string& name) const;
    std::string prefabPath(const std::string& name) const;
    bool hasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> prefabNames() const;

    /// Builds the scene file NAME into `scene`. On failure the scene is left
    /// empty and `errors` says what is wrong; nothing crashes.
    bool buildScene(const std::string& name, Scene& scene, std::vector<LoadError>& errors);
    /// Same, from text (tests and the fuzzer); `label` stands for the file name.
    bool buildSceneFromText(const std::string& label, const std::string& text, Scene& scene,
                            std::vector<LoadError>& errors);
    /// Places prefab NAME under `parent` (as the scene loader does for references).
    GameObject* instantiatePrefab(const std::string& name, GameObject& parent, std::vector<LoadError>& errors);

private:
    void loadClipManifest();
    std::string dir_;
    const Registry* types_;
    std::unique_ptr<Registry> ownTypes_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> overBudget_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
    std::map<std::string, std::string, std::less<>> pictureTrouble_;
    std::vector<LoadError> manifestProblems_;
    std::set<std::string, std::less<>> missingScenesWarned_;
    bool manifestLoaded_ = false;
    bool standIns_ = false;
};

}  // namespace cb
