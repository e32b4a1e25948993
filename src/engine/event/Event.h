#pragma once
// A scene-wired event: calls set in the scene file (target object, component
// type, method, optional constant argument) followed by listeners added at run
// time. Calls run in order; a call whose target object is inactive still runs,
// one whose target was destroyed is skipped. A listener belongs to an owner
// and ends with it (see Listeners.h).
#include <functional>
#include <string>
#include <vector>

#include "engine/event/Listeners.h"
#include "engine/event/ReentryGuard.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"

namespace cb {

struct MethodInfo;
class Registry;

struct EventCall {
    GameObject* target = nullptr;
    std::string type;    // component type name, or "GameObject"
    std::string method;
    Arg arg;
    const MethodInfo* info = nullptr;  // resolved at load
    std::shared_ptr<Liveness> targetLife;  // set by addCall: a destroyed target is skipped, never read
};

class Event {
public:
    using ListenerId = int;

    void addCall(EventCall call);
    const std::vector<EventCall>& calls() const { return calls_; }
    /// Calls `fn` at each Invoke while `owner` lives; a destroyed owner's
    /// listener is never called and is dropped.
    ListenerId AddListener(const Object& owner, std::function<void()> fn) { return listeners_.add(owner, std::move(fn)); }
    /// A listener with no owner, for code that outlives every scene (the engine's overlays, tests).
    ListenerId AddListener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }
    void RemoveListener(ListenerId id) { listeners_.remove(id); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return listeners_.count(); }

    /// Runs the calls, then the listeners. Any of them may rewire this event,
    /// or destroy the component that holds it: the rest is then skipped.
    void Invoke();

private:
    friend struct FieldTraits<Event>;
    std::vector<EventCall> calls_;
    Listeners<> listeners_;
    ReentryGuard guard_;
};

/// Resolves "Type.Method" against `reg`; false (with a reason) when the
/// type or method is unknown, or the argument does not fit the method.
bool resolveEventCall(const Registry& reg, EventCall& call, std::string& whyNot);

}  // namespace cb
