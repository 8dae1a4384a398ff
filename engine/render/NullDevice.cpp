#include "engine/render/NullDevice.h"

namespace engine {

void NullDevice::BeginFrame() {
    ++frames_;
    views_.clear();  // capacity kept: recording allocates nothing in steady state
    draws_.clear();
    members_.clear();
}

void NullDevice::BeginView(const ViewSetup& view) {
    views_.push_back(view);
}

void NullDevice::Draw(const DrawCall& c) {
    draws_.push_back({c.mesh, c.subMesh, c.material, c.renderer, c.transparent, c.boneCount,
                      int(views_.size()) - 1, c.model, int(members_.size()),
                      int(c.members.size())});
    members_.insert(members_.end(), c.members.begin(), c.members.end());
}

bool NullDevice::ReadPixels(PixelImage&, std::string& why) {
    why = "the null render back end keeps no pixels (use --screenshot, which renders offscreen)";
    return false;
}

}  // namespace engine
