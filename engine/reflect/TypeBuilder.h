#pragma once
// TypeBuilder<T>: what a type's static Reflect function uses to declare its members, in declaration
// order. Each call returns a MemberMarks on which marks can be chained:
//
//     static void Reflect(engine::TypeBuilder<CreativeCamera>& t) {
//         t.Field("zoom", &CreativeCamera::zoom).Mark<DebuggableFieldAttribute>("CreativeCamera");
//         t.PrivateField("_speed", &CreativeCamera::_speed);     // serialised, not public
//         t.Field("cache", &CreativeCamera::cache, engine::FieldFlags::Public);  // not serialised
//         t.Property("IsActive", &CreativeCamera::IsActive, &CreativeCamera::SetIsActive);
//         t.Method("Reset", &CreativeCamera::Reset);
//         t.StaticProperty("TimeStop", &GetTimeStop, &SetTimeStop);
//     }

#include <any>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/TypeOf.h"

namespace engine {

/// Attaches marks to the member just declared.
class MemberMarks {
public:
    explicit MemberMarks(std::vector<std::shared_ptr<const engine::Mark>>& marks) : marks_(marks) {}
    template <class M, class... Args>
    MemberMarks& Mark(Args&&... args) {
        marks_.push_back(std::make_shared<const M>(std::forward<Args>(args)...));
        return *this;
    }

private:
    std::vector<std::shared_ptr<const engine::Mark>>& marks_;
};

namespace detail {

template <class F>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Return = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FunctionTraits<R (C::*)(A...)> {
    using Class = C;
    using Return = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...)> {};

template <class Tuple>
std::vector<const TypeInfo*> ParameterTypes() {
    return []<size_t... I>(std::index_sequence<I...>) {
        return std::vector<const TypeInfo*>{TypeOfOrNull<std::tuple_element_t<I, Tuple>>()...};
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// A setter may take a view of the property's type (string_view for a string property): accept a
// boxed value of either the setter's own type or the getter's.
template <class V, class G>
V UnboxSetterValue(const std::any& a) {
    if (const V* v = std::any_cast<V>(&a)) return *v;
    // Nested, so that a write-only property (no getter, G void) never forms a reference to void.
    if constexpr (!std::is_same_v<G, void> && !std::is_same_v<G, V>) {
        if constexpr (std::is_constructible_v<V, const G&>) return V(std::any_cast<const G&>(a));
    }
    return std::any_cast<const V&>(a);
}

template <class G>
struct GetterValue {
    using type = std::remove_cvref_t<typename FunctionTraits<G>::Return>;
};
template <>
struct GetterValue<std::nullptr_t> {
    using type = void;
};

template <class Arg>
decltype(auto) ArgumentFrom(const std::any& a) {
    using D = std::remove_cvref_t<Arg>;
    return std::any_cast<const D&>(a);
}

// Calls `f(args...)` where the arguments come unboxed from `args`, boxing the result.
template <class Tuple, class R, class Call>
std::any CallBoxed(Call&& call, std::span<const std::any> args) {
    return [&]<size_t... I>(std::index_sequence<I...>)->std::any {
        if constexpr (std::is_void_v<R>) {
            call(ArgumentFrom<std::tuple_element_t<I, Tuple>>(args[I])...);
            return {};
        } else {
            return std::any(std::remove_cvref_t<R>(
                call(ArgumentFrom<std::tuple_element_t<I, Tuple>>(args[I])...)));
        }
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A data member; by default serialised and public.
    template <class F>
    MemberMarks Field(std::string_view name, F T::*member, FieldFlags flags = FieldFlags::Default) {
        FieldInfo f;
        f.name = name;
        f.type = &TypeOf<F>();
        f.flags = flags;
        f.address = [member](void* instance) -> void* {
            return &(static_cast<T*>(instance)->*member);
        };
        return Push(info_.mutableFields(), std::move(f));
    }

    /// A serialised member that tools do not list (a private field set in content files).
    template <class F>
    MemberMarks PrivateField(std::string_view name, F T::*member) {
        return Field(name, member, FieldFlags::Serialized);
    }

    /// A static variable, visible to tools, never serialised.
    template <class F>
    MemberMarks StaticField(std::string_view name, F* variable,
                            FieldFlags flags = FieldFlags::Public) {
        FieldInfo f;
        f.name = name;
        f.type = &TypeOf<F>();
        f.flags =
            FieldFlags(unsigned(flags) & ~unsigned(FieldFlags::Serialized)) | FieldFlags::Static;
        f.address = [variable](void*) -> void* { return variable; };
        return Push(info_.mutableFields(), std::move(f));
    }

    /// An instance property. `getter` is a member function taking nothing (or nullptr for none);
    /// `setter` a member function taking the value (or nullptr for none).
    template <class G, class S = std::nullptr_t>
    MemberMarks Property(std::string_view name, G getter, S setter = nullptr) {
        PropertyInfo p;
        p.name = name;
        p.type = PropertyType<G, S>();
        if constexpr (!std::is_null_pointer_v<G>) {
            p.get = [getter](void* instance) -> std::any {
                return std::any(std::remove_cvref_t<typename detail::FunctionTraits<G>::Return>(
                    (static_cast<T*>(instance)->*getter)()));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            using V = std::remove_cvref_t<
                std::tuple_element_t<0, typename detail::FunctionTraits<S>::Args>>;
            using GV = typename detail::GetterValue<G>::type;
            p.set = [setter](void* instance, const std::any& value) {
                (static_cast<T*>(instance)->*setter)(detail::UnboxSetterValue<V, GV>(value));
            };
        }
        return Push(info_.mutableProperties(), std::move(p));
    }

    /// A static property: free functions (or static members) as getter and setter, either may be
    /// nullptr.
    template <class G, class S = std::nullptr_t>
    MemberMarks StaticProperty(std::string_view name, G getter, S setter = nullptr) {
        PropertyInfo p;
        p.name = name;
        p.type = PropertyType<G, S>();
        if constexpr (!std::is_null_pointer_v<G>) {
            p.getterIsStatic = true;
            p.get = [getter](void*) -> std::any {
                return std::any(
                    std::remove_cvref_t<typename detail::FunctionTraits<G>::Return>(getter()));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            p.setterIsStatic = true;
            using V = std::remove_cvref_t<
                std::tuple_element_t<0, typename detail::FunctionTraits<S>::Args>>;
            using GV = typename detail::GetterValue<G>::type;
            p.set = [setter](void*, const std::any& value) {
                setter(detail::UnboxSetterValue<V, GV>(value));
            };
        }
        return Push(info_.mutableProperties(), std::move(p));
    }

    /// An instance method, callable by name with boxed arguments.
    template <class M>
    MemberMarks Method(std::string_view name, M method) {
        using Traits = detail::FunctionTraits<M>;
        using Args = typename Traits::Args;
        using R = typename Traits::Return;
        MethodInfo m;
        m.name = name;
        m.parameters = detail::ParameterTypes<Args>();
        m.returnType = TypeOfOrNull<R>();
        m.call = [method](void* instance, std::span<const std::any> args) -> std::any {
            T* self = static_cast<T*>(instance);
            return detail::CallBoxed<Args, R>(
                [&](auto&&... a) -> decltype(auto) {
                    return (self->*method)(std::forward<decltype(a)>(a)...);
                },
                args);
        };
        return Push(info_.mutableMethods(), std::move(m));
    }

    /// A static method (a free function or static member function).
    template <class F>
    MemberMarks StaticMethod(std::string_view name, F function) {
        using Traits = detail::FunctionTraits<F>;
        using Args = typename Traits::Args;
        using R = typename Traits::Return;
        MethodInfo m;
        m.name = name;
        m.isStatic = true;
        m.parameters = detail::ParameterTypes<Args>();
        m.returnType = TypeOfOrNull<R>();
        m.call = [function](void*, std::span<const std::any> args) -> std::any {
            return detail::CallBoxed<Args, R>(
                [&](auto&&... a) -> decltype(auto) {
                    return function(std::forward<decltype(a)>(a)...);
                },
                args);
        };
        return Push(info_.mutableMethods(), std::move(m));
    }

private:
    template <class G, class S>
    static const TypeInfo* PropertyType() {
        if constexpr (!std::is_null_pointer_v<G>)
            return TypeOfOrNull<typename detail::FunctionTraits<G>::Return>();
        else if constexpr (!std::is_null_pointer_v<S>)
            return TypeOfOrNull<
                std::tuple_element_t<0, typename detail::FunctionTraits<S>::Args>>();
        else
            return nullptr;
    }

    template <class Member>
    static MemberMarks Push(std::vector<Member>& list, Member&& m) {
        list.push_back(std::move(m));
        return MemberMarks(list.back().marks);
    }

    TypeInfo& info_;
};

}  // namespace engine
