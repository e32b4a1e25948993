#pragma once
// A loaded scene: its name and a hidden root whose children are the scene's
// top-level objects. Paths in scene files are relative to that root.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/AutoplayTable.h"
#include "engine/scene/GameObject.h"

namespace cb {

class World;

class Scene {
public:
    /// `world` is the World the scene belongs to (null for a scene built
    /// apart, as the asset check does); its objects reach it through here.
    explicit Scene(std::string name, World* world = nullptr);
    ~Scene();
    const std::string& name() const { return name_; }
    World* world() const { return world_; }
    GameObject& root() { return *root_; }
    const GameObject& root() const { return *root_; }
    /// Object by path from the scene root ("MakeProcess/Egg"), or null.
    GameObject* find(std::string_view path) const { return root_->find(path); }
    /// The scene file's "autoplay" table as written (null when it has none),
    /// and its rules as the loader read them; the autoplay player follows these.
    const nlohmann::json& autoplay() const { return autoplay_; }
    const std::vector<AutoplayRule>& autoplayRules() const { return autoplayRules_; }
    void setAutoplay(nlohmann::json table, std::vector<AutoplayRule> rules = {}) {
        autoplay_ = std::move(table);
        autoplayRules_ = std::move(rules);
    }

private:
    std::string name_;
    World* world_;
    std::unique_ptr<GameObject> root_;
    nlohmann::json autoplay_;
    std::vector<AutoplayRule> autoplayRules_;
};

}  // namespace cb
