#include "engine/render/NullDevice.h"

#include "engine/core/Room.h"

namespace engine {

void NullDevice::BeginFrame() {
    ++frames_;
    views_.clear();  // capacity kept: recording allocates nothing in steady state
    draws_.clear();
    members_.clear();
}

void NullDevice::ExpectMore(size_t views, size_t draws) {
    SetAsideRoom(views_, views_.size() + views);
    SetAsideRoom(draws_, draws_.size() + draws);
    SetAsideRoom(members_, members_.size() + draws);
}

void NullDevice::BeginView(const ViewSetup& view) {
    views_.push_back(view);
}

void NullDevice::Draw(const DrawCall& c) {
    // Made in place: the record is not built aside and then copied in (every draw, every frame).
    draws_.emplace_back(c.mesh, c.subMesh, c.material, c.renderer, c.transparent, c.boneCount,
                        int(views_.size()) - 1, c.model, int(members_.size()),
                        int(c.members.size()));
    // Most draws are a single renderer's: no members to copy, and no call made to copy none.
    if (!c.members.empty()) members_.insert(members_.end(), c.members.begin(), c.members.end());
}

bool NullDevice::ReadPixels(PixelImage&, std::string& why) {
    why = "the null render back end keeps no pixels (use --screenshot, which renders offscreen)";
    return false;
}

}  // namespace engine
