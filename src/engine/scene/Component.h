#pragma once
// Behaviour attached to a GameObject. The World calls the life-cycle hooks in
// the order of the frame (see World.h). A component's routines and delayed
// calls belong to it: routines stop when its object is deactivated or
// destroyed, delayed calls when the component is destroyed.
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/routine/Routine.h"

namespace cb {

struct TypeInfo;
template <class T>
class TypeBuilder;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }

    bool enabled() const { return enabled_; }
    /// Enabling on an active object runs OnEnable (and Start before the next
    /// Update); disabling runs OnDisable. Routines keep running either way.
    void setEnabled(bool on);
    /// Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// The registered type (null for an unregistered component).
    const TypeInfo* typeInfo() const { return type_; }
    std::string_view typeName() const;

    // Life cycle hooks -------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    /// Components that keep updating while the game is paused under a
    /// full-screen ad (the ad's own drivers).
    virtual bool updatesWhilePaused() const { return false; }
    /// Frame animators and particles advance here, after tweens.
    virtual void AnimationUpdate(float dt) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer messages: the object whose collider took the press gets the drag
    // and the release wherever the pointer goes.
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}

    // Physics messages at the fixed step; `other` is the other collider's object.
    virtual void OnCollisionEnter2D(GameObject& other) {}
    virtual void OnTriggerEnter2D(GameObject& other) {}
    virtual void OnTriggerExit2D(GameObject& other) {}

    // Routines and delayed calls ----------------------------------------------
    /// Runs the routine's first step now, inside this call. Refused (warning)
    /// when the object is inactive, as it could never be resumed.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    /// Calls the registered zero-argument method `method` after `delay` seconds
    /// of game time (repeating every `repeat` seconds when repeat > 0).
    void Invoke(std::string_view method, float delay, float repeat = 0);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    /// Destroys at the end of the frame (or after `delay` seconds).
    static void Destroy(GameObject* obj, float delay = 0);
    static void Destroy(Component* c);
    /// Deep copy of `original` under `parent` (or beside it when null); references
    /// inside the copy point into the copy.
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(GameObject* original, Vec3 worldPos, Transform* parent);

    World& world() const;

private:
    friend class World;
    friend class GameObject;
    friend class Registry;
    friend class ObjectCloner;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool removed_ = false;         // Destroy(component) pending
};

}  // namespace cb
