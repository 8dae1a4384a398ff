#pragma once
// CameraBrainSystem: the frame step of the virtual cameras. It knows every enabled VirtualCamera
// and CameraBrain and, in the Render phase before anything draws (after every LateUpdate, so
// targets moved there are seen this frame), updates each virtual camera's state and then lets each
// brain place its camera.
//
// Render systems must run after it: give them an `order()` greater than `kOrder`.
//
// Added to the engine on demand by the first virtual camera or brain that is enabled.

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraBrainSystem : public EngineSystem {
public:
    static constexpr int kOrder = -100;
    int order() const override { return kOrder; }
    void Render() override;

    /// The current engine's system, or null when there is no engine or no system yet.
    static CameraBrainSystem* Find();

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    /// The enabled virtual camera with the highest priority, the most recently enabled among
    /// equals; null when none is enabled.
    VirtualCamera* HighestPriority() const;
    bool IsLive(const VirtualCamera& camera) const;

    /// Enabled virtual cameras, in the order they were enabled.
    const std::vector<VirtualCamera*>& cameras() const { return cameras_; }
    const std::vector<CameraBrain*>& brains() const { return brains_; }

    std::uint64_t NextActivationSerial() { return ++serial_; }

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
