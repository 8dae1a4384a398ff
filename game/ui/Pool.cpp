#include "game/ui/Pool.h"

#include "engine/core/ObjectLifetime.h"
#include "game/ui/PoolNaming.h"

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
    pooledObjects.clear();
    for (const ObjectPoolItem& item : itemsToPool)
        for (int i = 0; i < item.amountToPool; ++i) CreateNewObject(item);
}

engine::GameObject* Pool::CreateNewObject(const ObjectPoolItem& item) {
    const engine::GameObject* original = item.objectToPool.get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original);
    copy->SetName(pool_detail::WithoutCloneSuffix(copy->name()));
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

engine::GameObject* Pool::GetPooledObject(std::string_view objectToPoolName) {
    for (const engine::Ref<engine::GameObject>& ref : pooledObjects) {
        engine::GameObject* go = ref.get();
        if (go && !go->activeInHierarchy() && go->name() == objectToPoolName) return go;
    }
    bool known = false;
    for (const ObjectPoolItem& item : itemsToPool) {
        const engine::GameObject* original = item.objectToPool.get();
        if (!original || original->name() != objectToPoolName) continue;
        known = true;
        if (item.shouldExpand) return CreateNewObject(item);
    }
    pool_detail::ReportEmpty(reportedNames_, gameObject()->path(), objectToPoolName, known);
    return nullptr;
}
