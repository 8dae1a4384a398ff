#pragma once
// UIPool: the pool of UI elements ("TaskProgression" bars), with the same logic as Pool; its copies
// live under the pool's own object (ownTransform), keeping the template's local placement.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Ref.h"
#include "game/ui/UIObjectPoolItem.h"

class UIPool : public engine::Behaviour {
    ENGINE_TYPE(UIPool, engine::Behaviour)
public:
    /// The UI pool of the current scene.
    static engine::Ref<UIPool> Instance;

    /// What to pool, in order (editor).
    std::vector<UIObjectPoolItem> itemsToPool;
    /// Every copy ever made, in order of making.
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;
    /// The pool's own transform, parent of every copy.
    engine::Ref<engine::Transform> ownTransform;

    /// As Pool::GetPooledObject.
    engine::GameObject* GetPooledObject(std::string_view objectToPoolName);

    static void Reflect(engine::TypeBuilder<UIPool>& t);

protected:
    void Awake() override;

private:
    engine::GameObject* CreateNewObject(const UIObjectPoolItem& item);

    std::vector<std::string> reportedNames_;
};
