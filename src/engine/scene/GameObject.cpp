/*
 * Keeps the object tree: ownership of children and components, the active state derived from the
 * ancestors, and lookup by name, path or type. Changes to the tree tell the World through
 * treeChanged, while waking, activating and deactivating are asked only of a live World. A
 * process-wide epoch number lets each object cache whether it is active, so code that changes a
 * parent or an active flag must call hierarchyChanged before anyone asks again.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then our components: mirrors how they were built.
    children_.clear();
    components_.clear();
}

namespace {
// Moves whenever any object's active flag or parent changes; the frame asks
// activeInHierarchy of every component's object several times a frame.
std::atomic<uint64_t> gHierarchyEpoch{1};
}  // namespace

void GameObject::hierarchyChanged() { gHierarchyEpoch.fetch_add(1, std::memory_order_relaxed); }

bool GameObject::activeInHierarchy() const {
    const uint64_t epoch = gHierarchyEpoch.load(std::memory_order_relaxed);
    // The epoch starts at 1 and activeEpoch_ at 0, so the first question is always worked out.
    // After that the answer holds until the epoch moves: one cached at epoch 5 is redone at 6,
    // even if the change was in another tree.
    if (activeEpoch_ == epoch) return activeCached_;
    bool active = true;
    for (const GameObject* o = this; o && active; o = o->parent_) active = o->activeSelf_;
    activeCached_ = active;
    activeEpoch_ = epoch;
    return active;
}

World* GameObject::world() const { return scene_ ? scene_->world() : nullptr; }

World* GameObject::liveWorld() const {
    World* w = world();
    return w && w->isLiveScene(scene_) ? w : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive ancestor the subtree's visibility does not change, so the flag is stored
    // but nothing is activated or deactivated.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    // Must come before activate and deactivate, or activeInHierarchy would answer from before the
    // change.
    hierarchyChanged();
    if (World* any = world()) any->treeChanged();
    World* w = liveWorld();
    if (!parentActive || !w) return;
    if (active) w->activate(*this);
    else w->deactivate(*this);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyPending_) return c.get();
    return nullptr;
}

template <class Self>
Self* GameObject::findFrom(Self* cur, std::string_view path) {
    // Walks one name at a time: "A/B" finds A, then B below it. Empty parts are skipped, so
    // "/A//B" means the same, and an empty path gives the starting object.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            cur = cur->findChild(part);
            if (!cur) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur;
}

GameObject* GameObject::find(std::string_view path) { return findFrom(this, path); }
const GameObject* GameObject::find(std::string_view path) const { return findFrom(this, path); }

std::string GameObject::path() const {
    std::string p = name_;
    // Stops before the topmost ancestor, so the hidden root's name is left out: for root,
    // MakeProcess, Egg the result is "MakeProcess/Egg".
    for (const GameObject* o = parent_; o && o->parent_; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

GameObject* GameObject::createChild(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    attachChild(std::move(obj));
    return raw;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (World* w = world()) w->treeChanged();
    // Done before wake, so the hooks already see the type. Without a World it stays null until
    // setSceneRecursive tries again.
    if (!raw->type_) resolveType(*raw);
    if (World* w = liveWorld(); w && activeInHierarchy()) w->wake(*raw);
    return raw;
}

void GameObject::resolveType(Component& c) const {
    if (World* w = world()) c.type_ = w->registry().find(typeid(c));
}

Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_) {
        if (c->removed_) continue;
        // Climbs from the component's own type through its bases, so a base type's name matches as
        // well.
        for (const TypeInfo* t = c->type_; t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

// Defined here because Component is still incomplete in the header whose templates call this.
bool GameObject::isRemoved(const Component* c) { return c->removed_; }

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    // Ownership passes to the caller; dropping the result destroys the whole subtree.
    auto owned = std::move(*it);
    children_.erase(it);
    if (World* w = world()) w->treeChanged();
    owned->parent_ = nullptr;
    hierarchyChanged();
    return owned;
}

void GameObject::attachChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    hierarchyChanged();
    child->setSceneRecursive(scene_);
    child->keepOnLoad_ = keepOnLoad_;
    // A negative index or one past the last child appends. With three children, 1 inserts in
    // second place and 3 appends.
    if (index < 0 || index >= static_cast<int>(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
    if (World* w = world()) w->treeChanged();
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    // Components added while the object was apart from any World learn their type now.
    for (auto& c : components_)
        if (!c->type_) resolveType(*c);
    for (auto& c : children_) c->setSceneRecursive(s);
}

}  // namespace cb
