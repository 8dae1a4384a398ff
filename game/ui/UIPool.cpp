#include "game/ui/UIPool.h"

#include "engine/core/ObjectLifetime.h"
#include "game/ui/PoolNaming.h"

engine::Ref<UIPool> UIPool::Instance;

namespace {
engine::Ref<UIPool> GetInstance() {
    return UIPool::Instance;
}
}  // namespace

void UIObjectPoolItem::Reflect(engine::TypeBuilder<UIObjectPoolItem>& t) {
    t.Field("objectToPool", &UIObjectPoolItem::objectToPool);
    t.Field("amountToPool", &UIObjectPoolItem::amountToPool);
    t.Field("shouldExpand", &UIObjectPoolItem::shouldExpand);
}

void UIPool::Reflect(engine::TypeBuilder<UIPool>& t) {
    t.StaticProperty("Instance", &GetInstance);
    t.Field("itemsToPool", &UIPool::itemsToPool);
    t.Field("pooledObjects", &UIPool::pooledObjects, engine::FieldFlags::Public);
    t.Field("ownTransform", &UIPool::ownTransform, engine::FieldFlags::Public);
    t.Method("GetPooledObject", &UIPool::GetPooledObject);
}

void UIPool::Awake() {
    Instance = this;
    ownTransform = transform();
    pooledObjects.clear();
    for (const UIObjectPoolItem& item : itemsToPool)
        for (int i = 0; i < item.amountToPool; ++i) CreateNewObject(item);
}

engine::GameObject* UIPool::CreateNewObject(const UIObjectPoolItem& item) {
    const engine::GameObject* original = item.objectToPool.get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original, ownTransform.get(), false);
    copy->SetName(pool_detail::WithoutCloneSuffix(copy->name()));
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

engine::GameObject* UIPool::GetPooledObject(std::string_view objectToPoolName) {
    for (const engine::Ref<engine::GameObject>& ref : pooledObjects) {
        engine::GameObject* go = ref.get();
        if (go && !go->activeInHierarchy() && go->name() == objectToPoolName) return go;
    }
    bool known = false;
    for (const UIObjectPoolItem& item : itemsToPool) {
        const engine::GameObject* original = item.objectToPool.get();
        if (!original || original->name() != objectToPoolName) continue;
        known = true;
        if (item.shouldExpand) return CreateNewObject(item);
    }
    pool_detail::ReportEmpty(reportedNames_, gameObject()->path(), objectToPoolName, known);
    return nullptr;
}
