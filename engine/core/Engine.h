#pragma once
// Engine: one running instance of the engine — every object, the scenes, the assets, the routines,
// the subsystems and the frame loop. There is one at a time (the current one), reached by the
// static facades (GameObject::Create, SceneManager, Resources, Time) that game code uses.
//
// One frame (Tick), in order:
//   1. time advances (fixed step per frame with a fixed clock, else the real elapsed time, capped);
//   2. fixed steps of Time::fixedDeltaTime() while game time allows: FixedUpdate, then each
//   system's
//      FixedStep (physics and its contact calls);
//   3. systems' BeforeUpdate (input and UI events);
//   4. Start of behaviours enabled since the last frame;
//   5. Update;
//   6. routines waiting for a frame, a time or a condition;
//   7. systems' AfterUpdate (navigation agents, animators);
//   8. LateUpdate;
//   9. systems' Render;
//  10. end-of-frame routines, then systems' EndOfFrame;
//  11. deferred destruction, then a requested scene load.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Behaviour;
class GameObject;
class Object;
class Scene;

class Engine {
public:
    struct Options {
        /// Content root (scenes.json, scenes, prefabs, resources).
        std::filesystem::path contentDir;
        /// With a fixed clock every frame advances by `frameDeltaTime` (deterministic runs); else
        /// by the real elapsed time.
        bool fixedClock = true;
        float frameDeltaTime = 1.0f / 60.0f;
        std::uint32_t seed = 0;
    };

    /// Becomes the current engine; throws std::logic_error if another one exists.
    explicit Engine(Options options);
    /// Destroys every object (with their OnDisable/OnDestroy), the assets and the systems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    /// Loads scene `buildIndex` now and runs the start-up hooks once afterwards.
    void Start(int buildIndex = 0);
    /// Runs one frame.
    void Tick();
    /// Runs `frames` frames.
    void RunFrames(int frames);

    const Options& options() const { return options_; }
    SceneManager& scenes() { return *scenes_; }
    AssetDatabase& assets() { return *assets_; }
    RoutineScheduler& routines() { return routines_; }

    /// Adds a subsystem the engine owns. Systems are destroyed in reverse order of addition, after
    /// every object.
    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        AddSystemObject(std::move(system));
        return ref;
    }
    /// The first system that is an S (or derived from it), or nullptr. Components ask every frame,
    /// so the answer is remembered per type and thread until the engine's list of systems changes;
    /// each list (of any engine) gets a number of its own, so an engine made where a destroyed one
    /// was never reads the other's answer.
    template <class S>
    S* GetSystem() const {
        struct Memo {
            std::uint64_t systems = 0;
            S* system = nullptr;
        };
        static thread_local Memo memo;
        if (memo.systems == systemsVersion_) return memo.system;
        S* found = nullptr;
        for (const auto& s : systems_)
            if (auto* typed = dynamic_cast<S*>(s.get())) {
                found = typed;
                break;
            }
        memo = {systemsVersion_, found};
        return found;
    }
    template <class S>
    S& GetOrAddSystem() {
        if (S* s = GetSystem<S>()) return *s;
        return AddSystem<S>();
    }

    /// Runs once, right after the first scene has loaded (hooks added later, once Start ran, run at
    /// the next frame's end).
    void AddStartupHook(std::function<void()> hook);

    /// Window focus changes, delivered to the behaviours.
    void SetFocus(bool hasFocus);

    /// Asks for the object's destruction at the end of this frame (GameObjects with their subtree).
    void RequestDestroy(Object& object);

    // -- Engine-internal bookkeeping (used by GameObject, Lifecycle, the loaders) --
    GameObject* NewObject(Scene* scene);
    void DeleteObject(GameObject& go);
    bool IsBeingDeleted(const GameObject& go) const;
    // A flag on the object rather than a set: destroying an object mid-level allocates nothing.
    void MarkBeingDeleted(GameObject& go);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b);
    /// A component's enabled state was delivered or withdrawn: the list of behaviours to update
    /// is made again before the next pass.
    void MarkUpdatingStale() { updatingStale_ = true; }
    template <class F>
    void ForEachLiveBehaviour(F&& f) {
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (behaviours_[i]) f(*behaviours_[i]);
    }
    size_t objectCount() const { return objects_.size(); }

private:
    void AddSystemObject(std::unique_ptr<EngineSystem> system);
    void AdvanceTime();
    void RunFixedSteps();
    void RunStarts();
    void RunDestroyQueue();
    void CompactBehaviours();
    void RebuildUpdating();
    void RunBehaviours(void (*call)(Behaviour&));
    void RunStartupHooks();

    Options options_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursHaveHoles_ = false;
    std::vector<Behaviour*> updating_;  // the enabled ones of behaviours_, in the same order
    bool updatingStale_ = true;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;
    std::vector<std::shared_ptr<ObjectHandle>> destroyQueue_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::uint64_t systemsVersion_;  // a new number, from every engine's count, at each change
    std::vector<std::function<void()>> startupHooks_;
    bool startupHooksRan_ = false;
    RoutineScheduler routines_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<SceneManager> scenes_;
    double fixedAccumulator_ = 0;
    std::int64_t clockStartNs_ = 0;
    std::int64_t lastFrameNs_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace engine
