#pragma once
// What the world pool and the UI pool share: filling, the hand-out by name and the expansion.
// They differ only in where a copy is made, which each passes in as `create` (an entry in, the
// new inactive copy out, already appended to the pool's list).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Ref.h"

namespace pool_logic {

using Pooled = std::vector<engine::Ref<engine::GameObject>>;

/// Every entry, in order, `amountToPool` times.
template <class Item, class Create>
void Fill(const std::vector<Item>& items, Create create) {
    for (const Item& item : items)
        for (int i = 0; i < item.amountToPool; ++i) create(item);
}

/// `name` with every "(Clone)" removed, so a copy carries its template's name.
std::string WithoutCloneSuffix(std::string_view name);

/// Logs once per name that a request found nothing; `reported` remembers the names.
void ReportEmpty(std::vector<std::string>& reported, std::string_view poolPath,
                 std::string_view name, bool known);

/// The first inactive copy named `name`; else a new copy from the first entry of that name that
/// may expand; else null (reported once per name).
template <class Item, class Create>
engine::GameObject* Take(const Pooled& pooled, const std::vector<Item>& items,
                         std::string_view name, Create create, std::vector<std::string>& reported,
                         std::string_view poolPath) {
    for (const engine::Ref<engine::GameObject>& ref : pooled) {
        engine::GameObject* go = ref.get();
        if (go && !go->activeInHierarchy() && go->name() == name) return go;
    }
    bool known = false;
    for (const Item& item : items) {
        const engine::GameObject* original = item.objectToPool.get();
        if (!original || original->name() != name) continue;
        known = true;
        if (item.shouldExpand) return create(item);
    }
    ReportEmpty(reported, poolPath, name, known);
    return nullptr;
}

/// Renames a fresh copy after its template, deactivates it and appends it to the pool.
engine::GameObject* Adopt(engine::GameObject* copy, Pooled& pooled);

}  // namespace pool_logic
