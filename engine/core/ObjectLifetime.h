#pragma once
// Making, copying, finding and destroying objects: the calls game code uses.
//
// Copies (Instantiate) copy serialised fields only — everything else starts at its construction
// default — and point references inside the copied tree at the copies. The copy is named
// "Name(Clone)", joins the active scene (or its parent's), and its Awake/OnEnable run before the
// call returns. Destroy waits for the end of the frame; until then the object is still there.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Prefab;

/// A copy at the original's world placement (a root object).
GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation);
/// A copy under `parent`: with `inWorldSpace` it keeps the original's world placement, else the
/// original's local values become local to `parent`.
GameObject* Instantiate(const GameObject& original, Transform* parent, bool inWorldSpace = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent);
GameObject* Instantiate(Prefab& prefab);
GameObject* Instantiate(Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// Copies the component's whole object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original,
                                                        Transform* parent = nullptr) {
    const GameObject& source = *original.gameObject();
    size_t index = 0;
    while (source.components()[index].get() != &original) ++index;
    GameObject* copy = parent ? Instantiate(source, parent, false) : Instantiate(source);
    return static_cast<T*>(copy->components()[index].get());
}

/// Destroys at the end of the frame; null is ignored. A Transform cannot be destroyed on its own.
void Destroy(Object* object);
/// Destroys now, with the same calls. Meant for tools and shutdown; in game code prefer Destroy.
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject& go);

/// The first component of type T on an active object in the loaded scenes, in hierarchy order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : Engine::Current().scenes().loadedScenes())
        for (GameObject* root : scene->roots)
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : Engine::Current().scenes().loadedScenes())
        for (GameObject* root : scene->roots)
            for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

}  // namespace engine
