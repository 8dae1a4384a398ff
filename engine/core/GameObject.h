#pragma once
// GameObject: a node of a scene — name, tag, layer, active flag, a Transform and a list of
// components. Objects created at run time join the active scene; objects built from a prefab file
// are templates that belong to no scene, receive no lifecycle calls and exist only to be copied.
//
// Look-ups follow hierarchy order: the object itself, then each child's subtree in child order.
// Inactive objects are skipped unless `includeInactive` is set.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SpareComponents.h"

namespace engine {

class Scene;
class Transform;
class Engine;

class GameObject : public Object {
    ENGINE_TYPE(GameObject, Object)
public:
    /// Creates an active object at the origin of the active scene's root.
    static GameObject* Create(std::string_view name = "GameObject");
    /// Made through Create, loading or copying only (the engine owns every object).
    GameObject();
    ~GameObject() override;

    Transform* transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// 0..31; other values throw std::out_of_range.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    /// Counts the layer changes of every object: caches keyed by layer (the physics queries'
    /// layer groups) compare it to know when to look again.
    static std::uint64_t layerChanges();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs Awake (first time) and OnEnable of enabled components, deactivating runs
    /// OnDisable and stops the behaviours' routines, for this object and its subtree.
    void SetActive(bool active);

    /// The scene the object lives in; null for prefab templates.
    Scene* scene() const { return scene_; }
    /// True for prefab templates (objects that belong to no scene).
    bool isTemplate() const { return scene_ == nullptr; }

    /// Adds a component; on an active object its Awake and OnEnable run before this returns. A
    /// spare T made ahead (SpareComponents::SetAside) is used while any is left.
    template <class T>
    T* AddComponent() {
        T* c = SpareComponents::Take<T>();
        if (!c) c = new T();
        AddComponentObject(std::unique_ptr<Component>(c));
        return c;
    }
    /// Adds a component by reflected type; throws std::invalid_argument when the type is not a
    /// creatable component.
    Component* AddComponent(const TypeInfo& type);

    /// Look-ups by a reflected class (declared with ENGINE_TYPE) walk the declared base chain of
    /// each component's type; other types (interfaces) are asked of the C++ type system.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(FindInTree(includeInactive, &Matches<T>));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        // Gathered in a list kept per thread: the result is the call's one allocation, however
        // many components the tree holds.
        std::vector<Component*>& found = CollectScratch();
        found.clear();
        CollectInTree(includeInactive, &Matches<T>, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(As<T>(c));
        return out;
    }
    /// The same into `out` (emptied first): a caller that keeps its list finds components without
    /// allocating once the list has held as many.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
        std::vector<Component*>& found = CollectScratch();
        found.clear();
        CollectInTree(includeInactive, &Matches<T>, found);
        out.clear();
        for (Component* c : found) out.push_back(As<T>(c));
    }
    /// The object itself first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        return As<T>(FindInParents(&Matches<T>));
    }

    /// Bumped whenever a component is added or removed: components that cache a sibling (a
    /// MeshRenderer its MeshFilter) look it up again only when this changed.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    /// Components in order; the Transform is always the first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag in the loaded scenes, or null.
    static GameObject* FindWithTag(std::string_view tag);

    /// "Parent/Child/Grandchild".
    std::string path() const;

    static void Reflect(TypeBuilder<GameObject>& t);

private:
    friend class Engine;
    friend class Transform;
    friend class Lifecycle;
    friend class HierarchyCopy;
    friend class ObjectLoader;
    friend class SceneManager;
    friend void PlaceDetached(GameObject& copy, Transform* parent, bool worldPositionStays);

    using Matcher = bool (*)(const Component*);
    // A reflected class answers "is a" through its declared bases, which costs a few pointer
    // compares where dynamic_cast compares type names: these look-ups run every frame.
    template <class T>
    static T* As(const Component* c) {
        using U = std::remove_cv_t<T>;
        if (!c) return nullptr;
        if constexpr (detail::IsObjectClass<U>)
            return c->GetType().IsA(TypeOf<U>()) ? const_cast<U*>(static_cast<const U*>(c))
                                                 : nullptr;
        else
            return const_cast<U*>(dynamic_cast<const U*>(c));
    }
    template <class T>
    static bool Matches(const Component* c) {
        return As<T>(c) != nullptr;
    }
    Component* FindInTree(bool includeInactive, Matcher match) const;
    void CollectInTree(bool includeInactive, Matcher match, std::vector<Component*>& out) const;
    static std::vector<Component*>& CollectScratch();
    Component* FindInParents(Matcher match) const;

    void AddComponentObject(std::unique_ptr<Component> c);
    void RemoveComponentObject(Component* c);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void MoveToScene(Scene* scene);

    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once it joins a scene as active
    bool beingDeleted_ = false;       // destroyed now, its calls under way (see Engine)
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t ownerSlot_ = 0;
    std::uint64_t componentsVersion_ = 1;  // index in the engine's object list
};

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
