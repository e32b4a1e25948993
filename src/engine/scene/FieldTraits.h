/*
 * Gives each bindable C++ type one FieldTraits specialization with a kind name, a read from JSON
 * and a copy, so that code handling fields can treat them alike. Reading goes through a
 * FieldReader, which looks up objects, components and assets and collects errors; copying goes
 * through a Remap, which only object and component references, lists and events have a use for. A
 * read returns false on failure, and lists call the traits of their element type, so whatever
 * holds for an element holds inside a list too. Arg and ArgTraits do the matching job for constant
 * method arguments.
 */
#pragma once
// How each kind of bindable field is read from a scene file and copied when a
// template is instantiated. Object and component references read from paths
// ("MakeProcess/Egg", "MakeProcess/Egg:SpriteRenderer") and are remapped into
// the copy when they point inside the copied subtree.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LoadError.h"
#include "engine/core/Math.h"

namespace cb {

// Names are enough for the pointer types below, which keeps this widely usable header from pulling
// in the scene classes.
class GameObject;
class Component;
class Event;
struct TypeInfo;
class Registry;
struct Sprite;
struct AudioClip;
struct AnimationClip;
struct Font;

/// Scene-loader services that field readers need. `fail` records an error for
/// the field being read (the loader adds file, object path and field name).
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual GameObject* object(const std::string& path) = 0;
    // The wanted type is passed along because a path may name only the object, leaving the type to
    // pick the component.
    virtual Component* component(const std::string& path, const std::type_info& type) = 0;
    virtual const Sprite* sprite(const std::string& id) = 0;
    virtual const AudioClip* clip(const std::string& name) = 0;
    virtual const Font* font(const std::string& name) = 0;
    /// Whether a scene of that name exists; records the problem when not.
    virtual bool scene(const std::string& name) = 0;
    virtual void fail(LoadCode code, const std::string& message) = 0;
    /// The component types and enumerations the file is read against.
    virtual const Registry& registry() const = 0;
    /// A value of the wrong kind or out of range.
    void fail(const std::string& message) { fail(LoadCode::BadValue, message); }
};

/// Pointer remapping while copying a template.
class Remap {
public:
    virtual ~Remap() = default;
    virtual GameObject* map(GameObject* o) const = 0;
    virtual Component* map(Component* c) const = 0;
};

enum class ArgKind { None, Bool, Int, Float, String, Enum, Object };

/// A constant method argument: wired in a scene or passed by code.
struct Arg {
    // Tells which one of the members below holds the value; the others stay at their defaults.
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    GameObject* obj = nullptr;
    static Arg ofBool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
    static Arg ofInt(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
    static Arg ofFloat(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
    static Arg ofString(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
    // Shares `i` with Int, so only `kind` tells an enumeration value from a plain integer.
    static Arg ofEnum(int v) { Arg a; a.kind = ArgKind::Enum; a.i = v; return a; }
    static Arg ofObject(GameObject* v) { Arg a; a.kind = ArgKind::Object; a.obj = v; return a; }
};

// Maps a parameter type to the kind it expects and the member it is read from. get() does not look
// at `kind`, so compare it with the trait's kind first: an Arg made by ofFloat(2.5f) read as an
// int gives 0, the default of `i`.
template <class P> struct ArgTraits;
template <> struct ArgTraits<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool get(const Arg& a) { return a.b; } };
template <> struct ArgTraits<int> { static constexpr ArgKind kind = ArgKind::Int; static int get(const Arg& a) { return a.i; } };
template <> struct ArgTraits<float> { static constexpr ArgKind kind = ArgKind::Float; static float get(const Arg& a) { return a.f; } };
// Returns a reference into the Arg, which must outlive its use.
template <> struct ArgTraits<std::string> { static constexpr ArgKind kind = ArgKind::String; static const std::string& get(const Arg& a) { return a.s; } };
template <> struct ArgTraits<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; static GameObject* get(const Arg& a) { return a.obj; } };

bool readEnum(const nlohmann::json& j, FieldReader& r, const std::string& enumType, int& out);

// The second parameter is there for specializations chosen by a condition, such as the one for
// pointers to component types. A type with no specialization fails to compile when it is used.
template <class V, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static const char* kindName() { return "bool"; }
    static bool read(const nlohmann::json& j, FieldReader& r, bool& out) {
        if (j.is_boolean()) { out = j.get<bool>(); return true; }
        // The integers 0 and 1 also count as false and true; a 2 or a 1.0 is an error.
        if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) { out = j.get<int>() == 1; return true; }
        r.fail("expected a bool");
        return false;
    }
    static bool copy(bool v, const Remap&) { return v; }
};

template <>
struct FieldTraits<int> {
    static const char* kindName() { return "int"; }
    static bool read(const nlohmann::json& j, FieldReader& r, int& out) {
        if (j.is_number_integer()) { out = j.get<int>(); return true; }
        // A number written with a fraction part passes when it is whole: 3.0 becomes 3 and
        // compares equal, while 2.5 becomes 2, which differs, and is refused.
        if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int>(j.get<double>()))) {
            out = static_cast<int>(j.get<double>());
            return true;
        }
        r.fail("expected an integer");
        return false;
    }
    static int copy(int v, const Remap&) { return v; }
};

template <>
struct FieldTraits<float> {
    static const char* kindName() { return "float"; }
    static bool read(const nlohmann::json& j, FieldReader& r, float& out) {
        if (j.is_number()) { out = j.get<float>(); return true; }
        r.fail("expected a number");
        return false;
    }
    static float copy(float v, const Remap&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static const char* kindName() { return "string"; }
    static bool read(const nlohmann::json& j, FieldReader& r, std::string& out) {
        if (j.is_string()) { out = j.get<std::string>(); return true; }
        r.fail("expected a string");
        return false;
    }
    static std::string copy(const std::string& v, const Remap&) { return v; }
};

bool readFloats(const nlohmann::json& j, FieldReader& r, float* out, int minCount, int maxCount, const char* what);

template <>
struct FieldTraits<Vec2> {
    static const char* kindName() { return "vec2"; }
    static bool read(const nlohmann::json& j, FieldReader& r, Vec2& out) {
        float f[2] = {out.x, out.y};
        // Reads into a local array, so `out` keeps its old value when the list is refused.
        if (!readFloats(j, r, f, 2, 2, "[x, y]")) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Vec2 copy(Vec2 v, const Remap&) { return v; }
};

template <>
struct FieldTraits<Vec3> {
    static const char* kindName() { return "vec3"; }
    static bool read(const nlohmann::json& j, FieldReader& r, Vec3& out) {
        // The third slot starts at 0 and not at out.z, so an earlier z is not carried into a value
        // given as [x, y].
        float f[3] = {out.x, out.y, 0};
        if (!readFloats(j, r, f, 2, 3, "[x, y, z]")) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static Vec3 copy(Vec3 v, const Remap&) { return v; }
};

template <>
struct FieldTraits<Color> {
    static const char* kindName() { return "color"; }
    /// [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static bool read(const nlohmann::json& j, FieldReader& r, Color& out);
    static Color copy(Color v, const Remap&) { return v; }
};

template <>
struct FieldTraits<GameObject*> {
    static const char* kindName() { return "object"; }
    static bool read(const nlohmann::json& j, FieldReader& r, GameObject*& out) {
        // An explicit null is a valid way to clear the reference, unlike a path that finds
        // nothing, which also leaves null but returns false.
        if (j.is_null()) { out = nullptr; return true; }
        if (!j.is_string()) { r.fail("expected an object path"); return false; }
        out = r.object(j.get<std::string>());
        return out != nullptr;
    }
    static GameObject* copy(GameObject* v, const Remap& m) { return m.map(v); }
};

// Covers pointers to Component and to whatever derives from it. Both C and Component must be
// complete types where this is instantiated, for the base test and the casts.
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* kindName() { return "component"; }
    static bool read(const nlohmann::json& j, FieldReader& r, C*& out) {
        if (j.is_null()) { out = nullptr; return true; }
        if (!j.is_string()) { r.fail("expected a component path"); return false; }
        Component* c = r.component(j.get<std::string>(), typeid(C));
        out = dynamic_cast<C*>(c);
        // Only a component that was found but is not a C is reported here; when the lookup itself
        // gave null, the read just returns false.
        if (c && !out) { r.fail("component has the wrong type"); return false; }
        return out != nullptr;
    }
    // The cast back is unchecked: it relies on the Remap returning a component of the same type as
    // the one it was given, or null.
    static C* copy(C* v, const Remap& m) { return static_cast<C*>(m.map(static_cast<Component*>(v))); }
};

template <>
struct FieldTraits<const Sprite*> {
    static const char* kindName() { return "sprite"; }
    static bool read(const nlohmann::json& j, FieldReader& r, const Sprite*& out) {
        if (j.is_null()) { out = nullptr; return true; }
        if (!j.is_string()) { r.fail("expected a sprite name"); return false; }
        out = r.sprite(j.get<std::string>());
        return out != nullptr;
    }
    // Assets are shared, so the copy points at the same sprite and the Remap is not asked. Clips
    // and fonts below do the same.
    static const Sprite* copy(const Sprite* v, const Remap&) { return v; }
};

template <>
struct FieldTraits<const AudioClip*> {
    static const char* kindName() { return "clip"; }
    static bool read(const nlohmann::json& j, FieldReader& r, const AudioClip*& out) {
        if (j.is_null()) { out = nullptr; return true; }
        if (!j.is_string()) { r.fail("expected a clip name"); return false; }
        out = r.clip(j.get<std::string>());
        return out != nullptr;
    }
    static const AudioClip* copy(const AudioClip* v, const Remap&) { return v; }
};

template <>
struct FieldTraits<const Font*> {
    static const char* kindName() { return "font"; }
    static bool read(const nlohmann::json& j, FieldReader& r, const Font*& out) {
        if (j.is_null()) { out = nullptr; return true; }
        if (!j.is_string()) { r.fail("expected a font name"); return false; }
        out = r.font(j.get<std::string>());
        return out != nullptr;
    }
    static const Font* copy(const Font* v, const Remap&) { return v; }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static std::string kindNameStr() { return std::string("list of ") + FieldTraits<V>::kindName(); }
    static const char* kindName() {
        // Built once per element type and kept for the whole run, so the returned pointer stays
        // valid. Lists nest: a list of lists of int reads "list of list of int".
        static const std::string n = kindNameStr();
        return n.c_str();
    }
    static bool read(const nlohmann::json& j, FieldReader& r, std::vector<V>& out) {
        if (!j.is_array()) { r.fail("expected a list"); return false; }
        // Elements go into a temporary list, so one bad element leaves `out` as it was instead of
        // half filled.
        std::vector<V> tmp(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            // std::vector<bool> packs its elements and cannot hand out a bool&, so each value
            // passes through a local.
            if constexpr (std::is_same_v<V, bool>) {
                bool b = false;
                ok = FieldTraits<bool>::read(j[i], r, b) && ok;
                tmp[i] = b;
            } else {
                // The read stands left of && so that it runs even after a failure. For a list of
                // int, [1, "a", "b"] reports both strings in one pass and then returns false.
                ok = FieldTraits<V>::read(j[i], r, tmp[i]) && ok;
            }
        }
        if (ok) out = std::move(tmp);
        return ok;
    }
    static std::vector<V> copy(const std::vector<V>& v, const Remap& m) {
        std::vector<V> out;
        out.reserve(v.size());
        // Each element is copied by its own traits, so object and component references in a list
        // are remapped one by one.
        for (const auto& e : v) out.push_back(FieldTraits<V>::copy(e, m));
        return out;
    }
};

// Only declared, as Event is an incomplete type here and its members cannot be touched.
template <>
struct FieldTraits<Event> {
    static const char* kindName() { return "event"; }
    static bool read(const nlohmann::json& j, FieldReader& r, Event& out);
    static Event copy(const Event& v, const Remap& m);
};

}  // namespace cb
