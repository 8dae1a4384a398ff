#pragma once
// ObjectPoolItem: one entry of the world pool's list — what to copy (its name is the name users ask
// for), how many copies to make at start, and whether a request that finds no free copy makes one.

#include "engine/core/GameObject.h"
#include "engine/reflect/Ref.h"
#include "engine/reflect/TypeOf.h"

struct ObjectPoolItem {
    ENGINE_STRUCT(ObjectPoolItem)
    engine::Ref<engine::GameObject> objectToPool;
    int amountToPool = 0;
    bool shouldExpand = false;

    static void Reflect(engine::TypeBuilder<ObjectPoolItem>& t);
};
