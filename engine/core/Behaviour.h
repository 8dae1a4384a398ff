#pragma once
// Behaviour: a component with per-frame calls and routines. For an enabled behaviour on an active
// object, in each frame (see Engine for the whole order):
//   FixedUpdate        once per fixed physics step, before the step;
//   Start              once, before its first Update;
//   Update             every frame;
//   LateUpdate         after every Update, routine and agent/animation step of the frame;
// and, when the physics reports them, OnTriggerEnter and OnCollisionEnter. OnApplicationFocus
// reaches every active behaviour when the window gains or loses focus.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
    ENGINE_TYPE(Behaviour, Component)
public:
    Behaviour();
    ~Behaviour() override;

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait. A behaviour
    /// whose object is inactive cannot start routines: the attempt is logged and the routine
    /// dropped.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    static void Reflect(TypeBuilder<Behaviour>& t);

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class Engine;
    friend class Lifecycle;

    bool started_ = false;
    bool startQueued_ = false;
    int updateSlot_ = -1;  // index in the engine's behaviour list
};

}  // namespace engine
