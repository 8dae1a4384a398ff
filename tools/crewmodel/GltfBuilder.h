#pragma once
// GltfBuilder: a tinygltf model under construction with one binary buffer, and the accessor helpers
// the generators need. Every accessor gets its own buffer view, aligned to four bytes, in the order
// the helpers are called, so the same calls always give the same bytes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <tiny_gltf.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace crewfall::tools {

class GltfBuilder {
public:
    GltfBuilder();

    tinygltf::Model& model() { return model_; }

    /// Positions or normals (VEC3 floats) for a vertex buffer; `withBounds` adds the min and max
    /// that glTF requires on positions.
    int AddVec3(std::span<const engine::Vector3> values, bool withBounds, bool vertexData = true);
    /// Four floats per element (skin weights, rotations as x, y, z, w).
    int AddVec4(std::span<const float> values, bool vertexData);
    /// Key times (SCALAR floats, with bounds as glTF requires for animation inputs).
    int AddScalars(std::span<const float> values);
    /// Column-major 4x4 matrices (16 floats each).
    int AddMat4(std::span<const float> values);
    /// Four joint indices per vertex as unsigned bytes.
    int AddJoints(std::span<const std::uint8_t> values);
    /// Triangle indices as unsigned shorts (the generators stay far below 65536 vertices).
    int AddIndices(std::span<const std::uint32_t> indices);

    int AddMaterial(const std::string& name, const double rgba[4], double metallic,
                    double roughness);

    /// Writes the model as a single .gltf with the buffer embedded as base64. Returns false and
    /// fills `error` when the file cannot be written.
    bool Write(const std::filesystem::path& file, std::string* error);

    /// Rounds a coordinate to a multiple of 1/4096, so the file does not depend on the last bits of
    /// the maths library and prints as a short exact decimal.
    static float Quantize(float v);
    static engine::Vector3 Quantize(const engine::Vector3& v);

private:
    int AddView(const void* data, size_t bytes, int target);
    int AddAccessor(int view, int componentType, int type, size_t count);

    tinygltf::Model model_;
};

}  // namespace crewfall::tools
