#include "engine/core/ObjectLifetime.h"

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/HierarchyCopy.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/ObjectWriter.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Builds the copy into `scene` (none: a detached copy) without lifecycle calls, so the caller
// can place it before Awake runs.
GameObject* BuildCopyIn(const GameObject& original, Scene* scene) {
    Engine& engine = Engine::Current();
    ObjectWriter writer;
    nlohmann::json doc = writer.Write(original);
    ObjectLoader loader(engine, "(copy of \"" + original.path() + "\")");
    loader.SetExternals(&writer.externals());
    GameObject* copy = loader.LoadDocument(doc, scene, nullptr).front();
    copy->SetName(original.name() + "(Clone)");
    return copy;
}

GameObject* BuildCopy(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene* scene = parent ? parent->gameObject()->scene() : &engine.scenes().activeScene();
    if (parent && !scene) scene = &engine.scenes().activeScene();
    return BuildCopyIn(original, scene);
}

// In the order the loader adds them to a copy it builds in a scene: each object's components,
// then its children's subtrees in order.
void RegisterBehaviours(GameObject& go, Engine& engine) {
    for (const auto& c : go.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) engine.RegisterBehaviour(b);
    for (Transform* child : go.transform()->children())
        RegisterBehaviours(*child->gameObject(), engine);
}

// Position and rotation come as a pair: rotation is dereferenced whenever position is set.
GameObject* Finish(GameObject* copy, Transform* parent, const Vector3* position,
                   const Quaternion* rotation, bool keepWorld, const GameObject& original) {
    Transform& t = *copy->transform();
    // The original's placement is set before parenting, so that SetParent has the right world
    // values to preserve.
    if (keepWorld)
        t.SetPositionAndRotation(original.transform()->position(),
                                 original.transform()->rotation());
    if (parent) t.SetParent(parent, keepWorld);
    // An explicit placement comes after parenting, so attaching to the parent cannot shift it.
    if (position) t.SetPositionAndRotation(*position, *rotation);
    // Copies placed under a template stay dormant and get no lifecycle calls.
    if (!parent || !parent->gameObject()->isTemplate()) Lifecycle::RefreshTree(*copy);
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& original) {
    return Finish(BuildCopy(original, nullptr), nullptr, nullptr, nullptr, true, original);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation) {
    return Finish(BuildCopy(original, nullptr), nullptr, &position, &rotation, false, original);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool inWorldSpace) {
    return Finish(BuildCopy(original, parent), parent, nullptr, nullptr, inWorldSpace, original);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return Finish(BuildCopy(original, parent), parent, &position, &rotation, false, original);
}

namespace {

// Where InstantiateReusing spells a copy's name, kept between calls: a detached copy makes room in
// it for its own, so that naming the copy when it is used allocates nothing.
std::string& CloneName() {
    static thread_local std::string name;
    return name;
}

}  // namespace

GameObject* InstantiateDetached(const GameObject& original) {
    CloneName().reserve(original.name().size() + std::string_view("(Clone)").size());
    GameObject* copy = BuildCopyIn(original, nullptr);
    const auto setAside = [](const auto& self, GameObject& go) -> void {
        for (const auto& c : go.components()) c->SetAsideStorage();
        for (Transform* child : go.transform()->children()) self(self, *child->gameObject());
    };
    setAside(setAside, *copy);
    return copy;
}

GameObject* InstantiateDetached(Prefab& prefab) {
    return InstantiateDetached(*prefab.root());
}

namespace {

bool IsDetachedRoot(const GameObject& copy) {
    return copy.isTemplate() && !copy.transform()->parent();
}

// The ids a copy built now takes, in the order the loader makes its objects: each object, its
// components (the Transform first), then its children's subtrees.
void RenewIds(GameObject& go) {
    ObjectAccess::RenewInstanceID(go);
    for (const auto& c : go.components()) ObjectAccess::RenewInstanceID(*c);
    for (Transform* child : go.transform()->children()) RenewIds(*child->gameObject());
}

}  // namespace

void PlaceDetached(GameObject& copy, Transform* parent, bool worldPositionStays) {
    if (!IsDetachedRoot(copy)) {
        Log::Error("\"{}\" is not a detached copy's root: it cannot be placed", copy.path());
        return;
    }
    if (parent && parent->gameObject()->isTemplate()) {
        Log::Error("\"{}\" cannot be placed under \"{}\", which is in no scene", copy.path(),
                   parent->gameObject()->path());
        return;
    }
    Engine& engine = Engine::Current();
    RegisterBehaviours(copy, engine);
    if (parent) {
        // Joining the parent's scene wakes the copy (Awake, OnEnable), as Instantiate's does.
        copy.transform()->SetParent(parent, worldPositionStays);
    } else {
        Scene& scene = engine.scenes().activeScene();
        copy.MoveToScene(&scene);
        scene.roots.push_back(&copy);
        Lifecycle::RefreshTree(copy);
    }
}

GameObject* InstantiateReusing(GameObject& spare, const GameObject& original, Transform* parent,
                               bool inWorldSpace) {
    const bool placeable =
        IsDetachedRoot(spare) && (!parent || !parent->gameObject()->isTemplate());
    if (!placeable || !HierarchyCopy::MatchShape(original, spare) ||
        !HierarchyCopy::Copy(original, spare)) {
        if (!placeable)
            Log::Error("\"{}\" is not a detached copy's root: a copy is made instead",
                       spare.path());
        else
            DestroyImmediate(&spare);  // never woken: it goes without calls
        return Instantiate(original, parent, inWorldSpace);
    }
    RenewIds(spare);
    std::string& name = CloneName();
    name.assign(original.name());
    name.append("(Clone)");
    spare.SetName(name);
    // As Finish places a copy built at the root: its world placement first, then the parent.
    if (inWorldSpace)
        spare.transform()->SetPositionAndRotation(original.transform()->position(),
                                                  original.transform()->rotation());
    PlaceDetached(spare, parent, inWorldSpace);
    return &spare;
}

GameObject* Instantiate(Prefab& prefab) {
    return Instantiate(*prefab.root());
}

GameObject* Instantiate(Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Instantiate(*prefab.root(), position, rotation, parent);
}

void Destroy(Object* object) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    Engine::Current().RequestDestroy(*object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) return Lifecycle::DestroyNow(*go);
    // Tested before the Component cast, so a Transform gets this error and never reaches
    // DestroyNow.
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) return Lifecycle::DestroyNow(*c);
    Log::Warning("DestroyImmediate ignores assets (\"{}\")", object->name());
}

void DontDestroyOnLoad(GameObject& go) {
    SceneManager::DontDestroyOnLoad(go);
}

}  // namespace engine
