/*
 * Moves control along a chain of nested routines and records what the chain waits for. Awaiting a
 * routine links it to its parent and makes it the root's leaf; finishing it hands control back to
 * the parent. A wait stores its condition in the root's promise, where the scheduler reads it, and
 * names the leaf to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.root->leaf = Handle::from_address(p.parent.address());
        return p.parent;
    }
    p.finished = true;
    // A root has no parent to continue, so control returns to whoever called resume(); its frame
    // stays suspended until it is destroyed.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    c.parent = parent;
    c.root = parent.promise().root;
    c.root->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    // The awaited Routine still holds the child's frame here, so its stored error can be read and
    // thrown on in the parent.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace {
RoutineWait& BeginWait(Routine::Handle h, WaitKind kind) {
    Routine::promise_type* root = h.promise().root;
    root->leaf = h;
    // A fresh wait clears leftovers such as an earlier predicate.
    root->wait = RoutineWait{};
    root->wait.kind = kind;
    root->wait.frame = Time::frameCount();
    return root->wait;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::NextFrame);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::Seconds).until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::SecondsRealtime).until = Time::realtimeSinceStartupAsDouble() + seconds;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineWait& w = BeginWait(h, WaitKind::EndOfFrame);
    Engine* engine = Engine::TryCurrent();
    w.endOfFramePass = engine ? engine->routines().endOfFramePass() : 0;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    BeginWait(h, WaitKind::Until).predicate = std::move(predicate);
}

}  // namespace engine
