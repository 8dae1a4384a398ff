#pragma once
// GlesDevice: the OpenGL ES 3.0 back end, independent of where its context comes from (a window or
// an offscreen EGL context; see SdlWindowDevice and EglSurfacelessDevice, which own the context
// and make it current before any call here).
//
// GPU copies: one interleaved vertex buffer, one index buffer and a vertex array per mesh, rebuilt
// when Mesh::version() changes. Meshes marked dynamic keep their buffers and update them in place
// (orphan, then glBufferSubData) within a capacity that grows by half when outgrown, so a mesh
// rebuilt every frame does not reallocate GPU memory every frame. Entries of destroyed meshes and
// textures are released every few seconds. Programs are compiled per shader and variant on first
// use; a shader that fails to compile is reported once and drawn with a magenta stand-in.

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/reflect/Ref.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Shader;

class GlesDevice : public RenderDevice {
public:
    ~GlesDevice() override;

    void BeginFrame() override;
    void BeginView(const ViewSetup& view) override;
    void Draw(const DrawCall& call) override;
    bool ReadPixels(PixelImage& out, std::string& why) override;

    /// GPU buffer (re)allocations so far — a dynamic mesh in steady state adds none.
    std::uint64_t bufferAllocations() const { return bufferAllocations_; }
    /// glBufferSubData updates so far.
    std::uint64_t bufferUpdates() const { return bufferUpdates_; }
    /// "OpenGL ES 3.2 Mesa ... / llvmpipe" for logs.
    std::string description() const;

protected:
    GlesDevice() = default;
    /// Call once the context is current.
    void InitGl();
    /// Frees every GL object; call while the context is still current (derived destructors).
    void ReleaseGl();
    /// The framebuffer that frames go to (0: the window's).
    virtual unsigned targetFramebuffer() const { return 0; }

private:
    struct GpuMesh {
        Ref<Mesh> mesh;
        std::uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        size_t vboBytes = 0, iboBytes = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> subMeshes;  // first index, count
    };
    struct GpuTexture {
        Ref<Texture2D> texture;
        std::uint64_t version = 0;
        unsigned id = 0;
    };
    struct Uniform {
        int location = -1;
        unsigned type = 0;
        int size = 1;
        int propertyId = 0;  // material property of the same name
        int unit = -1;       // samplers
    };
    struct Program {
        unsigned id = 0;
        std::vector<Uniform> properties;
        int model = -1, viewProj = -1, normalMatrix = -1, cameraPosition = -1, cameraRight = -1,
            cameraUp = -1, lightDirection = -1, lightColor = -1, ambient = -1, tint = -1,
            bones = -1;
        int boneCapacity = 0;  // rows / 3
    };

    GpuMesh* Upload(const Mesh& mesh);
    unsigned TextureFor(const Texture2D* texture);
    Program* ProgramFor(const Material& material, bool skinned);
    Program* Link(const std::string& label, const std::string& vs, const std::string& fs);
    Program* ErrorProgram(bool skinned);
    void ApplyState(const Material& material, bool transparent);
    void UploadPackedArray(const Uniform& u, std::span<const float> values);
    void SweepDeadEntries();

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    std::map<std::pair<const Shader*, bool>, std::unique_ptr<Program>> programs_;
    std::set<std::pair<const Shader*, bool>> failedPrograms_;
    std::map<std::string, std::unique_ptr<Program>> errorPrograms_;
    std::vector<std::string> reportedFailures_;
    std::vector<float> vertexStaging_;
    std::vector<std::uint32_t> indexStaging_;
    std::vector<float> boneRows_;
    std::vector<float> packed_;  // scratch of UploadPackedArray, grown once to the largest array
    ViewSetup view_;
    unsigned whiteTexture_ = 0;
    int frame_ = 0;
    bool glReady_ = false;
    // Cached pipeline state, to skip redundant GL calls.
    int blendState_ = -1, cullState_ = -1;
    std::uint64_t bufferAllocations_ = 0;
    std::uint64_t bufferUpdates_ = 0;
};

}  // namespace engine
