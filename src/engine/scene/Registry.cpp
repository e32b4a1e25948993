/*
 * Turns the names and JSON values of scene data into component types, fields and calls. Type
 * entries are kept by name and indexed by C++ type. create stamps the entry on each component it
 * makes, and callMethod and bindingsMissing later start from that stamp. Field and method lookups
 * climb from the given type through its bases, so an entry in a derived type hides one of the same
 * name further up. The readers at the end report through the FieldReader before they return false.
 */
#include "engine/scene/Registry.h"

#include "engine/core/Log.h"

namespace cb {

// Looks at this type's own fields only; Registry::findField adds the bases. The result points into
// the fields vector, so adding a field to the type can invalidate it.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// Compares the addresses of entries, not names, so both types must come from the same registry.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

Registry::Registry() {
    // The call function is left empty: callObjectMethod acts on the name instead, so the two
    // strings must match.
    objectMethods_.push_back(MethodInfo{"SetActive", ArgKind::Bool, {}, {}});
}

TypeInfo& Registry::insert(TypeInfo info) {
    auto it = byName_.find(info.name);
    if (it != byName_.end()) {
        // Registering twice (tests set up more than once) replaces the entry in place.
        *it->second = std::move(info);
        byType_[it->second->type] = it->second.get();
        return *it->second;
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // The entry lives on the heap, so ref, the byType_ pointer and the base pointers of derived
    // types stay valid when the maps grow or the registry is moved.
    TypeInfo& ref = *owned;
    byType_[ref.type] = &ref;
    byName_.emplace(ref.name, std::move(owned));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

void Registry::addEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    enums_[std::move(name)] = std::move(values);
}

const std::vector<std::pair<std::string, int>>* Registry::findEnum(std::string_view name) const {
    auto it = enums_.find(name);
    return it == enums_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
    const TypeInfo* t = find(name);
    if (!t || !t->make) return nullptr;
    auto c = t->make();
    // Set once make() has returned, so a component's constructor cannot rely on its type entry.
    c->type_ = t;
    return c;
}

const MethodInfo* Registry::findMethod(const TypeInfo& t, std::string_view method) {
    for (const TypeInfo* p = &t; p; p = p->base)
        if (const MethodInfo* m = p->findMethod(method)) return m;
    return nullptr;
}

const FieldInfo* Registry::findField(const TypeInfo& t, std::string_view field) {
    for (const TypeInfo* p = &t; p; p = p->base)
        if (const FieldInfo* f = p->findField(field)) return f;
    return nullptr;
}

// The nearest method of that name decides. If its argument kind differs, the result is false even
// when a base has a fitting one, and no conversion is tried.
bool Registry::callMethod(Component& c, std::string_view method, const Arg& arg) {
    const TypeInfo* t = c.typeInfo();
    if (!t) return false;
    const MethodInfo* m = findMethod(*t, method);
    if (!m || m->arg != arg.kind) return false;
    m->call(c, arg);
    return true;
}

const MethodInfo* Registry::findObjectMethod(std::string_view method) const {
    for (auto& m : objectMethods_)
        if (m.name == method) return &m;
    return nullptr;
}

void Registry::callObjectMethod(GameObject& obj, const MethodInfo& m, const Arg& arg) {
    if (m.name == "SetActive") obj.SetActive(arg.b);
}

std::vector<std::string> bindingsMissing(const Component& c) {
    std::vector<std::string> out;
    // Lists the component's own type first, then its bases. Fields not registered as required have
    // no isSet and are passed over.
    for (const TypeInfo* t = c.typeInfo(); t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.isSet && !f.isSet(c)) out.push_back(f.name);
    return out;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    for (auto& [n, t] : byName_) out.push_back(n);
    return out;
}

// An integer is taken as it stands; only text is looked up in the enum's list. On failure out
// keeps its value.
bool readEnum(const nlohmann::json& j, FieldReader& r, const std::string& enumType, int& out) {
    if (j.is_number_integer()) {
        out = j.get<int>();
        return true;
    }
    if (j.is_string()) {
        if (const auto* values = r.registry().findEnum(enumType))
            for (auto& [n, v] : *values)
                if (n == j.get<std::string>()) {
                    out = v;
                    return true;
                }
        r.fail("unknown value \"" + j.get<std::string>() + "\" of " + enumType);
        return false;
    }
    r.fail("expected a value of " + enumType);
    return false;
}

// out needs room for maxCount floats. Slots beyond the array's length are left alone, so the
// caller's defaults survive there; a failure part way leaves the earlier slots written.
bool readFloats(const nlohmann::json& j, FieldReader& r, float* out, int minCount, int maxCount, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) {
        r.fail(std::string("expected ") + what);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            r.fail(std::string("expected numbers in ") + what);
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldTraits<Color>::read(const nlohmann::json& j, FieldReader& r, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The length and digit checks come first so that stoul cannot throw. "#FF800080" gives
        // colour FF8000 and alpha 128 / 255, about 0.5; "#FF8000" gives alpha 1.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            const unsigned v = static_cast<unsigned>(std::stoul(s.substr(1, 6), nullptr, 16));
            const float a = s.size() == 9 ? static_cast<float>(std::stoul(s.substr(7, 2), nullptr, 16)) / 255.0f : 1.0f;
            out = Color::hex(v, a);
            return true;
        }
        r.fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
        return false;
    }
    // The fourth 1 is the alpha of a three-number colour: [0.5, 0, 0] reads as 0.5, 0, 0, 1.
    float f[4] = {1, 1, 1, 1};
    if (!readFloats(j, r, f, 3, 4, "[r, g, b, a]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace cb
