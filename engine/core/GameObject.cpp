/*
 * Builds scene objects, holds their components and keeps their effective active state in step with
 * the hierarchy. That state is cached per object: changes to the own flag or the parent end in
 * RefreshActiveInHierarchy, which fires lifecycle calls only where the cached value flips and then
 * descends to the children. Component changes bump a version that caches compare. Look-ups walk
 * the tree depth first and use the cached state to skip whole inactive branches.
 */
#include "engine/core/GameObject.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Atomic, so that the count stays exact whichever thread builds objects.
std::atomic<std::uint64_t> g_layerChanges{0};
}  // namespace

GameObject* GameObject::Create(std::string_view name) {
    Engine& engine = Engine::Current();
    GameObject* go = engine.NewObject(&engine.scenes().activeScene());
    go->SetName(name);
    // The cached active state starts false, so this refresh is what activates the new object.
    go->RefreshActiveInHierarchy();
    return go;
}

GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    // Stored directly, not through AddComponentObject, so the Transform takes the first slot
    // before any other component can.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go last to first, so the Transform (first) outlives the others.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " of \"" + name() +
                                "\" is outside 0..31");
    // Setting the same layer again leaves the counter alone, so caches keyed by it stay valid.
    if (layer_ == layer) return;
    layer_ = layer;
    // Relaxed order is enough for a bare count; it does not publish the layer value to other
    // threads.
    g_layerChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t GameObject::layerChanges() {
    return g_layerChanges.load(std::memory_order_relaxed);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    transform_->MarkSubtreeChanged();
    // Under an inactive parent only the own flag changes: the refresh computes false again and no
    // callbacks run.
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    // A root has no parent to ask, so belonging to a scene stands in for an active parent;
    // templates therefore stay inactive.
    const bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : scene_ != nullptr;
    const bool now = activeSelf_ && parentActive && scene_ != nullptr &&
                     !Engine::Current().IsBeingDeleted(*this);
    // Children depend on this object only through this value, so an unchanged result ends the
    // walk. With a parent switched off, a child whose own flag is true holds false; switching the
    // parent on flips both, parent first.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks, so they see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = now;
    if (now)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
    // A callback may have changed the state again; the children follow whatever holds now.
    const auto& children = transform_->children();
    // Indexed, with the size read again each round, because callbacks may add children and
    // invalidate iterators.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::MoveToScene(Scene* scene) {
    // A matching scene ends the descent, which relies on a subtree sharing one scene. Active
    // states are not recomputed here; that is left to the caller.
    if (scene_ == scene) return;
    scene_ = scene;
    for (Transform* c : transform_->children()) c->gameObject()->MoveToScene(scene);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // The Component test is also what makes the static_cast below valid.
    if (!type.IsA(TypeOf<Component>()) || !type.canCreate() || type.IsA(TypeOf<Transform>()))
        throw std::invalid_argument(type.fullName() + " is not a component that can be added");
    std::unique_ptr<Object> made(type.Create());
    auto* c = static_cast<Component*>(made.release());
    AddComponentObject(std::unique_ptr<Component>(c));
    return c;
}

void GameObject::AddComponentObject(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    if (transform_) transform_->MarkSubtreeChanged();
    // Templates keep the component but skip registration and lifecycle calls, so no engine is
    // needed for them.
    if (isTemplate()) return;
    if (auto* b = dynamic_cast<Behaviour*>(raw)) Engine::Current().RegisterBehaviour(b);
    // Comes last because it may run user callbacks, which must find the component owned, listed
    // and registered.
    if (activeInHierarchy_) Lifecycle::Refresh(*raw);
}

void GameObject::RemoveComponentObject(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() != c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (Engine* e = Engine::TryCurrent()) e->UnregisterBehaviour(b);
        }
        // Taken out of the list before it is destroyed, so its destructor runs with the list and
        // version already updated.
        std::unique_ptr<Component> doomed = std::move(*it);
        components_.erase(it);
        ++componentsVersion_;
        if (transform_) transform_->MarkSubtreeChanged();
        return;
    }
}

Component* GameObject::FindInTree(bool includeInactive, Matcher match) const {
    // An inactive object has no active descendants, so the whole branch can be skipped.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
        if (match(c.get())) return c.get();
    for (Transform* child : transform_->children())
        if (Component* found = child->gameObject()->FindInTree(includeInactive, match))
            return found;
    return nullptr;
}

std::vector<Component*>& GameObject::CollectScratch() {
    // One list per thread, shared by every collecting call: its contents last only until the next
    // such call on that thread.
    thread_local std::vector<Component*> scratch;
    return scratch;
}

void GameObject::CollectInTree(bool includeInactive, Matcher match,
                               std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (match(c.get())) out.push_back(c.get());
    for (Transform* child : transform_->children())
        child->gameObject()->CollectInTree(includeInactive, match, out);
}

Component* GameObject::FindInParents(Matcher match) const {
    // Takes no account of active state, unlike the downward searches.
    for (const Transform* t = transform_; t; t = t->parent())
        for (const auto& c : t->gameObject()->components_)
            if (match(c.get())) return c.get();
    return nullptr;
}

namespace {
GameObject* FindActive(GameObject* go, const auto& pred) {
    if (!go->activeInHierarchy()) return nullptr;
    if (pred(*go)) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* found = FindActive(c->gameObject(), pred)) return found;
    return nullptr;
}

GameObject* FindInScenes(const auto& pred) {
    // Goes through scenes in load-list order, then roots, then each subtree depth first; the first
    // match wins when names or tags repeat.
    for (Scene* scene : Engine::Current().scenes().loadedScenes())
        for (GameObject* root : scene->roots)
            if (GameObject* found = FindActive(root, pred)) return found;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindInScenes([name](const GameObject& g) { return g.name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindInScenes([tag](const GameObject& g) { return g.CompareTag(tag); });
}

std::string GameObject::path() const {
    std::string p = name();
    // Builds from the leaf upwards by prepending: "C", then "B/C", then "A/B/C".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->objectName() + "/" + p;
    return p;
}

void GameObject::Reflect(TypeBuilder<GameObject>& t) {
    t.Method("SetActive", &GameObject::SetActive);
    // Both active states are registered with a getter alone; changes go through SetActive, so the
    // callbacks run.
    t.Property("activeSelf", &GameObject::activeSelf);
    t.Property("activeInHierarchy", &GameObject::activeInHierarchy);
    t.Property("tag", &GameObject::tag, &GameObject::SetTag);
    t.Property("layer", &GameObject::layer, &GameObject::SetLayer);
}

}  // namespace engine
