/*
 * Reads a .gltf or .glb model and turns it into a ModelAsset of nodes, skins, meshes, materials
 * and clips in the engine's mirrored space. Load parses the JSON itself first and checks the
 * buffer files it names, then lets tinygltf build its model with file access confined by
 * SideFiles. A Reader then turns accessors into bounds-checked floats and integers for ReadNodes,
 * ReadSkins, ReadMeshes and ReadClips. These run in that order, because skins need the node
 * parents, meshes need the bind poses, and clips need the node paths and root bone. Bad content
 * ends the load with a ContentError naming the asset and usually the JSON path.
 */
#include "engine/anim/GltfLoader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

// Same configuration as the implementation unit (TinyGltfImplementation.cpp).
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/SerializeContext.h"

namespace engine {

namespace {

// Images are skipped: accepting them without decoding keeps files with textures loadable.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                 const unsigned char*, int, void*) {
    // Returning false would make tinygltf reject the whole model because of one texture.
    return true;
}

// x mirrored: right-handed glTF space into the engine's left-handed space, keeping glTF's front
// (+z) as the engine's forward (+z). See GltfLoader.h.
Vector3 ToEngine(const Vector3& v) {
    return {-v.x, v.y, v.z};
}
Quaternion ToEngine(const Quaternion& q) {
    // Mirroring x reverses the sense of turns about y and z but not about x, so those two
    // components change sign and x and w stay.
    return {q.x, -q.y, -q.z, q.w};
}
Matrix4x4 ToEngine(const Matrix4x4& m) {
    // The mirror is its own inverse: the right-hand factor takes an engine vector to glTF space, m
    // acts there, and the left-hand factor brings the result back. Using the same rule for nodes,
    // bind poses and vertices keeps skinning consistent.
    const Matrix4x4 s = Matrix4x4::Scale({-1, 1, 1});
    return s * m * s;
}

// Typed, checked access to a parsed model's accessors. Callers pass `where`, the JSON path of
// whatever needs the data, so that an error points at the place in the file.
class Reader {
public:
    // Both arguments are kept by reference, so the model and the file string must outlive the
    // Reader; a temporary string would dangle.
    Reader(const tinygltf::Model& model, const std::string& file) : model_(model), file_(file) {}

    const std::string& file() const { return file_; }

    // Being noreturn, it lets a check stand on a line of its own: the code after a failed check
    // can rely on the condition without an else branch.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw ContentError(file_, where, problem);
    }

    // The accessor's elements as floats, `components` per element (normalised integers become
    // 0..1 or -1..1 as glTF defines).
    std::vector<float> Floats(int accessorIndex, int components, const std::string& where) const {
        const tinygltf::Accessor& a = Accessor(accessorIndex, where);
        if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components)
            Fail(where, "accessor " + std::to_string(accessorIndex) + " has " +
                            std::to_string(tinygltf::GetNumComponentsInType(uint32_t(a.type))) +
                            " components per element, expected " + std::to_string(components));
        // Locate must come before the allocation below: it proves that the element count fits in
        // bytes that exist, so a huge count from the file fails here rather than in the vector.
        const Elements e = Locate(a, accessorIndex, where);
        std::vector<float> out(e.count * size_t(components));
        for (size_t i = 0; i < e.count; ++i) {
            // Elements are stride bytes apart, not tightly packed: in an interleaved view with a
            // stride of 32, element 2 of a position accessor starts 64 bytes after the first.
            const unsigned char* p = e.first + i * e.stride;
            for (int c = 0; c < components; ++c)
                out[i * size_t(components) + size_t(c)] =
                    Component(p + c * e.size, a.componentType, a.normalized);
        }
        return out;
    }

    // Integer elements (indices, joint numbers).
    std::vector<std::uint32_t> UInts(int accessorIndex, int components,
                                     const std::string& where) const {
        const tinygltf::Accessor& a = Accessor(accessorIndex, where);
        if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components)
            Fail(where,
                 "accessor " + std::to_string(accessorIndex) + " has the wrong element type");
        // Signed and float accessors are refused, since the byte copies below would reinterpret
        // their bits as large unsigned values.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            Fail(where,
                 "accessor " + std::to_string(accessorIndex) + " must hold unsigned integers");
        const Elements e = Locate(a, accessorIndex, where);
        std::vector<std::uint32_t> out(e.count * size_t(components));
        for (size_t i = 0; i < e.count; ++i) {
            const unsigned char* p = e.first + i * e.stride;
            const int size = e.size;
            for (int c = 0; c < components; ++c) {
                const unsigned char* q = p + c * size;
                // The value starts at zero and is widened from 1, 2 or 4 bytes. The copies go
                // through memcpy because the file does not guarantee that an element is aligned
                // for its type.
                std::uint32_t v = 0;
                if (size == 1) v = *q;
                if (size == 2) {
                    std::uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = s;
                }
                if (size == 4) std::memcpy(&v, q, 4);
                out[i * size_t(components) + size_t(c)] = v;
            }
        }
        return out;
    }

    // Gives the element count without reading any data, so that ReadMeshes can compare channels
    // before it converts them.
    size_t Count(int accessorIndex, const std::string& where) const {
        return Accessor(accessorIndex, where).count;
    }

private:
    const tinygltf::Accessor& Accessor(int index, const std::string& where) const {
        if (index < 0 || size_t(index) >= model_.accessors.size())
            Fail(where, "refers to accessor " + std::to_string(index) + ", which does not exist");
        const tinygltf::Accessor& a = model_.accessors[size_t(index)];
        // A sparse accessor keeps replacement values outside its buffer view. Locate looks at the
        // view alone and would return the unpatched base data, so such files are refused.
        if (a.sparse.isSparse)
            Fail("/accessors/" + std::to_string(index), "sparse accessors are not supported");
        return a;
    }

    // Where an accessor's elements lie: `count` elements of `size`-byte components, `stride`
    // bytes apart from `first`.
    struct Elements {
        // Points into the model's own buffer and is valid only while the model lives; it stays
        // null for an empty accessor.
        const unsigned char* first = nullptr;
        size_t count = 0;
        size_t stride = 0;
        // Bytes per component, not per element: 4 for a float vector of three, whose element takes
        // 12.
        int size = 0;
    };

    // Checks the accessor against its buffer view and the bytes its buffer really holds before
    // anything is allocated or read: count, offsets and stride come from the file and may be
    // anything (a count of 2^63 would wrap the size of the output to nothing).
    Elements Locate(const tinygltf::Accessor& a, int index, const std::string& where) const {
        const std::string at = "/accessors/" + std::to_string(index);
        // An empty accessor needs no buffer view, and leaving here also keeps a.count - 1 below
        // from wrapping around at zero.
        if (a.count == 0) return {};
        if (a.bufferView < 0 || size_t(a.bufferView) >= model_.bufferViews.size())
            Fail(at, "has no buffer view (needed by " + where + ")");
        const tinygltf::BufferView& view = model_.bufferViews[size_t(a.bufferView)];
        const std::string viewAt = "/bufferViews/" + std::to_string(a.bufferView);
        if (view.buffer < 0 || size_t(view.buffer) >= model_.buffers.size())
            Fail(viewAt, "refers to a missing buffer");
        const tinygltf::Buffer& buffer = model_.buffers[size_t(view.buffer)];
        const size_t bytes = buffer.data.size();
        // The offset is tested first, so the subtraction on the right cannot wrap. Adding offset
        // and length instead could overflow and let a bad view pass.
        if (view.byteOffset > bytes || view.byteLength > bytes - view.byteOffset)
            Fail(viewAt, "reaches beyond its buffer (" + std::to_string(bytes) + " bytes)");
        const int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
        const int components = tinygltf::GetNumComponentsInType(uint32_t(a.type));
        if (size <= 0 || components <= 0) Fail(at, "has an unknown component or element type");
        const size_t elementSize = size_t(size) * size_t(components);
        const int strideValue = a.ByteStride(view);
        // A stride smaller than an element would make neighbouring elements overlap. A stride of 0
        // passes and is replaced below by the tightly packed element size.
        if (strideValue < 0 || (strideValue > 0 && size_t(strideValue) < elementSize))
            Fail(viewAt, "has a byte stride that does not fit accessor " + std::to_string(index));
        const size_t stride = strideValue > 0 ? size_t(strideValue) : elementSize;
        // Everything below is compared, never summed past the view's length: no wrap-around.
        const size_t length = view.byteLength;
        // The last element needs only its own size, not a full stride. With a view of 100 bytes,
        // offset 4, 12-byte elements and stride 16, (100 - 4 - 12) / 16 is 5, so count - 1 may be
        // at most 5: six elements fit, the last one ending at byte 96.
        if (a.byteOffset > length || elementSize > length - a.byteOffset ||
            a.count - 1 > (length - a.byteOffset - elementSize) / stride)
            Fail(at, "reaches beyond its buffer view: " + std::to_string(a.count) +
                         " elements do not fit in its " + std::to_string(length) + " bytes");
        return {buffer.data.data() + view.byteOffset + a.byteOffset, a.count, stride, size};
    }

    // Converts one component to float. Normalised unsigned types divide by their maximum, so a
    // byte of 51 becomes 0.2; unnormalised ones keep their numeric value.
    static float Component(const unsigned char* p, int type, bool normalized) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? float(*p) / 255.0f : float(*p);
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float v = float(static_cast<std::int8_t>(*p));
                // The signed range has one more negative value than positive: -128 / 127 would be
                // about -1.008, hence the clamp to -1. The 16-bit case below does the same.
                return normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? float(v) / 65535.0f : float(v);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? std::max(float(v) / 32767.0f, -1.0f) : float(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return float(v);
            }
            default:
                return 0;
        }
    }

    // References, not copies: see the constructor for the lifetime they require.
    const tinygltf::Model& model_;
    const std::string& file_;
};

// Names unique within a list (meshes, clips), since sub-assets are found by name.
std::string UniqueName(std::string name, std::set<std::string>& used, const std::string& fallback) {
    // The fallback goes through the same search as a real name, since another item may already
    // carry it.
    if (name.empty()) name = fallback;
    std::string candidate = name;
    // Tries suffixes until one is free: with "Walk" and "Walk_1" taken, a further "Walk" becomes
    // "Walk_2". The first user keeps its plain name, so results depend on file order.
    for (int n = 1; used.count(candidate); ++n) candidate = name + "_" + std::to_string(n);
    used.insert(candidate);
    return candidate;
}

void ReadNodes(const tinygltf::Model& model, const Reader& reader, std::vector<ModelNode>& nodes) {
    // The full size is set up front because children may come before their parents: the loop
    // writes `parent` into entries it has not reached yet, and the references it holds must not be
    // invalidated by growth.
    nodes.resize(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const tinygltf::Node& src = model.nodes[i];
        ModelNode& n = nodes[i];
        n.name = src.name.empty() ? "node" + std::to_string(i) : src.name;
        n.mesh = src.mesh;
        n.skin = src.skin;
        const std::string where = "/nodes/" + std::to_string(i);
        // Only the upper bound is tested, as a negative index means the node has no mesh or no
        // skin. ReadMeshes later uses n.skin as an index into the skins without checking it again.
        if (n.mesh >= int(model.meshes.size())) reader.Fail(where, "refers to a missing mesh");
        if (n.skin >= int(model.skins.size())) reader.Fail(where, "refers to a missing skin");
        // glTF gives a node either a matrix or separate translation, rotation and scale. The 16
        // numbers are copied in file order, so Matrix4x4::m has to be column-major as in glTF. The
        // mirrored matrix is then split, because ModelNode stores the separate parts.
        if (src.matrix.size() == 16) {
            Matrix4x4 m;
            for (int k = 0; k < 16; ++k) m.m[k] = float(src.matrix[size_t(k)]);
            m = ToEngine(m);
            n.position = m.GetPosition();
            n.rotation = m.rotation();
            n.scale = m.lossyScale();
        } else {
            if (src.translation.size() == 3)
                n.position = ToEngine(Vector3(float(src.translation[0]), float(src.translation[1]),
                                              float(src.translation[2])));
            // Normalised because a rotation written with rounded decimals is slightly off unit
            // length.
            if (src.rotation.size() == 4)
                n.rotation = ToEngine(Quaternion(float(src.rotation[0]), float(src.rotation[1]),
                                                 float(src.rotation[2]), float(src.rotation[3])))
                                 .normalized();
            // Scale is not mirrored: the two mirrors around a diagonal matrix cancel out, so the
            // factors are the same in both spaces.
            if (src.scale.size() == 3)
                n.scale = Vector3(float(src.scale[0]), float(src.scale[1]), float(src.scale[2]));
        }
        for (int c : src.children) {
            if (c < 0 || size_t(c) >= model.nodes.size() || c == int(i))
                reader.Fail(where + "/children", "refers to a missing node " + std::to_string(c));
            // With one parent at most, the hierarchy is a forest, and the walk below visits a node
            // once at most. The test relies on `parent` still being negative for a node no one has
            // claimed.
            if (nodes[size_t(c)].parent >= 0)
                reader.Fail(where + "/children", "node " + std::to_string(c) + " has two parents");
            nodes[size_t(c)].parent = int(i);
            n.children.push_back(c);
        }
    }
    // Paths from the model's root object, top-down; a cycle would never reach a root.
    std::vector<int> order;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent < 0) order.push_back(int(i));
    // The list grows while it is walked, so it is indexed rather than iterated. A parent stands in
    // it before its children, which means its path is complete when a child's is built, as in
    // "Root/Hips/Spine".
    for (size_t k = 0; k < order.size(); ++k) {
        ModelNode& n = nodes[size_t(order[k])];
        n.path = n.parent < 0 ? n.name : nodes[size_t(n.parent)].path + "/" + n.name;
        for (int c : n.children) order.push_back(c);
    }
    // Nodes on a cycle all have a parent, so none of them enters the list: two nodes that are each
    // other's child give an order of 0 against 2 nodes. ParentToRoot depends on this check, since
    // it climbs parents until there are none.
    if (order.size() != nodes.size()) reader.Fail("/nodes", "the node hierarchy has a cycle");
}

// Joins the primitives of a glTF mesh into one vertex list with one sub-mesh per primitive.
// materials[mi] runs parallel to the sub-meshes of mesh mi; a skipped primitive adds to neither,
// so the two stay aligned.
void ReadMeshes(const tinygltf::Model& model, const Reader& reader,
                const std::vector<ModelNode>& nodes, const std::vector<ModelSkin>& skins,
                std::vector<std::unique_ptr<Mesh>>& meshes,
                std::vector<std::vector<ModelMaterial>>& materials) {
    std::set<std::string> used;
    for (size_t mi = 0; mi < model.meshes.size(); ++mi) {
        const tinygltf::Mesh& src = model.meshes[mi];
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName(UniqueName(src.name, used, "Mesh" + std::to_string(mi)));
        std::vector<Vector3> positions, normals;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        std::vector<BoneWeight> weights;
        std::vector<std::vector<std::uint32_t>> subMeshes;
        std::vector<ModelMaterial> meshMaterials;
        // Record whether at least one primitive supplied the channel. The arrays are filled in any
        // case, so their size cannot tell real data from neutral filler.
        bool anyNormals = false, anyUVs = false, anyColors = false, anySkin = false;
        for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
            const tinygltf::Primitive& prim = src.primitives[pi];
            const std::string where =
                "/meshes/" + std::to_string(mi) + "/primitives/" + std::to_string(pi);
            // A mode of -1 is tinygltf's unset value, and glTF's default mode is triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                Log::Warning("{}: {} is not a triangle list; skipped", reader.file(), where);
                continue;
            }
            auto attr = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            const int posIndex = attr("POSITION");
            if (posIndex < 0) reader.Fail(where, "has no POSITION attribute");
            // The number of vertices earlier primitives have added, and so the place where this
            // primitive's vertices begin in the shared arrays.
            const size_t base = positions.size();
            const std::vector<float> p = reader.Floats(posIndex, 3, where + "/attributes/POSITION");
            const size_t count = p.size() / 3;
            for (size_t v = 0; v < count; ++v)
                positions.push_back(ToEngine(Vector3(p[3 * v], p[3 * v + 1], p[3 * v + 2])));
            // Channels a primitive lacks are filled with neutral values, so the shared vertex
            // list stays aligned across primitives.
            normals.resize(base + count, Vector3::up());
            uvs.resize(base + count, Vector2(0, 0));
            colors.resize(base + count, Color(1, 1, 1, 1));
            weights.resize(base + count);
            // The loops below index a channel up to `count`, which comes from POSITION. A channel
            // with fewer elements would be read past its end, so this check has to precede them.
            auto checkCount = [&](int accessor, const char* name) {
                if (reader.Count(accessor, where) != count)
                    reader.Fail(where + "/attributes/" + name,
                                "has a different vertex count than POSITION");
            };
            if (int a = attr("NORMAL"); a >= 0) {
                checkCount(a, "NORMAL");
                const auto n = reader.Floats(a, 3, where + "/attributes/NORMAL");
                for (size_t v = 0; v < count; ++v)
                    normals[base + v] = ToEngine(Vector3(n[3 * v], n[3 * v + 1], n[3 * v + 2]));
                anyNormals = true;
            }
            if (int a = attr("TEXCOORD_0"); a >= 0) {
                checkCount(a, "TEXCOORD_0");
                const auto t = reader.Floats(a, 2, where + "/attributes/TEXCOORD_0");
                // glTF puts v = 0 at the top of the image; v is turned over here, so 0.25 becomes
                // 0.75.
                for (size_t v = 0; v < count; ++v)
                    uvs[base + v] = Vector2(t[2 * v], 1.0f - t[2 * v + 1]);
                anyUVs = true;
            }
            if (int a = attr("COLOR_0"); a >= 0) {
                checkCount(a, "COLOR_0");
                const int comps =
                    tinygltf::GetNumComponentsInType(uint32_t(model.accessors[size_t(a)].type));
                const auto c = reader.Floats(a, comps, where + "/attributes/COLOR_0");
                for (size_t v = 0; v < count; ++v) {
                    const float* e = &c[v * size_t(comps)];
                    colors[base + v] = Color(e[0], e[1], e[2], comps == 4 ? e[3] : 1.0f);
                }
                anyColors = true;
            }
            const int ji = attr("JOINTS_0"), wi = attr("WEIGHTS_0");
            if ((ji >= 0) != (wi >= 0))
                reader.Fail(where, "has JOINTS_0 without WEIGHTS_0 or the other way round");
            if (ji >= 0) {
                checkCount(ji, "JOINTS_0");
                checkCount(wi, "WEIGHTS_0");
                // Joint numbers are positions in the skin's joint list, not node indices. They can
                // be checked only once the skin is known, which happens after the sub-meshes are
                // built.
                const auto j = reader.UInts(ji, 4, where + "/attributes/JOINTS_0");
                const auto w = reader.Floats(wi, 4, where + "/attributes/WEIGHTS_0");
                for (size_t v = 0; v < count; ++v) {
                    BoneWeight& bw = weights[base + v];
                    // Negative weights count as 0, and the rest are scaled by their sum: 0.5, 0.3,
                    // 0.1 and 0 add up to 0.9 and become about 0.556, 0.333, 0.111 and 0. A vertex
                    // whose weights are all 0 is left as it is, which avoids dividing by zero.
                    float sum = 0;
                    for (int k = 0; k < 4; ++k) {
                        bw.boneIndex[size_t(k)] = int(j[4 * v + size_t(k)]);
                        bw.weight[size_t(k)] = std::max(0.0f, w[4 * v + size_t(k)]);
                        sum += bw.weight[size_t(k)];
                    }
                    // Exporters round weights; renderers expect them to add up to exactly 1.
                    if (sum > 0)
                        for (float& x : bw.weight) x /= sum;
                }
                anySkin = true;
            }
            std::vector<std::uint32_t> indices;
            if (prim.indices >= 0) {
                indices = reader.UInts(prim.indices, 1, where + "/indices");
                // Indices are still relative to this primitive, so they are tested against its own
                // vertex count. After the base is added, a bad index could land in another
                // primitive's vertices unnoticed.
                for (std::uint32_t i : indices)
                    if (i >= count) reader.Fail(where + "/indices", "an index is out of range");
            } else {
                // Without an index accessor the vertices themselves form the triangles in order,
                // so the indices are simply 0, 1, 2 and so on.
                indices.resize(count);
                for (size_t v = 0; v < count; ++v) indices[v] = std::uint32_t(v);
            }
            // Needed before the swap below, which touches t + 1 and t + 2 and would run off the
            // end of an incomplete triangle.
            if (indices.size() % 3 != 0)
                reader.Fail(where + "/indices", "the index count is not a multiple of 3");
            // Mirroring x turns the triangles inside out. Exchanging two corners, so that (0, 1,
            // 2) becomes (0, 2, 1), restores which side is the front.
            for (size_t t = 0; t < indices.size(); t += 3)
                std::swap(indices[t + 1], indices[t + 2]);
            // Moves the indices into the shared vertex list: after a first primitive of 24
            // vertices, index 0 of the second becomes 24.
            for (std::uint32_t& i : indices) i += std::uint32_t(base);
            subMeshes.push_back(std::move(indices));

            // A primitive without a valid material still adds a default entry, because materials
            // are matched to sub-meshes by position.
            ModelMaterial mat;
            if (prim.material >= 0 && size_t(prim.material) < model.materials.size()) {
                const tinygltf::Material& m = model.materials[size_t(prim.material)];
                mat.name = m.name;
                const auto& f = m.pbrMetallicRoughness.baseColorFactor;
                if (f.size() == 4)
                    mat.baseColor = Color(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
                mat.transparent = m.alphaMode == "BLEND";
            }
            meshMaterials.push_back(std::move(mat));
        }
        mesh->SetVertices(positions);
        // Optional channels are handed over only if some primitive had them; otherwise the mesh
        // would carry filler as though it were content.
        if (anyNormals) mesh->SetNormals(normals);
        if (anyUVs) mesh->SetUVs(uvs);
        if (anyColors) mesh->SetColors(colors);
        if (anySkin) mesh->SetBoneWeights(weights);
        // At least one sub-mesh is declared, even when every primitive was skipped.
        mesh->SetSubMeshCount(std::max<int>(1, int(subMeshes.size())));
        for (size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(subMeshes[s], int(s));
        // Computed from the triangles, so it has to follow SetTriangles.
        if (!anyNormals) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        // The bind poses belong to the skin of the first node that shows this mesh skinned.
        for (const ModelNode& n : nodes) {
            // The search stops at the first match, as a mesh holds one set of bind poses. All four
            // joint numbers of a vertex are checked, including those with weight 0, since each is
            // an index into the skin's joints.
            if (n.mesh == int(mi) && n.skin >= 0) {
                const ModelSkin& skin = skins[size_t(n.skin)];
                mesh->SetBindposes(skin.bindposes);
                for (const BoneWeight& bw : weights)
                    for (int b : bw.boneIndex)
                        if (b >= int(skin.joints.size()))
                            reader.Fail("/meshes/" + std::to_string(mi),
                                        "a vertex refers to joint " + std::to_string(b) +
                                            " but skin " + std::to_string(n.skin) + " has " +
                                            std::to_string(skin.joints.size()));
                break;
            }
        }
        meshes.push_back(std::move(mesh));
        materials.push_back(std::move(meshMaterials));
    }
}

// Must run after ReadNodes: it checks joints against the node list and uses the parents to find a
// root bone.
void ReadSkins(const tinygltf::Model& model, const Reader& reader,
               const std::vector<ModelNode>& nodes, std::vector<ModelSkin>& skins) {
    for (size_t si = 0; si < model.skins.size(); ++si) {
        const tinygltf::Skin& src = model.skins[si];
        const std::string where = "/skins/" + std::to_string(si);
        ModelSkin skin;
        skin.name = src.name;
        // File order is kept, because the vertices' joint numbers and the inverse bind matrices
        // both refer to joints by position in this list.
        for (int j : src.joints) {
            if (j < 0 || size_t(j) >= nodes.size())
                reader.Fail(where + "/joints", "refers to a missing node " + std::to_string(j));
            skin.joints.push_back(j);
        }
        // Identity is what glTF prescribes for a skin without inverse bind matrices.
        skin.bindposes.assign(skin.joints.size(), Matrix4x4::identity());
        if (src.inverseBindMatrices >= 0) {
            const auto m =
                reader.Floats(src.inverseBindMatrices, 16, where + "/inverseBindMatrices");
            // Compared before the copy, which reads 16 floats per joint: 20 joints need exactly
            // 320.
            if (m.size() / 16 != skin.joints.size())
                reader.Fail(where + "/inverseBindMatrices",
                            "holds " + std::to_string(m.size() / 16) + " matrices for " +
                                std::to_string(skin.joints.size()) + " joints");
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                Matrix4x4 b;
                std::copy(m.begin() + long(16 * j), m.begin() + long(16 * j + 16), b.m);
                // Bind poses get the same mirror as nodes and vertices; unconverted they would
                // undo the wrong rest pose and distort the skinned mesh.
                skin.bindposes[j] = ToEngine(b);
            }
        }
        // An explicit skeleton node takes precedence and need not be a joint itself. An index out
        // of range is treated as absent and leads to the search below.
        if (src.skeleton >= 0 && size_t(src.skeleton) < nodes.size()) {
            skin.rootBone = src.skeleton;
        } else {
            // The topmost joint: the one whose parent is no joint of this skin.
            for (int j : skin.joints) {
                const int p = nodes[size_t(j)].parent;
                if (p < 0 ||
                    std::find(skin.joints.begin(), skin.joints.end(), p) == skin.joints.end()) {
                    skin.rootBone = j;
                    break;
                }
            }
        }
        skins.push_back(std::move(skin));
    }
}

// The rest transform from node `node`'s parent space into the model's root space.
Matrix4x4 ParentToRoot(const std::vector<ModelNode>& nodes, int node) {
    Matrix4x4 m;
    // Climbs from the parent to the root, putting each ancestor on the left: for a node under A,
    // itself under B, the result is B * A. The node's own transform is left out. The loop ends
    // because ReadNodes has refused cycles.
    for (int p = nodes[size_t(node)].parent; p >= 0; p = nodes[size_t(p)].parent) {
        const ModelNode& n = nodes[size_t(p)];
        m = Matrix4x4::TRS(n.position, n.rotation, n.scale) * m;
    }
    return m;
}

// A glTF channel animates one property of one node, while BoneCurves holds position, rotation and
// scale together. Channels are therefore gathered by target node first and handed to the clip in
// one call.
void ReadClips(const tinygltf::Model& model, const Reader& reader,
               const std::vector<ModelNode>& nodes, const std::vector<ModelSkin>& skins,
               std::vector<std::unique_ptr<AnimationClip>>& clips) {
    std::set<std::string> used;
    // Root motion follows the root bone of the first skin and is the same for all clips; a model
    // without skins gets none.
    const int rootMotionNode = skins.empty() ? -1 : skins.front().rootBone;
    for (size_t ai = 0; ai < model.animations.size(); ++ai) {
        const tinygltf::Animation& src = model.animations[ai];
        const std::string where = "/animations/" + std::to_string(ai);
        auto clip = std::make_unique<AnimationClip>();
        clip->SetName(UniqueName(src.name, used, "Animation" + std::to_string(ai)));
        // Ordered by node index, so the order of the curves in the clip does not depend on the
        // order of the channels in the file.
        std::map<int, BoneCurves> byNode;
        bool warnedWeights = false;
        for (size_t ci = 0; ci < src.channels.size(); ++ci) {
            const tinygltf::AnimationChannel& ch = src.channels[ci];
            const std::string at = where + "/channels/" + std::to_string(ci);
            // Tested before the target and sampler checks, so a morph channel is skipped rather
            // than refused. The warning appears once per clip, however many such channels it has.
            if (ch.target_path == "weights") {
                if (!warnedWeights)
                    Log::Warning("{}: {} animates morph weights, which are not supported; skipped",
                                 reader.file(), at);
                warnedWeights = true;
                continue;
            }
            if (ch.target_node < 0 || size_t(ch.target_node) >= nodes.size())
                reader.Fail(at, "targets a missing node");
            if (ch.sampler < 0 || size_t(ch.sampler) >= src.samplers.size())
                reader.Fail(at, "refers to a missing sampler");
            const tinygltf::AnimationSampler& s = src.samplers[size_t(ch.sampler)];
            const std::string sat = where + "/samplers/" + std::to_string(ch.sampler);
            const std::vector<float> times = reader.Floats(s.input, 1, sat + "/input");
            const bool cubic = s.interpolation == "CUBICSPLINE";
            // Anything but STEP becomes linear, cubic splines included: their tangents are dropped
            // below and the key values are joined by straight interpolation.
            const CurveInterpolation interp =
                s.interpolation == "STEP" ? CurveInterpolation::Step : CurveInterpolation::Linear;
            // An unknown path also gets 3 here, but the check that follows fails before the number
            // is used.
            const int comps = ch.target_path == "rotation" ? 4 : 3;
            if (ch.target_path != "rotation" && ch.target_path != "translation" &&
                ch.target_path != "scale")
                reader.Fail(at, "animates \"" + ch.target_path + "\", which is not a channel");
            const std::vector<float> values = reader.Floats(s.output, comps, sat + "/output");
            // A cubic-spline key is (in-tangent, value, out-tangent): keep the value.
            const size_t perKey = cubic ? 3 : 1;
            // Guards the unchecked indexing in `value`. Five cubic rotation keys need 5 * 3 * 4 =
            // 60 floats; the same keys with linear interpolation need 20.
            if (values.size() != times.size() * perKey * size_t(comps))
                reader.Fail(sat, "has " + std::to_string(times.size()) +
                                     " key times but a different number of values");
            // Creates the entry on the node's first channel; later channels for the same node add
            // their property to it. The path is what ties the curves to a bone.
            BoneCurves& curves = byNode[ch.target_node];
            curves.path = nodes[size_t(ch.target_node)].path;
            // Component c of key k. For a cubic translation, key 2 begins at (2 * 3 + 1) * 3 = 21,
            // just past its in-tangent; without tangents it begins at 6.
            auto value = [&](size_t k, int c) {
                return values[(k * perKey + (cubic ? 1 : 0)) * size_t(comps) + size_t(c)];
            };
            if (ch.target_path == "rotation") {
                curves.rotation.interpolation = interp;
                curves.rotation.times = times;
                for (size_t k = 0; k < times.size(); ++k)
                    curves.rotation.values.push_back(
                        ToEngine(Quaternion(value(k, 0), value(k, 1), value(k, 2), value(k, 3)))
                            .normalized());
            } else {
                AnimationCurve<Vector3>& c =
                    ch.target_path == "translation" ? curves.position : curves.scale;
                c.interpolation = interp;
                c.times = times;
                for (size_t k = 0; k < times.size(); ++k) {
                    const Vector3 v(value(k, 0), value(k, 1), value(k, 2));
                    // Translations are mirrored like node positions, while scale keys stay as they
                    // are, matching ReadNodes.
                    c.values.push_back(ch.target_path == "translation" ? ToEngine(v) : v);
                }
            }
        }
        std::vector<BoneCurves> list;
        for (auto& [node, curves] : byNode) list.push_back(std::move(curves));
        // SetCurves reports curves it rejects with a plain invalid_argument. It is turned into a
        // ContentError here so that the message names the file and the animation.
        try {
            clip->SetCurves(std::move(list));
        } catch (const std::invalid_argument& e) {
            reader.Fail(where, e.what());
        }
        // glTF has no looping flag of its own, so it is read from the animation's "extras".
        // Without a boolean "loop" there, the clip keeps its default.
        if (src.extras.IsObject() && src.extras.Has("loop") && src.extras.Get("loop").IsBool())
            clip->SetLooping(src.extras.Get("loop").Get<bool>());
        // The bone's keys are relative to its parent, so the clip is also given the rest transform
        // that carries them into the model's root space.
        if (rootMotionNode >= 0)
            clip->SetRootMotionBone(nodes[size_t(rootMotionNode)].path,
                                    ParentToRoot(nodes, rootMotionNode));
        clips.push_back(std::move(clip));
    }
}

// The JSON chunk of a binary glTF: a 12-byte header ("glTF", version, length), then chunks of
// (length, type, bytes), the first of them JSON.
std::string GlbJson(const std::string& bytes, const std::string& assetPath) {
    // Five words, 20 bytes: the three of the file header, then the length and type of the first
    // chunk in header[3] and header[4].
    std::uint32_t header[5] = {};
    if (bytes.size() < sizeof header)
        throw ContentError(assetPath, "", "not a binary glTF file: it is too short");
    std::memcpy(header, bytes.data(), sizeof header);
    constexpr std::uint32_t kMagic = 0x46546C67, kJson = 0x4E4F534A;  // "glTF", "JSON"
    if (header[0] != kMagic || header[4] != kJson)
        throw ContentError(assetPath, "", "not a binary glTF file: no glTF header and JSON chunk");
    // The size test above guarantees at least 20 bytes, so this subtraction cannot wrap.
    if (header[3] > bytes.size() - sizeof header)
        throw ContentError(assetPath, "", "not a binary glTF file: its JSON chunk is cut short");
    return bytes.substr(sizeof header, header[3]);
}

// The content folder a model was loaded from: `file` less the components of `assetPath`.
std::filesystem::path ContentFolder(const std::filesystem::path& file,
                                    const std::string& assetPath) {
    // Drops one trailing component per component of the asset path:
    // "/game/content/models/Crew.gltf" with "models/Crew.gltf" loses two and leaves
    // "/game/content". Components are counted, not compared, so `file` has to end in `assetPath`.
    std::filesystem::path folder = file;
    const std::filesystem::path relative(assetPath);
    for (auto it = relative.begin(); it != relative.end(); ++it) folder = folder.parent_path();
    return folder;
}

// The files tinygltf may read beside a model (its buffers), kept inside the content folder and to
// real files of a sane size, whatever the file's URIs say and wherever tinygltf looks for them.
struct SideFiles {
    // 256 MiB per file, tested before the file is read into memory.
    static constexpr std::uintmax_t kMaxBytes = 256u << 20;

    std::filesystem::path contentDir;
    std::string assetPath;

    // The callbacks are static and receive the SideFiles object as tinygltf's user pointer. The
    // error_code overload makes a failing lookup count as not allowed instead of throwing.
    static bool Allowed(const std::string& path, void* self) {
        const auto& s = *static_cast<const SideFiles*>(self);
        std::error_code ec;
        return Paths::IsInside(s.contentDir, path) && std::filesystem::is_regular_file(path, ec);
    }
    static bool Exists(const std::string& path, void* self) { return Allowed(path, self); }
    // No expansion of "~" or variables: a URI names a file, nothing else.
    static std::string Expand(const std::string& path, void*) { return path; }
    // Tests the path again instead of relying on an earlier Exists call, because this is where the
    // bytes are actually read.
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                     void* self) {
        std::error_code ec;
        if (!Allowed(path, self)) {
            if (err) *err = "not a file inside the content folder";
            return false;
        }
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxBytes) {
            if (err) *err = "larger than " + std::to_string(kMaxBytes) + " bytes";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }
    // tinygltf's callback set includes a writer; loading has no use for it, so it refuses.
    static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&,
                      void*) {
        if (err) *err = "models are never written";
        return false;
    }
};

// A URI's %XX escapes decoded, as tinygltf decodes them before opening the file.
std::string PercentDecoded(const std::string& uri) {
    std::string out;
    for (size_t i = 0; i < uri.size(); ++i) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // Both digits must be present and valid, otherwise the percent sign is kept literally.
        // "%20" gives 2 * 16 + 0 = 32, a space, and the index skips the two digits so they are not
        // copied as well.
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            out += char(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

// Every buffer with a file URI names a file inside the content folder.
void CheckBufferFiles(const nlohmann::json& doc, const std::filesystem::path& modelDir,
                      const SideFiles& sides) {
    // A document without a buffers array passes here, since there are no file names to check.
    // Doing this ahead of tinygltf allows an error that names the exact buffer.
    if (!doc.is_object() || !doc.contains("buffers") || !doc["buffers"].is_array()) return;
    const auto& buffers = doc["buffers"];
    for (size_t i = 0; i < buffers.size(); ++i) {
        // A buffer without a URI names no file; in a .glb it can be the binary chunk.
        if (!buffers[i].is_object() || !buffers[i].contains("uri")) continue;
        const std::string at = "/buffers/" + std::to_string(i) + "/uri";
        const nlohmann::json& uri = buffers[i]["uri"];
        if (!uri.is_string())
            throw ContentError(sides.assetPath, at,
                               "expected a URI, found " + SerializeContext::Describe(uri));
        const std::string text = uri.get<std::string>();
        // The bytes are embedded in the URI itself, so there is no file to look for.
        if (text.rfind("data:", 0) == 0) continue;
        // Decoded before the check, so that an escaped path such as "%2E%2E/" is judged as the
        // "../" it stands for.
        const std::filesystem::path target = modelDir / PercentDecoded(text);
        const std::string quoted = "\"" + ContentError::Excerpt(text) + "\"";
        if (!Paths::IsInside(sides.contentDir, target))
            throw ContentError(sides.assetPath, at,
                               quoted + ": buffers may not lie outside the content folder");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(target, ec))
            throw ContentError(sides.assetPath, at, quoted + ": not a file");
    }
}

}  // namespace

std::unique_ptr<ModelAsset> GltfLoader::Load(const std::filesystem::path& file,
                                             const std::string& assetPath) {
    const std::string bytes = ContentJson::ReadText(file, assetPath);
    // Decided by the extension alone, and the comparison is case-sensitive: anything other than
    // ".glb" is parsed as JSON text.
    const bool binary = file.extension() == ".glb";
    // The JSON is read once our way first: its depth and numbers checked, and the buffers' files
    // checked to lie inside the content folder, before tinygltf (which recurses into "extras")
    // sees it.
    const nlohmann::json doc =
        ContentJson::Parse(binary ? GlbJson(bytes, assetPath) : bytes, assetPath);
    // tinygltf is given a pointer to this object below, so it must stay alive and in place until
    // the model has been read.
    SideFiles sides{ContentFolder(file, assetPath), assetPath};
    CheckBufferFiles(doc, file.parent_path(), sides);

    tinygltf::TinyGLTF gltf;
    gltf.SetImageLoader(&IgnoreImage, nullptr);
    gltf.SetFsCallbacks(
        {&SideFiles::Exists, &SideFiles::Expand, &SideFiles::Read, &SideFiles::Write, &sides});
    tinygltf::Model model;
    std::string err, warn;
    // The same folder CheckBufferFiles resolved the URIs against; the two must agree for that
    // check to cover the files tinygltf opens.
    const std::string baseDir = file.parent_path().string();
    const bool ok =
        binary ? gltf.LoadBinaryFromMemory(&model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                           unsigned(bytes.size()), baseDir)
               : gltf.LoadASCIIFromString(&model, &err, &warn, bytes.data(), unsigned(bytes.size()),
                                          baseDir);
    // Logged before the failure check, so warnings are still seen when the load fails.
    if (!warn.empty()) Log::Warning("{}: {}", assetPath, warn);
    if (!ok)
        throw ContentError(
            assetPath, "",
            "not a readable glTF 2.0 file: " + (err.empty() ? "unknown error" : err));

    Reader reader(model, assetPath);
    std::vector<ModelNode> nodes;
    std::vector<ModelSkin> skins;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::vector<ModelMaterial>> materials;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    // Each step uses results of the earlier ones: the skins' root bones come from node parents,
    // the meshes take bind poses from the skins, and the clips use node paths and the first skin's
    // root bone.
    ReadNodes(model, reader, nodes);
    ReadSkins(model, reader, nodes, skins);
    ReadMeshes(model, reader, nodes, skins, meshes, materials);
    ReadClips(model, reader, nodes, skins, clips);

    auto asset = std::make_unique<ModelAsset>();
    // The asset takes over all the parts, and the local lists are not to be used after this call.
    // Nothing is built if an earlier step threw, so a caller does not see a half-read model.
    asset->Build(assetPath, std::move(nodes), std::move(skins), std::move(meshes),
                 std::move(materials), std::move(clips));
    return asset;
}

}  // namespace engine
