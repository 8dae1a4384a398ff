#pragma once
// Ref<T>: a weak reference to an engine object. It reads as null once its target has been
// destroyed, so components may keep references to each other, to scene objects and to assets
// without ever holding a dangling pointer.
//
//     engine::Ref<Victim> target = victim;   // from a raw pointer
//     if (target) target->Kill();            // null after the victim is destroyed
//
// Comparison follows the target: two references are equal when they point at the same live object,
// and a reference to a destroyed object equals nullptr.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/reflect/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    /// The target, or nullptr when there is none or it has been destroyed.
    T* get() const {
        Object* o = handle_ ? handle_->target : nullptr;
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    /// True when a target was set, even if it has since been destroyed ("a reference to a destroyed
    /// object" as opposed to "no reference at all").
    bool wasAssigned() const { return handle_ != nullptr; }
    /// The handle this reference was given (null for none), without asking whether its target
    /// lives: see Object::destroyedCount.
    const ObjectHandle* handleId() const { return handle_.get(); }

    void reset() { handle_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    /// Against any pointer the target's pointer compares with (a base or a derived type).
    /// (The pointer is taken as it comes, so this overload is an exact match and wins over
    /// comparing through the implicit conversions both ways.)
    template <class U>
    requires requires(T* t, U* u) { t == u; }
    friend bool operator==(const Ref& a, U* b) { return a.get() == b; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
