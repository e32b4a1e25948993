// Copying a template: objects and components are created fresh from the
// registry and their registered fields copied, so a copy starts as a freshly
// loaded object would; references into the copied subtree are remapped.
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

// Copies a subtree in two passes. cloneTree builds the objects and components and records which
// copy belongs to which source; copyFields then copies the fields, passing this object along to
// translate references. The second pass must wait for the whole tree, because a parent's component
// may refer to a child that is created later.
class ObjectCloner : public Remap {
public:
    std::unique_ptr<GameObject> cloneTree(const GameObject& src) {
        auto dst = std::make_unique<GameObject>(src.name());
        objects_[&src] = dst.get();
        dst->activeSelf_ = src.activeSelf_;
        GameObject::hierarchyChanged();
        dst->transform_.setLocalPosition(src.transform_.localPosition());
        dst->transform_.setLocalEulerAngles(src.transform_.localEulerAngles());
        dst->transform_.setLocalScale(src.transform_.localScale());
        for (auto& c : src.components_) {
            // Removed components are not copied and get no entry in the map.
            if (c->removed_) continue;
            if (!c->type_ || !c->type_->make) {
                log::warning("copy of " + src.path() + ": component of an unregistered type left out");
                continue;
            }
            auto copy = c->type_->make();
            copy->type_ = c->type_;
            copy->enabled_ = c->enabled_;
            copy->owner_ = dst.get();
            components_[c.get()] = copy.get();
            pairs_.emplace_back(c.get(), copy.get());
            dst->components_.push_back(std::move(copy));
        }
        for (auto& ch : src.children_) {
            if (ch->destroyPending_) continue;
            auto childCopy = cloneTree(*ch);
            childCopy->parent_ = dst.get();
            GameObject::hierarchyChanged();
            dst->children_.push_back(std::move(childCopy));
        }
        return dst;
    }
    void copyFields() {
        // Walks from the component's own type up through its bases, so inherited registered fields
        // are copied as well.
        for (auto& [src, dst] : pairs_)
            for (const TypeInfo* t = src->type_; t; t = t->base)
                for (auto& f : t->fields) f.copy(*src, *dst, *this);
    }
    // A pointer to something outside the copied subtree has no entry and comes back unchanged, so
    // the copy shares that object with its template. Null does the same.
    GameObject* map(GameObject* o) const override {
        auto it = objects_.find(o);
        return it == objects_.end() ? o : it->second;
    }
    Component* map(Component* c) const override {
        auto it = components_.find(c);
        return it == components_.end() ? c : it->second;
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
    std::vector<std::pair<Component*, Component*>> pairs_;
};

GameObject* Component::Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    ObjectCloner cloner;
    auto copy = cloner.cloneTree(*original);
    cloner.copyFields();
    GameObject* raw = copy.get();
    // Without a parent given, the copy becomes a sibling of its template. If the template has no
    // parent either, the unattached copy is freed on return.
    GameObject* target = parent ? &parent->gameObject() : original->parent();
    if (!target) return nullptr;
    target->attachChild(std::move(copy));  // local placement is the template's
    // Activation comes last, once fields are filled in and the copy has its place in the
    // hierarchy.
    if (World* w = raw->liveWorld(); w && raw->activeInHierarchy()) w->activate(*raw);
    return raw;
}

GameObject* Component::Instantiate(GameObject* original, Vec3 worldPos, Transform* parent) {
    GameObject* g = Instantiate(original, parent);
    // Set after attaching, since a world position depends on the parent; an active copy has
    // already been activated by then.
    if (g) g->transform().setPosition(worldPos);
    return g;
}

}  // namespace cb
