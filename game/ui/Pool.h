#pragma once
// Pool: the world's pool of short-lived effects ("SwordSlashRed", "SwordHit"). At creation it
// becomes Pool::Instance and makes every configured copy, inactive, at the scene's root. A user
// takes a free (inactive) copy by name, places and activates it; the copy gives itself back by
// becoming inactive again (an effect's stop action does that). The pool never shrinks.
//
// A name that no entry holds, or an exhausted entry that may not expand, gives null and one log
// line per name; the caller carries on without the object.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Ref.h"
#include "game/ui/ObjectPoolItem.h"

class Pool : public engine::Behaviour {
    ENGINE_TYPE(Pool, engine::Behaviour)
public:
    /// The world pool of the current scene.
    static engine::Ref<Pool> Instance;

    /// What to pool, in order (editor).
    std::vector<ObjectPoolItem> itemsToPool;
    /// Every copy ever made, in order of making.
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;

    /// The first inactive copy named `objectToPoolName`, a new copy when its entry may expand, or
    /// null. The object is returned inactive.
    engine::GameObject* GetPooledObject(std::string_view objectToPoolName);

    static void Reflect(engine::TypeBuilder<Pool>& t);

protected:
    void Awake() override;

private:
    engine::GameObject* CreateNewObject(const ObjectPoolItem& item);

    std::vector<std::string> reportedNames_;
};
