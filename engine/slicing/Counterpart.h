#pragma once
// The component of a copied object tree that corresponds to a component of the original: the one
// at the same place in hierarchy order. Copies (Instantiate) keep objects and components in order,
// so the place identifies it as long as neither tree changed since the copy was made.

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* Counterpart(const GameObject& original, const GameObject& copy, const T* component) {
    if (!component) return nullptr;
    const auto mine = original.GetComponentsInChildren<T>(true);
    const auto theirs = copy.GetComponentsInChildren<T>(true);
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        if (mine[i] == component) return theirs[i];
    return nullptr;
}

}  // namespace engine
