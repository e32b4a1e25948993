#pragma once
// A node of a scene: a name, an active flag, a transform, ordered children and
// components. A GameObject owns its children and its components; the scene owns
// a hidden root above the scene's top-level objects.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace cb {

class Component;
class Scene;
class World;
struct TypeInfo;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// The object's own flag; it shows only while every ancestor is active too.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Runs OnEnable/OnDisable (and Awake on first activation) over the subtree
    /// whose visibility changes; deactivating stops the subtree's routines.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const { return children_[static_cast<size_t>(i)].get(); }
    /// Position among the parent's children (drawing order tie-break).
    int siblingIndex() const;

    /// Direct child by name, or null.
    GameObject* findChild(std::string_view name) const;
    /// Descendant by "A/B/C" relative to this object, or null.
    GameObject* find(std::string_view path);
    const GameObject* find(std::string_view path) const;
    /// Path from the scene root ("MakeProcess/Egg"), for messages and tests.
    std::string path() const;
    Scene* scene() const { return scene_; }
    /// The World of this object's scene (null while its scene is built apart).
    World* world() const;
    /// That World, when this object's scene is one it runs (the active scene or
    /// the persistent one): only then do life-cycle messages go out.
    World* liveWorld() const;

    /// New child at the end of the children, active, at the local origin.
    GameObject* createChild(std::string name);

    // Components -------------------------------------------------------------
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component; if the object is active it wakes (and enables) at once.
    Component* addComponent(std::unique_ptr<Component> c);
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        addComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = as<T>(c.get()); t && !isRemoved(c.get())) return t;
        return nullptr;
    }
    /// `c` as a T, or null. A type nothing derives from is told by its type
    /// alone, much cheaper than a cast (the UI layout asks every object, every
    /// frame). A template on C too, so the type is looked at where it is complete.
    template <class T, class C>
    static T* as(C* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf())
                if (auto* t = ch->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Component whose registered type name (or a base type's name) is typeName.
    Component* getComponentByTypeName(std::string_view typeName) const;

    bool dontDestroyOnLoad() const { return keepOnLoad_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    friend class ObjectCloner;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isRemoved(c.get())) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf()) ch->template collectInChildren<T>(out, includeInactive);
    }
    static bool isRemoved(const Component* c);
    template <class Self>
    static Self* findFrom(Self* from, std::string_view path);
    /// Its registered type, from the registry of this object's World (if any).
    void resolveType(Component& c) const;

    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void attachChild(std::unique_ptr<GameObject> child, int index = -1);
    void setSceneRecursive(Scene* s);

    // Any object's active flag or parent changed (every World's): each
    // object's activeInHierarchy is worked out again when next asked.
    static void hierarchyChanged();

    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    mutable bool activeCached_ = false;
    mutable uint64_t activeEpoch_ = 0;  // of activeCached_; 0: never worked out
    bool keepOnLoad_ = false;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace cb
