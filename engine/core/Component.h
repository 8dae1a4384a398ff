#pragma once
// Component: a piece of behaviour or data attached to a GameObject. The engine calls its lifecycle
// functions for objects in a loaded scene (never for prefab templates):
//   Awake      once, when the object is first active in the hierarchy (loaded, copied, activated or
//   the
//              component added to an active object), even if the component is disabled;
//   OnEnable   each time the component becomes enabled on an active object (after Awake);
//   OnDisable  each time that ends (disabled, object deactivated, or about to be destroyed);
//   OnDestroy  once, at destruction, if Awake ran.
// Behaviour adds the per-frame calls. A failure thrown by any of them is logged and the frame goes
// on.

#include <string>
#include <vector>

#include "engine/reflect/TypeOf.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
    ENGINE_TYPE(Component, Object)
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    /// The owning object's name and tag.
    const std::string& objectName() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    /// The enabled flag as set (a disabled component gets no OnEnable and, for behaviours, no
    /// updates).
    bool enabled() const { return enabled_; }
    /// Enabling or disabling calls OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return enableDelivered_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    static void Reflect(TypeBuilder<Component>& t);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Called on the components of a copy made ahead of its use (InstantiateDetached), before it
    /// wakes: storage the component will need once awake (a particle system's particles) can be
    /// grown here, so that placing the copy later allocates nothing. Also called on spare
    /// components made ahead (SpareComponents), which belong to no object yet.
    virtual void SetAsideStorage() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class HierarchyCopy;
    friend class ObjectLoader;
    friend class SpareComponents;
    friend GameObject* InstantiateDetached(const GameObject& original);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool destroyed_ = false;  // OnDestroy has run
};

}  // namespace engine

// The component look-up templates are defined with GameObject.
#include "engine/core/GameObject.h"
