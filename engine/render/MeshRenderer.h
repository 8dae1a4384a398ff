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
    mutable const MeshFilter* filter_ = nullptr;
    mutable std::uint64_t filterVersion_ = 0;
};

}  // namespace engine
