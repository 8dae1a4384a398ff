// Fuzzes the scene, prefab and asset loader: the input is written as a scene, a prefab and a data
// asset in a copy of the game's content folder, loaded as each, and the loaded scene runs two
// frames. Anything but a ContentError is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Log.h"
#include "engine/reflect/ContentError.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::filesystem::path g_content;

template <class F>
void Expecting(F&& load) {
    try {
        load();
    } catch (const engine::ContentError&) {
        // the documented refusal
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnsureCorpusFolder(*argc, *argv);
    engine::Log::SetEcho(false);
    engine::RegisterAnimationModule();
    engine::RegisterPhysicsModule();
    engine::RegisterNavModule();
    g_content = fuzz::ScratchFolder() / "content";
    std::filesystem::copy(CREWFALL_CONTENT_DIR, g_content,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    fuzz::WriteFile(g_content / "scenes.json", R"({"scenes": ["fuzz/Input.scene.json"]})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(g_content / "fuzz/Input.scene.json", bytes);
    fuzz::WriteFile(g_content / "fuzz/Input.prefab.json", bytes);
    fuzz::WriteFile(g_content / "fuzz/Input.asset.json", bytes);
    engine::Engine engine(
        {.contentDir = g_content, .fixedClock = true, .frameDeltaTime = 1.0f / 60.0f});
    Expecting([&] {
        engine.Start(0);
        engine.Tick();
        engine.Tick();
    });
    Expecting([&] {
        if (auto* prefab = engine.assets().Load<engine::Prefab>("fuzz/Input.prefab.json"))
            prefab->root();
    });
    Expecting([&] { engine.assets().Load("fuzz/Input.asset.json"); });
    return 0;
}
