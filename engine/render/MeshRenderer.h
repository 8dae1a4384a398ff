#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object, one material per sub-mesh.

#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
    ENGINE_TYPE(MeshRenderer, Renderer)
public:
    const Mesh* drawnMesh() const override;
    Bounds bounds() const override;

    static void Reflect(TypeBuilder<MeshRenderer>&) {}

private:
    // The object's MeshFilter, looked up again only when its components change (the renderer
    // asks for its mesh several times a frame).
    const MeshFilter* filter() const;
    void FindFilter() const;
    mutable const MeshFilter* filter_ = nullptr;
    mutable std::uint64_t filterVersion_ = 0;
    // The world box last worked out, for the mesh (by address and version) and the world
    // placement (by the transform's world version) it came from: asked again with neither
    // changed (still scenery, every frame), it is given as it was; a change of either works it
    // out again. Versions are never 0, so a box never worked out is never taken.
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable std::uint64_t boundsMeshVersion_ = 0, boundsWorld_ = 0;
    mutable Bounds bounds_;
    void WorkOutBounds(const Mesh* m, std::uint64_t meshVersion, std::uint64_t world) const;
};

}  // namespace engine
