/*
 * Keeps the lists of enabled virtual cameras and brains and steps them once per frame. Render
 * updates the cameras first, then each brain, which calls back into HighestPriority to choose what
 * it shows. The lists hold plain pointers, so whatever is added must be removed before it is
 * destroyed.
 */
#include "engine/vcam/CameraBrainSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

namespace {

// Erasing an item that is not in the list does nothing, so removing twice is harmless.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

CameraBrainSystem* CameraBrainSystem::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<CameraBrainSystem>() : nullptr;
}

// A repeated add is ignored; a duplicate entry would step the camera twice per frame.
void CameraBrainSystem::Add(VirtualCamera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void CameraBrainSystem::Remove(VirtualCamera& camera) {
    Erase(cameras_, &camera);
}

void CameraBrainSystem::Add(CameraBrain& brain) {
    if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end())
        brains_.push_back(&brain);
}

void CameraBrainSystem::Remove(CameraBrain& brain) {
    Erase(brains_, &brain);
}

// Scans on every call, so a changed priority counts at the next step. With priorities 10, 10, 5
// and serials 3, 7, 9 the camera with serial 7 wins.
VirtualCamera* CameraBrainSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationSerial() > best->activationSerial()))
            best = c;
    }
    return best;
}

// During a blend only the camera being approached counts as live, not the one being left.
bool CameraBrainSystem::IsLive(const VirtualCamera& camera) const {
    for (const CameraBrain* b : brains_)
        if (b->activeVirtualCamera() == &camera) return true;
    return false;
}

void CameraBrainSystem::Render() {
    // Index loops: a failing state update is logged by the engine and must not leave iterators
    // behind.
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->UpdateState(dt);
    // Brains come second because they copy the camera transforms. Each picks its own time step, so
    // one ignoring the time scale keeps blending while the cameras above get a step of zero.
    for (size_t i = 0; i < brains_.size(); ++i)
        brains_[i]->ManualUpdate(brains_[i]->StepDeltaTime());
}

}  // namespace engine
