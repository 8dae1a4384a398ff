// Fuzzes the glTF loader: the input is a model file (binary when it starts with "glTF") in a
// scratch content folder. Anything but a ContentError is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/GltfLoader.h"
#include "engine/platform/Log.h"
#include "engine/reflect/ContentError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnsureCorpusFolder(*argc, *argv);
    engine::Log::SetEcho(false);
    // A side file a mutated URI may name, inside the content folder and beside it.
    fuzz::WriteFile(fuzz::ScratchFolder() / "content/models/Side.bin", std::string(64, '\1'));
    fuzz::WriteFile(fuzz::ScratchFolder() / "outside.bin", std::string(64, '\2'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool binary = bytes.substr(0, 4) == "glTF";
    const std::string asset = binary ? "models/Input.glb" : "models/Input.gltf";
    const auto file = fuzz::ScratchFolder() / "content" / asset;
    fuzz::WriteFile(file, bytes);
    try {
        engine::GltfLoader::Load(file, asset);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
