#pragma once
// GltfLoader: reads glTF 2.0 files (.gltf with embedded or side-by-side buffers, and binary .glb)
// into a ModelAsset: meshes, node hierarchy, skins and animation clips. Images are not read: the
// engine's materials come from the render layer.
//
// Space conversion. glTF is right-handed (+y up) and its assets face +z; the engine is left-handed
// (+y up, +z forward). The loader mirrors x, which keeps a glTF asset's front as the engine's
// forward and its left hand on its left: positions, normals and translations get x negated,
// rotations (x, y, z, w) become (x, -y, -z, w), matrices M become S·M·S with S = diag(-1, 1, 1),
// and every triangle's winding is reversed so front faces stay front faces. Texture coordinates
// get v = 1 - v, so that their origin is the bottom-left corner as OpenGL samples textures.
//
// Clips: translation, rotation and scale channels with LINEAR or STEP interpolation (CUBICSPLINE
// keeps its key values, linearly interpolated); morph-target weights are skipped with a warning. A
// clip loops unless its animation's extras say {"loop": false}. The root-motion bone of every clip
// is the root bone of the file's first skin.
//
// Every problem (missing buffer, accessor out of range, a mesh without positions) throws a
// ContentError naming the file and the glTF element ("/meshes/0/primitives/1").

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/ModelAsset.h"

namespace engine {

class GltfLoader {
public:
    /// Reads `file`; `assetPath` is the content-relative path used in messages and sub-asset
    /// paths.
    static std::unique_ptr<ModelAsset> Load(const std::filesystem::path& file,
                                            const std::string& assetPath);
};

}  // namespace engine
