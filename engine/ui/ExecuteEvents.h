#pragma once
// ExecuteEvents: sending one UI event to the handlers of an object, or of the nearest object up
// its parents that has any. Only enabled components of objects active in the hierarchy take
// events. A handler that throws is logged and the others still run, as the frame loop does for
// every callback.

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {

class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (const auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    /// The object itself or its nearest parent with an H handler, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    /// Calls `f(handler)` on every enabled H component of `go`; true when there was one.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& f) {
        if (!go || !go->activeInHierarchy()) return false;
        bool any = false;
        const auto& components = go->components();
        // By index: a handler may add components.
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            auto* h = dynamic_cast<H*>(c);
            if (!h || !c->isActiveAndEnabled()) continue;
            any = true;
            try {
                f(*h);
            } catch (const std::exception& e) {
                Log::Error("UI event handler on {} failed: {}", go->name(), e.what());
            }
        }
        return any;
    }

    /// Execute on GetEventHandler<H>(go); returns the object that handled it, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, f);
        return target;
    }
};

}  // namespace engine
