/*
 * Gives each new scene an unnamed root object that points back to it.
 */
#include "engine/scene/Scene.h"

namespace cb {

Scene::Scene(std::string name, World* world) : name_(std::move(name)), world_(world), root_(std::make_unique<GameObject>("")) {
    root_->setSceneRecursive(this);
}

Scene::~Scene() = default;

}  // namespace cb
