#pragma once
// The component of a copied object tree that corresponds to a component of the original: the one
// at the same place in hierarchy order. Copies (Instantiate) keep objects and components in order,
// so the place identifies it as long as neither tree changed since the copy was made.

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// The counterparts of many components of one type: both trees are walked once. Kept and
/// gathered again for each copy, it keeps its lists' storage.
template <class T>
class Counterparts {
public:
    Counterparts() = default;
    Counterparts(const GameObject& original, const GameObject& copy) { Gather(original, copy); }
    void Gather(const GameObject& original, const GameObject& copy) {
        original.GetComponentsInChildren<T>(mine_, true);
        copy.GetComponentsInChildren<T>(theirs_, true);
    }
    /// Room for trees of `count` components each.
    void Reserve(size_t count) {
        mine_.reserve(count);
        theirs_.reserve(count);
    }
    T* Of(const T* component) const {
        if (!component) return nullptr;
        for (size_t i = 0; i < mine_.size() && i < theirs_.size(); ++i)
            if (mine_[i] == component) return theirs_[i];
        return nullptr;
    }

private:
    std::vector<T*> mine_, theirs_;
};

template <class T>
T* Counterpart(const GameObject& original, const GameObject& copy, const T* component) {
    if (!component) return nullptr;
    return Counterparts<T>(original, copy).Of(component);
}

}  // namespace engine
