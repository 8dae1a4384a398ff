#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/CoreModule.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputSystem.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// Numbers for engines' lists of systems: never the same twice in a process (see GetSystem).
std::uint64_t NextSystemsVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The steady clock never runs backwards, so a change of the system time cannot disturb frame
// times.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <class F>
void GuardSystem(const char* phase, const EngineSystem& system, F&& f) {
    ProfileScope scope(typeid(system));
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of a subsystem failed: {}", phase, e.what());
    }
}
}  // namespace

Engine::Engine(Options options)
    : options_(std::move(options)), systemsVersion_(NextSystemsVersion()) {
    if (g_current) throw std::logic_error("an engine is already running");
    if (options_.contentDir.empty()) options_.contentDir = Paths::ContentDir();
    g_current = this;
    // A level's behaviours start in one batch; a kill's pieces add a few later.
    startBatch_.reserve(256);
    pendingStart_.reserve(256);
    // Routines of every kind small enough, a few each, ready before play starts.
    RoutineFramePool::Reserve(4, 1024);
    RegisterCoreModule();
    Time::s_ = Time::State{};
    Random::InitState(options_.seed);
    assets_ = std::make_unique<AssetDatabase>(options_.contentDir);
    scenes_ = std::make_unique<SceneManager>(*this);
    AddSystem<InputSystem>();
    // Room for the destructions of a busy frame (a cut takes apart both pieces' animators and
    // colliders), so that asking for one does not grow the queue in the middle of play.
    destroyQueue_.reserve(64);
    clockStartNs_ = lastFrameNs_ = NowNs();
}

Engine::~Engine() {
    shuttingDown_ = true;
    routines_.Clear();
    try {
        scenes_->UnloadAll();
    } catch (const std::exception& e) {
        Log::Error("shutting down the scenes failed: {}", e.what());
    }
    // What is left are prefab templates: no lifecycle calls were ever made on them. Their order in
    // the list says nothing about parents and children, so the links go first.
    for (auto& go : objects_) {
        go->transform_->parent_ = nullptr;
        go->transform_->children_.clear();
    }
    while (!objects_.empty()) DeleteObject(*objects_.back());
    // Spare components may hold storage set aside in the systems: they go while those are here.
    SpareComponents::Clear();
    assets_->UnloadAll();
    // Out of the list before it goes: a system's teardown that looks systems up finds only those
    // still here.
    while (!systems_.empty()) {
        std::unique_ptr<EngineSystem> last = std::move(systems_.back());
        systems_.pop_back();
        systemsVersion_ = NextSystemsVersion();
        last.reset();
    }
    scenes_.reset();
    assets_.reset();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::AddSystemObject(std::unique_ptr<EngineSystem> system) {
    systemsVersion_ = NextSystemsVersion();
    systems_.push_back(std::move(system));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Engine::AddStartupHook(std::function<void()> hook) {
    startupHooks_.push_back(std::move(hook));
}

void Engine::RunStartupHooks() {
    // The list is taken out first because a hook may add another one. That one lands in the
    // emptied member and, once Start has set startupHooksRan_, runs at the end of a Tick.
    auto hooks = std::move(startupHooks_);
    startupHooks_.clear();
    for (auto& hook : hooks) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error("a start-up hook failed: {}", e.what());
        }
    }
}

void Engine::Start(int buildIndex) {
    scenes_->LoadNow(buildIndex);
    startupHooksRan_ = true;
    RunStartupHooks();
}

void Engine::SetFocus(bool hasFocus) {
    Lifecycle::SendFocus(hasFocus);
}

GameObject* Engine::NewObject(Scene* scene) {
    auto go = std::make_unique<GameObject>();
    GameObject* raw = go.get();
    raw->scene_ = scene;
    // The stored index lets DeleteObject find the owning pointer without a search.
    raw->ownerSlot_ = objects_.size();
    objects_.push_back(std::move(go));
    if (scene) scene->roots.push_back(raw);
    return raw;
}

bool Engine::IsBeingDeleted(const GameObject& go) const {
    return go.beingDeleted_;
}

void Engine::MarkBeingDeleted(GameObject& go) {
    go.beingDeleted_ = true;
}

void Engine::DeleteObject(GameObject& go) {
    for (const auto& c : go.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(b);
    const size_t slot = go.ownerSlot_;
    std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->ownerSlot_ = slot;
    }
    objects_.pop_back();
}

void Engine::RegisterBehaviour(Behaviour* b) {
    b->updateSlot_ = int(behaviours_.size());
    behaviours_.push_back(b);
    updatingStale_ = true;
}

void Engine::RebuildUpdating() {
    updating_.clear();
    // Room for every behaviour: enabling more at once than ever before (a panel's) grows nothing.
    if (updating_.capacity() < behaviours_.size()) updating_.reserve(behaviours_.capacity());
    for (Behaviour* b : behaviours_)
        if (b && b->enableDelivered_) updating_.push_back(b);
    updatingStale_ = false;
}

void Engine::RunBehaviours(void (*call)(Behaviour&)) {
    // Behaviours are called in the order they were added. Most objects of a scene sit disabled
    // (closed panels, pooled objects), so the enabled ones are kept in a list of their own, made
    // again whenever a component is enabled, disabled, added or removed. When that happens during
    // this very pass, the list may hold dangling entries: the pass goes on over the full list from
    // the slot after the last one called, which visits exactly what a plain scan would.
    if (updatingStale_) RebuildUpdating();
    const size_t n = behaviours_.size();
    size_t next = 0;
    for (size_t k = 0; k < updating_.size(); ++k) {
        Behaviour* b = updating_[k];
        next = size_t(b->updateSlot_) + 1;
        if (b->started_ && b->enableDelivered_) {
            ProfileScope scope(typeid(*b));
            call(*b);
        }
        if (updatingStale_) break;
    }
    if (!updatingStale_) return;
    for (size_t i = next; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enableDelivered_) {
            ProfileScope scope(typeid(*b));
            call(*b);
        }
    }
}

void Engine::UnregisterBehaviour(Behaviour* b) {
    if (b->updateSlot_ >= 0 && size_t(b->updateSlot_) < behaviours_.size() &&
        behaviours_[size_t(b->updateSlot_)] == b) {
        behaviours_[size_t(b->updateSlot_)] = nullptr;
        behavioursHaveHoles_ = true;
    }
    updatingStale_ = true;
    b->updateSlot_ = -1;
    std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
    std::replace(startBatch_.begin(), startBatch_.end(), b, static_cast<Behaviour*>(nullptr));
    routines_.StopAll(b);
}

void Engine::QueueStart(Behaviour* b) {
    pendingStart_.push_back(b);
}

void Engine::RequestDestroy(Object& object) {
    if (object.destroyRequested()) return;
    ObjectAccess::MarkDestroyRequested(object);
    // The queue holds handles instead of pointers: RunDestroyQueue skips one whose target is null
    // by the time it gets there.
    destroyQueue_.push_back(object.handle());
}

void Engine::AdvanceTime() {
    Time::State& t = Time::s_;
    t.frameCount++;
    float unscaled = options_.frameDeltaTime;
    if (options_.fixedClock) {
        t.realtime += options_.frameDeltaTime;
    } else {
        const std::int64_t now = NowNs();
        unscaled = float(double(now - lastFrameNs_) * 1e-9);
        lastFrameNs_ = now;
        t.realtime = double(now - clockStartNs_) * 1e-9;
    }
    // The cap keeps a long stall from becoming one huge step, while realtime keeps the full
    // duration. With a maximum of 0.1, a real frame of 2 seconds advances unscaledTime by 0.1 and
    // realtime by 2.
    unscaled = std::clamp(unscaled, 0.0f, t.maximumDeltaTime);
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    // A timeScale of 0 pauses game time and adds nothing towards fixed steps, while the unscaled
    // values go on.
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;
}

void Engine::RunFixedSteps() {
    Time::State& t = Time::s_;
    fixedAccumulator_ += t.deltaTime;
    const int maxSteps = std::max(1, int(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime)));
    // A small tolerance keeps a frame of exactly one step from losing it to rounding.
    for (int step = 0; fixedAccumulator_ >= t.fixedDeltaTime - 1e-6; ++step) {
        if (step >= maxSteps) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunBehaviours(&Lifecycle::CallFixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i)
            GuardSystem("FixedStep", *systems_[i],
                        [&] { systems_[i]->FixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
    }
}

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        std::swap(startBatch_, pendingStart_);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Behaviour* b = startBatch_[i];
            if (!b) continue;
            b->startQueued_ = false;
            if (b->enableDelivered_ && !b->started_) {
                ProfileScope scope(typeid(*b));
                Lifecycle::CallStart(*b);
            }
        }
        startBatch_.clear();
    }
}

void Engine::RunDestroyQueue() {
    // The size is read again each time, so requests made during a destruction are handled in this
    // same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i]->target;
        if (!target) continue;
        if (auto* go = dynamic_cast<GameObject*>(target))
            Lifecycle::DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(target))
            Lifecycle::DestroyNow(*c);
    }
    destroyQueue_.clear();
}

void Engine::CompactBehaviours() {
    if (!behavioursHaveHoles_) return;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        behaviours_[out] = behaviours_[i];
        behaviours_[out]->updateSlot_ = int(out);
        ++out;
    }
    behaviours_.resize(out);
    behavioursHaveHoles_ = false;
    updatingStale_ = true;
}

void Engine::Tick() {
    AdvanceTime();
    RunFixedSteps();
    for (size_t i = 0; i < systems_.size(); ++i)
        GuardSystem("BeforeUpdate", *systems_[i], [&] { systems_[i]->BeforeUpdate(); });
    RunStarts();
    RunBehaviours(&Lifecycle::CallUpdate);
    routines_.ResumeFrame();
    for (size_t i = 0; i < systems_.size(); ++i)
        GuardSystem("AfterUpdate", *systems_[i], [&] { systems_[i]->AfterUpdate(); });
    RunBehaviours(&Lifecycle::CallLateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i)
        GuardSystem("Render", *systems_[i], [&] { systems_[i]->Render(); });
    routines_.ResumeEndOfFrame();
    for (size_t i = 0; i < systems_.size(); ++i)
        GuardSystem("EndOfFrame", *systems_[i], [&] { systems_[i]->EndOfFrame(); });
    RunDestroyQueue();
    CompactBehaviours();
    scenes_->LoadPending();
    if (startupHooksRan_ && !startupHooks_.empty()) RunStartupHooks();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
}

}  // namespace engine
