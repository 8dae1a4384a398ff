#pragma once
// NullDevice: a render back end without a GPU. It records the frame's views and draws (kept until
// the next BeginFrame) so tests can check what the renderer drew and in which order.

#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class NullDevice : public RenderDevice {
public:
    struct Record {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        const Renderer* renderer;
        bool transparent;
        int boneCount;
        int view;  // index into views()
        Matrix4x4 model;
        int firstMember = 0;  // a batch's renderers, in members()
        int memberCount = 0;
    };

    NullDevice(int width, int height) : width_(width), height_(height) {}

    const char* name() const override { return "null"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void BeginFrame() override;
    void ExpectMore(size_t views, size_t draws) override;
    void BeginView(const ViewSetup& view) override;
    void Draw(const DrawCall& call) override;
    bool ReadPixels(PixelImage& out, std::string& why) override;

    const std::vector<ViewSetup>& views() const { return views_; }
    const std::vector<Record>& draws() const { return draws_; }
    int framesBegun() const { return frames_; }
    /// The renderers a batched draw combined (empty for a single renderer's draw).
    std::span<const Renderer* const> MembersOf(const Record& r) const {
        return std::span<const Renderer* const>(members_).subspan(size_t(r.firstMember),
                                                                  size_t(r.memberCount));
    }

private:
    int width_, height_;
    int frames_ = 0;
    std::vector<ViewSetup> views_;
    std::vector<Record> draws_;
    std::vector<const Renderer*> members_;
};

}  // namespace engine
