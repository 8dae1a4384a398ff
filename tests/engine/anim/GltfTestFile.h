/*
 * Packs arrays of numbers into a glTF document that carries its own data. Floats and UShorts
 * append to one shared byte buffer, describe the new range with a buffer view and an accessor, and
 * return the accessor index. The caller puts those indices into the meshes, skins and animations
 * it adds through doc(). Write comes last, because the buffer entry it adds holds the final size
 * and bytes.
 */
#pragma once
// Writes small glTF files for the animation tests: a JSON document with one base64 buffer, built
// accessor by accessor, so each test states exactly the numbers it then checks.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace anim_test {

class GltfTestFile {
public:
    GltfTestFile() {
        doc_ = {{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"scenes", {{{"nodes", {}}}}}};
    }

    nlohmann::json& doc() { return doc_; }

    /// Floats as an accessor of `type` ("SCALAR", "VEC3", "VEC4", "MAT4"); returns its index.
    int Floats(const std::vector<float>& values, const std::string& type) {
        // The accessor counts elements, not floats: nine floats as VEC3 make three. The number of
        // values must be a multiple of the component count, as the division drops a remainder.
        return Add(values.data(), values.size() * 4, values.size() / Components(type), type, 5126);
    }
    /// Unsigned shorts (indices, joints).
    int UShorts(const std::vector<std::uint16_t>& values, const std::string& type) {
        return Add(values.data(), values.size() * 2, values.size() / Components(type), type, 5123);
    }

    int Node(nlohmann::json node) {
        doc_["nodes"].push_back(std::move(node));
        // A node's index is its position in the array, so indices follow the order of the calls.
        return int(doc_["nodes"].size()) - 1;
    }
    void SceneRoots(std::vector<int> roots) { doc_["scenes"][0]["nodes"] = roots; }

    /// Writes the file (the buffer embedded as a data URI).
    void Write(const std::filesystem::path& file) {
        // Works on a copy, so the buffer entry does not end up in doc_.
        nlohmann::json doc = doc_;
        doc["buffers"] = {{{"byteLength", bytes_.size()},
                           {"uri", "data:application/octet-stream;base64," + Base64(bytes_)}}};
        engine::test::WriteBytes(file, doc.dump(2));
    }

private:
    static size_t Components(const std::string& type) {
        if (type == "SCALAR") return 1;
        if (type == "VEC2") return 2;
        if (type == "VEC3") return 3;
        if (type == "VEC4") return 4;
        // Whatever is not listed above counts as a 4×4 matrix.
        return 16;
    }

    // Pads to a multiple of 4 before appending, so float data stays aligned after short data.
    // Three indices take 6 bytes, for instance, so an accessor that follows them starts 2 bytes
    // later.
    int Add(const void* data, size_t size, size_t count, const std::string& type, int component) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        const size_t offset = bytes_.size();
        bytes_.resize(offset + size);
        std::memcpy(bytes_.data() + offset, data, size);
        doc_["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        doc_["accessors"].push_back({{"bufferView", doc_["bufferViews"].size() - 1},
                                     {"componentType", component},
                                     {"count", count},
                                     {"type", type}});
        return int(doc_["accessors"].size()) - 1;
    }

    static std::string Base64(const std::vector<unsigned char>& in) {
        static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        size_t i = 0;
        // Three bytes form 24 bits, written as four digits of 6 bits. Comparing i + 2 with the
        // size, instead of subtracting from it, keeps the unsigned arithmetic from wrapping on
        // inputs shorter than two bytes.
        for (; i + 2 < in.size(); i += 3) {
            const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
            out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
        }
        // One byte left over gives two digits and two padding signs, and two bytes give three
        // digits and one. With no remainder, neither branch runs.
        if (i + 1 == in.size()) {
            const unsigned v = unsigned(in[i]) << 16;
            out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
        } else if (i + 2 == in.size()) {
            const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8;
            out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
        }
        return out;
    }

    nlohmann::json doc_;
    std::vector<unsigned char> bytes_;
};

}  // namespace anim_test
