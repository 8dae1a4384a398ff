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

/// A copy made ahead of its use (effects placed at a moment that must not stall, such as the blood
/// of a cut): like a prefab's template it belongs to no scene, gets no lifecycle calls, is neither
/// updated nor drawn and is found by no look-up; its components set aside their storage. Place it
/// with PlaceDetached, or destroy it with DestroyImmediate when it is never used.
GameObject* InstantiateDetached(const GameObject& original);
GameObject* InstantiateDetached(Prefab& prefab);
/// Puts a detached copy into the world as Instantiate(original, parent) would have made it at this
/// moment: under `parent` with its local values (at the root of the active scene without one), or
/// with `worldPositionStays` keeping the world placement it has as a root, in that scene, its
/// behaviours updated from now on in the order a copy made now would have, woken (Awake, OnEnable)
/// before this returns. Logs an error and does nothing for an object that is not a detached copy's
/// root.
void PlaceDetached(GameObject& copy, Transform* parent, bool worldPositionStays = false);
/// What Instantiate(original, parent, inWorldSpace) gives now, made from `spare`, a detached copy
/// of `original` made earlier (InstantiateDetached) and not placed: when `original` still has the
/// spare's shape, or has it once the components it has lost since are removed from the spare
/// (HierarchyCopy::MatchShape), `spare` is brought up to date from `original` (HierarchyCopy),
/// named "Name(Clone)", given the placement a copy made now would get and placed (PlaceDetached),
/// which allocates nothing when `original`'s strings and lists have not outgrown the spare's.
/// When the shapes differ otherwise (a component or child added, a child removed) or a value
/// cannot be copied in memory, `spare` is destroyed and the copy made through a document, as
/// Instantiate makes it. Either way the copy's serialised state, names, flags and placement are
/// what Instantiate gives, its unserialised state is a fresh copy's (the spare's, untouched while
/// it waited), and its objects and components take new instance ids in the order a copy built now
/// would, so that nothing ordered by id (contacts, for one) tells the two apart; objects that
/// components hold as members (a particle system's mesh) keep theirs, which nothing orders. Only
/// worth it for a copy made ahead of a moment that must not stall: a cut's piece.
GameObject* InstantiateReusing(GameObject& spare, const GameObject& original, Transform* parent,
                               bool inWorldSpace = false);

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
