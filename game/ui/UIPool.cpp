/*
 * Keeps the UI pool's copies as children of the pool object and leaves filling and searching to
 * pool_logic. Awake publishes the instance, records the parent and then makes the configured
 * copies; GetPooledObject hands them out by name and may add more.
 */
#include "game/ui/UIPool.h"

#include "engine/core/ObjectLifetime.h"
#include "game/ui/PoolLogic.h"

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
    // Must be set before Fill, because CreateNewObject uses it as the parent of each copy.
    ownTransform = transform();
    pooledObjects.clear();
    pool_logic::Fill(itemsToPool,
                     [this](const UIObjectPoolItem& item) { return CreateNewObject(item); });
}

engine::GameObject* UIPool::CreateNewObject(const UIObjectPoolItem& item) {
    const engine::GameObject* original = item.objectToPool.get();
    if (!original) return nullptr;
    // Under the pool, keeping the template's local placement.
    return pool_logic::Adopt(engine::Instantiate(*original, ownTransform.get(), false),
                             pooledObjects);
}

// Take judges a copy free by activeInHierarchy, which also depends on its parents. The pool's own
// object therefore has to stay active, or copies in use would count as free.
engine::GameObject* UIPool::GetPooledObject(std::string_view objectToPoolName) {
    return pool_logic::Take(
        pooledObjects, itemsToPool, objectToPoolName,
        [this](const UIObjectPoolItem& item) { return CreateNewObject(item); }, reportedNames_,
        gameObject()->path());
}
