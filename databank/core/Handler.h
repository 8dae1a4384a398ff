#pragma once
// Handler<Args...>: one entry of a data-bank handler set — a function, bound to a target object or
// to none, called with `const Args&...`. Two handlers are equal when both the function and the
// target are equal, so a handler made anew for the same method of the same object equals the
// earlier one and can unregister it:
//
//     table.Register(key, Handler<int>(this, &UIManager::SetPlayerCoins));
//     ...
//     table.Unregister(key, Handler<int>(this, &UIManager::SetPlayerCoins));   // the same handler
//
//     Handler<> plain(&OnAnyWin);              // a free function (or a captureless lambda with +)
//
// A member function may take the argument by value or by const reference; const methods work too.
//
// Targets that are engine objects (components, assets) are held weakly: once the object is
// destroyed the handler is skipped instead of calling into freed memory, and a later object at the
// same address never equals it. Any other target (a plain object such as PlayerInt) must outlive
// its registration: unregister before destroying it.
//
// A handler is a few words, copies without allocating, and compares and hashes without calling
// anything: that is what lets a raise copy its handler set cheaply.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/reflect/Object.h"

namespace OrvoGames::Internal::DataBank {

template <class... Args>
class Handler {
public:
    /// The empty handler: calls nothing, equals only other empty handlers.
    Handler() = default;

    /// A free function (or static member function).
    template <class F>
    requires std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>> &&
        std::is_invocable_v<F, const Args&...>
        Handler(F function) {
        Store(function);
        call_ = &CallFunction<F>;
    }

    /// `method` of `target`. A null target makes the empty handler.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, const Args&...>
    Handler(C* target, M method) {
        if (!target) return;
        target_ = const_cast<void*>(static_cast<const void*>(target));
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<C>>)
            life_ = static_cast<const engine::Object*>(target)->handle();
        Store(method);
        call_ = &CallMember<C, M>;
    }

    bool empty() const { return call_ == nullptr; }
    /// False once an engine-object target has been destroyed.
    bool alive() const { return call_ && (!life_ || life_->target); }
    /// The bound target (null for free functions), for diagnostics.
    const void* target() const { return target_; }

    /// Calls the function; does nothing for an empty handler or a destroyed target. Whatever the
    /// function throws passes through.
    void operator()(const Args&... args) const {
        if (alive()) call_(*this, args...);
    }

    friend bool operator==(const Handler& a, const Handler& b) {
        return a.call_ == b.call_ && a.target_ == b.target_ && a.life_ == b.life_ &&
               std::memcmp(a.callable_, b.callable_, kCallableSize) == 0;
    }

    std::size_t Hash() const {
        std::size_t h = std::hash<const void*>{}(target_);
        h = h * 31 + std::hash<const void*>{}(reinterpret_cast<const void*>(call_));
        for (std::size_t i = 0; i < kCallableSize; ++i) h = h * 131 + callable_[i];
        return h;
    }

private:
    // Room for a free-function pointer or a member-function pointer (two words on the Itanium ABI).
    static constexpr std::size_t kCallableSize = 2 * sizeof(void*);
    using Call = void (*)(const Handler&, const Args&...);

    template <class F>
    void Store(const F& f) {
        static_assert(sizeof(F) <= kCallableSize, "Handler: callable too large");
        std::memcpy(callable_, &f,
                    sizeof(F));  // the rest stays zero, so equal callables compare equal
    }
    template <class F>
    F Load() const {
        F f;
        std::memcpy(&f, callable_, sizeof(F));
        return f;
    }

    template <class F>
    static void CallFunction(const Handler& h, const Args&... args) {
        h.Load<F>()(args...);
    }
    template <class C, class M>
    static void CallMember(const Handler& h, const Args&... args) {
        C* self = static_cast<C*>(h.target_);
        (self->*h.Load<M>())(args...);
    }

    void* target_ = nullptr;
    std::shared_ptr<engine::ObjectHandle> life_;
    Call call_ = nullptr;
    alignas(void*) unsigned char callable_[kCallableSize] = {};
};

}  // namespace OrvoGames::Internal::DataBank

template <class... Args>
struct std::hash<OrvoGames::Internal::DataBank::Handler<Args...>> {
    std::size_t operator()(const OrvoGames::Internal::DataBank::Handler<Args...>& h) const {
        return h.Hash();
    }
};
