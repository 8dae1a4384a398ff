/*
 * Delivers the lifecycle callbacks of components and takes objects apart, with each callback run
 * through Guard so that an exception is logged and the remaining steps still happen. Three flags
 * on the component carry the state: whether it was awoken, whether its last enable call is still
 * unmatched by a disable, and whether it is destroyed. They are set before the callback they stand
 * for, because callbacks can re-enter this code. Destroying an object runs in a fixed order:
 * disable calls, destroy calls, detaching from parent and scene, then deletion.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {

void Lifecycle::LogFailure(const Component& c, std::string_view callback, const char* what) {
    const GameObject* go = c.gameObject();
    Log::Error("{} of {} on \"{}\" failed: {}", callback, c.GetType().name(),
               go ? go->path() : std::string("?"), what);
}

void Lifecycle::Enable(Component& c) {
    // This test and the one in Disable make the two callbacks alternate, however often Refresh or
    // Activate asks. A destroyed component is never enabled again.
    if (c.enableDelivered_ || c.destroyed_) return;
    // Set first, so a Refresh made from inside OnEnable does not call it again. If OnEnable
    // throws, the component still counts as enabled and gets its OnDisable later.
    c.enableDelivered_ = true;
    if (Engine* e = Engine::TryCurrent()) e->MarkUpdatingStale();
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    auto* b = dynamic_cast<Behaviour*>(&c);
    // enableDelivered_ is read again because OnEnable may have disabled the component.
    // startQueued_ keeps a behaviour that is switched off and on before its Start from being
    // queued twice.
    if (b && !b->started_ && !b->startQueued_ && c.enableDelivered_) {
        b->startQueued_ = true;
        Engine::Current().QueueStart(b);
    }
}

void Lifecycle::Disable(Component& c) {
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    if (Engine* e = Engine::TryCurrent()) e->MarkUpdatingStale();
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Lifecycle::Activate(GameObject& go) {
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (!go.activeInHierarchy_) return;  // a callback deactivated the object again
        // Awake does not depend on the component's own enabled flag: a disabled component on an
        // active object is awoken too, and only OnEnable waits.
        if (!c.awoken_) {
            c.awoken_ = true;
            Guard(c, "Awake", [&] { c.Awake(); });
        }
        // Both flags are read after Awake, which may have changed either.
        if (c.enabled_ && go.activeInHierarchy_) Enable(c);
    }
}

void Lifecycle::Deactivate(GameObject& go) {
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        Disable(c);
        // Routines stop even for a behaviour that was already disabled. They stop after OnDisable,
        // so one started there ends too. Refresh does not do this: clearing the enabled flag alone
        // leaves routines running.
        if (auto* b = dynamic_cast<Behaviour*>(&c)) engine.routines().StopAll(b);
    }
}

void Lifecycle::Refresh(Component& c) {
    GameObject* go = c.gameObject();
    // A component on an inactive object is not awoken here; Activate does that once the object
    // becomes active.
    if (!go || !go->activeInHierarchy_ || c.destroyed_) {
        if (c.enableDelivered_) Disable(c);
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled_ && go->activeInHierarchy_)
        Enable(c);
    else
        Disable(c);
}

void Lifecycle::RefreshTree(GameObject& go) {
    go.RefreshActiveInHierarchy();
}

void Lifecycle::CallOnDestroy(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        // A component that was never awoken gets no OnDestroy, but is still marked destroyed so
        // that Enable refuses it. The mark is set before the call, so a nested DestroyNow does not
        // repeat it.
        if (c.awoken_ && !c.destroyed_) {
            c.destroyed_ = true;
            Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
        c.destroyed_ = true;
    }
    // Parents get OnDestroy before their children, the reverse of the deletion order in
    // DeleteTree.
    auto& children = go.transform()->children();
    for (size_t i = 0; i < children.size(); ++i) CallOnDestroy(*children[i]->gameObject());
}

void Lifecycle::DeleteTree(GameObject& go) {
    Transform* t = go.transform();
    // Each child is unlinked from both sides before it is deleted, so neither is left pointing at
    // the other. No callbacks are made here; CallOnDestroy has made them.
    while (!t->children_.empty()) {
        Transform* child = t->children_.back();
        t->children_.pop_back();
        child->parent_ = nullptr;
        DeleteTree(*child->gameObject());
    }
    Engine::Current().DeleteObject(go);
}

void Lifecycle::DestroyNow(GameObject& go) {
    Engine& engine = Engine::Current();
    // A callback may destroy the object that is already being destroyed; the nested call ends here
    // and the outer one finishes the work.
    if (engine.IsBeingDeleted(go)) return;
    engine.MarkBeingDeleted(go);
    if (go.activeInHierarchy_) {
        // Deactivating the root deactivates the subtree, with the OnDisable calls.
        go.activeInHierarchy_ = false;
        Deactivate(go);
        // The children as they were: an OnDisable may reparent one. A short list is kept on the
        // stack, so that destroying an object in play takes nothing from the heap.
        const std::vector<Transform*>& children = go.transform()->children();
        constexpr size_t kOnStack = 32;
        Transform* onStack[kOnStack];
        std::vector<Transform*> onHeap;
        Transform** copy = onStack;
        // Up to 32 children fit on the stack; with 33 the vector is filled and used instead.
        if (children.size() > kOnStack) {
            onHeap = children;
            copy = onHeap.data();
        } else {
            std::copy(children.begin(), children.end(), onStack);
        }
        const size_t count = children.size();
        for (size_t i = 0; i < count; ++i) copy[i]->gameObject()->RefreshActiveInHierarchy();
    }
    CallOnDestroy(go);
    // Detached only after the callbacks, so OnDisable and OnDestroy still find the object under
    // its parent.
    go.transform()->AttachTo(nullptr, -1);
    if (go.scene_) go.scene_->RemoveRoot(&go);
    DeleteTree(go);
}

void Lifecycle::DestroyNow(Component& c) {
    GameObject* go = c.gameObject();
    // Already destroyed and removed from its object, so there is nothing left to do.
    if (c.destroyed_ && !go) return;
    Disable(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) Engine::Current().routines().StopAll(b);
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    c.destroyed_ = true;
    if (go) go->RemoveComponentObject(&c);
}

void Lifecycle::SendTriggerEnter(GameObject& go, Collider& other) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        // Tested just before each call, so a behaviour disabled by an earlier one's callback is
        // passed over.
        if (b && b->enableDelivered_)
            Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
    }
}

void Lifecycle::SendCollisionEnter(GameObject& go, const Collision& collision) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (b && b->enableDelivered_)
            Guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
    }
}

void Lifecycle::SendFocus(bool hasFocus) {
    Engine::Current().ForEachLiveBehaviour([hasFocus](Behaviour& b) {
        if (b.enableDelivered_)
            Guard(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(hasFocus); });
    });
}

void Lifecycle::CallStart(Behaviour& b) {
    // Set before the call, so a Start that throws is not tried again: Enable queues only
    // behaviours that have not started.
    b.started_ = true;
    Guard(b, "Start", [&] { b.Start(); });
}
// Neither this nor the two calls below test whether the behaviour is enabled; choosing which to
// call is up to the caller.
void Lifecycle::CallUpdate(Behaviour& b) {
    Guard(b, "Update", [&] { b.Update(); });
}
void Lifecycle::CallLateUpdate(Behaviour& b) {
    Guard(b, "LateUpdate", [&] { b.LateUpdate(); });
}
void Lifecycle::CallFixedUpdate(Behaviour& b) {
    Guard(b, "FixedUpdate", [&] { b.FixedUpdate(); });
}

}  // namespace engine
