#pragma once
// UIObjectPoolItem: one entry of the UI pool's list; the same fields as the world pool's entries.

#include "engine/core/GameObject.h"
#include "engine/reflect/Ref.h"
#include "engine/reflect/TypeOf.h"

struct UIObjectPoolItem {
    ENGINE_STRUCT(UIObjectPoolItem)
    engine::Ref<engine::GameObject> objectToPool;
    int amountToPool = 0;
    bool shouldExpand = false;

    static void Reflect(engine::TypeBuilder<UIObjectPoolItem>& t);
};
