/*
 * Turns the parsed parts of a model into a prefab document plus lookup lists, and later gives the
 * meshes and clips away. Build has to run first: it takes ownership, describes each node that
 * shows a mesh as a renderer, lets the process-wide hook add components for it, and then writes
 * the node tree as JSON. OnEnable afterwards moves the owned objects into the asset database,
 * while the lookups go on using the raw pointers gathered in Build.
 */
#include "engine/anim/ModelAsset.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/reflect/ContentError.h"

namespace engine {

namespace {

// A function-local static is created on the first call, so a hook can be registered even while
// other globals are still being initialised.
ModelAsset::RendererHook& Hook() {
    static ModelAsset::RendererHook hook;
    return hook;
}

std::string NodeId(int node) {
    return "node" + std::to_string(node);
}

// Recurses depth first through the child indices, so the hierarchy must have no cycles.
// `components` runs parallel to `nodes`: the list at an index belongs to the node with that index.
nlohmann::json NodeEntry(const std::vector<ModelNode>& nodes, int index,
                         std::vector<nlohmann::json>& components) {
    const ModelNode& n = nodes[size_t(index)];
    nlohmann::json entry = {
        {"id", NodeId(index)},
        {"name", n.name},
        {"position", {n.position.x, n.position.y, n.position.z}},
        {"rotation", {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w}},
        {"scale", {n.scale.x, n.scale.y, n.scale.z}},
    };
    // A node without components gets no key at all, just as a leaf gets no "children".
    if (!components[size_t(index)].empty()) entry["components"] = components[size_t(index)];
    if (!n.children.empty()) {
        nlohmann::json children = nlohmann::json::array();
        for (int c : n.children) children.push_back(NodeEntry(nodes, c, components));
        entry["children"] = std::move(children);
    }
    return entry;
}

}  // namespace

void ModelAsset::SetRendererHook(RendererHook hook) {
    Hook() = std::move(hook);
}

const ModelAsset::RendererHook& ModelAsset::rendererHook() {
    return Hook();
}

ModelAsset::~ModelAsset() = default;

std::string ModelAsset::MeshPath(std::string_view modelPath, std::string_view meshName) {
    return std::string(modelPath) + "#mesh/" + std::string(meshName);
}

std::string ModelAsset::ClipPath(std::string_view modelPath, std::string_view clipName) {
    return std::string(modelPath) + "#clip/" + std::string(clipName);
}

int ModelAsset::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return int(i);
    return -1;
}

AnimationClip* ModelAsset::FindClip(std::string_view name) const {
    for (AnimationClip* c : clips_)
        if (c->name() == name) return c;
    return nullptr;
}

Mesh* ModelAsset::FindMesh(std::string_view name) const {
    for (Mesh* m : meshes_)
        if (m->name() == name) return m;
    return nullptr;
}

AnimationClip& ModelAsset::GetClip(std::string_view name) const {
    if (AnimationClip* c = FindClip(name)) return *c;
    std::string names;
    for (AnimationClip* c : clips_) names += (names.empty() ? "\"" : ", \"") + c->name() + "\"";
    // The path given to Build stands in while assetPath() is empty, so the message can still name
    // the model.
    throw ContentError(assetPath().empty() ? buildPath_ : assetPath(), "",
                       "the model has no animation clip \"" + std::string(name) + "\" (it has " +
                           (names.empty() ? std::string("none") : names) + ")");
}

void ModelAsset::Build(const std::string& assetPath, std::vector<ModelNode> nodes,
                       std::vector<ModelSkin> skins, std::vector<std::unique_ptr<Mesh>> meshes,
                       std::vector<std::vector<ModelMaterial>> meshMaterials,
                       std::vector<std::unique_ptr<AnimationClip>> clips) {
    buildPath_ = assetPath;
    nodes_ = std::move(nodes);
    skins_ = std::move(skins);
    ownedMeshes_ = std::move(meshes);
    ownedClips_ = std::move(clips);
    meshes_.clear();
    clips_.clear();
    // The raw pointers stay valid when OnEnable moves the unique_ptrs, because that transfers
    // ownership without moving the objects themselves.
    for (auto& m : ownedMeshes_) meshes_.push_back(m.get());
    for (auto& c : ownedClips_) clips_.push_back(c.get());

    renderers_.clear();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const ModelNode& n = nodes_[i];
        // A negative index means the node shows nothing. Any other must fit the mesh list, which
        // is indexed directly below.
        if (n.mesh < 0) continue;
        ModelRenderer r;
        r.node = int(i);
        r.nodeId = NodeId(int(i));
        r.mesh = meshes_[size_t(n.mesh)];
        r.meshPath = MeshPath(assetPath, r.mesh->name());
        if (size_t(n.mesh) < meshMaterials.size()) r.materials = meshMaterials[size_t(n.mesh)];
        if (n.skin >= 0) {
            const ModelSkin& s = skins_[size_t(n.skin)];
            r.skinned = true;
            for (int j : s.joints) r.boneIds.push_back(NodeId(j));
            if (s.rootBone >= 0) r.rootBoneId = NodeId(s.rootBone);
        }
        renderers_.push_back(std::move(r));
    }

    // Each node starts with an empty array rather than null, so nodes the hook leaves alone are
    // recognised as empty by NodeEntry. The hook must run before the tree is written, since
    // NodeEntry copies these lists.
    std::vector<nlohmann::json> components(nodes_.size(), nlohmann::json::array());
    if (const RendererHook& hook = Hook())
        for (const ModelRenderer& r : renderers_) hook(*this, r, components[size_t(r.node)]);

    nlohmann::json children = nlohmann::json::array();
    // Only parentless nodes are started here; NodeEntry reaches the others through their parents.
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].parent < 0) children.push_back(NodeEntry(nodes_, int(i), components));
    // The stem drops folder and extension: "models/Crew.gltf" gives a root named "Crew".
    nlohmann::json root = {{"name", std::filesystem::path(assetPath).stem().string()}};
    if (!children.empty()) root["children"] = std::move(children);
    SetDocument(nlohmann::json{{"objects", nlohmann::json::array({std::move(root)})}}, assetPath);
}

void ModelAsset::OnEnable() {
    Engine* engine = Engine::TryCurrent();
    if (!engine || assetPath().empty()) return;  // made in code: the model keeps its parts
    for (auto& m : ownedMeshes_) {
        // The path is built before the call because the name can't be read through `m` once it has
        // been moved from.
        const std::string path = MeshPath(assetPath(), m->name());
        engine->assets().Add(path, std::move(m));
    }
    for (auto& c : ownedClips_) {
        const std::string path = ClipPath(assetPath(), c->name());
        engine->assets().Add(path, std::move(c));
    }
    // Drops the emptied pointers, so enabling the model again adds nothing a second time.
    ownedMeshes_.clear();
    ownedClips_.clear();
}

}  // namespace engine
