#pragma once
// SpareComponents: components of a kind made ahead of the moment they are added, so that adding one
// then (GameObject::AddComponent<T>, at a crew member's cut) allocates nothing.
//
// SetAside<T>(n) makes n more components of exactly the type T now, at their construction
// defaults, and calls their SetAsideStorage hook (a Rigidbody's or Collider's state in the physics
// world is made then too). AddComponent<T> takes the last one made while any is left, and makes a
// new one otherwise. A component taken is not told apart from one made at the time it is added: it
// is given the next instance id then, and it has never been used (a component is never given back:
// one removed from its object is destroyed as before).
//
// Main thread only, as adding components is. The spares of every kind are destroyed with the
// engine, before its systems, so that what they set aside in those systems is given back.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/reflect/Object.h"

namespace engine {

class Component;

class SpareComponents {
public:
    /// Makes `count` more spare components of type T (a component type that can be made with
    /// `new T()`), ready for AddComponent<T>.
    template <class T>
    static void SetAside(size_t count) {
        Pool<T>& pool = PoolOf<T>();
        if (!pool.registered) {
            Register(&Pool<T>::Clear);
            pool.registered = true;
        }
        pool.items.reserve(pool.items.size() + count);
        for (size_t i = 0; i < count; ++i) {
            auto c = std::make_unique<T>();
            Prepare(*c);
            pool.items.push_back(std::move(c));
        }
    }

    /// Makes as many spare T as it takes for `count` to wait: for a need that is not added up
    /// (what the crew members alive now may need), so that spares left over from before count.
    template <class T>
    static void SetAsideAtLeast(size_t count) {
        const size_t have = PoolOf<T>().items.size();
        if (have < count) SetAside<T>(count - have);
    }

    /// A spare T with a fresh instance id, owned by the caller from now on; null when none is left.
    template <class T>
    static T* Take() {
        Pool<T>& pool = PoolOf<T>();
        if (pool.items.empty()) return nullptr;
        T* c = pool.items.back().release();
        pool.items.pop_back();
        ObjectAccess::RenewInstanceID(*c);
        return c;
    }

    /// How many spare T are left.
    template <class T>
    static size_t count() {
        return PoolOf<T>().items.size();
    }

    /// Destroys the spares of every kind (the engine does, when it shuts down).
    static void Clear();

private:
    template <class T>
    struct Pool {
        std::vector<std::unique_ptr<T>> items;
        bool registered = false;
        static void Clear() {
            // Destroyed one by one (the last made first), as the list would, but with the list
            // emptied before: a destructor that adds or takes spares finds it consistent.
            std::vector<std::unique_ptr<T>> doomed;
            doomed.swap(PoolOf<T>().items);
            while (!doomed.empty()) doomed.pop_back();
        }
    };
    template <class T>
    static Pool<T>& PoolOf() {
        static Pool<T> pool;
        return pool;
    }
    static void Register(void (*clear)());
    static void Prepare(Component& c);
};

}  // namespace engine
