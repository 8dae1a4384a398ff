#pragma once
// MeshFilter: hands a mesh to the MeshRenderer on the same object. `sharedMesh` is a weak
// reference (meshes are assets, or owned by whoever built them); a mesh built at run time can be
// given to the filter to own with SetOwnedMesh.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_TYPE(MeshFilter, Component)
public:
    Ref<Mesh> sharedMesh;

    Mesh* mesh() const { return sharedMesh.get(); }
    void SetMesh(Mesh* m) { sharedMesh = m; }
    /// The filter keeps `m` alive for its own lifetime and draws it.
    Mesh* SetOwnedMesh(std::unique_ptr<Mesh> m);

    static void Reflect(TypeBuilder<MeshFilter>& t);

private:
    std::unique_ptr<Mesh> owned_;
};

}  // namespace engine
