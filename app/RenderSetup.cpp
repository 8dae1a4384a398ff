/*
 * Picks the render device from the options and hands it to a RenderSystem held by the engine; the
 * screenshot and window queries find that system again through the engine. Installing also sets
 * two hooks: one describes a loaded model's renderers as JSON components, the other gives the
 * camera brain a way to set a camera's field of view. Install before the scene starts, so that its
 * models get their renderers.
 */
#include "app/RenderSetup.h"

#include <stdexcept>

#include "engine/anim/ModelAsset.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/EglSurfacelessDevice.h"
#include "engine/render/Material.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindowDevice.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace crewfall {

namespace {

constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 1920;

}  // namespace

namespace {

// The material a model's sub-mesh asks for, made once per model and material name.
std::string ModelMaterialPath(const engine::ModelAsset& model, const engine::ModelMaterial& m,
                              size_t slot) {
    // An unnamed third material of a model at path P becomes P#material/slot2. Sub-meshes of one
    // model with the same material name get the same path, so they share the material made for the
    // first.
    const std::string path = model.assetPath() + "#material/" +
                             (m.name.empty() ? "slot" + std::to_string(slot) : m.name);
    engine::AssetDatabase& db = engine::Engine::Current().assets();
    if (!db.Find(path)) {
        auto material = std::make_unique<engine::Material>("Standard");
        material->SetColorMain(m.baseColor);
        if (m.transparent) material->renderQueue = engine::RenderQueue::Transparent;
        db.Add(path, std::move(material));
    }
    return path;
}

}  // namespace

void InstallModelRenderers() {
    engine::ModelAsset::SetRendererHook([](const engine::ModelAsset& model,
                                           const engine::ModelRenderer& r,
                                           nlohmann::json& components) {
        // Starts as an array so that a renderer without materials yields [] and not null. The
        // entries keep the order of r.materials, whose index also numbers the unnamed slots.
        nlohmann::json materials = nlohmann::json::array();
        for (size_t i = 0; i < r.materials.size(); ++i)
            materials.push_back({{"asset", ModelMaterialPath(model, r.materials[i], i)}});
        nlohmann::json mesh = {{"asset", r.meshPath}};
        if (!r.skinned) {
            components.push_back(
                {{"type", "engine::MeshFilter"}, {"fields", {{"sharedMesh", mesh}}}});
            components.push_back(
                {{"type", "engine::MeshRenderer"}, {"fields", {{"sharedMaterials", materials}}}});
            return;
        }
        nlohmann::json bones = nlohmann::json::array();
        for (const std::string& id : r.boneIds) bones.push_back({{"ref", id}});
        nlohmann::json fields = {
            {"sharedMesh", mesh}, {"sharedMaterials", materials}, {"bones", bones}};
        // Left out when there is no root bone, rather than written as a reference to an empty id.
        if (!r.rootBoneId.empty()) fields["rootBone"] = {{"ref", r.rootBoneId}};
        components.push_back({{"type", "engine::SkinnedMeshRenderer"}, {"fields", fields}});
    });
}

engine::RenderSystem& InstallRenderer(engine::Engine& engine, const RenderOptions& options) {
    engine::RegisterRenderModule();
    InstallModelRenderers();
    // The camera brain knows no renderer: it reaches the lens of the camera on its own object.
    engine::CameraBrain::SetLensBinder(
        [](engine::GameObject& go) -> engine::CameraBrain::LensWriter {
            engine::Ref<engine::Camera> camera = go.GetComponent<engine::Camera>();
            if (!camera) return {};
            // The writer is used after this call has returned, so it holds its own reference and
            // tests it again each time, in case the camera is gone by then.
            return [camera](float fieldOfView) {
                if (camera) camera->fieldOfView = fieldOfView;
            };
        });
    std::unique_ptr<engine::RenderDevice> device;
    // A screenshot request wins over headless. Failure here throws instead of falling back,
    // because the null device would leave no picture to write.
    if (!options.screenshotFile.empty()) {
        const int w = options.width ? options.width : kHeadlessWidth;
        const int h = options.height ? options.height : kHeadlessHeight;
        std::string why;
        device = engine::EglSurfacelessDevice::Create(w, h, why);
        if (!device)
            throw std::runtime_error(
                "--screenshot needs offscreen rendering, which cannot start: " + why);
    } else if (!options.headless) {
        const int w = options.width ? options.width : kWindowWidth;
        const int h = options.height ? options.height : kWindowHeight;
        std::string why;
        device = engine::SdlWindowDevice::Create(w, h, "Crewfall", why);
        if (!device) engine::Log::Info("no window ({}): running headless", why);
    }
    // Reached for a headless run and for a window that did not open. Without --size the latter
    // changes from 540x960 to 1080x1920.
    if (!device) {
        const int w = options.width ? options.width : kHeadlessWidth;
        const int h = options.height ? options.height : kHeadlessHeight;
        device = std::make_unique<engine::NullDevice>(w, h);
    }
    // Takes the size from the device actually made, and does so before the move below leaves the
    // pointer null.
    engine::Screen::SetSize(device->width(), device->height());
    return engine.AddSystem<engine::RenderSystem>(std::move(device));
}

bool WriteScreenshot(engine::Engine& engine, const std::string& file, std::string& why) {
    auto* system = engine.GetSystem<engine::RenderSystem>();
    if (!system) {
        why = "no renderer is installed";
        return false;
    }
    return engine::Screenshot::Write(system->device(), file, why);
}

bool RenderWindowOpen(engine::Engine& engine) {
    auto* system = engine.GetSystem<engine::RenderSystem>();
    // Without a render system the answer is true, so a frame loop then ends by its count alone.
    return !system || system->windowOpen();
}

}  // namespace crewfall
