#pragma once
// Component registry: type name -> factory, bindable fields and callable
// methods. Scene files set fields and wire events by these names; delayed
// calls name methods. A registry is a plain object: the program fills one
// from an explicit list (see registerEngineComponents / registerGameComponents),
// never from static objects, and hands it to its World (World::Options), which
// builds scenes with it.
//
// Each component type describes itself, beside its class:
//
//   class EggController : public game::GameComponent {
//   public:
//       static void describe(cb::TypeBuilder<EggController>& t);
//       ...
//   };
//
//   void EggController::describe(cb::TypeBuilder<EggController>& t) {
//       t.required("Egg", &EggController::Egg)
//           .field("OnComplete", &EggController::OnComplete)
//           .method("EggWork", &EggController::EggWork);
//   }
//
// and the lists name the types: `reg.add<EggController>("EggController");`
// runs that describe. The order of its entries is the order errors and tools
// list them in.
//
// A field the component cannot work without is registered with `required`:
// the loader refuses a scene that leaves it unset, and the component's own
// check at start reads the same declaration (bindingsMissing).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"

namespace cb {

/// A method's constant argument, as wired in a scene or passed by code.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string enumType;  // for ArgKind::Enum
    std::function<void(Component&, const Arg&)> call;
    bool sceneArg = false;  // the string argument names a scene
};

struct FieldInfo {
    std::string name;
    std::string kindName;  // for messages: "float", "object", "list of sprite"...
    std::function<bool(Component&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(const Component& src, Component& dst, const Remap&)> copy;
    /// Set for required fields: whether the component has it bound.
    std::function<bool(const Component&)> isSet;
    /// Set for fields that hold scene names: the names the component holds.
    std::function<void(const Component&, std::vector<std::string>&)> scenes;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
    /// True when this type is `other` or derives from it.
    bool isA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder;

class Registry {
public:
    /// Knows the GameObject's own methods and no component type yet.
    Registry();
    Registry(Registry&&) = default;
    Registry& operator=(Registry&&) = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    /// Registers T under `name`, described by T::describe when it has one.
    template <class T>
    TypeBuilder<T> add(std::string name, const TypeInfo* base = nullptr);
    /// Registers T as derived from registered B: B's fields and methods apply to T.
    template <class T, class B>
    TypeBuilder<T> addDerived(std::string name) {
        return add<T>(std::move(name), find(typeid(B)));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    /// Enumerations usable as fields and method arguments, by name.
    void addEnum(std::string name, std::vector<std::pair<std::string, int>> values);
    const std::vector<std::pair<std::string, int>>* findEnum(std::string_view name) const;

    /// Creates a registered component by type name, or null.
    std::unique_ptr<Component> create(std::string_view name) const;
    /// Calls a registered method on c (searching base types); false when unknown
    /// or when it needs an argument of another kind. Reads only c's type.
    static bool callMethod(Component& c, std::string_view method, const Arg& arg = {});
    /// Method lookup including base types.
    static const MethodInfo* findMethod(const TypeInfo& t, std::string_view method);
    /// Field lookup including base types.
    static const FieldInfo* findField(const TypeInfo& t, std::string_view field);

    /// Methods of a GameObject itself ("SetActive"), for event wiring.
    const MethodInfo* findObjectMethod(std::string_view method) const;
    static void callObjectMethod(GameObject& obj, const MethodInfo& m, const Arg& arg);

    std::vector<std::string> typeNames() const;

private:
    TypeInfo& insert(TypeInfo info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::map<std::string, std::vector<std::pair<std::string, int>>, std::less<>> enums_;
    std::vector<MethodInfo> objectMethods_;
};

template <class T>
class TypeBuilder {
public:
    TypeBuilder(Registry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    /// An enumeration this type's fields or methods take, by name.
    TypeBuilder& addEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
        registry_.addEnum(std::move(name), std::move(values));
        return *this;
    }

    template <class V>
    TypeBuilder& field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = name;
        f.kindName = FieldTraits<V>::kindName();
        f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
            return FieldTraits<V>::read(j, r, static_cast<T&>(c).*member);
        };
        f.copy = [member](const Component& src, Component& dst, const Remap& remap) {
            static_cast<T&>(dst).*member = FieldTraits<V>::copy(static_cast<const T&>(src).*member, remap);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A field the component cannot work without: a scene that leaves it
    /// unset does not load.
    template <class V>
    TypeBuilder& required(std::string name, V T::*member) {
        field(std::move(name), member);
        info_.fields.back().isSet = [member](const Component& c) {
            return bindingSet(static_cast<const T&>(c).*member);
        };
        return *this;
    }

    /// A scene name (or a list of them) the component hands over to: each must
    /// name a scene file, whether the scene sets it or the default stands.
    template <class V>
    TypeBuilder& sceneField(std::string name, V T::*member) {
        static_assert(std::is_same_v<V, std::string> || std::is_same_v<V, std::vector<std::string>>);
        field(std::move(name), member);
        info_.fields.back().scenes = [member](const Component& c, std::vector<std::string>& out) {
            const V& v = static_cast<const T&>(c).*member;
            if constexpr (std::is_same_v<V, std::string>) out.push_back(v);
            else out.insert(out.end(), v.begin(), v.end());
        };
        return *this;
    }

    /// An enum field read from its names (or from its integer value).
    template <class E>
    TypeBuilder& enumField(std::string name, E T::*member, std::string enumType) {
        FieldInfo f;
        f.name = name;
        f.kindName = "enum " + enumType;
        f.read = [member, enumType](Component& c, const nlohmann::json& j, FieldReader& r) {
            int v = 0;
            if (!readEnum(j, r, enumType, v)) return false;
            static_cast<T&>(c).*member = static_cast<E>(v);
            return true;
        };
        f.copy = [member](const Component& src, Component& dst, const Remap&) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A public method with no argument or one constant argument.
    template <class R>
    TypeBuilder& method(std::string name, R (T::*fn)()) {
        info_.methods.push_back(MethodInfo{name, ArgKind::None, {}, [fn](Component& c, const Arg&) {
                                               (static_cast<T&>(c).*fn)();
                                           }});
        return *this;
    }
    template <class R, class A>
    TypeBuilder& method(std::string name, R (T::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        info_.methods.push_back(MethodInfo{name, ArgTraits<P>::kind, {}, [fn](Component& c, const Arg& a) {
                                               (static_cast<T&>(c).*fn)(ArgTraits<P>::get(a));
                                           }});
        return *this;
    }
    /// A method whose string argument is a scene name; scenes wiring it with a
    /// name that is no scene do not load.
    template <class R, class A>
    TypeBuilder& sceneMethod(std::string name, R (T::*fn)(A)) {
        static_assert(std::is_same_v<std::remove_cvref_t<A>, std::string>);
        method(std::move(name), fn);
        info_.methods.back().sceneArg = true;
        return *this;
    }
    /// A method taking an enum, wired in scenes by the enum's value names.
    template <class R, class E>
    TypeBuilder& enumMethod(std::string name, R (T::*fn)(E), std::string enumType) {
        info_.methods.push_back(MethodInfo{name, ArgKind::Enum, enumType, [fn](Component& c, const Arg& a) {
                                               (static_cast<T&>(c).*fn)(static_cast<E>(a.i));
                                           }});
        return *this;
    }

private:
    Registry& registry_;
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::add(std::string name, const TypeInfo* base) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.base = base;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.make = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> builder(*this, insert(std::move(info)));
    if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) T::describe(builder);
    return builder;
}

/// The names of c's required fields that are unset (its type's and its bases').
std::vector<std::string> bindingsMissing(const Component& c);

/// Whether a required field holds something: a reference, a non-empty list or text.
template <class V>
bool bindingSet(const V& v) {
    if constexpr (std::is_pointer_v<V>) return v != nullptr;
    else if constexpr (requires { v.empty(); }) return !v.empty();
    else return true;
}

/// Engine component types (renderers, colliders, UI, audio...).
void registerEngineComponents(Registry& reg);

}  // namespace cb
