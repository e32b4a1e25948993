/*
 * Runs the calls wired up in scene files, and turns their JSON form into calls that are ready to
 * run. Reading parses each item, resolveEventCall finds its method in the registry and fits the
 * argument to it, and addCall ties the call to its target's life. Invoke relies on both steps: a
 * call without a resolved method or a living target is skipped. Run-time listeners follow the
 * calls and are neither read from JSON nor copied.
 */
#include "engine/event/Event.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace cb {

// Always takes the liveness record from the current target, replacing whatever the passed call
// carried, so set the target before adding. A null target gives a null record, which Invoke skips.
void Event::addCall(EventCall call) {
    call.targetLife = call.target ? call.target->liveness() : nullptr;
    calls_.push_back(std::move(call));
}

void Event::Invoke() {
    ReentryGuard::Scope scope(guard_);
    // By index: a call may add calls to this very event.
    for (size_t i = 0; i < calls_.size(); ++i) {
        const EventCall& c = calls_[i];
        // This check must come before any use of the target: the raw pointer may dangle, while the
        // shared record outlives the object.
        if (!c.targetLife || !c.targetLife->alive) continue;
        GameObject* target = c.target;
        if (!c.info) continue;
        if (c.type == "GameObject") {
            Registry::callObjectMethod(*target, *c.info, c.arg);
        } else if (Component* comp = target->getComponentByTypeName(c.type)) {
            c.info->call(*comp, c.arg);
        } else {
            log::warning("event call " + c.type + "." + c.method + ": no such component on " + target->path());
        }
        // The call may have destroyed this event, so not even calls_.size() may be read again
        // before asking the scope.
        if (scope.gone()) return;
    }
    // The result can be ignored, because nothing of the event is touched after this; the scope's
    // destructor looks at its own flag first.
    listeners_.invoke();
}

bool resolveEventCall(const Registry& reg, EventCall& call, std::string& whyNot) {
    const MethodInfo* m = nullptr;
    if (call.type == "GameObject") {
        m = reg.findObjectMethod(call.method);
        if (!m) { whyNot = "unknown method GameObject." + call.method; return false; }
    } else {
        const TypeInfo* t = reg.find(call.type);
        if (!t) { whyNot = "unknown component type " + call.type; return false; }
        m = Registry::findMethod(*t, call.method);
        if (!m) { whyNot = "unknown method " + call.type + "." + call.method; return false; }
    }
    // Only two mismatches pass: an Int for a Float parameter, so 3 becomes 3.0f here, and a String
    // for an Enum parameter, which is looked up by name below. A Float for an Int parameter is
    // refused.
    if (m->arg != call.arg.kind) {
        // Whole numbers written for a float parameter are fine.
        if (m->arg == ArgKind::Float && call.arg.kind == ArgKind::Int) {
            call.arg = Arg::ofFloat(static_cast<float>(call.arg.i));
        } else if (m->arg == ArgKind::None && call.arg.kind != ArgKind::None) {
            whyNot = call.type + "." + call.method + " takes no argument";
            return false;
        } else if (m->arg != ArgKind::Enum || call.arg.kind != ArgKind::String) {
            whyNot = call.type + "." + call.method + " needs an argument of another kind";
            return false;
        }
    }
    if (m->arg == ArgKind::Enum && call.arg.kind == ArgKind::String) {
        const auto* values = reg.findEnum(m->enumType);
        bool found = false;
        if (values)
            for (auto& [n, v] : *values)
                if (n == call.arg.s) { call.arg = Arg::ofEnum(v); found = true; break; }
        if (!found) { whyNot = "unknown value \"" + call.arg.s + "\" of " + m->enumType; return false; }
    }
    // Set only on success, after the argument has its final kind, so Invoke needs no checks of its
    // own.
    call.info = m;
    return true;
}

bool FieldTraits<Event>::read(const nlohmann::json& j, FieldReader& r, Event& out) {
    if (!j.is_array()) { r.fail("expected a list of calls"); return false; }
    Event ev;
    // A bad item clears this flag and the loop goes on, so one load reports the problems of every
    // item.
    bool ok = true;
    for (const auto& item : j) {
        if (!item.is_object() || !item.contains("target") || !item.contains("call") || !item["target"].is_string() ||
            !item["call"].is_string()) {
            r.fail("a call needs \"target\" and \"call\" strings");
            ok = false;
            continue;
        }
        EventCall c;
        c.target = r.object(item["target"].get<std::string>());
        if (!c.target) { ok = false; continue; }
        const std::string call = item["call"].get<std::string>();
        // Splits at the last dot, so the method name never contains one: "A.B.C" gives type "A.B"
        // and method "C".
        const auto dot = call.rfind('.');
        if (dot == std::string::npos) {
            r.fail("call \"" + call + "\" must be Type.Method");
            ok = false;
            continue;
        }
        c.type = call.substr(0, dot);
        c.method = call.substr(dot + 1);
        if (item.contains("arg")) {
            const auto& a = item["arg"];
            if (a.is_boolean()) c.arg = Arg::ofBool(a.get<bool>());
            else if (a.is_number_integer()) c.arg = Arg::ofInt(a.get<int>());
            else if (a.is_number()) c.arg = Arg::ofFloat(a.get<float>());
            else if (a.is_string()) c.arg = Arg::ofString(a.get<std::string>());
            else if (a.is_object() && a.contains("object") && a["object"].is_string()) {
                c.arg = Arg::ofObject(r.object(a["object"].get<std::string>()));
                if (!c.arg.obj) { ok = false; continue; }
            } else {
                r.fail("unsupported argument in call " + call);
                ok = false;
                continue;
            }
        }
        // A string given for an object parameter is a path.
        std::string why;
        if (c.arg.kind == ArgKind::String) {
            // Done before resolving, since resolveEventCall refuses a String for an Object
            // parameter. An unknown type or method is left for it to report.
            const TypeInfo* t = r.registry().find(c.type);
            const MethodInfo* m = t ? Registry::findMethod(*t, c.method) : nullptr;
            if (m && m->arg == ArgKind::Object) {
                c.arg = Arg::ofObject(r.object(c.arg.s));
                if (!c.arg.obj) { ok = false; continue; }
            }
        }
        if (!resolveEventCall(r.registry(), c, why)) {
            r.fail(LoadCode::UnknownMethod, why);
            ok = false;
            continue;
        }
        if (c.info->sceneArg && !r.scene(c.arg.s)) {
            ok = false;
            continue;
        }
        ev.addCall(std::move(c));
    }
    // All or nothing: after a failure the caller's event keeps the calls it had. Its listeners are
    // untouched either way.
    if (ok) out.calls_ = std::move(ev.calls_);
    return ok;
}

Event FieldTraits<Event>::copy(const Event& v, const Remap& m) {
    Event out;
    for (EventCall c : v.calls_) {
        // Targets and object arguments go through the remap. The method pointer stays valid as it
        // is, and addCall renews the liveness record to match the new target.
        c.target = m.map(c.target);
        if (c.arg.kind == ArgKind::Object) c.arg.obj = m.map(c.arg.obj);
        out.addCall(std::move(c));
    }
    return out;  // run-time listeners belong to the original, not the copy
}

}  // namespace cb
