/*
 * Registers the model and animator types, then ties file suffixes to the functions that load them.
 * Both steps share one callback, so a type and its loader are set up together.
 */
#include "engine/anim/AnimationModule.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/GltfLoader.h"
#include "engine/anim/ModelAsset.h"
#include "engine/core/AssetDatabase.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimationModule() {
    TypeRegistry::Instance().Register("engine.animation", "1.0.0", [](CodeModule& m) {
        m.Add<AnimationClip>("engine::AnimationClip");
        m.Add<ModelAsset>("engine::ModelAsset");
        m.Add<AnimatorController>("engine::AnimatorController");
        m.Add<Animator>("engine::Animator");
        // Text and binary glTF files go to the same function.
        AssetDatabase::RegisterLoader(".gltf", &GltfLoader::Load);
        AssetDatabase::RegisterLoader(".glb", &GltfLoader::Load);
        AssetDatabase::RegisterLoader(".controller.json", &AnimatorController::Load);
    });
}

}  // namespace engine
