#pragma once
// A scene-wired event: calls set in the scene file (target object, component
// type, method, optional constant argument) followed by listeners added at run
// time. Calls run in order; a call whose target object is inactive still runs,
// one whose target was destroyed is skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"

namespace cb {

struct MethodInfo;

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
    ListenerId AddListener(std::function<void()> fn);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke();

private:
    friend struct FieldTraits<Event>;
    std::vector<EventCall> calls_;
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
};

/// Resolves "Type.Method" against the registry; false (with a reason) when the
/// type or method is unknown, or the argument does not fit the method.
bool resolveEventCall(EventCall& call, std::string& whyNot);

}  // namespace cb
