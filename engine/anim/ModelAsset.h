#pragma once
// ModelAsset: an imported model file (glTF 2.0, see GltfLoader) — its meshes, its node hierarchy,
// its skins and its animation clips — usable as a prefab. The model's root object is named after
// the file and holds the file's scene nodes as children; scenes instance it like any prefab
// ({"prefab": "models/Crew.gltf", ...}) and code copies it with Instantiate(*model).
//
// Every node of the template carries the document id "node<i>" (i its index in nodes()), so that
// renderers attached by the hook below can point at bones with {"ref": "node<i>"}.
//
// Meshes and clips are also assets of their own, reachable through the asset database once the
// model has loaded: "<model path>#mesh/<name>" and "<model path>#clip/<name>". That is how content
// (and the template document) refers to them.
//
// Renderers: the animation layer knows nothing of rendering, so the template holds transforms only.
// The render layer (or the app) registers a RendererHook before models load; for every node that
// shows a mesh, the hook receives a ModelRenderer describing it and appends its own component
// entries (a MeshRenderer, or a SkinnedMeshRenderer with bones, root bone and shared mesh) to that
// node's component list in the template document.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Mesh.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One node of the file, in the engine's space. `parent` is -1 for a node directly below the
/// model's root object.
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int mesh = -1;  // index into meshes()
    int skin = -1;  // index into skins()
    /// "Armature/Hips": the path from the model's root object, as clips and Transform::Find use it.
    std::string path;
};

/// A skeleton: the joints in the order that bone indices of the mesh's BoneWeights use, and the
/// bind poses (also stored in the mesh) mapping mesh space into each joint's local space.
struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices
    int rootBone = -1;  // node index: the topmost joint (or the file's declared skeleton root)
    std::vector<Matrix4x4> bindposes;
};

/// The material of one sub-mesh as the file describes it; the render layer decides what it becomes.
struct ModelMaterial {
    std::string name;
    Color baseColor = Color(1, 1, 1, 1);
    bool transparent = false;
};

/// What a RendererHook gets for one node that shows a mesh.
struct ModelRenderer {
    int node = -1;
    std::string nodeId;    // "node<i>"
    Mesh* mesh = nullptr;  // owned by the asset database under meshPath
    std::string meshPath;  // "<model>#mesh/<name>"
    /// One per sub-mesh, in order (empty names when the file gives none).
    std::vector<ModelMaterial> materials;
    bool skinned = false;
    std::vector<std::string> boneIds;  // node ids of the skin's joints, in bone-index order
    std::string rootBoneId;
};

class ModelAsset : public Prefab {
    ENGINE_TYPE(ModelAsset, Prefab)
public:
    /// Appends component entries ({"type": ..., "fields": {...}}) to `components`, the list of the
    /// node the renderer describes. Runs while the model loads.
    using RendererHook = std::function<void(const ModelAsset& model, const ModelRenderer& renderer,
                                            nlohmann::json& components)>;
    /// Process-wide; models loaded afterwards use it. Null removes it.
    static void SetRendererHook(RendererHook hook);
    static const RendererHook& rendererHook();

    ModelAsset() = default;
    ~ModelAsset() override;

    const std::vector<ModelNode>& nodes() const { return nodes_; }
    const std::vector<ModelSkin>& skins() const { return skins_; }
    const std::vector<ModelRenderer>& renderers() const { return renderers_; }
    /// Meshes in file order (owned by the asset database once the model is enabled).
    const std::vector<Mesh*>& meshes() const { return meshes_; }
    const std::vector<AnimationClip*>& clips() const { return clips_; }

    /// A node by name, or -1.
    int FindNode(std::string_view name) const;
    /// A clip or mesh by name, or null.
    AnimationClip* FindClip(std::string_view name) const;
    Mesh* FindMesh(std::string_view name) const;
    /// The clip named `name`; throws ContentError naming the model and listing its clips when it
    /// has none of that name.
    AnimationClip& GetClip(std::string_view name) const;
    /// Sub-asset paths.
    static std::string MeshPath(std::string_view modelPath, std::string_view meshName);
    static std::string ClipPath(std::string_view modelPath, std::string_view clipName);

    // -- Building (the loader) --
    /// Takes the parsed content and writes the template document (running the renderer hook).
    /// `assetPath` is where the model will be cached.
    void Build(const std::string& assetPath, std::vector<ModelNode> nodes,
               std::vector<ModelSkin> skins, std::vector<std::unique_ptr<Mesh>> meshes,
               std::vector<std::vector<ModelMaterial>> meshMaterials,
               std::vector<std::unique_ptr<AnimationClip>> clips);

protected:
    /// Hands the meshes and clips to the asset database under their sub-asset paths.
    void OnEnable() override;

private:
    std::vector<ModelNode> nodes_;
    std::vector<ModelSkin> skins_;
    std::vector<ModelRenderer> renderers_;
    std::vector<Mesh*> meshes_;
    std::vector<AnimationClip*> clips_;
    // Held until the database takes them over in OnEnable.
    std::vector<std::unique_ptr<Mesh>> ownedMeshes_;
    std::vector<std::unique_ptr<AnimationClip>> ownedClips_;
    std::string buildPath_;
};

}  // namespace engine
