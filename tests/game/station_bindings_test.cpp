// Every game type that declares required bindings, placed bare (as code may
// place it; a scene that leaves one unset does not load): it names each
// missing binding once and stays put, whatever of its handlers is called.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace {

std::vector<std::string> requiredFields(const cb::TypeInfo& type) {
    std::vector<std::string> out;
    for (const cb::TypeInfo* t = &type; t; t = t->base)
        for (const cb::FieldInfo& f : t->fields)
            if (f.isSet) out.push_back(f.name);
    return out;
}

// Each handler a scene could wire, with a plain argument of its kind.
void callEveryHandler(cb::Component& c, const cb::TypeInfo& type) {
    for (const cb::TypeInfo* t = &type; t; t = t->base)
        for (const cb::MethodInfo& m : t->methods) {
            cb::Arg arg;
            switch (m.arg) {
                case cb::ArgKind::None: break;
                case cb::ArgKind::Bool: arg = cb::Arg::ofBool(true); break;
                case cb::ArgKind::Int: arg = cb::Arg::ofInt(0); break;
                case cb::ArgKind::Float: arg = cb::Arg::ofFloat(1); break;
                case cb::ArgKind::String: arg = cb::Arg::ofString(""); break;
                case cb::ArgKind::Enum: arg = cb::Arg::ofEnum(0); break;
                case cb::ArgKind::Object: arg = cb::Arg::ofObject(nullptr); break;
            }
            cb::Registry::callMethod(c, m.name, arg);
        }
}

}  // namespace

TEST(StationBindings, ABareStationNamesEachMissingBindingOnceAndStaysPut) {
    Harness types;
    const cb::Registry& reg = types.world().registry();
    int checked = 0;
    for (const std::string& name : reg.typeNames()) {
        const cb::TypeInfo& type = *reg.find(name);
        const std::vector<std::string> required = requiredFields(type);
        if (required.empty() || !type.make) continue;
        SCOPED_TRACE(name);
        Harness h;  // a world of its own: a handler that hands over leaves no other station behind
        cb::GameObject* obj = h.world().activeScene()->root().createChild("Bare");
        cb::Component* station = obj->addComponent(reg.create(name));
        h.runFrames(2);
        for (int i = 0; i < 2; ++i) callEveryHandler(*station, type);  // a relay in a broken scene still calls
        h.runFor(3);
        for (const std::string& field : required)
            EXPECT_EQ(h.log().count(name + " on Bare: " + field + " is not bound"), 1) << field;
        ++checked;
    }
    EXPECT_GE(checked, 19) << "every station with required bindings is placed";
}
