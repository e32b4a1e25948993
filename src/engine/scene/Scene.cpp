#include "engine/scene/Scene.h"

namespace cb {

Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<GameObject>("")) {
    root_->setSceneRecursive(this);
}

Scene::~Scene() = default;

}  // namespace cb
