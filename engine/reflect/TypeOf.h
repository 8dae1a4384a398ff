/*
 * Turns what the compiler knows about a type into the run-time table that TypeInfo works from.
 * Concepts and traits sort T into a kind, Configure picks the matching function templates and
 * stores their addresses, and Storage keeps the single description that TypeOf returns. The
 * transport functions call TypeOf again for list elements and reference targets, so nested types
 * are handled by recursion. Choosing happens at compile time, and an operation that T cannot
 * support stays a null pointer, which TypeInfo tests before calling.
 */
#pragma once
// TypeOf<T>(): the one TypeInfo of a C++ type, made on first use.
//
// Declaring a reflected class (derived from Object, directly or not):
//
//     class Spinner : public engine::Behaviour {
//         ENGINE_TYPE(Spinner, engine::Behaviour)
//     public:
//         float speed = 90;          // serialised and public
//         static void Reflect(engine::TypeBuilder<Spinner>& t) { t.Field("speed", &Spinner::speed);
//         }
//     };
//
// Declaring a reflected plain-data struct (copied by value, written as a JSON object):
//
//     struct JoystickInput {
//         ENGINE_STRUCT(JoystickInput)
//         engine::Vector2 joystick;
//         static void Reflect(engine::TypeBuilder<JoystickInput>& t) { ... }
//     };
//
// Values (ValueCodec types), enums, Ref<T> and std::vector<T> of reflected types need no
// declaration. To be found by name (in content files, by tools), a type is also added to a
// CodeModule.

#include <any>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/reflect/CopyContext.h"
#include "engine/reflect/Object.h"
#include "engine/reflect/Ref.h"
#include "engine/reflect/SerializeContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueCodec.h"

// BaseType should be the direct base, because IsA and Upcast climb through this alias and would
// miss a level left out. The macro ends in private access, so whatever follows it in the class is
// private until the next access label.
#define ENGINE_TYPE(Type, BaseType)                      \
public:                                                  \
    using Self = Type;                                   \
    using Base = BaseType;                               \
    static constexpr const char* kTypeName = #Type;      \
    const ::engine::TypeInfo& GetType() const override { \
        return ::engine::TypeOf<Type>();                 \
    }                                                    \
                                                         \
private:

// A void Base means no base is recorded, so the fields of a C++ base struct are not picked up
// through the chain. Access stays public after this macro, unlike ENGINE_TYPE.
#define ENGINE_STRUCT(Type) \
public:                     \
    using Self = Type;      \
    using Base = void;      \
    static constexpr const char* kTypeName = #Type;

namespace engine {

template <class T>
class TypeBuilder;

// Declared ahead of its definition because the helpers below call it while it in turn depends on
// them.
template <class T>
const TypeInfo& TypeOf();

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

// Having a kName is what marks a ValueCodec specialisation as usable; the other codec members are
// not checked here.
template <class T>
concept HasCodec = requires {
    ValueCodec<T>::kName;
};

// Comparing Self with T rejects a class that merely inherits the alias. If Fast derives from
// Spinner without its own macro, Fast::Self is Spinner, so TypeOf<Fast> stops at the static_assert
// instead of describing it as a Spinner.
template <class T>
concept Declared = requires {
    typename T::Self;
}
&&std::is_same_v<typename T::Self, T>;

// Reflect must be public and take a builder for T itself. Otherwise this is simply false and the
// type is described without members, with no compile error; after ENGINE_TYPE that calls for a
// `public:` label.
template <class T>
concept Reflectable = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

template <class T>
concept IsObjectClass = std::is_base_of_v<Object, T> && Declared<T>;

// Copyability is part of the definition, so a struct with a deleted copy constructor is not
// describable.
template <class T>
concept IsStruct = Declared<T> && !std::is_base_of_v<Object, T> && std::is_copy_constructible_v<T>;

template <class T>
struct Describable;

template <class T>
constexpr bool kDescribable = Describable<T>::value;

template <class T>
struct Describable
    : std::bool_constant<HasCodec<T> || std::is_enum_v<T> || IsObjectClass<T> || IsStruct<T>> {};
// A reference can target object classes only, since reading and mapping it yields an Object
// pointer.
template <class U>
struct Describable<Ref<U>> : std::bool_constant<IsObjectClass<U>> {};
// Follows the element type, so std::vector<std::vector<float>> is describable exactly when float
// is.
template <class E, class A>
struct Describable<std::vector<E, A>> : Describable<E> {};

// The order decides where several tests hold: an enum that has a codec is a Value and is written
// by that codec, not by member name. Struct is what remains, which is sound because TypeOf asserts
// that T is describable.
template <class T>
constexpr TypeKind KindOf() {
    if constexpr (HasCodec<T>)
        return TypeKind::Value;
    else if constexpr (std::is_enum_v<T>)
        return TypeKind::Enum;
    else if constexpr (IsRef<T>::value)
        return TypeKind::Reference;
    else if constexpr (IsVector<T>::value)
        return TypeKind::List;
    else if constexpr (IsObjectClass<T>)
        return TypeKind::Class;
    else
        return TypeKind::Struct;
}

// Wrapper names are built from the inner description, giving "List<Spinner>" or "Ref<Spinner>".
// Asking for a wrapper's description therefore creates the inner one first.
template <class T>
std::string NameOf() {
    if constexpr (HasCodec<T>)
        return ValueCodec<T>::kName;
    else if constexpr (IsRef<T>::value)
        return "Ref<" + TypeOf<typename IsRef<T>::Target>().name() + ">";
    else if constexpr (IsVector<T>::value)
        return "List<" + TypeOf<typename IsVector<T>::Element>().name() + ">";
    else if constexpr (Declared<T>)
        return T::kTypeName;
    else
        return typeid(T).name();  // enums get their name when registered
}

// --- Value transport, one family per kind ---

template <class T>
void WriteValue(const void* v, nlohmann::json& out, SerializeContext& ctx) {
    const T& value = *static_cast<const T*>(v);
    if constexpr (HasCodec<T>) {
        ValueCodec<T>::Write(value, out, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        (void)ctx;
        // The first member with a matching number gives the name. With members Low = 0 and High =
        // 2, the value 2 is written as "High", while 1 matches nothing and is written as the
        // number 1, which ReadValue accepts again.
        for (const auto& [name, number] : TypeOf<T>().enumMembers()) {
            if (number == static_cast<std::int64_t>(value)) {
                out = name;
                return;
            }
        }
        out = static_cast<std::int64_t>(value);
    } else if constexpr (IsRef<T>::value) {
        ctx.WriteReference(value.get(), out);
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        out = nlohmann::json::array();
        for (size_t i = 0; i < value.size(); ++i) {
            SerializeContext::Scope s(ctx, i);
            nlohmann::json item;
            // std::vector<bool> packs its elements and has no bool to point at, so the value
            // passes through a local variable.
            if constexpr (std::is_same_v<E, bool>) {
                bool b = value[i];
                TypeOf<E>().Write(&b, item, ctx);
            } else {
                TypeOf<E>().Write(&value[i], item, ctx);
            }
            out.push_back(std::move(item));
        }
    }
}

template <class T>
void ReadValue(void* v, const nlohmann::json& in, SerializeContext& ctx) {
    T& value = *static_cast<T*>(v);
    if constexpr (HasCodec<T>) {
        ValueCodec<T>::Read(value, in, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        const TypeInfo& type = TypeOf<T>();
        if (in.is_string()) {
            for (const auto& [name, number] : type.enumMembers()) {
                if (name == in.get<std::string>()) {
                    value = static_cast<T>(number);
                    return;
                }
            }
        } else if (in.is_number_integer()) {
            // Integers are taken without looking them up, which lets values that have no member
            // name survive a round trip.
            value = static_cast<T>(in.get<std::int64_t>());
            return;
        }
        // Reached for an unknown name as well as for JSON of another type; the message lists the
        // names that would have been accepted.
        std::string names;
        for (const auto& m : type.enumMembers()) names += (names.empty() ? "" : ", ") + m.first;
        ctx.FailExpected("a member of " + type.name() + " (" + names + ")", in);
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        Object* o = ctx.ReadReference(in, TypeOf<U>());
        // Checked before the static_cast below, which would be undefined for an object of another
        // type.
        if (o && !o->GetType().IsA(TypeOf<U>())) {
            ctx.Fail("the reference points at a " + o->GetType().name() + ", expected a " +
                     TypeOf<U>().name());
        }
        value = o ? static_cast<U*>(o) : nullptr;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        if (!in.is_array()) ctx.FailExpected("an array", in);
        // Clearing first makes resize build every element anew. Reading [{}] over a list holding
        // one struct then gives that struct's defaults, not the old field values that resize alone
        // would have left.
        value.clear();
        value.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            SerializeContext::Scope s(ctx, i);
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                TypeOf<E>().Read(&b, in[i], ctx);
                value[i] = b;
            } else {
                TypeOf<E>().Read(&value[i], in[i], ctx);
            }
        }
    }
}

// Whether ReadValue<T> sets the whole value, so that a copy may go into an existing one: values
// whose codec says so, enums, references and lists (which a read clears first).
template <class T>
constexpr bool ReadReplacesWhole() {
    if constexpr (HasCodec<T>) {
        // A codec that does not state the property counts as not replacing the whole value. That
        // costs a rebuild of list elements but cannot leave old content behind.
        if constexpr (requires { ValueCodec<T>::kReadReplacesWhole; })
            return ValueCodec<T>::kReadReplacesWhole;
        else
            return false;
    } else {
        return std::is_enum_v<T> || IsRef<T>::value || IsVector<T>::value;
    }
}

// ReadValue<T> after WriteValue<T>, in memory (see TypeInfo::Copy).
template <class T>
bool CopyValue(const void* f, void* t, CopyContext& ctx) {
    const T& from = *static_cast<const T*>(f);
    T& to = *static_cast<T*>(t);
    if constexpr (HasCodec<T>) {
        // Copy is optional in a codec. Without it the result is false and the caller has to go
        // through a document.
        if constexpr (requires { ValueCodec<T>::Copy(from, to, ctx); })
            return ValueCodec<T>::Copy(from, to, ctx);
        else
            return false;  // only its document form is known
    } else if constexpr (std::is_enum_v<T>) {
        (void)ctx;
        to = from;  // a member's name, or the number of a value that has none
        return true;
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        Object* target = from.get();
        Object* mapped = nullptr;
        // A null source skips the mapping and stays null. A refused mapping returns false, whereas
        // one that succeeds with a null result clears the reference.
        if (target && !ctx.MapReference(*target, TypeOf<U>(), mapped)) return false;
        // Mirrors the type check in ReadValue, but reports false where the read would fail.
        if (mapped && !mapped->GetType().IsA(TypeOf<U>())) return false;
        to = mapped ? static_cast<U*>(mapped) : nullptr;
        return true;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        // A read makes every element anew; an element it sets whole may be reused instead.
        if constexpr (!ReadReplacesWhole<E>()) to.clear();
        // If the list was not cleared above, elements that remain keep their storage, so strings
        // and inner lists can reuse their room. From three elements to two, the first two are
        // assigned in place and the third is destroyed.
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                to[i] = bool(from[i]);
            } else {
                if (!TypeOf<E>().Copy(&from[i], &to[i], ctx)) return false;
            }
        }
        return true;
    }
}

template <class T>
std::any BoxValue(const void* v) {
    return std::any(*static_cast<const T*>(v));
}

// The box must hold exactly T. std::any_cast does not convert, so a boxed int given to a float
// throws std::bad_any_cast.
template <class T>
void UnboxValue(void* v, const std::any& boxed) {
    *static_cast<T*>(v) = std::any_cast<const T&>(boxed);
}

// Starts from a value-initialised T, so struct fields missing from the JSON hold their defaults.
// Structs go through ReadFields because ReadValue has no branch for them.
template <class T>
std::any ReadBoxedValue(const nlohmann::json& in, SerializeContext& ctx) {
    T value{};
    if constexpr (KindOf<T>() == TypeKind::Struct)
        TypeOf<T>().ReadFields(&value, in, ctx);
    else
        ReadValue<T>(&value, in, ctx);
    return std::any(std::move(value));
}

// Stores addresses of TypeOf functions and calls none of them. Two structs that hold lists of each
// other can thus be described without one static's initialisation re-entering the other's.
template <class T>
void Configure(TypeInfo& info) {
    TypeInfo::Setup s;
    constexpr TypeKind kind = KindOf<T>();
    // Classes and structs get no transport functions here: TypeInfo walks the fields of structs,
    // and objects are handled through the field methods.
    if constexpr (kind != TypeKind::Class && kind != TypeKind::Struct) {
        s.ops.write = &WriteValue<T>;
        s.ops.read = &ReadValue<T>;
        s.ops.copy = &CopyValue<T>;
    }
    // Objects are not boxed by value, so class types are left out even when they could be copied.
    if constexpr (kind != TypeKind::Class && std::is_copy_constructible_v<T>) {
        s.ops.box = &BoxValue<T>;
        s.ops.unbox = &UnboxValue<T>;
        if constexpr (std::is_default_constructible_v<T>) s.ops.readBoxed = &ReadBoxedValue<T>;
    }
    if constexpr (IsRef<T>::value) s.element = &TypeOf<typename IsRef<T>::Target>;
    if constexpr (IsVector<T>::value) s.element = &TypeOf<typename IsVector<T>::Element>;
    if constexpr (Declared<T>) {
        if constexpr (!std::is_void_v<typename T::Base>) {
            s.base = &TypeOf<typename T::Base>;
            // A void pointer has to be cast back to the exact type it came from, hence T first;
            // the second cast then adjusts the address to the base.
            s.toBase = [](void* p) -> void* {
                return static_cast<typename T::Base*>(static_cast<T*>(p));
            };
        }
        if constexpr (Reflectable<T>) {
            s.reflect = [](TypeInfo& i) {
                TypeBuilder<T> builder(i);
                T::Reflect(builder);
            };
        }
    }
    if constexpr (kind == TypeKind::Class) {
        // Unchecked, so the object must really be a T; InstanceOf ensures this by using the
        // function of the object's own type. The cast does not compile if T inherits Object
        // virtually.
        s.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
        // Asks the C++ type system, so the answer does not depend on GetType or on the declared
        // bases.
        s.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            s.create = []() -> Object* { return new T(); };
    }
    info.Configure(s);
}

template <class T>
TypeInfo& Storage() {
    static TypeInfo info(typeid(T), KindOf<T>(), NameOf<T>());
    // A second static makes the set-up run once, after `info` exists and before any caller gets
    // it. Initialisation of function statics is thread-safe, so concurrent first uses wait for it
    // to finish.
    static const bool configured = (Configure<T>(info), true);
    (void)configured;
    return info;
}

}  // namespace detail

/// The reflected description of T. T must be describable: a value with a ValueCodec, an enum, a
/// Ref<T> or std::vector<T> of such, or a type declared with ENGINE_TYPE / ENGINE_STRUCT.
template <class T>
const TypeInfo& TypeOf() {
    static_assert(detail::kDescribable<std::remove_cv_t<T>>,
                  "TypeOf<T>: T is not a reflected type (declare it with ENGINE_TYPE or "
                  "ENGINE_STRUCT, or give it a ValueCodec)");
    // Dropping const and volatile gives TypeOf<const T> and TypeOf<T> the same address, which
    // matters because IsA compares addresses.
    return detail::Storage<std::remove_cv_t<T>>();
}

/// The description of T when it has one, else null (for method signatures that use other types).
template <class T>
const TypeInfo* TypeOfOrNull() {
    using U = std::remove_cvref_t<T>;
    // References are stripped too, so a `const std::string&` parameter finds the description of
    // std::string. Testing kDescribable before naming TypeOf keeps its static_assert from firing
    // for other types.
    if constexpr (std::is_void_v<U>)
        return nullptr;
    else if constexpr (detail::kDescribable<U>)
        return &TypeOf<U>();
    else
        return nullptr;
}

}  // namespace engine

#include "engine/reflect/TypeBuilder.h"
