#pragma once
// A loaded scene: its name and a hidden root whose children are the scene's
// top-level objects. Paths in scene files are relative to that root.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace cb {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    GameObject& root() { return *root_; }
    const GameObject& root() const { return *root_; }
    /// Object by path from the scene root ("MakeProcess/Egg"), or null.
    GameObject* find(std::string_view path) const { return root_->find(path); }
    /// The scene file's "autoplay" table as written (null when it has none);
    /// the autoplay player reads its hints from here.
    const nlohmann::json& autoplay() const { return autoplay_; }
    void setAutoplay(nlohmann::json table) { autoplay_ = std::move(table); }

private:
    std::string name_;
    std::unique_ptr<GameObject> root_;
    nlohmann::json autoplay_;
};

}  // namespace cb
