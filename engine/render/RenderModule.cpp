/*
 * Describes the render types to the reflection registry and connects asset file names to the code
 * that loads them. The one public function hands a callback to the TypeRegistry; that callback
 * lists enums with their value names, then classes, then asset loaders. Loaders are stored as
 * functions taking the file on disk and its asset path, and each returns a new asset owned by the
 * caller. Shaders are the special case: one asset is put together here from two files, and
 * failures surface as ContentError under the asset's path.
 */
#include "engine/render/RenderModule.h"

#include <fstream>
#include <sstream>

#include "engine/core/AssetDatabase.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Binary mode keeps the bytes exactly as stored, with no newline translation. An empty file gives
// an empty string rather than an error; only a failed open throws, naming both the asset and the
// file on disk.
std::string ReadText(const std::filesystem::path& file, const std::string& assetPath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(assetPath, "", "cannot be read (" + file.string() + ")");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The vertex file stands for the pair: Water.vert looks for Water.frag in the same folder and
// becomes a shader named "Water". Both reads report under the same asset path, so the file name in
// the message tells which stage failed.
std::unique_ptr<Asset> LoadShader(const std::filesystem::path& file, const std::string& assetPath) {
    std::filesystem::path fragment = file;
    fragment.replace_extension(".frag");
    // Checked before any reading, so a missing partner is reported as a missing stage and not as a
    // general read failure.
    if (!std::filesystem::exists(fragment))
        throw ContentError(
            assetPath, "",
            "has no fragment stage: " + fragment.filename().string() + " is missing");
    return std::make_unique<Shader>(file.stem().string(), ReadText(file, assetPath),
                                    ReadText(fragment, assetPath));
}

}  // namespace

void RegisterRenderModule() {
    TypeRegistry::Instance().Register("engine.render", "1.0.0", [](CodeModule& m) {
        // Value names are strings written apart from the enumerators: renaming an enumerator in
        // C++ leaves its registered name as it was, and a new one has no name here until it is
        // added to its list.
        m.AddEnum<CameraClearFlags>("engine::CameraClearFlags",
                                    {{"Skybox", CameraClearFlags::Skybox},
                                     {"SolidColor", CameraClearFlags::SolidColor},
                                     {"Depth", CameraClearFlags::Depth},
                                     {"Nothing", CameraClearFlags::Nothing}});
        m.AddEnum<LightShadows>("engine::LightShadows", {{"None", LightShadows::None},
                                                         {"Hard", LightShadows::Hard},
                                                         {"Soft", LightShadows::Soft}});
        m.AddEnum<RenderQueue>("engine::RenderQueue", {{"Auto", RenderQueue::Auto},
                                                       {"Opaque", RenderQueue::Opaque},
                                                       {"Transparent", RenderQueue::Transparent},
                                                       {"Decal", RenderQueue::Decal}});
        m.AddEnum<CullMode>(
            "engine::CullMode",
            {{"Off", CullMode::Off}, {"Front", CullMode::Front}, {"Back", CullMode::Back}});
        m.AddEnum<FilterMode>("engine::FilterMode",
                              {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}});
        m.AddEnum<TextureWrapMode>("engine::TextureWrapMode", {{"Repeat", TextureWrapMode::Repeat},
                                                               {"Clamp", TextureWrapMode::Clamp}});
        m.AddEnum<ParticleSystemSimulationSpace>("engine::ParticleSystemSimulationSpace",
                                                 {{"Local", ParticleSystemSimulationSpace::Local},
                                                  {"World", ParticleSystemSimulationSpace::World}});
        m.AddEnum<ParticleSystemStopAction>("engine::ParticleSystemStopAction",
                                            {{"None", ParticleSystemStopAction::None},
                                             {"Disable", ParticleSystemStopAction::Disable},
                                             {"Destroy", ParticleSystemStopAction::Destroy}});
        m.AddEnum<ParticleSystemShape>("engine::ParticleSystemShape",
                                       {{"Sphere", ParticleSystemShape::Sphere},
                                        {"Hemisphere", ParticleSystemShape::Hemisphere},
                                        {"Cone", ParticleSystemShape::Cone}});
        m.Add<Shader>("engine::Shader");
        m.Add<Texture2D>("engine::Texture2D");
        m.Add<Material>("engine::Material");
        m.Add<Camera>("engine::Camera");
        m.Add<Light>("engine::Light");
        m.Add<MeshFilter>("engine::MeshFilter");
        m.Add<Renderer>("engine::Renderer");
        m.Add<MeshRenderer>("engine::MeshRenderer");
        m.Add<SkinnedMeshRenderer>("engine::SkinnedMeshRenderer");
        m.Add<ParticleBurst>("engine::ParticleBurst");
        m.Add<ParticleSystem>("engine::ParticleSystem");
        // The key is a double suffix: std::filesystem would call the extension of
        // Stone.material.json just ".json". The declared return type lets the lambda hand back a
        // base Asset pointer.
        AssetDatabase::RegisterLoader(
            ".material.json",
            [](const std::filesystem::path& f, const std::string& p) -> std::unique_ptr<Asset> {
                return Material::LoadFile(f, p);
            });
        AssetDatabase::RegisterLoader(
            ".png",
            [](const std::filesystem::path& f, const std::string& p) -> std::unique_ptr<Asset> {
                return Texture2D::LoadFile(f, p);
            });
        // LoadShader already has the loader signature, so it needs no lambda. No loader is added
        // here for ".frag", which LoadShader reads itself.
        AssetDatabase::RegisterLoader(".vert", &LoadShader);
    });
}

}  // namespace engine
