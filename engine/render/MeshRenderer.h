#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object, one material per sub-mesh.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_TYPE(MeshRenderer, Renderer)
public:
    const Mesh* drawnMesh() const override;
    Bounds bounds() const override;

    static void Reflect(TypeBuilder<MeshRenderer>&) {}
};

}  // namespace engine
