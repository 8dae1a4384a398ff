// The one translation unit that compiles tinygltf, which is heavy. TINYGLTF_NO_STB_IMAGE,
// TINYGLTF_NO_STB_IMAGE_WRITE and TINYGLTF_NO_EXTERNAL_IMAGE come from the target's compile
// definitions, because the header's inline parts must see them in every file that includes it.
#define TINYGLTF_IMPLEMENTATION
#include "tools/crewmodel/GltfBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace crewfall::tools {

// Turns arrays of floats, bytes and indices into blocks of one shared glTF buffer and hands back
// the index by which the rest of the model refers to each. The constructor creates that buffer,
// and the helpers and the final write use it as buffer 0, so it has to stay first in the model.
// Data goes through a view, which places the bytes, and then an accessor, which says how to read
// them. Indices follow call order, so callers must keep the returned values or add things in a
// known order. Writing comes last and serialises whatever the model holds by then.
GltfBuilder::GltfBuilder() {
    model_.asset.version = "2.0";
    model_.buffers.emplace_back();
}

// Rounds to the nearest step, so the error is at most 1/8192: 0.85 becomes 3482/4096 =
// 0.85009765625.
float GltfBuilder::Quantize(float v) {
    const float q = std::round(v * 4096.0f) / 4096.0f;
    // Negative zero compares equal to zero, so a tiny negative such as -0.0001, which rounds to
    // -0, leaves here as plain 0.
    return q == 0.0f ? 0.0f : q;  // no negative zero in the file
}

engine::Vector3 GltfBuilder::Quantize(const engine::Vector3& v) {
    return {Quantize(v.x), Quantize(v.y), Quantize(v.z)};
}

int GltfBuilder::AddView(const void* data, size_t bytes, int target) {
    auto& buffer = model_.buffers[0].data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // Must be read after the padding and before the insert: with 6 bytes in the buffer, two zeros
    // are added and the view starts at 8.
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    // A target of 0 marks data that is not for a vertex or index buffer, such as key times and
    // matrices; tinygltf then writes no target.
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), p, p + bytes);
    model_.bufferViews.push_back(view);
    return int(model_.bufferViews.size()) - 1;
}

int GltfBuilder::AddAccessor(int view, int componentType, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.byteOffset = 0;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    model_.accessors.push_back(a);
    return int(model_.accessors.size()) - 1;
}

int GltfBuilder::AddVec3(std::span<const engine::Vector3> values, bool withBounds,
                         bool vertexData) {
    std::vector<float> flat;
    flat.reserve(values.size() * 3);
    // Copied into plain floats, so the file's 12 bytes per element do not depend on how Vector3 is
    // laid out.
    for (const auto& v : values) flat.insert(flat.end(), {v.x, v.y, v.z});
    const int view = AddView(flat.data(), flat.size() * sizeof(float),
                             vertexData ? TINYGLTF_TARGET_ARRAY_BUFFER : 0);
    const int index =
        AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, values.size());
    if (withBounds && !values.empty()) {
        auto& a = model_.accessors[index];
        // Seeded from the first element rather than zero, or a mesh lying wholly above y = 0 would
        // report a minimum of 0.
        a.minValues = {values[0].x, values[0].y, values[0].z};
        a.maxValues = a.minValues;
        for (const auto& v : values) {
            const float c[3] = {v.x, v.y, v.z};
            for (int i = 0; i < 3; ++i) {
                a.minValues[i] = std::min(a.minValues[i], double(c[i]));
                a.maxValues[i] = std::max(a.maxValues[i], double(c[i]));
            }
        }
    }
    return index;
}

int GltfBuilder::AddVec4(std::span<const float> values, bool vertexData) {
    const int view =
        AddView(values.data(), values.size_bytes(), vertexData ? TINYGLTF_TARGET_ARRAY_BUFFER : 0);
    // Counts elements, not floats, so the length must be a multiple of four.
    return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, values.size() / 4);
}

int GltfBuilder::AddScalars(std::span<const float> values) {
    const int view = AddView(values.data(), values.size_bytes(), 0);
    const int index =
        AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, values.size());
    // Needs at least one value, because both iterators are dereferenced.
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    model_.accessors[index].minValues = {*lo};
    model_.accessors[index].maxValues = {*hi};
    return index;
}

int GltfBuilder::AddMat4(std::span<const float> values) {
    const int view = AddView(values.data(), values.size_bytes(), 0);
    // Twelve joints pass 192 floats and get a count of 12.
    return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, values.size() / 16);
}

int GltfBuilder::AddJoints(std::span<const std::uint8_t> values) {
    const int view = AddView(values.data(), values.size_bytes(), TINYGLTF_TARGET_ARRAY_BUFFER);
    return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                       values.size() / 4);
}

int GltfBuilder::AddIndices(std::span<const std::uint32_t> indices) {
    // Narrowed to two bytes each, so a single triangle takes 6 bytes and the next view pads before
    // it starts.
    std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
    const int view = AddView(shorts.data(), shorts.size() * sizeof(std::uint16_t),
                             TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                       indices.size());
}

// The result is the material's position in call order; CrewModel uses its slot number as the
// material index, so it must add materials in slot order.
int GltfBuilder::AddMaterial(const std::string& name, const double rgba[4], double metallic,
                             double roughness) {
    tinygltf::Material m;
    m.name = name;
    m.pbrMetallicRoughness.baseColorFactor = {rgba[0], rgba[1], rgba[2], rgba[3]};
    m.pbrMetallicRoughness.metallicFactor = metallic;
    m.pbrMetallicRoughness.roughnessFactor = roughness;
    model_.materials.push_back(m);
    return int(model_.materials.size()) - 1;
}

bool GltfBuilder::Write(const std::filesystem::path& file, std::string* error) {
    auto& buffer = model_.buffers[0].data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::TinyGLTF writer;
    const bool ok = writer.WriteGltfSceneToFile(&model_, file.string(), /*embedImages=*/false,
                                                /*embedBuffers=*/true, /*prettyPrint=*/true,
                                                /*writeBinary=*/false);
    // The error pointer may be null, and the string is left untouched on success.
    if (!ok && error) *error = "could not write " + file.string();
    return ok;
}

}  // namespace crewfall::tools
