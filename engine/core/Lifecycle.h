#pragma once
// Lifecycle: the one place that decides when components receive their lifecycle calls, and that
// calls them so that a failure is logged instead of escaping into the frame loop. GameObject,
// Engine, the loaders and the physics layer go through it.

#include <exception>
#include <string_view>

namespace engine {

class Behaviour;
class Collider;
class Component;
class GameObject;
struct Collision;

class Lifecycle {
public:
    /// Runs `f`, logging anything it throws with the callback's name, type and object.
    template <class F>
    static void Guard(const Component& c, std::string_view callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogFailure(c, callback, e.what());
        } catch (...) {
            LogFailure(c, callback, "unknown exception");
        }
    }

    /// The object has just become active in the hierarchy: Awake (first time) and OnEnable.
    static void Activate(GameObject& go);
    /// The object has just stopped being active in the hierarchy: OnDisable, routines stopped.
    static void Deactivate(GameObject& go);
    /// A component was added to `go`, or its enabled flag changed.
    static void Refresh(Component& c);
    /// Brings the object's (and its subtree's) active state up to date, with the calls that follow.
    static void RefreshTree(GameObject& go);

    /// Destroys now: OnDisable and OnDestroy where due, then removal (children first for objects).
    static void DestroyNow(GameObject& go);
    static void DestroyNow(Component& c);

    /// Contact calls from the physics layer to every enabled behaviour of an active object.
    static void SendTriggerEnter(GameObject& go, Collider& other);
    static void SendCollisionEnter(GameObject& go, const Collision& collision);
    /// Window focus, to every enabled behaviour of every active object.
    static void SendFocus(bool hasFocus);

    static void CallStart(Behaviour& b);
    static void CallUpdate(Behaviour& b);
    static void CallLateUpdate(Behaviour& b);
    static void CallFixedUpdate(Behaviour& b);

private:
    static void LogFailure(const Component& c, std::string_view callback, const char* what);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void CallOnDestroy(GameObject& go);
    static void DeleteTree(GameObject& go);
};

}  // namespace engine
