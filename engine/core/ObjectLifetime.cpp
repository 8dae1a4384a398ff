/*
 * Copies objects by writing the original to a JSON document and loading that document again, then
 * places the copy and starts its lifecycle. The Instantiate overloads all end in BuildCopy
 * followed by Finish, and differ in the parent and placement they pass. Destruction is forwarded
 * to the engine's request or, for the immediate form, to Lifecycle, after null and Transform
 * arguments are sorted out.
 */
#include "engine/core/ObjectLifetime.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/ObjectWriter.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Builds the copy without lifecycle calls, so the caller can place it before Awake runs.
GameObject* BuildCopy(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::Current();
    ObjectWriter writer;
    nlohmann::json doc = writer.Write(original);
    ObjectLoader loader(engine, "(copy of \"" + original.path() + "\")");
    // The loader keeps a pointer to the writer's list, so the writer has to live until
    // LoadDocument returns.
    loader.SetExternals(&writer.externals());
    Scene* scene = parent ? parent->gameObject()->scene() : &engine.scenes().activeScene();
    // A parent that belongs to no scene falls back to the active one, because a null scene would
    // make the loader build a template.
    if (parent && !scene) scene = &engine.scenes().activeScene();
    GameObject* copy = loader.LoadDocument(doc, scene, nullptr).front();
    copy->SetName(original.name() + "(Clone)");
    return copy;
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
