/*
 * Supplies the world pool's storage and its way of making copies, while pool_logic does the
 * filling and searching. Awake must run before anyone uses Instance. Copies made then and copies
 * made later on demand both go through CreateNewObject into pooledObjects.
 */
#include "game/ui/Pool.h"

#include "engine/core/ObjectLifetime.h"
#include "game/ui/PoolLogic.h"

engine::Ref<Pool> Pool::Instance;

namespace {
engine::Ref<Pool> GetInstance() {
    return Pool::Instance;
}
}  // namespace

void ObjectPoolItem::Reflect(engine::TypeBuilder<ObjectPoolItem>& t) {
    t.Field("objectToPool", &ObjectPoolItem::objectToPool);
    t.Field("amountToPool", &ObjectPoolItem::amountToPool);
    t.Field("shouldExpand", &ObjectPoolItem::shouldExpand);
}

void Pool::Reflect(engine::TypeBuilder<Pool>& t) {
    t.StaticProperty("Instance", &GetInstance);
    t.Field("itemsToPool", &Pool::itemsToPool);
    t.Field("pooledObjects", &Pool::pooledObjects, engine::FieldFlags::Public);
    t.Method("GetPooledObject", &Pool::GetPooledObject);
}

void Pool::Awake() {
    Instance = this;
    // Emptied before filling, so the list holds just the copies made below.
    pooledObjects.clear();
    pool_logic::Fill(itemsToPool,
                     [this](const ObjectPoolItem& item) { return CreateNewObject(item); });
}

engine::GameObject* Pool::CreateNewObject(const ObjectPoolItem& item) {
    const engine::GameObject* original = item.objectToPool.get();
    // An entry without a template adds nothing to the list; Fill ignores the null and goes on.
    if (!original) return nullptr;
    // At the scene's root, at the template's own position and rotation.
    return pool_logic::Adopt(engine::Instantiate(*original), pooledObjects);
}

engine::GameObject* Pool::GetPooledObject(std::string_view objectToPoolName) {
    // A copy made by expansion joins pooledObjects too, so later requests can reuse it.
    return pool_logic::Take(
        pooledObjects, itemsToPool, objectToPoolName,
        [this](const ObjectPoolItem& item) { return CreateNewObject(item); }, reportedNames_,
        gameObject()->path());
}
